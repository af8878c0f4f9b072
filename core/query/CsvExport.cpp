/*
 * Writes cards as CSV text. `cardsToCsv` settles the columns once, so that the header and each row
 * hold the same fields in the same order, and has `csvCell` quote labels and values where needed.
 * Lines are joined by a line feed, with none after the last.
 */
#include "core/query/CsvExport.h"

#include "core/query/FieldValue.h"
#include "core/util/Text.h"

#include <algorithm>

namespace velaro {

namespace {

using namespace Qt::StringLiterals;

// Semicolons are quoted too, for spreadsheets that split on them; a carriage return as well, since a CSV reader
// would end the line there.
QString csvCell(const QString& text) {
    const bool quoted = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'"' || c == u',' || c == u'\n' || c == u'\r' || c == u';';
    });
    if (!quoted)
        return text;
    QString cell = text;
    // Quotes inside are doubled before the outer pair is added, which must stay single: a"b
    // becomes "a""b".
    cell.replace(u'"', u"\"\""_s);
    return u'"' + cell + u'"';
}

} // namespace

QString cardsToCsv(const RecordList<Card>& cards, const QList<FieldDef>& fields, const Clock& clock) {
    QList<const FieldDef*> columns;
    for (const FieldDef& field : fields) {
        if (field.kind != FieldKind::Progress)
            columns.append(&field);
    }

    QStringList lines;
    lines.reserve(cards.size() + 1);
    QStringList cells;
    for (const FieldDef* field : columns)
        cells.append(csvCell(field->label));
    // Skips `csvCell`, as this fixed word holds nothing that needs quoting.
    cells.append(u"Descrizione"_s);
    lines.append(cells.join(u','));
    for (const Ptr<Card>& card : cards) {
        // The same list serves every line; without emptying it a row would begin with the cells of
        // the previous one.
        cells.clear();
        for (const FieldDef* field : columns)
            cells.append(csvCell(displayText(*card, *field, clock)));
        cells.append(csvCell(htmlToText(card->description)));
        lines.append(cells.join(u','));
    }
    return lines.join(u'\n');
}

} // namespace velaro
