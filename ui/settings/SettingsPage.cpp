/*
 * Builds the settings page once, section by section, and then keeps it in step with the store.
 * Three selections set up in the constructor pair a part of the document (user name, people, look)
 * with the function that shows it, while user edits go the other way as operations on the store.
 * An import runs as a chain: choose a file, read it on a worker, report or ask, then replace the
 * document. The builders must run before the show functions, which write into the widgets they
 * create.
 */
#include "ui/settings/SettingsPage.h"

#include "core/operations/PersonOperations.h"
#include "core/operations/SettingsOperations.h"
#include "core/operations/WorkspaceOperations.h"
#include "core/util/Text.h"
#include "core/util/Validation.h"
#include "ui/cloud/AccountSection.h"
#include "ui/settings/BackupFile.h"
#include "ui/settings/PersonRow.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/ExportFile.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kMaxWidth = 820;
// Set on the field itself, so QLineEdit cuts longer text at 80, whether typed, pasted or set by
// code.
constexpr int kMaxNameLength = 80;

QLabel* mutedText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(uiFont(13));
    setTextColor(label, ThemeColor::Ink2);
    return label;
}

// Made without a parent: the caller's addLayout takes ownership, so each row must be added to a
// section.
QHBoxLayout* buttonRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    return row;
}

// An empty setting is shown as its default; the stored value stays empty until the user picks one.
QString settingOrDefault(const QString& value, const QString& fallback) {
    return value.isEmpty() ? fallback : value;
}

} // namespace

