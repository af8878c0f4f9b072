/*
 * Turns a meeting transcript into a reviewed proposal and, on confirmation, into entries in the
 * store, using one dialog with two steps of which one is shown at a time. The input step takes
 * text typed, pasted or read from a file on a worker thread; analyze freezes it in m_sent, sends
 * it through the assistant action and turns the answer into m_review. The review step is rebuilt
 * from m_review each time it is shown, and its widgets write edits straight back there by list
 * index. The store is changed only in confirm, which works from m_review and the text held in
 * m_sent. Going back keeps the input fields, while a further successful analysis replaces m_review
 * along with the edits made to it.
 */
#include "ui/assistant/TranscriptImportDialog.h"

#include "cloud/CloudService.h"
#include "core/domain/Vocabularies.h"
#include "core/transcript/TranscriptReader.h"
#include "core/util/Dates.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/TickBox.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtConcurrent/QtConcurrentRun>

namespace velaro {

namespace {

constexpr int kInputWidth = 680;
constexpr int kReviewWidth = 900;
// Counted in UTF-16 units after trimming, so 19 letters surrounded by spaces are too few and 20
// are enough. Both refreshInput and analyze test against it, and the two must agree or the button
// could be enabled yet do nothing.
constexpr int kMinimumText = 20;
constexpr int kReviewListHeight = 520;
// Must stay at or below kReviewListHeight, because std::clamp requires its lower bound not to
// exceed the upper one.
constexpr int kReviewListMinHeight = 200;
// Height subtracted from the window before the list's minimum height is clamped: a window 800 high
// gives 420, one of 500 gives 120 and is raised to 200, one of 1000 gives 620 and is cut to 520.
constexpr int kReviewChromeHeight = 380;

QLabel* sectionLabel(const QString& text, QWidget* parent) {
    auto* label = themedLabel(text, 13, QFont::DemiBold, ThemeColor::Ink2, parent);
    label->setContentsMargins(0, 8, 0, 2);
    return label;
}

QLineEdit* lineField(const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    // A long text shows its beginning.
    field->setCursorPosition(0);
    field->setFont(uiFont(13));
    styleField(field);
    return field;
}

// The state is set before the caller connects to the box, so the initial tick does not reach the
// handlers that write into m_review. The object name is the same for each row's box; callers tell
// them apart by the row's own name.
TickBox* includeBox(bool included, QWidget* parent) {
    auto* box = new TickBox(TickBox::Shape::Square, parent);
    box->setObjectName(QStringLiteral("include"));
    box->setFixedSize(box->sizeHint());
    box->setChecked(included);
    box->setAccessibleName(TranscriptImportDialog::tr("Includi"));
    return box;
}

// A row of the review whose parts fade when it is left out.
QWidget* reviewRow(QWidget* parent, QHBoxLayout*& layout) {
    auto* row = new QWidget(parent);
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    return row;
}

// Call this once the row has its widgets: the first pass reaches only the children that exist by
// then, though later toggles look them up again. The row is also the connection's context, so the
// handler goes away with it.
void dimWhenExcluded(QWidget* row, TickBox* box) {
    const auto apply = [row, box] {
        for (QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The box itself must stay enabled, or a row left out could not be ticked again.
            // Disabling the whole row would have the same effect, because Qt disables children
            // along with their parent.
            if (child != box)
                child->setEnabled(box->isChecked());
        }
    };
    QObject::connect(box, &QAbstractButton::toggled, row, apply);
    apply();
}

// A board or workstream as the selectors list it: its icon, when it has one, and its name.
QString withIcon(const QString& icon, const QString& name) {
    return icon.isEmpty() ? name : icon + u' ' + name;
}

} // namespace

// The spinner animation is created here but runs only between setBusy(true) and setBusy(false).
TranscriptDropZone::TranscriptDropZone(QWidget* parent) : QAbstractButton(parent), m_spin(spinnerAnimation(this)) {
    setObjectName(QStringLiteral("transcriptDropZone"));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(72);
    repaintOnThemeChange(this);
}

void TranscriptDropZone::setLabel(const QString& label) {
    setText(label);
    update();
}

// Disabling the button stops clicks and keyboard activation, and drops are switched off as well.
// takeFile lifts the state on success and on failure alike, so the zone is usable again after a
// file that could not be read.
void TranscriptDropZone::setBusy(bool busy) {
    m_busy = busy;
    setEnabled(!busy);
    setAcceptDrops(!busy);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

void TranscriptDropZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is 1.4 wide and centred on the rectangle's edge, so it reaches 0.7 outwards; an
    // inset of 1 keeps it from being clipped at the widget's border.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPen pen(theme().color(m_highlighted ? ThemeColor::Accent : ThemeColor::LineStrong), 1.4, Qt::DashLine);
    painter.setPen(pen);
    // A drag over the zone takes precedence over the hover colour, which is used only when nothing
    // is being dragged in.
    painter.setBrush(m_highlighted ? withAlpha(theme().color(ThemeColor::Accent), 0.18)
                                   : theme().color(underMouse() ? ThemeColor::BgHover : ThemeColor::BgSunken));
    painter.drawRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), Theme::RadiusMd);
    // The icon starts 14 below the top of the box and is 16 high, so it ends at 30; the text
    // begins at 36, leaving a gap of 6. Subtracting 8, half the icon's width, centres it.
    const QRectF iconBox(box.center().x() - 8, box.top() + 14, 16, 16);
    if (m_busy)
        paintSpinner(painter, iconBox, m_spin->currentValue().toDouble(), theme().color(ThemeColor::Ink2));
    else
        paintLineIcon(painter, LineIcon::Upload, iconBox, theme().color(ThemeColor::Ink2));
    painter.setFont(uiFont(13, QFont::Medium));
    painter.setPen(theme().color(ThemeColor::Ink2));
    painter.drawText(box.adjusted(12, 36, -12, -8), Qt::AlignHCenter | Qt::AlignTop, text());
}

