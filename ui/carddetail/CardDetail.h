#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Popover.h"

#include <QPointer>

class QLabel;
class QScrollArea;
class QToolButton;

namespace velaro {

class CardMainColumn;
class CloudService;
class CardSideColumn;

// The panel in which one card is read and edited completely. It follows the store's open-card id and shows the live
// card: every edit is written at once, and a change from elsewhere (undo, a colleague) shows at once. While the open
// id names a card or board that does not exist, the panel shows nothing.
class CardDetail : public Modal {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 860;

    CardDetail(AppStore& store, QWidget* owner, CloudService* cloud = nullptr);

    const QString& cardId() const { return m_cardId; }
    CardMainColumn* mainColumn() const { return m_main; }
    CardSideColumn* sideColumn() const { return m_side; }
    QToolButton* actionsButton() const { return m_actions; }
    Popover* actionsMenu() const { return m_menu; }

private:
    void follow();
    void showCard(const Ptr<Card>& card, const Ptr<Board>& board);
    void openActions();
    void openMoveMenu();

    AppStore& m_store;
    QString m_cardId;
    Ptr<Card> m_card;
    Ptr<Board> m_board;
    WorkspaceDocument m_shown; // the document the panel was drawn from
    QLabel* m_boardIcon;
    QLabel* m_where;
    QToolButton* m_actions;
    QScrollArea* m_scroll;
    CardMainColumn* m_main;
    CardSideColumn* m_side;
    QPointer<Popover> m_menu;
};

} // namespace velaro
