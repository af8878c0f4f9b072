/*
 * Ties the notes page to the store's route: a click in the list or a fallback changes the route,
 * and the route's change signal leads back to show(), which puts the editor pane or the empty
 * state on the right. show() also settles which note opens when the wanted one is empty or gone.
 * The same row of new-note buttons is built twice, for the header and for the empty state, with
 * object names told apart by a prefix.
 */
#include "ui/notes/NotesPage.h"

#include "ui/assistant/TranscriptImportDialog.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/NoteOperations.h"
#include "ui/notes/NoteEditorPane.h"
#include "ui/notes/NotesList.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velaro {

namespace {

// The note that opens when the route names none: the non-archived one updated last.
QString latestNoteId(const WorkspaceDocument& doc) {
    // An unset archived flag counts as not archived. The comparison is strict, so of two notes
    // with the same updatedAt the earlier one in the document wins. With updates at 5, 9 and 9 the
    // second note is returned; with no note, or archived ones alone, the id is empty, which show()
    // takes as the empty state.
    Ptr<Note> latest;
    for (const Ptr<Note>& note : doc.notes) {
        if (!note->archived.value_or(false) && (!latest || note->updatedAt > latest->updatedAt)) {
            latest = note;
        }
    }
    return latest ? latest->id : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// NewNoteButtons

NewNoteButtons::NewNoteButtons(AppStore& store, const QString& objectPrefix, QWidget* parent, CloudService* cloud)
    : QWidget(parent), m_store(store) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_import = new Button(tr("✨ Importa trascrizione"), Button::Style::Secondary, this);
    m_import->setObjectName(objectPrefix + QStringLiteral("Import"));
    m_import->setToolTip(tr("Crea nota, card e todo da una trascrizione di Teams o Meet"));
    // Without a client the button is hidden but still built, so importButton() returns a real
    // button either way. The click handler keeps the bare pointer, so the client has to outlive
    // these buttons.
    m_import->setVisible(cloud != nullptr);
    connect(m_import, &QAbstractButton::clicked, this, [this, cloud] { openTranscriptImport(m_store, cloud, this); });
    m_newCall = new Button(tr("Nuova call"), Button::Style::Primary, this);
    m_newCall->setObjectName(objectPrefix + QStringLiteral("NewCall"));
    m_newCall->setIcon(lineIcon(LineIcon::Plus, QColor(0x11, 0x13, 0x14), 14));
    m_newCall->setIconSize(iconBesideLabelSize(14));
    m_newCall->setToolTip(tr("Nuova nota di call (%1⇧N)").arg(modifierKey()));
    connect(m_newCall, &QAbstractButton::clicked, this, [this] { openNewNote(m_store, QStringLiteral("call")); });
    m_kinds =
        iconButton(objectPrefix + QStringLiteral("Kinds"), LineIcon::ChevronDown, tr("Altri tipi di nota"), this, 32);
    connect(m_kinds, &QToolButton::clicked, this, &NewNoteButtons::openKindsMenu);
    row->addWidget(m_import);
    row->addWidget(m_newCall);
    row->addWidget(m_kinds);
}

void NewNoteButtons::openKindsMenu() {
    // A second call while the menu is open closes it, so the chevron works as a toggle.
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("newNoteKindsMenu"));
    // Closing deletes the popover, and m_menu, being a QPointer, then turns null by itself. That
    // is why the check above can test it without a reset anywhere, and why each opening builds a
    // new menu.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    auto* menu = new Menu;
    for (const IconTerm& kind : noteKinds()) {
        MenuItem* item = menu->addItem(kind.label.toString(), kind.icon.toString());
        item->setObjectName(QStringLiteral("newNoteKind:") + kind.key.toString());
        // The key is copied into the closure because kind is just the loop's reference, while the
        // action runs later, on a click.
        closeThenRun(item, popover, [this, key = kind.key.toString()] { openNewNote(m_store, key); });
    }
    popover->setContent(menu);
    m_menu = popover;
    popover->open(PopoverAnchor::at(m_kinds));
}

// ---------------------------------------------------------------------------------------------------------------
// NotesPage

