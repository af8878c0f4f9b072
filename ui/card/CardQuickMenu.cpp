/*
 * Builds a card's context menu inside a popover: shared actions first, then the board's columns,
 * the priorities, and finally duplicate and delete. The card is read once, while the menu is
 * built, to mark its current column and priority. The click handlers capture ids and keys by value
 * and go back to the store, because the popover deletes itself on closing and the card record may
 * have been replaced by then. The content is set before the popover opens.
 */
#include "ui/card/CardQuickMenu.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/CardOperations.h"
#include "ui/card/CardActions.h"
#include "ui/card/FieldValueView.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QAbstractButton>
#include <QPainter>

namespace velaro {

namespace {

// A menu row drawn as a column's chip, with a check mark on the card's current column.
class ColumnChipItem : public QAbstractButton {
public:
    ColumnChipItem(const Column& column, bool current, QWidget* parent)
        : QAbstractButton(parent), m_name(column.name), m_color(column.color), m_current(current) {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent reads
        // underMouse() and would otherwise show a stale background.
        setAttribute(Qt::WA_Hover);
    }

    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override { return QSize(180, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().color(ThemeColor::BgHover));
            painter.drawRoundedRect(QRectF(rect()), Theme::RadiusSm, Theme::RadiusSm);
        }
        piece::chip(&painter, QPointF(10, (height() - piece::kHeight) / 2), m_name, m_color);
        if (m_current) {
            paintLineIcon(painter, LineIcon::Check, QRectF(width() - 26, (height() - 14) / 2.0, 14, 14),
                          theme().color(ThemeColor::Ink2));
        }
    }

private:
    QString m_name;
    QString m_color;
    bool m_current;
};

// The four priority chips, wrapping onto a second line when the menu is too narrow.
class PriorityRow : public QWidget {
public:
    explicit PriorityRow(QWidget* parent) : QWidget(parent) {}

    void add(Chip* chip) {
        chip->setParent(this);
        m_chips.append(chip);
    }
    QSize sizeHint() const override { return QSize(CardQuickMenu::kWidth - 16, heightFor(CardQuickMenu::kWidth - 16)); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(width); }

protected:
    void resizeEvent(QResizeEvent*) override { place(width()); }

private:
    // Flows the chips from left to right and returns the height they need; with `move` false it
    // only measures, so heightFor and the real layout cannot disagree. At width 214 a row ends at
    // 206: chips 60 wide start at 10, 76 and 142, and a fourth at 208 would reach 268, so it wraps
    // back to 10. The `x > 10` test keeps a chip wider than the row on its own line instead of
    // wrapping it forever downwards.
    int place(int width, bool move = true) const {
        int x = 10;
        int y = 4;
        for (Chip* chip : m_chips) {
            const QSize size = chip->sizeHint();
            if (x > 10 && x + size.width() > width - 8) {
                x = 10;
                y += size.height() + 6;
            }
            if (move) {
                chip->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + 6;
        }
        // Adds the last line's height and the bottom margin, taking the first chip's height for
        // the whole row. With chips 20 high, one line gives 4 + 20 + 4 = 28 and two give 54.
        return y + (m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height()) + 4;
    }
    int heightFor(int width) const { return place(width, false); }

    QList<Chip*> m_chips;
};

} // namespace

Popover* CardQuickMenu::open(AppStore& store, QWidget* owner, const QString& cardId, const QPoint& windowPos) {
    const WorkspaceDocument& doc = store.data();
    const Ptr<Card> card = findCard(doc, cardId);
    const Ptr<Board> board = card ? findBoard(doc, card->boardId) : nullptr;
    // A card whose board cannot be found gets no menu either, since the column rows come from the
    // board.
    if (!card || !board) {
        return nullptr;
    }
    auto* popover = new Popover(owner);
    popover->setObjectName(QStringLiteral("cardQuickMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setRequestedWidth(kWidth);
    auto* menu = new Menu;
    // Guarded, because the window may be destroyed before a handler runs; the pointer then reads
    // as null.
    const QPointer<QWidget> window(owner->window());
    AppStore* storePtr = &store;
    const QString prefix = QStringLiteral("quick");

    addCardAction(*menu, popover, store, *card, CardActionId::Open, prefix);
    addCardAction(*menu, popover, store, *card, CardActionId::AssignToMe, prefix);
    addCardAction(*menu, popover, store, *card, CardActionId::CreateLinkedTodo, prefix);

    menu->addSeparator();
    menu->addHeading(tr("Sposta in"));
    for (const Column& column : board->statuses) {
        auto* item = new ColumnChipItem(column, column.id == card->status, menu);
        item->setObjectName(QStringLiteral("quickMove:") + column.id);
        menu->addWidget(item);
        const QString columnId = column.id;
        closeThenRun(item, popover, [storePtr, cardId, columnId, window, windowPos] {
            // The status is written first, and its result alone decides whether to celebrate at
            // the point where the menu was opened.
            const bool finishing = setCardStatus(*storePtr, cardId, columnId);
            if (finishing && window) {
                celebrate(window, QStringLiteral("card"), QPointF(windowPos));
            }
        });
    }

    menu->addSeparator();
    menu->addHeading(tr("Priorità"));
    auto* priorities = new PriorityRow(menu);
    priorities->setObjectName(QStringLiteral("quickPriorities"));
    for (const CardPriority& priority : cardPriorities()) {
        const QString key = priority.key.toString();
        const bool current = card->priority == key;
        // Only the current priority keeps its own colour; the others are drawn in the same neutral
        // one so that the choice stands out.
        auto* chip = new Chip(priority.label.toString(), current ? priority.color.toString() : QStringLiteral("stone"));
        chip->setObjectName(QStringLiteral("quickPriority:") + key);
        chip->setClickable(true);
        // A click is a one-time command that closes the menu, so the chip holds no checked state;
        // the `current` property carries the mark instead.
        chip->setCheckable(false);
        chip->setProperty("current", current);
        priorities->add(chip);
        closeThenRun(chip, popover, [storePtr, cardId, key, current] {
            updateCard(*storePtr, cardId, tr("Priorità"), [&](Card& edited, DocumentDraft&) {
                // Choosing the priority the card already had clears it. `current` was fixed when
                // the menu was built, so a click acts on what the menu showed.
                edited.priority = current ? Nullable<QString>() : Nullable<QString>(key);
            });
        });
    }
    menu->addWidget(priorities);

    menu->addSeparator();
    addCardAction(*menu, popover, store, *card, CardActionId::Duplicate, prefix);
    addCardAction(*menu, popover, store, *card, CardActionId::Delete, prefix);

    popover->setContent(menu);
    popover->open(PopoverAnchor::at(windowPos));
    return popover;
}

} // namespace velaro
