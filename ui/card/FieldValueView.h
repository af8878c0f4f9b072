#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/query/FieldDef.h"
#include "core/time/Clock.h"
#include "ui/widgets/Theme.h"

#include <QWidget>

class QPainter;

namespace velaro {

// What a card's fields are drawn against: the document (people, sprints, initiatives) and the card's board.
struct CardContext {
    const WorkspaceDocument* doc = nullptr;
    const Board* board = nullptr;
    const QList<FieldDef>* fields = nullptr;
    const Clock* clock = &systemClock();
};

// An active area inside a painted card: a tooltip, and for an address the link a click opens.
struct PaintedSpot {
    QRectF box;
    QString tooltip;
    QString url;
};

// Painted pieces shared by tiles and field values: no widget per card, so long columns stay cheap. With a null
// painter each call only measures. Every piece is drawn on one line `kPieceHeight` high from `topLeft`.
namespace piece {
inline constexpr qreal kHeight = 20;
qreal chip(QPainter* painter, QPointF topLeft, const QString& label, const QString& colorId, const QString& emoji = {},
           bool square = false);
void avatar(QPainter& painter, const QRectF& circle, const QString& name, const QString& colorId);
qreal dueDate(QPainter* painter, QPointF topLeft, const QString& isoDate, bool done, const Clock& clock);
qreal pointsBadge(QPainter* painter, QPointF topLeft, double points);
// The initiative's colour bar and title, cut to `maxWidth`.
qreal epic(QPainter* painter, QPointF topLeft, const QString& title, const QString& colorId, qreal maxWidth);
// A person's avatar and name, cut to `maxWidth`; nothing for a null person.
qreal person(QPainter* painter, QPointF topLeft, const FieldOption* person, qreal maxWidth);
qreal text(QPainter* painter, QPointF topLeft, const QString& text, ThemeColor color, qreal maxWidth);
qreal checkbox(QPainter* painter, QPointF topLeft, bool ticked);
// The address without its scheme and a link icon; adds the link to `spots`.
qreal url(QPainter* painter, QPointF topLeft, const QString& url, qreal maxWidth, QList<PaintedSpot>* spots);
} // namespace piece

// The initiative a card's `epicId` names, in any roadmap, with the colour it is drawn in (its own, else its lane's,
// else `periwinkle`); nullopt when it does not exist.
struct EpicLook {
    QString title;
    QString color;
};
std::optional<EpicLook> epicLook(const WorkspaceDocument& doc, const Nullable<QString>& epicId);

// Draws one field value of a card on one line at `box` (vertically centred) and returns the width used; the
// placeholder, faint, stands for an empty value. Addresses add their link to `spots`.
qreal paintFieldValue(QPainter* painter, const QRectF& box, const Card& card, const FieldDef& field,
                      const CardContext& context, const QString& placeholder = {}, QList<PaintedSpot>* spots = nullptr);

// One field value as a widget (table cells, the card detail): draws with paintFieldValue; a click on an address
// opens it and goes no further.
class FieldValueView : public QWidget {
    Q_OBJECT

public:
    explicit FieldValueView(QWidget* parent = nullptr);

    void setValue(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card, const FieldDef& field,
                  const QString& placeholder = {});
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CardContext context() const;

    WorkspaceDocument m_doc;
    Ptr<Board> m_board;
    Ptr<Card> m_card;
    QList<FieldDef> m_fields;
    QString m_placeholder;
    QList<PaintedSpot> m_spots;
};

} // namespace velaro