NotesPage::NotesPage(AppStore& store, const Route& route, QWidget* parent, CloudService* cloud)
    : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("notesPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("notesHeader"));
    auto* head = new QHBoxLayout(header);
    head->setContentsMargins(24, 18, 24, 14);
    head->setSpacing(10);
    auto* emoji = new QLabel(QStringLiteral("📝"), header);
    emoji->setFont(emojiFont(22));
    auto* title = new QLabel(tr("Note e call"), header);
    title->setObjectName(QStringLiteral("notesPageTitle"));
    title->setFont(uiDisplayFont(26, QFont::DemiBold));
    setTextColor(title, ThemeColor::Ink);
    m_headerButtons = new NewNoteButtons(store, QStringLiteral("notesHeader"), header, cloud);
    head->addWidget(emoji);
    head->addWidget(title);
    head->addStretch(1);
    head->addWidget(m_headerButtons);
    column->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(16, 0, 0, 0);
    body->setSpacing(8);
    m_list = new NotesList(store, this);
    body->addWidget(m_list);
    m_right = new QStackedWidget(this);
    m_pane = new NoteEditorPane(store, m_right);
    m_right->addWidget(m_pane);
    m_emptyPage = new QWidget(m_right);
    auto* emptyColumn = new QVBoxLayout(m_emptyPage);
    // One part of stretch above and two below put the block a third of the way down the free
    // space: with 300 px to spare, 100 lie above it and 200 below.
    emptyColumn->addStretch(1);
    m_empty = new EmptyState(QStringLiteral("📞"), tr("Prendi appunti durante le call"), m_emptyPage);
    m_empty->setObjectName(QStringLiteral("notesEmptyState"));
    m_empty->setText(tr("Premi %1⇧N ovunque nell’app per aprire subito una nota di call con il template: "
                        "partecipanti, appunti, decisioni e action item.")
                         .arg(modifierKey()));
    emptyColumn->addWidget(m_empty, 0, Qt::AlignHCenter);
    m_emptyButtons = new NewNoteButtons(store, QStringLiteral("notesEmpty"), m_emptyPage, cloud);
    emptyColumn->addWidget(m_emptyButtons, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    m_right->addWidget(m_emptyPage);
    body->addWidget(m_right, 1);
    column->addLayout(body, 1);

    // A click does not touch the pane itself; it changes the route, and the handler below shows
    // the note. The comparison keeps a click on the note already open from navigating again.
    connect(m_list, &NotesList::noteChosen, this, [this](const QString& noteId) {
        if (noteId != m_store.route().noteId) {
            m_store.navigate(Route::notes(noteId));
        }
    });
    connect(&store, &AppStore::routeChanged, this, [this] {
        if (m_store.route().page == PageId::Notes) {
            show(m_store.route().noteId);
        }
    });
    // The open note deleted (here, by undo or by a colleague): another one opens in its place.
    connect(&store, &AppStore::documentChanged, this,
            [this](const WorkspaceDocument& previous, const WorkspaceDocument& current) {
                // The list comparison comes first, so edits elsewhere in the document skip the
                // lookup. A route without a note also passes this test, so the first note created
                // while the empty state shows opens here too.
                if (!(previous.notes == current.notes) && m_store.route().page == PageId::Notes &&
                    !findNote(current, m_store.route().noteId)) {
                    show(m_store.route().noteId);
                }
            });
    // Has to stay last: show() uses the list, the stack and the pane, and when it replaces the
    // route it counts on the routeChanged connection made above to bring the found note back.
    show(route.noteId);
}

bool NotesPage::showsEmptyState() const {
    return m_right->currentWidget() == m_emptyPage;
}

// The name hides QWidget::show(), so code in this class that wants to make the page visible has to
// use setVisible(true) or name the base class.
void NotesPage::show(const QString& noteId) {
    const WorkspaceDocument& doc = m_store.data();
    const Ptr<Note> note = noteId.isEmpty() ? Ptr<Note>() : findNote(doc, noteId);
    if (!note) {
        const QString latest = latestNoteId(doc);
        if (latest.isEmpty()) {
            m_right->setCurrentWidget(m_emptyPage);
            m_list->setCurrent({});
            return;
        }
        // The route is replaced just when it belongs to this page; otherwise the user would be
        // pulled here from another one. In that case the call below shows the note directly, and
        // it recurses once at most, since latest was taken from the same document and is found
        // there.
        if (m_store.route().page == PageId::Notes) {
            m_store.replaceRoute(Route::notes(latest)); // comes back here with the note
            return;
        }
        show(latest);
        return;
    }
    m_right->setCurrentWidget(m_pane);
    m_list->setCurrent(note->id);
    m_pane->setNote(note->id);
}

} // namespace velaro
