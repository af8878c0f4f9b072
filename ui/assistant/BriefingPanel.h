#pragma once

#include "core/store/AppStore.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velaro {

class AssistantAction;
class AssistantButton;
class AssistantErrorBox;
class Button;
class Chip;
class CloudService;

// The day's briefing on the home page, drawn only while the assistant is available: a button that asks for it,
// then the headline, today's focus and what to watch. A briefing is kept per space and day for the life of the
// interface, so coming back to the page shows it without asking again.
class BriefingPanel : public QWidget {
    Q_OBJECT

public:
    BriefingPanel(AppStore& store, CloudService& cloud, QWidget* parent = nullptr);

    AssistantAction* action() const { return m_action; }
    // Forgets every kept briefing, as a restart of the interface does.
    static void clearCache();

private:
    QString cacheKey() const;
    void generate();
    void refresh();
    void showBriefing(const QJsonObject& briefing, bool mock);

    AppStore& m_store;
    CloudService& m_cloud;
    AssistantAction* m_action;
    QWidget* m_prompt;
    AssistantButton* m_generate;
    AssistantErrorBox* m_error;
    QWidget* m_panel;
    QLabel* m_headline;
    Chip* m_trial;
    Button* m_refresh;
    QVBoxLayout* m_focus;
    QVBoxLayout* m_watch;
    QLabel* m_tip;
    AssistantErrorBox* m_panelError;
};

} // namespace velaro
