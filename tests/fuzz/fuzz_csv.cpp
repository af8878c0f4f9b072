// The cards' CSV export read back by a strict RFC 4180 reader: whatever the titles, texts and field labels hold
// (quotes, commas, semicolons, line breaks, lone carriage returns), every line has one cell per column and every
// cell reads back as the text that was written.

#include "core/query/CsvExport.h"
#include "core/query/FieldValue.h"
#include "core/util/Text.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace velaro;

namespace {

// Rows of cells, or none when the text is not well-formed CSV (a quote inside an unquoted cell, text after a
// closing quote, an unterminated quoted cell). Lines end with "\n" only: the export writes no "\r\n".
std::optional<QList<QStringList>> readCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool cellStarted = false;
    bool afterClosingQuote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"') {
                cell += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else {
                quoted = false;
                afterClosingQuote = true;
            }
            continue;
        }
        if (c == u',' || c == u'\n') {
            row.append(cell);
            cell.clear();
            cellStarted = afterClosingQuote = false;
            if (c == u'\n') {
                rows.append(row);
                row.clear();
            }
            continue;
        }
        if (afterClosingQuote)
            return std::nullopt;
        if (c == u'"') {
            if (cellStarted)
                return std::nullopt;
            quoted = true;
        } else if (c == u'\r' || c == u';') {
            return std::nullopt; // these are always quoted by the writer
        } else {
            cell += c;
        }
        cellStarted = true;
    }
    if (quoted)
        return std::nullopt;
    row.append(cell);
    rows.append(row);
    return rows;
}

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ManualClock clock(1799049600000);
    // Pieces split at 0x01: the label of the title column, then title and description of each card.
    const QList<QByteArray> pieces = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\x01');
    QList<FieldDef> fields;
    FieldDef title;
    title.key = QStringLiteral("title");
    title.label = QString::fromUtf8(pieces.value(0));
    title.kind = FieldKind::Text;
    fields.append(title);
    FieldDef progress;
    progress.key = QStringLiteral("checklist");
    progress.label = QStringLiteral("Checklist");
    progress.kind = FieldKind::Progress;
    fields.append(progress);

    RecordList<Card> cards;
    for (qsizetype i = 1; i < pieces.size() && cards.size() < 64; i += 2) {
        Card card;
        card.id = QStringLiteral("c%1").arg(i);
        card.title = QString::fromUtf8(pieces.at(i));
        card.description = QString::fromUtf8(pieces.value(i + 1));
        cards.append(std::make_shared<const Card>(std::move(card)));
    }

    const QString csv = cardsToCsv(cards, fields, clock);
    const std::optional<QList<QStringList>> rows = readCsv(csv);
    require(rows.has_value());
    require(rows->size() == cards.size() + 1);
    // The progress column is left out; the description comes last.
    require(rows->at(0) == QStringList({title.label, QStringLiteral("Descrizione")}));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const Card& card = *cards.at(i);
        require(rows->at(i + 1) == QStringList({displayText(card, title, clock), htmlToText(card.description)}));
    }
    return 0;
}
