#pragma once

#include "core/query/FieldDef.h"
#include "core/query/FieldValue.h"
#include "core/time/Clock.h"

#include <QList>
#include <QPointF>

class QPainter;

namespace velaro {

struct PaintedSpot;

// What a filter condition's value is chosen with.
enum class FilterInput { Choice, Checkbox, Date, Number, Text };

// How one field of a card is changed where its value is shown (a table cell, a property row). Text editors come in
// the flavour of their kind: plain, address, e-mail or telephone. Story points, sprint and initiative have editors
// of their own.
enum class FieldEditor {
    ReadOnly,
    Flip,
    SingleChoice,
    MultipleChoice,
    Date,
    Number,
    Text,
    Url,
    Email,
    Phone,
    StoryPoints,
    Sprint,
    Initiative
};

// One value to draw on one line `piece::kHeight` high from `at`; a null painter only measures.
struct FieldPaint {
    QPainter* painter;
    QPointF at;
    qreal maxWidth;
    const FieldValue& value;
    const FieldDef& field;
    const Clock& clock;
    QList<PaintedSpot>* spots;
};

// How the interface treats the values of one field kind. This table is the one place that tells kinds apart: the
// value painter, the sort menu, the filters panel and the editors read it. (Built-in fields with a look of their
// own — owner, type, points, due date, initiative, checklist — are drawn by key before the kind is asked.)
struct FieldKindLook {
    FieldKind kind;
    bool sortable;
    bool filterable; // a checklist's progress is shown, never filtered on
    FilterInput filterInput;
    bool offersNoValue; // a choice of one value can be "(vuoto)"; a multiple choice filters by what it holds
    bool drawsEmpty;    // an empty value is drawn (an unticked box), not replaced by the placeholder
    FieldEditor editor; // built-in fields with an editor of their own (points, sprint, initiative) are told by key
    // Draws the value and returns the width used.
    qreal (*paint)(const FieldPaint& value);
};

const FieldKindLook& fieldKindLook(FieldKind kind);
// The editor of a field: by key for the built-in fields that have their own, else its kind's.
FieldEditor fieldEditor(const FieldDef& field);

} // namespace velaro
