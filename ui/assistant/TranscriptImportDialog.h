#pragma once

#include "core/store/AppStore.h"
#include "core/transcript/TranscriptImport.h"
#include "ui/widgets/Modal.h"

#include <QAbstractButton>
#include <QFutureWatcher>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace velaro {

class AssistantAction;
class AssistantButton;
class AssistantErrorBox;
class Button;
class CloudService;
class DateField;
class Select;
class TickBox;

// Where a transcript file is dropped or chosen: a click opens the file chooser; a file dragged over it highlights
// it.
class TranscriptDropZone : public QAbstractButton {
    Q_OBJECT

public:
    explicit TranscriptDropZone(QWidget* parent = nullptr);
    void setLabel(const QString& label);
    // While a file is read: a turning loader instead of the upload arrow, and no clicks or drops.
    void setBusy(bool busy);
    QSize sizeHint() const override { return QSize(480, 72); }

Q_SIGNALS:
    void fileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_highlighted = false;
    bool m_busy = false;
    QVariantAnimation* m_spin;
};

// "Importa trascrizione della riunione": the text of a meeting (a Teams or Meet file, or pasted), the assistant's
// analysis, then "Rivedi e conferma", where every proposed decision, action item, question and card update can be
// edited or left out before anything is created.
class TranscriptImportDialog : public Modal {
    Q_OBJECT

public:
    TranscriptImportDialog(AppStore& store, CloudService* cloud, QWidget* owner);

    // Reads the file off the interface thread; fileRead() tells when it is done.
    void readFile(const QString& path);

    QPlainTextEdit* textField() const { return m_text; }
    QLineEdit* titleField() const { return m_title; }
    AssistantButton* analyzeButton() const { return m_analyze; }
    AssistantErrorBox* fileErrorLabel() const { return m_fileError; }
    TranscriptDropZone* dropZone() const { return m_dropZone; }
    bool reviewing() const { return m_reviewing; }
    const TranscriptReview& review() const { return m_review; }
    Button* confirmButton() const { return m_confirm; }
    AssistantAction* action() const { return m_action; }

Q_SIGNALS:
    void fileRead();

private:
    QWidget* buildInput();
    QWidget* buildReview();
    void chooseFile();
    void takeFile(const QString& fileName, const std::optional<QString>& text);
    void analyze();
    void showReview();
    void backToText();
    void confirm();
    void refreshInput();
    void refreshCounts();
    void fillReview();

    AppStore& m_store;
    CloudService* m_cloud;
    AssistantAction* m_action;
    QWidget* m_input;
    QWidget* m_reviewStep;
    TranscriptDropZone* m_dropZone;
    AssistantErrorBox* m_fileError;
    QPlainTextEdit* m_text;
    QLineEdit* m_title;
    DateField* m_date;
    Select* m_workstream;
    AssistantButton* m_analyze;
    QFutureWatcher<std::optional<QString>>* m_reading;
    QString m_fileName;

    bool m_reviewing = false;
    TranscriptInput m_sent;
    TranscriptReview m_review;
    QLineEdit* m_reviewTitle;
    QPlainTextEdit* m_summary;
    QScrollArea* m_reviewScroll;
    QVBoxLayout* m_reviewLayout;
    QLabel* m_decisionsHeading = nullptr;
    QLabel* m_actionsHeading = nullptr;
    TickBox* m_attach;
    Button* m_confirm;
    QWidget* m_footer;
};

// Opens the import over the window of `owner`.
void openTranscriptImport(AppStore& store, CloudService* cloud, QWidget* owner);

} // namespace velaro