void TranscriptDropZone::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers the drop only to a widget that accepted the drag on entry, so dragged plain
    // text, which carries no URLs, is turned away here and leaves the highlight off.
    if (event->mimeData()->hasUrls()) {
        m_highlighted = true;
        update();
        event->acceptProposedAction();
    }
}

// A drag ends either by leaving or by dropping, so the highlight is cleared in both handlers.
void TranscriptDropZone::dragLeaveEvent(QDragLeaveEvent*) {
    m_highlighted = false;
    update();
}

void TranscriptDropZone::dropEvent(QDropEvent* event) {
    m_highlighted = false;
    update();
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    // Only the first file of a drop is passed on; a transcript comes from a single file and the
    // others are ignored.
    Q_EMIT fileDropped(urls.first().toLocalFile());
}

// The action and the watcher are created in the initialiser list because buildInput and
// buildReview connect to the action. refreshInput has to wait until the text field and the analyse
// button exist.
TranscriptImportDialog::TranscriptImportDialog(AppStore& store, CloudService* cloud, QWidget* owner)
    : Modal(owner), m_store(store), m_cloud(cloud),
      m_action(new AssistantAction(cloud, QStringLiteral("transcript"), this)),
      m_reading(new QFutureWatcher<std::optional<QString>>(this)) {
    setObjectName(QStringLiteral("transcriptImport"));
    setAnimatedEntrance(false);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_input = buildInput();
    m_reviewStep = buildReview();
    layout->addWidget(m_input);
    layout->addWidget(m_reviewStep);
    setBody(body);
    m_reviewStep->hide();
    setTitle(tr("Importa trascrizione della riunione"));
    setMaxWidth(kInputWidth);
    // The watcher signals on the dialog's thread, so takeFile may touch widgets. m_fileName still
    // belongs to this result because readFile turns down a second file while one is running.
    // fileRead comes last, so listeners find the fields already filled, and it is emitted after a
    // failed read too.
    connect(m_reading, &QFutureWatcher<std::optional<QString>>::finished, this, [this] {
        takeFile(m_fileName, m_reading->result());
        Q_EMIT fileRead();
    });
    connect(m_action, &AssistantAction::changed, this, &TranscriptImportDialog::refreshInput);
    refreshInput();
}

