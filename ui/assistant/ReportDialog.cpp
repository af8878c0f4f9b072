/*
 * Produces a status report for one workstream and offers it as a preview to copy, export or keep
 * as a note. generate() builds a payload from the store, the chosen period and the store's clock,
 * and runs the action; the changed signal then leads to refresh(), which swaps the introduction
 * for the result. The report itself stays in the action, and the three output buttons read it from
 * there. They sit inside m_result, which refresh() shows only when a result exists, and that is
 * what lets them use the result without checking. makeReportButton() opens a new dialog per click.
 */
#include "ui/assistant/ReportDialog.h"

#include "cloud/CloudService.h"
#include "core/assistant/AssistantMarkdown.h"
#include "core/assistant/AssistantPayloads.h"
#include "core/operations/NoteOperations.h"
#include "core/util/Text.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ExportFile.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kWidth = 760;
// A minimum for the preview; it may grow beyond this.
constexpr int kPreviewHeight = 380;

} // namespace

// The cloud service is only passed on to the action and not kept, unlike the store, which the
// output buttons need later.
ReportDialog::ReportDialog(AppStore& store, CloudService& cloud, const QString& workstreamId, QWidget* owner)
    : Modal(owner), m_store(store), m_workstreamId(workstreamId),
      m_action(new AssistantAction(&cloud, QStringLiteral("report"), this)) {
    setObjectName(QStringLiteral("reportDialog"));
    setTitle(tr("Report di stato per gli stakeholder"));
    setMaxWidth(kWidth);
    setAnimatedEntrance(false);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The switch works with strings, so the number of days becomes the option's value and
    // generate() turns it back: a period of 7 days is stored as "7" and read as 7.
    QList<SegmentedSwitch::Option> periods;
    for (const ReportPeriod& period : reportPeriods())
        periods.append({QString::number(period.days), period.label.toString()});
    m_period = new SegmentedSwitch(periods, body);
    m_period->setObjectName(QStringLiteral("reportPeriod"));
    m_period->setNaturalWidths(true);
    // Preselects the first period, which requires reportPeriods() to return at least one.
    m_period->setValue(periods.first().value);
    auto* trial = makeTrialChip(body);
    m_generate = new AssistantButton(tr("Genera report"), tr("Genera report"), AssistantButton::Size::Normal, body);
    m_generate->setObjectName(QStringLiteral("reportGenerate"));
    m_generate->follow(m_action);
    connect(m_generate, &QAbstractButton::clicked, this, &ReportDialog::generate);
    row->addWidget(m_period);
    row->addWidget(trial, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_generate);
    layout->addLayout(row);

    auto* error = new AssistantErrorBox(body);
    error->follow(m_action);
    layout->addWidget(error);
    m_intro = themedLabel(tr("L’assistente legge card completate, in corso e bloccate, sprint attivo, iniziative di "
                             "roadmap e decisioni delle note del workstream, e scrive un report leggibile in un "
                             "minuto con semaforo, fatti, blocchi e prossimi passi."),
                          13, QFont::Normal, ThemeColor::Ink3, body);
    m_intro->setWordWrap(true);
    layout->addWidget(m_intro);

    // Groups the title, preview and output buttons under one widget, so a single setVisible() in
    // refresh() shows or hides them together. Keep anything that reads the result inside it.
    m_result = new QWidget(body);
    auto* result = new QVBoxLayout(m_result);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(8);
    m_title = new QLabel(m_result);
    m_title->setObjectName(QStringLiteral("reportTitle"));
    m_title->setFont(uiDisplayFont(20, QFont::DemiBold));
    m_title->setWordWrap(true);
    setTextColor(m_title, ThemeColor::Ink);
    result->addWidget(m_title);
    m_preview = new AssistantTextView(m_result);
    m_preview->setObjectName(QStringLiteral("reportPreview"));
    m_preview->setMinimumHeight(kPreviewHeight);
    styleField(m_preview);
    result->addWidget(m_preview);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* copy = new Button(tr("Copia"), Button::Style::Secondary, m_result);
    copy->setObjectName(QStringLiteral("reportCopy"));
    copy->setIcon(lineIcon(LineIcon::Duplicate, ThemeColor::Ink2, 14));
    // Copies the title and text as markdown and leaves the dialog open, so the report can still be
    // exported or saved afterwards.
    connect(copy, &Button::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(markdownText());
        m_store.toast(tr("Report copiato in Markdown"));
    });
    auto* exportButton = new Button(tr("Esporta .md"), Button::Style::Secondary, m_result);
    exportButton->setObjectName(QStringLiteral("reportExport"));
    exportButton->setIcon(lineIcon(LineIcon::Download, ThemeColor::Ink2, 14));
    // The file name is made from the report's title and the store's clock. The file gets a closing
    // newline that the clipboard copy doesn't have.
    connect(exportButton, &Button::clicked, this, [this] {
        const QString title = m_action->result()->value(u"title").toString();
        exportFileWithToast(m_store, exportFileName(title, QStringLiteral("md"), m_store.clock()),
                            markdownText() + u'\n', tr("Salvato in %1"), tr("Report esportato"));
    });
    auto* save = new Button(tr("Salva come nota"), Button::Style::Primary, m_result);
    save->setObjectName(QStringLiteral("reportSaveNote"));
    save->setIcon(lineIcon(LineIcon::Notebook, ThemeColor::AccentInk, 14));
    connect(save, &Button::clicked, this, &ReportDialog::saveAsNote);
    buttons->addWidget(copy);
    buttons->addWidget(exportButton);
    buttons->addWidget(save);
    result->addLayout(buttons);
    layout->addWidget(m_result);
    setBody(body);

    // The chip needs both a result and the mock flag, so it stays hidden while there is no report
    // to mark.
    connect(m_action, &AssistantAction::changed, this, [this, trial] {
        trial->setVisible(m_action->result() && m_action->mock());
        refresh();
    });
    // Sets the starting state, with the introduction visible and the result hidden.
    refresh();
    markAutofocus(m_generate);
}

