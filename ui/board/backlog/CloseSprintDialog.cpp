/*
 * Asks where a sprint's unfinished cards should go and then closes the sprint. The constructor
 * does all the work: it looks up the sprint and its board, counts the cards once, and offers a
 * choice of destination when some are not done. Nothing changes in the store until the confirm
 * button hands the chosen destination to closeSprint; the cancel button just closes the dialog.
 */
#include "ui/board/backlog/CloseSprintDialog.h"

#include "core/scrum/SprintOperations.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velaro {

CloseSprintDialog::CloseSprintDialog(AppStore& store, const QString& sprintId, QWidget* owner)
    : Modal(owner), m_store(store), m_sprintId(sprintId) {
    setObjectName(QStringLiteral("closeSprintDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMaxWidth(kWidth);
    const WorkspaceDocument& doc = store.data();
    // Either lookup can come back null: without a sprint the title has no name, and without a
    // board no card counts as done.
    const Ptr<Sprint> sprint = findSprint(doc, sprintId);
    const Ptr<Board> board = sprint ? findBoard(doc, sprint->boardId) : nullptr;
    setTitle(tr("Chiudi %1").arg(sprint ? sprint->name : QString()));

    int total = 0;
    int done = 0;
    // Archived cards are left out of both counts. With 8 cards, 1 of them archived and 5 done,
    // total is 7 and open is 2. An empty sprint also gives open 0, so it asks for no destination.
    for (const Ptr<Card>& card : doc.cards) {
        if (card->sprintId == sprintId && !card->isArchived()) {
            ++total;
            done += board && isDoneStatus(*board, card->status) ? 1 : 0;
        }
    }
    const int open = total - done;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_message =
        new QLabel(tr("%1 card completate su %2.").arg(done).arg(total) +
                       (open > 0 ? tr(" Le %1 card non completate dove vanno?").arg(open) : tr(" Ottimo lavoro! 🎉")),
                   body);
    m_message->setObjectName(QStringLiteral("closeSprintMessage"));
    m_message->setWordWrap(true);
    m_message->setFont(uiFont(13));
    setTextColor(m_message, ThemeColor::Ink2);
    column->addWidget(m_message);
    if (open > 0) {
        m_destination = new Select(body);
        m_destination->setObjectName(QStringLiteral("closeSprintDestination"));
        // The backlog is added first and so holds index 0; index 1, when there is one, is the
        // first planned sprint of the same board in document order.
        m_destination->addItem(tr("Nel backlog"), kSprintBacklog);
        for (const Ptr<Sprint>& other : doc.sprints) {
            if (sprint && other->boardId == sprint->boardId && other->id != sprintId && other->state == u"planned") {
                m_destination->addItem(tr("In %1").arg(other->name), other->id);
            }
        }
        // The next planned sprint is where unfinished work usually goes.
        m_destination->setCurrentIndex(m_destination->count() > 1 ? 1 : 0);
        column->addWidget(m_destination);
    }
    setBody(body);

    auto* cancel = new Button(tr("Annulla"), Button::Style::Secondary);
    cancel->setObjectName(QStringLiteral("closeSprintCancel"));
    connect(cancel, &QAbstractButton::clicked, this, &Modal::close);
    addFooterWidget(cancel);
    m_confirm = new Button(tr("Chiudi sprint"), Button::Style::Primary);
    m_confirm->setObjectName(QStringLiteral("closeSprintConfirm"));
    Modal::markAutofocus(m_confirm);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        // With every card done there is no Select, and the backlog stands in as the destination.
        // The choice is read before close().
        const QString destination = m_destination ? m_destination->currentData().toString() : kSprintBacklog;
        close();
        closeSprint(m_store, m_sprintId, destination);
    });
    addFooterWidget(m_confirm);
}

} // namespace velaro