QWidget* TranscriptImportDialog::buildInput() {
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("transcriptInput"));
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Decided once, while the step is built. The notice is placed above the form and does not
    // replace it, so text can still be entered; opening the settings from the notice closes this
    // dialog. The cloud pointer may be null and is tested before each use here.
    if (!m_cloud || !assistantAvailable(m_cloud->session())) {
        auto* notice = new AssistantNotice(m_store, m_cloud && m_cloud->session().signedIn(), false, step);
        connect(notice, &AssistantNotice::settingsOpened, this, &Modal::close);
        layout->addWidget(notice);
    }
    // The tags and file extensions stay outside the translated strings, so a translation cannot
    // break the markup. This is why the explanation is put together from pieces.
    const auto bold = [](const QString& text) { return QStringLiteral("<b>%1</b>").arg(text); };
    auto* explanation = themedLabel(
        tr("Scarica la trascrizione da Teams (") + bold(QStringLiteral(".vtt")) + tr(" o ") +
            bold(QStringLiteral(".docx")) + tr(") o da Google Meet (documento Google → ") +
            bold(QStringLiteral(".docx")) + QStringLiteral("/") + bold(QStringLiteral(".txt")) +
            tr(") e trascinala qui, oppure incolla il testo. L’assistente propone riassunto, decisioni e action "
               "item: niente viene creato finché non confermi."),
        13, QFont::Normal, ThemeColor::Ink2, step);
    explanation->setTextFormat(Qt::RichText);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_dropZone = new TranscriptDropZone(step);
    m_dropZone->setLabel(tr("Trascina qui il file, o clicca per sceglierlo"));
    connect(m_dropZone, &QAbstractButton::clicked, this, &TranscriptImportDialog::chooseFile);
    // Choosing and dropping meet in readFile, so both get the same busy state, error handling and
    // title proposal.
    connect(m_dropZone, &TranscriptDropZone::fileDropped, this, &TranscriptImportDialog::readFile);
    layout->addWidget(m_dropZone);
    m_fileError = new AssistantErrorBox(step);
    m_fileError->setObjectName(QStringLiteral("transcriptFileError"));
    layout->addWidget(m_fileError);

    m_text = new QPlainTextEdit(step);
    m_text->setObjectName(QStringLiteral("transcriptText"));
    m_text->setPlaceholderText(tr("…oppure incolla qui la trascrizione o i tuoi appunti"));
    m_text->setMinimumHeight(160);
    m_text->setTabChangesFocus(true);
    m_text->setFont(uiFont(13));
    styleField(m_text);
    // refreshInput also uses m_analyze, which is created further down, so no text may be put into
    // the field before that.
    connect(m_text, &QPlainTextEdit::textChanged, this, &TranscriptImportDialog::refreshInput);
    layout->addWidget(m_text);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    // Adds a column with a caption above its widget; the order of the calls is the order from left
    // to right. The stretches of 2, 1 and 1 give the title about half of the row.
    const auto field = [&](const QString& label, QWidget* widget, int stretch) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(dialogFieldLabel(label, step));
        column->addWidget(widget);
        fields->addLayout(column, stretch);
    };
    m_title = lineField(QString(), step);
    m_title->setObjectName(QStringLiteral("transcriptTitle"));
    m_title->setPlaceholderText(tr("Lo propone l’assistente"));
    field(tr("Titolo"), m_title, 2);
    m_date = new DateField(m_store.clock(), step);
    m_date->setObjectName(QStringLiteral("transcriptDate"));
    m_date->setDate(todayIso(m_store.clock()));
    // Clearing the date puts today back, so the meeting keeps a date. analyze applies the same
    // fallback when it reads the field.
    connect(m_date, &DateField::dateEdited, this, [this](const Nullable<QString>& date) {
        if (!date)
            m_date->setDate(todayIso(m_store.clock()));
    });
    field(tr("Data della riunione"), m_date, 1);
    m_workstream = new Select(step);
    m_workstream->setObjectName(QStringLiteral("transcriptWorkstream"));
    // The first entry carries an empty id, which analyze passes on as the workstream when the user
    // has made no choice. The list is filled once from the store, when the dialog is built.
    m_workstream->addItem(tr("Lo sceglie l’assistente"), QString());
    for (const Ptr<Workstream>& workstream : m_store.data().workstreams)
        m_workstream->addItem(withIcon(workstream->icon, workstream->name), workstream->id);
    field(tr("Workstream"), m_workstream, 1);
    layout->addLayout(fields);

    // Tied to the analysis action, whereas m_fileError is set only by the reading of files, so one
    // kind of message does not overwrite the other.
    auto* error = new AssistantErrorBox(step);
    error->follow(m_action);
    layout->addWidget(error);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    auto* privacy = themedLabel(tr("Testo e nomi di board/card aperte vengono inviati al server AI configurato."), 12,
                                QFont::Normal, ThemeColor::Ink3, step);
    privacy->setWordWrap(true);
    bottom->addWidget(privacy, 1);
    m_analyze =
        new AssistantButton(tr("Analizza trascrizione"), tr("Analisi in corso…"), AssistantButton::Size::Normal, step);
    m_analyze->setObjectName(QStringLiteral("transcriptAnalyze"));
    m_analyze->follow(m_action);
    connect(m_analyze, &QAbstractButton::clicked, this, &TranscriptImportDialog::analyze);
    bottom->addWidget(m_analyze);
    layout->addLayout(bottom);
    markAutofocus(m_text);
    return step;
}

