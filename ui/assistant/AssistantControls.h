#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Chip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextBrowser>

class QPainter;
class QVariantAnimation;

namespace velaro {

class AssistantAction;

// The loader of the assistant's views: three quarters of a circle turned by `angle` degrees.
void paintSpinner(QPainter& painter, const QRectF& box, qreal angle, const QColor& color);
// An endless turn of 0 to 360 degrees that repaints `widget` at every step; started and stopped by its owner.
QVariantAnimation* spinnerAnimation(QWidget* widget);

// The assistant's button: a periwinkle-to-rose gradient with sparkles, which turn into a spinning loader while
// its action runs; it is disabled meanwhile.
class AssistantButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Size { Normal, Small };

    // `loadingText` replaces the label while loading.
    AssistantButton(const QString& text, const QString& loadingText, Size size = Size::Normal,
                    QWidget* parent = nullptr);

    void setLabels(const QString& text, const QString& loadingText);
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // Disabled by the caller, on top of the loading state.
    void setAllowed(bool allowed);
    // Follows an action: loading while it runs.
    void follow(AssistantAction* action);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateEnabled();

    QString m_text;
    QString m_loadingText;
    Size m_size;
    bool m_loading = false;
    bool m_allowed = true;
    QVariantAnimation* m_spin;
};

// Shown instead of an assistant feature when the assistant cannot be used: why, and the way to the account
// settings.
class AssistantNotice : public QWidget {
    Q_OBJECT

public:
    AssistantNotice(AppStore& store, bool signedIn, bool compact = false, QWidget* parent = nullptr);

Q_SIGNALS:
    // The settings link was followed (dialogs close then).
    void settingsOpened();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "modalità di prova": the server answered with canned answers.
Chip* makeTrialChip(QWidget* parent);

// The error text of an assistant request on the danger background; hidden while there is none.
class AssistantErrorBox : public QLabel {
    Q_OBJECT

public:
    explicit AssistantErrorBox(QWidget* parent = nullptr);
    void setError(const QString& error);
    // Shows the action's error whenever it changes.
    void follow(AssistantAction* action);
};

// A read-only rich view of an assistant answer written in markdown; its text can be selected and copied.
class AssistantTextView : public QTextBrowser {
    Q_OBJECT

public:
    explicit AssistantTextView(QWidget* parent = nullptr);
    void setMarkdown(const QString& markdown);
    // Grows with its content up to its maximum height when `fit` is true, instead of scrolling at once.
    void setFitsContent(bool fit);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme();
    QString m_html;
    bool m_fit = false;
};

} // namespace velaro
