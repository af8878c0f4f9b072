#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"

class QAbstractButton;
class QLabel;

namespace velaro {

class AssistantAction;
class AssistantButton;
class AssistantTextView;
class Button;
class CloudService;
class SegmentedSwitch;

// "Report di stato per gli stakeholder" of one workstream: the period, the assistant's report as a preview, and
// copying it, exporting it as markdown or keeping it as a note.
class ReportDialog : public Modal {
    Q_OBJECT

public:
    ReportDialog(AppStore& store, CloudService& cloud, const QString& workstreamId, QWidget* owner);

    AssistantAction* action() const { return m_action; }
    AssistantTextView* preview() const { return m_preview; }
    SegmentedSwitch* periodSwitch() const { return m_period; }

private:
    void generate();
    void refresh();
    QString markdownText() const;
    void saveAsNote();

    AppStore& m_store;
    QString m_workstreamId;
    AssistantAction* m_action;
    SegmentedSwitch* m_period;
    AssistantButton* m_generate;
    QLabel* m_intro;
    QWidget* m_result;
    QLabel* m_title;
    AssistantTextView* m_preview;
};

// "Report di stato" on the workstream page; shown only while the assistant is available.
QAbstractButton* makeReportButton(AppStore& store, CloudService& cloud, const QString& workstreamId, QWidget* parent);

} // namespace velaro