// Runs on each change of the text and each change of the action. It reports only whether the text
// is long enough; the button follows the action's state separately.
void TranscriptImportDialog::refreshInput() {
    m_analyze->setAllowed(m_text->toPlainText().trimmed().size() >= kMinimumText);
}

void TranscriptImportDialog::chooseFile() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Scegli la trascrizione"), QString(),
                                     tr("Trascrizioni (*.vtt *.srt *.txt *.docx *.md);;Tutti i file (*)"));
    // A cancelled file dialog returns an empty path, and the fields then stay as they were.
    if (!path.isEmpty())
        readFile(path);
}

void TranscriptImportDialog::readFile(const QString& path) {
    // One read at a time: a second request is dropped, not queued, which keeps m_fileName and the
    // watcher's result in step.
    if (m_reading->isRunning())
        return;
    m_fileError->setError(QString());
    m_fileName = QFileInfo(path).fileName();
    m_dropZone->setLabel(tr("Leggo %1…").arg(m_fileName));
    m_dropZone->setBusy(true);
    // The path is captured by value because the worker may run after this method has returned. The
    // worker touches neither the dialog nor its widgets; its result comes back through the
    // watcher.
    m_reading->setFuture(QtConcurrent::run([path] { return readTranscriptFile(path); }));
}

void TranscriptImportDialog::takeFile(const QString& fileName, const std::optional<QString>& text) {
    m_dropZone->setBusy(false);
    // No value means the read failed, and text and title are then left untouched. A file that was
    // read but holds no text does have a value and takes the normal path.
    if (!text) {
        m_dropZone->setLabel(tr("Trascina qui il file, o clicca per sceglierlo"));
        m_fileError->setError(transcriptReadError());
        return;
    }
    m_text->setPlainText(*text);
    // The field's previous content is replaced, but a title already present is kept, whether typed
    // or taken from an earlier file. Reading a second file therefore does not rename the meeting.
    if (m_title->text().isEmpty())
        m_title->setText(titleFromFileName(fileName));
    // The count is that of the text read from the file, grouped the Italian way: 12345 appears as
    // 12.345.
    m_dropZone->setLabel(tr("%1 · %2 caratteri").arg(fileName, QLocale(QLocale::Italian).toString(text->size())));
}

void TranscriptImportDialog::analyze() {
    // Repeats the button's condition, so the limit also holds for a call that does not come from
    // an enabled button.
    if (m_text->toPlainText().trimmed().size() < kMinimumText)
        return;
    // A snapshot of the input: the review and the created note refer to the text that was
    // analysed, even if the fields change while the answer is awaited. Only the title is trimmed;
    // the text goes out as entered.
    m_sent =
        TranscriptInput{m_text->toPlainText(), m_title->text().trimmed(),
                        m_date->date().value_or(todayIso(m_store.clock())), m_workstream->currentData().toString()};
    // Without a result the dialog stays on the input step and m_review is unchanged. With one,
    // m_review is replaced as a whole before showReview rebuilds the rows, so old row handlers
    // never run against the new lists. The store's data is read again when the answer arrives.
    m_action->run(transcriptAnalysisPayload(m_store.data(), m_sent, m_store.clock()),
                  [this](const std::optional<QJsonObject>& result) {
                      if (!result)
                          return;
                      m_review = reviewFromResult(m_store.data(), m_sent, *result);
                      showReview();
                  });
}

