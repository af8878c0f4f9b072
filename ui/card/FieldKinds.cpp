/*
 * Turns a field's kind into its row of a constant table, which says how the values sort, filter,
 * are edited and are drawn. paintFieldValue fills a FieldPaint and calls the row's paint pointer;
 * the small functions here take the value out in the type they need and hand it to a `piece`
 * function, which draws it or, without a painter, only measures it. Rows are found by the
 * enumerator's number, so their order is checked at compile time. fieldEditor looks at the field's
 * key before its kind.
 */
#include "ui/card/FieldKinds.h"

#include "core/util/Dates.h"
#include "ui/card/FieldValueView.h"

#include <array>

namespace velaro {

namespace {

qreal plainText(const FieldPaint& v) {
    return piece::text(v.painter, v.at, v.value.toText(), ThemeColor::Ink, v.maxWidth);
}

qreal number(const FieldPaint& v) {
    return piece::text(v.painter, v.at, numberText(v.value.toNumber()), ThemeColor::Ink, v.maxWidth);
}

qreal person(const FieldPaint& v) {
    return piece::person(v.painter, v.at, v.field.option(v.value.toText()), v.maxWidth);
}

// An id that the field has no option for draws nothing and takes no width. The chip is not cut to
// maxWidth.
qreal option(const FieldPaint& v) {
    const FieldOption* chosen = v.field.option(v.value.toText());
    return chosen ? piece::chip(v.painter, v.at, chosen->label, chosen->color, chosen->icon) : 0;
}

// As many of the options' chips as fit.
qreal options(const FieldPaint& v) {
    // Where the next chip starts, the 4 pixel gap included. Chips 40, 50 and 30 wide in a maxWidth
    // of 100 would start at 0, 44 and 98; the third would end at 128, so the loop stops and 94 is
    // returned.
    qreal x = 0;
    for (const QString& id : v.value.toList()) {
        if (const FieldOption* chosen = v.field.option(id)) {
            const qreal width = piece::chip(nullptr, {}, chosen->label, chosen->color, {}, true);
            // The first chip is drawn even when it is wider than maxWidth, so a narrow cell still
            // shows one.
            if (x + width > v.maxWidth && x > 0) {
                break;
            }
            piece::chip(v.painter, v.at + QPointF(x, 0), chosen->label, chosen->color, {}, true);
            x += width + 4;
        }
    }
    // Takes off the gap after the last chip; when no id was known x is still 0, and the floor
    // keeps the result from being -4.
    return std::max<qreal>(0, x - 4);
}

qreal date(const FieldPaint& v) {
    return piece::text(v.painter, v.at, dateLabel(v.value.toText(), true, v.clock), ThemeColor::Ink, v.maxWidth);
}

qreal timestamp(const FieldPaint& v) {
    return piece::text(v.painter, v.at, formatIt(qint64(v.value.toNumber()), QStringLiteral("d MMM yyyy"), v.clock),
                       ThemeColor::Ink2, v.maxWidth);
}

qreal checkbox(const FieldPaint& v) {
    return piece::checkbox(v.painter, v.at, v.value.toBool());
}

qreal url(const FieldPaint& v) {
    return piece::url(v.painter, v.at, v.value.toText(), v.maxWidth, v.spots);
}

// In the order of FieldKind, checked below.
constexpr std::array<FieldKindLook, 13> kLooks{{
    {FieldKind::Title, true, true, FilterInput::Text, false, false, FieldEditor::Text, plainText},
    {FieldKind::Text, true, true, FilterInput::Text, false, false, FieldEditor::Text, plainText},
    {FieldKind::Number, true, true, FilterInput::Number, false, false, FieldEditor::Number, number},
    {FieldKind::Select, true, true, FilterInput::Choice, true, false, FieldEditor::SingleChoice, option},
    {FieldKind::Person, true, true, FilterInput::Choice, true, false, FieldEditor::SingleChoice, person},
    {FieldKind::Multi, false, true, FilterInput::Choice, false, false, FieldEditor::MultipleChoice, options},
    {FieldKind::Date, true, true, FilterInput::Date, false, false, FieldEditor::Date, date},
    {FieldKind::Timestamp, true, true, FilterInput::Date, false, false, FieldEditor::ReadOnly, timestamp},
    {FieldKind::Checkbox, true, true, FilterInput::Checkbox, false, true, FieldEditor::Flip, checkbox},
    {FieldKind::Progress, true, false, FilterInput::Number, false, false, FieldEditor::ReadOnly, plainText},
    {FieldKind::Url, false, true, FilterInput::Text, false, false, FieldEditor::Url, url},
    {FieldKind::Email, false, true, FilterInput::Text, false, false, FieldEditor::Email, plainText},
    {FieldKind::Phone, false, true, FilterInput::Text, false, false, FieldEditor::Phone, plainText},
}};

constexpr bool inKindOrder() {
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        if (std::size_t(kLooks[i].kind) != i) {
            return false;
        }
    }
    // The loop alone would accept a table that ends early; naming the last kind ties the table's
    // size to the enum. A kind added after Phone takes its place here.
    return std::size_t(FieldKind::Phone) + 1 == kLooks.size();
}
static_assert(inKindOrder(), "one look per field kind, in the order of FieldKind");

} // namespace

const FieldKindLook& fieldKindLook(FieldKind kind) {
    return kLooks[std::size_t(kind)];
}

FieldEditor fieldEditor(const FieldDef& field) {
    if (field.key == u"points") {
        return FieldEditor::StoryPoints;
    }
    if (field.key == u"sprint") {
        return FieldEditor::Sprint;
    }
    if (field.key == u"epic") {
        return FieldEditor::Initiative;
    }
    return fieldKindLook(field.kind).editor;
}

} // namespace velaro
