#pragma once

#include "core/document/DocumentJson.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Selector.h"

#include <QFutureWatcher>
#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velaro {

class AccountSection;
class Button;
class CloudService;
class PersonRow;
class SegmentedSwitch;

// "Impostazioni": with a server client first the account and team section, then the profile name, the people, the look,
// the data folder with backups exported and imported, the sample or a new start, the way to the shortcut sheet and the
// version. Imports read and parse the file on a worker thread and replace the workspace only after a confirmation.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    // Asks the user for a backup file to import; an empty path means none was chosen.
    using FileChooser = std::function<QString(QWidget* parent)>;

    // `cloud`: the server client, when the application has one; without it the page has no account section.
    explicit SettingsPage(AppStore& store, CloudService* cloud = nullptr, QWidget* parent = nullptr);

    // The system's file chooser by default; tests choose their own files.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    bool isReadingBackup() const { return m_reading.isRunning(); }
    // Reads the backup at `path` and offers to import it, as a file chosen in the dialog would be (a backup opened
    // from the desktop comes this way).
    void importBackupFile(const QString& path);

    AccountSection* accountSection() const { return m_account; }
    QLineEdit* nameField() const { return m_name; }
    PersonRow* personRow(const QString& personId) const { return m_rows.value(personId); }
    QLabel* meHint() const { return m_meHint; }
    QLabel* dataLocation() const { return m_location; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* section(const QString& title, QVBoxLayout** content);
    QWidget* buildAccount(CloudService& cloud);
    QWidget* buildProfile();
    QWidget* buildPeople();
    QWidget* buildLook();
    QWidget* buildData();
    QWidget* buildShortcuts();
    QWidget* buildAbout();
    Button* actionButton(const QString& objectName, const QString& text, LineIcon icon, QWidget* parent);

    void showName(const QString& userName);
    void settleName();
    void showPeople();
    void showLook(const std::pair<QString, QString>& look);
    void exportBackup();
    void chooseBackup();
    void backupRead();
    void askSample();
    void askStartOver();

    AppStore& m_store;
    AccountSection* m_account = nullptr;
    QLineEdit* m_name = nullptr;
    QString m_lastValidName;
    QVBoxLayout* m_peopleList = nullptr;
    QHash<QString, PersonRow*> m_rows;
    QLabel* m_meHint = nullptr;
    SegmentedSwitch* m_theme = nullptr;
    SegmentedSwitch* m_density = nullptr;
    QLabel* m_location = nullptr;
    Button* m_importButton = nullptr;
    QLabel* m_importBusy = nullptr;
    FileChooser m_chooseFile;
    QFutureWatcher<DocumentParseResult> m_reading;
    Selector<QString> m_userName;
    Selector<RecordList<Person>> m_people;
    Selector<std::pair<QString, QString>> m_look;
};

} // namespace velaro