// Builds only the lasting frame of the step: title, scroll area and footer. The content of the
// lists depends on the answer and is put into m_reviewLayout by fillReview.
QWidget* TranscriptImportDialog::buildReview() {
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("transcriptReview"));
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* back = new Button(tr("Torna al testo"), Button::Style::Ghost, step);
    back->setObjectName(QStringLiteral("transcriptBack"));
    back->setIcon(lineIcon(LineIcon::ArrowLeft, ThemeColor::Ink2, 14));
    connect(back, &Button::clicked, this, &TranscriptImportDialog::backToText);
    top->addWidget(back);
    auto* trial = makeTrialChip(step);
    connect(m_action, &AssistantAction::changed, trial, [this, trial] { trial->setVisible(m_action->mock()); });
    top->addWidget(trial);
    m_reviewTitle = lineField(QString(), step);
    m_reviewTitle->setObjectName(QStringLiteral("transcriptReviewTitle"));
    m_reviewTitle->setAccessibleName(tr("Titolo"));
    m_reviewTitle->setFont(uiFont(15, QFont::DemiBold));
    // textEdited fires for the user's typing but not for setText, so filling the field in
    // showReview does not write back.
    connect(m_reviewTitle, &QLineEdit::textEdited, this, [this](const QString& text) { m_review.title = text; });
    top->addWidget(m_reviewTitle, 1);
    layout->addLayout(top);

    auto* scroll = new QScrollArea(step);
    scroll->setObjectName(QStringLiteral("transcriptReviewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_reviewScroll = scroll;
    auto* lists = new QWidget;
    m_reviewLayout = new QVBoxLayout(lists);
    m_reviewLayout->setContentsMargins(0, 0, 8, 0);
    m_reviewLayout->setSpacing(4);
    scroll->setWidget(lists);
    // The scroll area fills the widget it is given; the review lies on the dialog's own surface.
    lists->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    m_footer = new QWidget(step);
    m_footer->setObjectName(QStringLiteral("transcriptFooter"));
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(0, 8, 0, 0);
    footer->setSpacing(8);
    // includeBox gives its general name and label, which are replaced here. The visible caption is
    // a separate label, so the box needs the same words as its accessible name.
    m_attach = includeBox(true, m_footer);
    m_attach->setObjectName(QStringLiteral("transcriptAttach"));
    m_attach->setAccessibleName(tr("Allega la trascrizione alla nota (utile per “Chiedi a Velaro”)"));
    // toggled also fires when showReview sets the box from m_review, but then it only stores the
    // value that was just read.
    connect(m_attach, &QAbstractButton::toggled, this, [this](bool on) { m_review.attachTranscript = on; });
    footer->addWidget(m_attach);
    auto* footerTexts = new QVBoxLayout;
    footerTexts->setSpacing(2);
    footerTexts->addWidget(themedLabel(tr("Allega la trascrizione alla nota (utile per “Chiedi a Velaro”)"), 13,
                                       QFont::Normal, ThemeColor::Ink, m_footer));
    if (findMe(m_store.data())) {
        footerTexts->addWidget(themedLabel(tr("I todo vanno nella tua lista, le card nelle board scelte."), 12,
                                           QFont::Normal, ThemeColor::Ink3, m_footer));
    }
    footer->addLayout(footerTexts, 1);
    m_confirm = new Button(tr("Crea nota"), Button::Style::Primary, m_footer);
    m_confirm->setObjectName(QStringLiteral("transcriptConfirm"));
    connect(m_confirm, &Button::clicked, this, &TranscriptImportDialog::confirm);
    footer->addWidget(m_confirm);
    layout->addWidget(m_footer);
    return step;
}

// Expects m_review to be filled. The title and the attachment box are copied from it into the
// lasting frame, and the lists are rebuilt by fillReview.
void TranscriptImportDialog::showReview() {
    m_reviewing = true;
    m_input->hide();
    m_reviewStep->show();
    setTitle(tr("Rivedi e conferma"));
    setMaxWidth(kReviewWidth);
    // As tall as the window leaves room for, above the dialog's head and footer.
    m_reviewScroll->setMinimumHeight(
        std::clamp(window()->height() - kReviewChromeHeight, kReviewListMinHeight, kReviewListHeight));
    // A blank title on the input step takes the proposed one, so it is there after going back and
    // is sent with the next analysis. A title the user entered is kept.
    if (m_title->text().trimmed().isEmpty())
        m_title->setText(m_review.title);
    m_reviewTitle->setText(m_review.title);
    m_attach->setChecked(m_review.attachTranscript);
    fillReview();
    m_confirm->setFocus();
}

// m_review and the rows stay in memory, hidden, but no button leads back to them: the review
// returns only through a new successful analysis.
void TranscriptImportDialog::backToText() {
    m_reviewing = false;
    m_action->reset();
    m_reviewStep->hide();
    m_input->show();
    setTitle(tr("Importa trascrizione della riunione"));
    setMaxWidth(kInputWidth);
    m_text->setFocus();
}

void TranscriptImportDialog::refreshCounts() {
    // Works for any list whose items have an include flag. With three action items and one
    // unticked the heading shows 2; with all of them unticked the confirm button falls back to the
    // short text.
    const auto included = [](const auto& items) {
        return int(std::count_if(items.begin(), items.end(), [](const auto& item) { return item.include; }));
    };
    // The heading is null when the answer holds no decisions, since fillReview creates it only for
    // a list that is not empty.
    if (m_decisionsHeading)
        m_decisionsHeading->setText(tr("Decisioni · %1").arg(included(m_review.decisions)));
    if (m_actionsHeading)
        m_actionsHeading->setText(tr("Action item · %1").arg(included(m_review.actionItems)));
    m_confirm->setText(included(m_review.actionItems) > 0 ? tr("Crea nota") + tr(", card e todo") : tr("Crea nota"));
    // The text changes length, so the layout has to ask for the button's size again.
    m_confirm->updateGeometry();
}

// Row handlers keep their position in the m_review list, so entries must not be inserted, removed
// or reordered while rows exist; leaving one out only clears its include flag. Old rows are
// deleted at once, so this must not be called from a signal of a widget inside them.
void TranscriptImportDialog::fillReview() {
    QWidget* lists = m_reviewLayout->parentWidget();
    // Each entry of the layout is a widget or the closing stretch, whose widget is null and
    // harmless to delete. A nested layout added here directly would leave its widgets behind,
    // which is one reason to wrap each row in a widget of its own.
    while (QLayoutItem* item = m_reviewLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Both labels have just been deleted with the rows; a stale pointer would make refreshCounts
    // write to freed memory if the new answer has no decisions.
    m_decisionsHeading = nullptr;
    m_actionsHeading = nullptr;
    const WorkspaceDocument& doc = m_store.data();

    m_reviewLayout->addWidget(sectionLabel(tr("Riassunto"), lists));
    m_summary = new QPlainTextEdit(m_review.summary, lists);
    m_summary->setObjectName(QStringLiteral("transcriptSummary"));
    m_summary->setTabChangesFocus(true);
    m_summary->setFixedHeight(86);
    m_summary->setFont(uiFont(13));
    styleField(m_summary);
    // Connected after the constructor has set the text, so only later changes are written to
    // m_review.
    connect(m_summary, &QPlainTextEdit::textChanged, this, [this] { m_review.summary = m_summary->toPlainText(); });
    m_reviewLayout->addWidget(m_summary);

    if (!m_review.decisions.isEmpty()) {
        m_decisionsHeading = sectionLabel(QString(), lists);
        m_reviewLayout->addWidget(m_decisionsHeading);
        for (qsizetype i = 0; i < m_review.decisions.size(); ++i) {
            QHBoxLayout* row = nullptr;
            QWidget* line = reviewRow(lists, row);
            line->setObjectName(QStringLiteral("transcriptDecision%1").arg(i));
            TickBox* box = includeBox(m_review.decisions[i].include, line);
            auto* text = lineField(m_review.decisions[i].text, line);
            text->setObjectName(QStringLiteral("text"));
            // Counting has to follow the change of the flag, or the heading would lag one click
            // behind.
            connect(box, &QAbstractButton::toggled, this, [this, i](bool on) {
                m_review.decisions[i].include = on;
                refreshCounts();
            });
            connect(text, &QLineEdit::textEdited, this,
                    [this, i](const QString& t) { m_review.decisions[i].text = t; });
            row->addWidget(box);
            row->addWidget(text, 1);
            dimWhenExcluded(line, box);
            m_reviewLayout->addWidget(line);
        }
    }

    m_actionsHeading = sectionLabel(QString(), lists);
    m_reviewLayout->addWidget(m_actionsHeading);
    if (m_review.actionItems.isEmpty())
        m_reviewLayout->addWidget(
            themedLabel(tr("Nessun action item trovato."), 13, QFont::Normal, ThemeColor::Ink3, lists));
    const Ptr<Person> me = findMe(doc);
    const QString defaultBoard = defaultTranscriptBoard(doc, m_review.workstreamId);
    for (qsizetype i = 0; i < m_review.actionItems.size(); ++i) {
        // The reference serves only while the row is built. The handlers go through the index
        // instead, because they outlive this loop.
        const ReviewActionItem& item = m_review.actionItems[i];
        QHBoxLayout* row = nullptr;
        QWidget* line = reviewRow(lists, row);
        line->setObjectName(QStringLiteral("transcriptAction%1").arg(i));
        TickBox* box = includeBox(item.include, line);
        auto* text = lineField(item.text, line);
        text->setObjectName(QStringLiteral("text"));
        connect(text, &QLineEdit::textEdited, this, [this, i](const QString& t) { m_review.actionItems[i].text = t; });
        auto* target =
            new SegmentedSwitch({{QStringLiteral("card"), tr("Card")}, {QStringLiteral("todo"), tr("Todo")}}, line);
        target->setObjectName(QStringLiteral("target"));
        target->setNaturalWidths(true);
        target->setValue(item.target);
        auto* board = new Select(line);
        board->setObjectName(QStringLiteral("board"));
        for (const Ptr<Board>& each : doc.boards) {
            // A board without an archived value counts as active; archived ones cannot be picked
            // as a target.
            if (!each->archived.value_or(false))
                board->addItem(withIcon(each->icon, each->title), each->id);
        }
        // The item's own board comes first, then the default for the workstream. If that id is not
        // listed, as with an archived board, findData returns -1 and the first entry is selected.
        const int boardIndex = board->findData(item.boardId.value_or(defaultBoard));
        board->setCurrentIndex(std::max(0, boardIndex));
        board->setVisible(item.target == u"card" && board->count() > 0);
        board->setMaximumWidth(170);
        // activated fires only for a choice by the user, so the preselection above leaves the item
        // as it was.
        connect(board, &QComboBox::activated, this,
                [this, i, board] { m_review.actionItems[i].boardId = board->currentData().toString(); });
        connect(target, &SegmentedSwitch::chosen, this, [this, i, board](const QString& value) {
            m_review.actionItems[i].target = value;
            board->setVisible(value == u"card" && board->count() > 0);
        });
        auto* owner = new Select(line);
        owner->setObjectName(QStringLiteral("owner"));
        owner->addItem(tr("Owner…"), QString());
        for (const Ptr<Person>& person : doc.people)
            owner->addItem(person == me ? person->name + tr(" (io)") : person->name, person->id);
        // An item without an owner, or with one who is not among the people, falls back to the
        // first entry, which stands for nobody.
        owner->setCurrentIndex(std::max(0, owner->findData(item.ownerId.value_or(QString()))));
        owner->setMaximumWidth(150);
        connect(owner, &QComboBox::activated, this, [this, i, owner] {
            const QString id = owner->currentData().toString();
            // The empty id of the first entry is stored as no value and not as an empty string, so
            // having no owner has a single form in m_review.
            m_review.actionItems[i].ownerId = id.isEmpty() ? Nullable<QString>() : Nullable<QString>(id);
        });
        auto* due = new DateField(m_store.clock(), line);
        due->setObjectName(QStringLiteral("due"));
        due->setDate(item.due);
        due->setFixedWidth(130);
        connect(due, &DateField::dateEdited, this,
                [this, i](const Nullable<QString>& date) { m_review.actionItems[i].due = date; });
        connect(box, &QAbstractButton::toggled, this, [this, i](bool on) {
            m_review.actionItems[i].include = on;
            refreshCounts();
        });
        row->addWidget(box);
        row->addWidget(text, 1);
        row->addWidget(target);
        row->addWidget(board);
        row->addWidget(owner);
        row->addWidget(due);
        // The chip is shown only when the item has a priority and the vocabulary knows it. It is
        // for reading only; the review offers no way to change it.
        if (const CardPriority* priority = item.priority ? cardPriority(*item.priority) : nullptr) {
            auto* chip = new Chip(priority->label.toString(), priority->color.toString(), line);
            chip->setSize(Chip::Size::Small);
            row->addWidget(chip);
        }
        dimWhenExcluded(line, box);
        m_reviewLayout->addWidget(line);
    }

    if (!m_review.questions.isEmpty()) {
        m_reviewLayout->addWidget(sectionLabel(tr("In attesa di informazioni · diventano todo di sollecito"), lists));
        for (qsizetype i = 0; i < m_review.questions.size(); ++i) {
            QHBoxLayout* row = nullptr;
            QWidget* line = reviewRow(lists, row);
            line->setObjectName(QStringLiteral("transcriptQuestion%1").arg(i));
            TickBox* box = includeBox(m_review.questions[i].include, line);
            // No recount is needed: this heading shows no number, and the confirm button's text
            // depends on action items alone.
            connect(box, &QAbstractButton::toggled, this, [this, i](bool on) { m_review.questions[i].include = on; });
            row->addWidget(box);
            auto* text = themedLabel(m_review.questions[i].text, 13, QFont::Normal, ThemeColor::Ink, line);
            text->setWordWrap(true);
            row->addWidget(text, 1);
            if (!m_review.questions[i].waitingFor.isEmpty()) {
                auto* chip = new Chip(tr("da %1").arg(m_review.questions[i].waitingFor), QStringLiteral("rose"), line);
                chip->setSize(Chip::Size::Small);
                row->addWidget(chip);
            }
            dimWhenExcluded(line, box);
            m_reviewLayout->addWidget(line);
        }
    }

    if (!m_review.cardUpdates.isEmpty()) {
        m_reviewLayout->addWidget(sectionLabel(tr("Card esistenti citate · aggiungo un commento"), lists));
        for (qsizetype i = 0; i < m_review.cardUpdates.size(); ++i) {
            const ReviewCardUpdate& update = m_review.cardUpdates[i];
            const Ptr<Card> card = findCard(doc, update.cardId);
            // The card is looked up in the current data and may not be found. The row then has an
            // empty title and offers only to leave the status alone.
            const Ptr<Board> cardBoard = card ? findBoard(doc, card->boardId) : nullptr;
            QHBoxLayout* row = nullptr;
            QWidget* line = reviewRow(lists, row);
            line->setObjectName(QStringLiteral("transcriptCardUpdate%1").arg(i));
            TickBox* box = includeBox(update.include, line);
            connect(box, &QAbstractButton::toggled, this, [this, i](bool on) { m_review.cardUpdates[i].include = on; });
            // Aligned to the top, like the status selector, so both stay level with the card's
            // title when the note wraps over several lines.
            row->addWidget(box, 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(themedLabel(card ? card->title : QString(), 13, QFont::DemiBold, ThemeColor::Ink, line));
            auto* note = themedLabel(update.note, 12, QFont::Normal, ThemeColor::Ink2, line);
            note->setWordWrap(true);
            texts->addWidget(note);
            // The labels sit in a nested layout but have the row as their parent, so
            // dimWhenExcluded still reaches them.
            row->addLayout(texts, 1);
            auto* status = new Select(line);
            status->setObjectName(QStringLiteral("status"));
            status->addItem(tr("Lascia lo stato"), QString());
            if (cardBoard) {
                // The columns come from the card's own board, so a move cannot name a status from
                // another one.
                for (const Column& column : cardBoard->statuses)
                    status->addItem(tr("Sposta in %1").arg(column.name), column.id);
            }
            // A proposed status the board does not have gives -1 and ends on the first entry,
            // which leaves the status as it is.
            status->setCurrentIndex(std::max(0, status->findData(update.statusId.value_or(QString()))));
            connect(status, &QComboBox::activated, this, [this, i, status] {
                const QString id = status->currentData().toString();
                m_review.cardUpdates[i].statusId = id.isEmpty() ? Nullable<QString>() : Nullable<QString>(id);
            });
            row->addWidget(status, 0, Qt::AlignTop);
            dimWhenExcluded(line, box);
            m_reviewLayout->addWidget(line);
        }
    }

    if (!m_review.risks.isEmpty()) {
        m_reviewLayout->addWidget(sectionLabel(tr("Rischi emersi"), lists));
        // Risks are shown for information: they have no box and no handler, so nothing here can
        // change or exclude them.
        for (const QString& risk : m_review.risks) {
            auto* label = themedLabel(QStringLiteral("• ") + risk, 13, QFont::Normal, ThemeColor::Ink, lists);
            label->setWordWrap(true);
            m_reviewLayout->addWidget(label);
        }
    }
    // Takes up the spare height, so a short review stays at the top and its rows are not spread
    // apart.
    m_reviewLayout->addStretch(1);
    // The decision and action headings were created empty and get their text here, so this has to
    // follow their creation.
    refreshCounts();
}

void TranscriptImportDialog::confirm() {
    // Read from the field once more, because a title set by code and not typed would not have
    // reached m_review through textEdited.
    m_review.title = m_reviewTitle->text();
    const TranscriptOutcome outcome = confirmTranscript(m_store, m_review, m_sent.text);
    m_store.toast(transcriptOutcomeText(outcome));
    // The dialog closes before the new note is opened. Its members remain usable after this call
    // because openTranscriptImport ties closing to deleteLater, which waits for the event loop.
    close();
    m_store.navigate(Route::notes(outcome.noteId));
}

void openTranscriptImport(AppStore& store, CloudService* cloud, QWidget* owner) {
    // Each opening starts empty; closing discards everything.
    auto* dialog = new TranscriptImportDialog(store, cloud, owner);
    // Deletion is deferred because the signal comes from the dialog itself, whose methods may
    // still be running, as confirm is when it goes on to navigate.
    QObject::connect(dialog, &Modal::closed, dialog, &QObject::deleteLater);
    dialog->open();
}

} // namespace velaro