// The selections are set up before the body runs, while the widgets their callbacks write to do
// not exist yet. The body therefore builds the sections first and then shows each part once by
// hand.
SettingsPage::SettingsPage(AppStore& store, CloudService* cloud, QWidget* parent)
    : QWidget(parent), m_store(store), m_chooseFile([](QWidget* owner) {
          // A cancelled dialog gives an empty path, which importBackupFile ignores.
          return QFileDialog::getOpenFileName(owner, tr("Importa backup"), QString(), tr("Backup di Velaro (*.json)"));
      }),
      m_userName(
          store, this, [](const WorkspaceDocument& doc) { return doc.settings.userName; },
          [this](const QString& name) { showName(name); }),
      m_people(
          store, this, [](const WorkspaceDocument& doc) { return doc.people; },
          [this](const RecordList<Person>&) { showPeople(); }),
      m_look(
          store, this,
          [](const WorkspaceDocument& doc) { return std::make_pair(doc.settings.theme, doc.settings.density); },
          [this](const std::pair<QString, QString>& look) { showLook(look); }) {
    setObjectName(QStringLiteral("settingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header sits outside the scroll area, so the title stays in place while the sections
    // move.
    column->addWidget(buildHeader());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the sheet narrows with the window and the
    // horizontal scroll bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 4, 24, 32);
    auto* sheet = new QWidget(content);
    sheet->setMaximumWidth(kMaxWidth);
    auto* sections = new QVBoxLayout(sheet);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    // Without a cloud service the account section is left out and the page starts with the
    // profile.
    if (cloud) {
        sections->addWidget(buildAccount(*cloud));
    }
    sections->addWidget(buildProfile());
    sections->addWidget(buildPeople());
    sections->addWidget(buildLook());
    sections->addWidget(buildData());
    sections->addWidget(buildShortcuts());
    sections->addWidget(buildAbout());
    sections->addStretch(1);
    // The sheet takes the width up to its maximum and the rest goes to the spacer behind it. In a
    // viewport 1200 wide, the margins leave 1152: the sheet gets 820 and the spacer 332, so the
    // sheet keeps to the left.
    centre->addWidget(sheet, 1);
    centre->addStretch(0);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // One watcher serves every import, so it is connected once here, before a future is set.
    connect(&m_reading, &QFutureWatcher<DocumentParseResult>::finished, this, &SettingsPage::backupRead);

    const WorkspaceDocument& doc = store.data();
    // Set before showName, which replaces it only when the stored name is valid. With an invalid
    // stored name the fallback remains, and settleName has something to return to.
    m_lastValidName = fallbackUserName(doc);
    showName(doc.settings.userName);
    showPeople();
    showLook(m_look.value());

    // Asked once each time the page opens.
    QPointer<QLabel> location = m_location;
    // The reply can come after the page is gone, so the callback holds a guarded pointer to the
    // label and not the page. An error is shown in the same place as the path would be.
    store.storage().dataLocation([location](const StorageReply& reply) {
        if (location) {
            location->setText(reply.ok() ? reply.value.toString() : reply.error);
        }
    });
}

QWidget* SettingsPage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("settingsHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 18, 24, 14);
    row->setSpacing(10);
    auto* emoji = new QLabel(QStringLiteral("⚙️"), header);
    emoji->setFont(emojiFont(22));
    auto* title = new QLabel(tr("Impostazioni"), header);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setFont(uiDisplayFont(26, QFont::DemiBold));
    setTextColor(title, ThemeColor::Ink);
    row->addWidget(emoji);
    row->addWidget(title);
    row->addStretch(1);
    return header;
}

// Makes a titled panel and hands its layout back through content, which must not be null. Callers
// add their widgets to that layout, below the heading, and return the panel to the constructor,
// whose addWidget moves it from the page into the sheet.
QWidget* SettingsPage::section(const QString& title, QVBoxLayout** content) {
    auto* panel = new Panel(this, Theme::RadiusLg);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(22, 18, 22, 20);
    column->setSpacing(12);
    auto* heading = new QLabel(title, panel);
    heading->setFont(uiFont(16, QFont::DemiBold));
    setTextColor(heading, ThemeColor::Ink);
    column->addWidget(heading);
    *content = column;
    return panel;
}

// The secondary look and the Ink2 icon are fixed here; a button of another style has to be built
// by hand, as the one for starting over is.
Button* SettingsPage::actionButton(const QString& objectName, const QString& text, LineIcon icon, QWidget* parent) {
    auto* button = new Button(text, Button::Style::Secondary, parent);
    button->setObjectName(objectName);
    button->setIcon(lineIcon(icon, ThemeColor::Ink2, 14));
    return button;
}

QWidget* SettingsPage::buildAccount(CloudService& cloud) {
    QVBoxLayout* content = nullptr;
    QWidget* panel = section(tr("Account e team"), &content);
    m_account = new AccountSection(m_store, cloud, panel);
    content->addWidget(m_account);
    return panel;
}

QWidget* SettingsPage::buildProfile() {
    QVBoxLayout* content = nullptr;
    QWidget* panel = section(tr("Profilo"), &content);
    auto* label = new QLabel(tr("Il tuo nome"), panel);
    label->setFont(uiFont(12, QFont::DemiBold));
    setTextColor(label, ThemeColor::Ink2);
    m_name = new QLineEdit(panel);
    m_name->setObjectName(QStringLiteral("settingsName"));
    m_name->setMaxLength(kMaxNameLength);
    m_name->setMaximumWidth(360);
    m_name->setAccessibleName(tr("Il tuo nome"));
    label->setBuddy(m_name);
    styleField(m_name);
    // The name reaches the store with each change typed, valid or not; it is settled only when the
    // field loses the focus. textEdited does not fire for setText, so showName cannot start a
    // loop.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { typeUserName(m_store, text); });
    // QLineEdit has no signal for every loss of focus that also tells the reason, so eventFilter
    // looks at the event itself.
    m_name->installEventFilter(this);
    content->addWidget(label);
    content->addWidget(m_name);
    return panel;
}

// Only observes: the event goes on to the base class, so the field still handles its loss of
// focus. The type is tested before the cast, which is valid for focus events only.
bool SettingsPage::eventFilter(QObject* watched, QEvent* event) {
    // The field's own context menu takes the focus for a moment: the name is not left then.
    if (watched == m_name && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        settleName();
    }
    return QWidget::eventFilter(watched, event);
}

// Remembers the name in its cleaned form if validation finds nothing wrong, and shows the stored
// text as it is. After a valid name followed by an invalid one, the field shows the invalid text
// while m_lastValidName still holds the valid one.
void SettingsPage::showName(const QString& userName) {
    if (!validateName(userName)) {
        m_lastValidName = cleanName(userName);
    }
    // Each typed change comes back here from the store. Setting equal text again would throw the
    // cursor to the end.
    if (m_name->text() != userName) {
        m_name->setText(userName);
    }
}

// Hands over the text in the field together with the last valid name to fall back on. A returned
// message means the text was refused, and is shown as a toast.
void SettingsPage::settleName() {
    if (const std::optional<QString> invalid = settleUserName(m_store, m_name->text(), m_lastValidName)) {
        m_store.toast(*invalid);
    }
}

QWidget* SettingsPage::buildPeople() {
    QVBoxLayout* content = nullptr;
    QWidget* panel = section(tr("Persone"), &content);
    content->addWidget(mutedText(
        tr("Owner di workstream, card e iniziative, e partecipanti alle call. Restano solo in locale."), panel));
    // Left empty here; showPeople fills it. It must be added to the panel's layout before that,
    // because new rows take their parent from it.
    m_peopleList = new QVBoxLayout;
    m_peopleList->setSpacing(14);
    content->addLayout(m_peopleList);
    auto* add = actionButton(QStringLiteral("addPerson"), tr("Aggiungi persona"), LineIcon::Plus, panel);
    connect(add, &Button::clicked, this, [this] {
        // Only the record is created here. Its row appears when the change of the people list
        // reaches showPeople.
        createPerson(m_store, {{QStringLiteral("name"), QStringLiteral("Nuova persona")}});
    });
    auto* row = buttonRow();
    row->addWidget(add);
    row->addStretch(1);
    content->addLayout(row);
    m_meHint =
        new QLabel(tr("Suggerimento: segna te stesso con “Sono io” per vedere “Le mie card” nella Home."), panel);
    m_meHint->setObjectName(QStringLiteral("meHint"));
    m_meHint->setWordWrap(true);
    m_meHint->setFont(uiFont(12));
    setTextColor(m_meHint, ThemeColor::Ink3);
    content->addWidget(m_meHint);
    return panel;
}

// Matches the rows to the document by person id, so existing rows keep their widgets. With rows A
// and B and a document of B and C, B is taken over and moved to 0, C is created at 1, and A is
// left behind in m_rows and deleted. This relies on each id occurring once.
void SettingsPage::showPeople() {
    const RecordList<Person>& people = m_store.data().people;
    QHash<QString, PersonRow*> kept;
    int index = 0;
    for (const Ptr<Person>& person : people) {
        // take also removes the entry, so after the loop m_rows holds just the rows whose person
        // is gone. An unknown id gives a null pointer.
        PersonRow* row = m_rows.take(person->id);
        if (row) {
            row->present(*person);
        } else {
            row = new PersonRow(m_store, *person, m_peopleList->parentWidget());
        }
        // In document order; a row already in place stays where it is, with its focus.
        if (m_peopleList->indexOf(row) != index) {
            // A new row is not in the layout yet: its index is -1, so it comes through here too,
            // and removing it first does nothing.
            m_peopleList->removeWidget(row);
            m_peopleList->insertWidget(index, row);
        }
        kept.insert(person->id, row);
        ++index;
    }
    // Deleting a row takes it out of the layout and the panel at once. The pointers left in m_rows
    // are stale until the assignment below replaces the hash.
    for (PersonRow* gone : std::as_const(m_rows)) {
        delete gone;
    }
    m_rows = std::move(kept);
    // The hint is useful only while nobody is marked as the user, so it goes as soon as one person
    // is, and comes back when the mark is removed.
    m_meHint->setVisible(!findMe(m_store.data()));
}

QWidget* SettingsPage::buildLook() {
    QVBoxLayout* content = nullptr;
    QWidget* panel = section(tr("Aspetto"), &content);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // The first text of each pair is the value written to the settings and matched by showLook;
    // the second is just its label. Changing a first text would leave already stored settings
    // without a matching choice.
    m_theme = new SegmentedSwitch({{QStringLiteral("light"), tr("Chiaro")},
                                   {QStringLiteral("dark"), tr("Scuro")},
                                   {QStringLiteral("system"), tr("Automatico")}},
                                  panel);
    m_theme->setObjectName(QStringLiteral("themeSwitch"));
    m_theme->setAccessibleName(tr("Tema"));
    connect(m_theme, &SegmentedSwitch::chosen, this, [this](const QString& value) { setThemeSetting(m_store, value); });
    m_density = new SegmentedSwitch(
        {{QStringLiteral("comfortable"), tr("Comoda")}, {QStringLiteral("compact"), tr("Compatta")}}, panel);
    m_density->setObjectName(QStringLiteral("densitySwitch"));
    m_density->setAccessibleName(tr("Densità"));
    connect(m_density, &SegmentedSwitch::chosen, this,
            [this](const QString& value) { setDensitySetting(m_store, value); });
    const auto label = [panel](const QString& text) {
        auto* label = new QLabel(text, panel);
        label->setFont(uiFont(13, QFont::Medium));
        setTextColor(label, ThemeColor::Ink2);
        return label;
    };
    grid->addWidget(label(tr("Tema")), 0, 0);
    grid->addWidget(m_theme, 0, 1, Qt::AlignLeft);
    grid->addWidget(label(tr("Densità")), 1, 0);
    grid->addWidget(m_density, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    content->addLayout(grid);
    return panel;
}

// Shows a theme and a density together, since one selection watches both. An empty theme with
// "compact" shows the system theme and the compact density.
void SettingsPage::showLook(const std::pair<QString, QString>& look) {
    m_theme->setValue(settingOrDefault(look.first, QStringLiteral("system")));
    m_density->setValue(settingOrDefault(look.second, QStringLiteral("comfortable")));
}

QWidget* SettingsPage::buildData() {
    QVBoxLayout* content = nullptr;
    QWidget* panel = section(tr("Dati e backup"), &content);
    // Storage that persists gets the sentence about the file and the button for the data folder;
    // otherwise both are left out.
    const bool onDisk = m_store.storage().persists();
    // Whole sentences, so that a translation can order its words freely.
    content->addWidget(mutedText(onDisk ? tr("Tutto è salvato in locale in un file JSON, scritto in modo atomico ad "
                                             "ogni modifica, con un backup automatico al giorno (ultimi 30).")
                                        : tr("Tutto è salvato in locale."),
                                 panel));
    // Empty until the constructor's request for the data location is answered; the minimum height
    // keeps the box from collapsing meanwhile.
    m_location = new QLabel(panel);
    m_location->setObjectName(QStringLiteral("dataLocation"));
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_location->setWordWrap(true);
    m_location->setMinimumHeight(34);
    QFont mono = theme().monoFont();
    mono.setPixelSize(12);
    m_location->setFont(mono);
    // Given as a function, so the colours are looked up when the style is made and not fixed here.
    // HexArgb keeps a colour's transparency, which the plain name would drop.
    setThemedStyleSheet(m_location, [] {
        return QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: %3px; padding: 8px 10px;"
                              " color: %4; }")
            .arg(theme().color(ThemeColor::BgSunken).name(QColor::HexArgb),
                 theme().color(ThemeColor::Line).name(QColor::HexArgb))
            .arg(int(Theme::RadiusSm))
            .arg(theme().color(ThemeColor::Ink).name(QColor::HexArgb));
    });
    content->addWidget(m_location);

    auto* first = buttonRow();
    if (onDisk) {
        auto* reveal = actionButton(QStringLiteral("revealData"), tr("Apri cartella dati"), LineIcon::Folder, panel);
        connect(reveal, &Button::clicked, this, [this] {
            // The callback holds the store and a finished message, not the page. A failure can
            // still be reported after the page has closed, and nothing happens if the store is
            // gone.
            QPointer<AppStore> store(&m_store);
            const QString failed = tr("Impossibile aprire la cartella dati: %1");
            m_store.storage().revealDataFolder([store, failed](const StorageReply& reply) {
                if (store && !reply.ok()) {
                    store->toast(failed.arg(reply.error));
                }
            });
        });
        first->addWidget(reveal);
    }
    auto* exportButton =
        actionButton(QStringLiteral("exportBackup"), tr("Esporta backup JSON"), LineIcon::Download, panel);
    connect(exportButton, &Button::clicked, this, &SettingsPage::exportBackup);
    m_importButton = actionButton(QStringLiteral("importBackup"), tr("Importa backup"), LineIcon::Upload, panel);
    connect(m_importButton, &Button::clicked, this, &SettingsPage::chooseBackup);
    // Hidden except during an import: importBackupFile shows it and backupRead hides it.
    m_importBusy = new QLabel(tr("Lettura del backup…"), panel);
    m_importBusy->setObjectName(QStringLiteral("importBusy"));
    m_importBusy->setFont(uiFont(12));
    setTextColor(m_importBusy, ThemeColor::Ink3);
    m_importBusy->hide();
    first->addWidget(exportButton);
    first->addWidget(m_importButton);
    first->addWidget(m_importBusy);
    first->addStretch(1);
    content->addLayout(first);

    auto* second = buttonRow();
    auto* sample = actionButton(QStringLiteral("loadSample"), tr("Carica dati di esempio"), LineIcon::Sparkles, panel);
    connect(sample, &Button::clicked, this, &SettingsPage::askSample);
    // Built directly because it needs the danger style and a light icon, which actionButton does
    // not offer.
    auto* startOver = new Button(tr("Ricomincia da zero"), Button::Style::Danger, panel);
    startOver->setObjectName(QStringLiteral("startOver"));
    startOver->setIcon(lineIcon(LineIcon::Rotate, ThemeColor::BgSurface, 14));
    connect(startOver, &Button::clicked, this, &SettingsPage::askStartOver);
    second->addWidget(sample);
    second->addWidget(startOver);
    second->addStretch(1);
    content->addLayout(second);
    return panel;
}

QWidget* SettingsPage::buildShortcuts() {
    QVBoxLayout* content = nullptr;
    QWidget* panel = section(tr("Scorciatoie"), &content);
    auto* open =
        actionButton(QStringLiteral("showShortcuts"), tr("Mostra tutte le scorciatoie"), LineIcon::Keyboard, panel);
    // Raises a flag in the store's overlays and nothing more; the page does not show the list
    // itself.
    connect(open, &Button::clicked, this,
            [this] { m_store.setOverlays([](Overlays& overlays) { overlays.shortcutsOpen = true; }); });
    auto* row = buttonRow();
    row->addWidget(open);
    row->addStretch(1);
    content->addLayout(row);
    return panel;
}

QWidget* SettingsPage::buildAbout() {
    QVBoxLayout* content = nullptr;
    QWidget* panel = section(tr("Informazioni"), &content);
    // VELARO_VERSION has to be a macro for a string literal, as QStringLiteral accepts nothing
    // else.
    auto* version = new QLabel(QStringLiteral("Velaro %1").arg(QStringLiteral(VELARO_VERSION)), panel);
    version->setObjectName(QStringLiteral("version"));
    version->setFont(uiFont(13, QFont::Bold));
    setTextColor(version, ThemeColor::Ink);
    content->addWidget(version);
    return panel;
}

// The document is turned into text at the click, so later edits are not in the backup. The file
// name takes its time from the store's clock.
void SettingsPage::exportBackup() {
    const QString content = QString::fromUtf8(serializeDocument(m_store.data(), JsonStyle::Indented));
    const QString fileName = exportFileName(QStringLiteral("velaro-backup"), QStringLiteral("json"), m_store.clock());
    exportFileWithToast(m_store, fileName, content, tr("Backup salvato in %1"), tr("Backup esportato"));
}

// Checked before the dialog opens, so that nobody picks a file that would then be ignored.
// importBackupFile checks again, since the dialog runs an event loop of its own.
void SettingsPage::chooseBackup() {
    if (m_reading.isRunning()) {
        return;
    }
    importBackupFile(m_chooseFile(this));
}

// Starts reading the file and returns at once; backupRead continues when the worker is done. An
// empty path changes nothing. From here until backupRead the button is disabled and the busy text
// and cursor are shown.
void SettingsPage::importBackupFile(const QString& path) {
    if (m_reading.isRunning() || path.isEmpty()) {
        return;
    }
    m_importButton->setEnabled(false);
    m_importBusy->show();
    setCursor(Qt::BusyCursor);
    // The watcher follows one future at a time. Setting another during a read would lose the first
    // result, hence the check at the top.
    m_reading.setFuture(readBackupFile(path, m_store.clock()));
}

// The busy state is undone before the result is examined, so a failed read also leaves the button
// usable.
void SettingsPage::backupRead() {
    m_importButton->setEnabled(true);
    m_importBusy->hide();
    unsetCursor();
    // A copy of its own, because the document is moved out of it further down.
    DocumentParseResult read = m_reading.result();
    if (!read.document) {
        m_store.toast(tr("Import non riuscito: %1").arg(read.error));
        return;
    }
    // Refers into read, so it may be used only until the document is moved into the continuation.
    // The message is therefore completed first.
    const WorkspaceDocument& doc = *read.document;
    const QString message = tr("Sostituisce i dati attuali con %1 board, %2 card, %3 note e %4 todo. Puoi annullare "
                               "con %5Z.")
                                .arg(doc.boards.size())
                                .arg(doc.cards.size())
                                .arg(doc.notes.size())
                                .arg(doc.todos.size())
                                .arg(modifierKey());
    // The parsed document waits inside the continuation, and the store is untouched until the
    // answer is yes. The file is not read again, so changing it while the question is open has no
    // effect; a no discards the document.
    confirm(tr("Importare il backup?"), message, tr("Importa"))
        .then(this, [this, imported = std::move(*read.document)](bool yes) {
            if (yes) {
                importBackup(m_store, imported);
                m_store.toast(tr("Backup importato"));
            }
        });
}

// Nothing is replaced until the answer is yes. The page needs no refresh of its own, as its
// selections follow the new document.
void SettingsPage::askSample() {
    confirm(tr("Caricare i dati di esempio?"),
            tr("Sostituiscono i dati attuali (puoi annullare con %1Z o esportare prima un backup).").arg(modifierKey()),
            tr("Carica esempio"))
        .then(this, [this](bool yes) {
            if (yes) {
                replaceWithStart(m_store, WorkspaceStart::Sample);
            }
        });
}

// Works like askSample but starts from an empty workspace. The question also passes true at the
// end, as removing a person does; the import and sample questions leave that out.
void SettingsPage::askStartOver() {
    confirm(tr("Ricominciare da zero?"),
            tr("Elimina board, card, note, todo e roadmap. Puoi annullare con %1Z finché non chiudi l’app.")
                .arg(modifierKey()),
            tr("Svuota tutto"), true)
        .then(this, [this](bool yes) {
            if (yes) {
                replaceWithStart(m_store, WorkspaceStart::Empty);
            }
        });
}

} // namespace velaro