// Reads the store at the click, so "Rigenera" works with the workstream's current data and the
// period selected now. No callback is passed: the answer arrives through the changed signal.
void ReportDialog::generate() {
    const int days = m_period->value().toInt();
    m_action->run(reportPayload(m_store.data(), m_workstreamId, days, m_store.clock()));
}

// Exactly one of the introduction and the result is visible. The title and preview are filled
// again on each change of the action, so after a regeneration they match what the output buttons
// will read.
void ReportDialog::refresh() {
    const bool shown = m_action->result().has_value();
    m_generate->setLabels(shown ? tr("Rigenera") : tr("Genera report"), shown ? tr("Rigenera") : tr("Genera report"));
    m_intro->setVisible(!shown);
    m_result->setVisible(shown);
    if (shown) {
        m_title->setText(m_action->result()->value(u"title").toString());
        m_preview->setMarkdown(m_action->result()->value(u"markdown").toString());
    }
}

// Needs a result, since it dereferences the optional unchecked. Title "Stato" and text "Tutto ok"
// give "# Stato", a blank line and "Tutto ok". Both values go through one arg() call, so a "%2"
// inside the title stays as it is; two chained calls would replace it with the report's text.
QString ReportDialog::markdownText() const {
    const QJsonObject& report = *m_action->result();
    return QStringLiteral("# %1\n\n%2").arg(report.value(u"title").toString(), report.value(u"markdown").toString());
}

// Needs a result, like markdownText(). The title goes into the note's own field, so the content is
// made from the markdown alone, without the "#" heading used for copying and exporting.
void ReportDialog::saveAsNote() {
    const QJsonObject& report = *m_action->result();
    const FieldChanges fields{
        {QStringLiteral("title"), report.value(u"title").toString()},
        {QStringLiteral("content"), renderAssistantMarkdown(report.value(u"markdown").toString())},
        {QStringLiteral("workstreamId"), m_workstreamId}};
    // The fields already hold their own copies of the texts, so they don't depend on the dialog
    // staying open. A dialog opened by makeReportButton() is deleted through deleteLater(), which
    // waits for the event loop, so m_store can still be used on the next line.
    close();
    openNewNote(m_store, QStringLiteral("note"), fields);
}

// The workstream id is copied into the click handler, while the store and cloud service are held
// by reference and must outlive the button.
QAbstractButton* makeReportButton(AppStore& store, CloudService& cloud, const QString& workstreamId, QWidget* parent) {
    auto* button = new AssistantButton(ReportDialog::tr("Report di stato"), ReportDialog::tr("Report di stato"),
                                       AssistantButton::Size::Small, parent);
    button->setObjectName(QStringLiteral("reportButton"));
    // Called once directly for the current session and then on each session change, so the button
    // appears or disappears without the page being rebuilt.
    const auto visibility = [button, &cloud] { button->setVisible(assistantAvailable(cloud.session())); };
    QObject::connect(&cloud.session(), &CloudSession::changed, button, visibility);
    visibility();
    QObject::connect(button, &QAbstractButton::clicked, button, [&store, &cloud, workstreamId, button] {
        auto* dialog = new ReportDialog(store, cloud, workstreamId, button);
        // Frees the dialog after closing; the next click starts with a new one and no earlier
        // report.
        QObject::connect(dialog, &Modal::closed, dialog, &QObject::deleteLater);
        dialog->open();
    });
    return button;
}

} // namespace velaro
