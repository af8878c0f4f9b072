/*
 * Shows a modal dialog that answers a typed question from the user's own data. Pressing Return or
 * the button leads to ask(), which picks sources out of the store, lists them at once and hands
 * question, date and sources to the AssistantAction. When the action reports a change, refresh()
 * updates the answer area and showSources() rebuilds the rows, marking those the answer cites.
 * m_asked links these steps: it holds the sources of the latest question, so it has to be filled
 * before the rows are drawn. Clicking a row closes the dialog and navigates to the source.
 */
#include "ui/assistant/AskDialog.h"

#include "cloud/CloudService.h"
#include "core/util/Dates.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kWidth = 680;
// Counted in characters after trimming, so "  ab " has two and is refused. The automatic first
// question, the button state and ask() share this limit.
constexpr int kMinimumQuestion = 3;
// So that the sources stay in view under a long answer.
constexpr int kAnswerMaxHeight = 360;

// One consulted source: its kind's icon, its title and "{type} · {date}"; a used one is bold with a mint dot.
class SourceRow : public QAbstractButton {
public:
    SourceRow(const AskSource& source, bool used, QWidget* parent)
        : QAbstractButton(parent), m_source(source), m_used(used) {
        setObjectName(QStringLiteral("askSource"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Qt then repaints on mouse enter and leave, which paintEvent() needs because it reads
        // underMouse() to draw the hover background.
        setAttribute(Qt::WA_Hover);
        // The title is painted by hand and never set as the button's text, so assistive tools need
        // it here.
        setAccessibleName(source.title);
        repaintOnThemeChange(this);
    }
    QSize sizeHint() const override { return QSize(420, 42); }
    bool used() const { return m_used; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().color(ThemeColor::BgHover));
            painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
        }
        if (hasFocus())
            paintFocusRing(painter, QRectF(rect()), Theme::RadiusSm);
        // Any type other than these two gets the roadmap-style icon.
        const LineIcon icon = m_source.type == u"nota"   ? LineIcon::Notebook
                              : m_source.type == u"card" ? LineIcon::Kanban
                                                         : LineIcon::Waypoints;
        paintLineIcon(painter, icon, QRectF(10, (height() - 16) / 2.0, 16, 16), theme().color(ThemeColor::Ink2));
        qreal left = 36;
        // The dot is 7 wide with a gap of 6, so a used row's title starts at 49 instead of 36. The
        // second line stays at 36 in both cases.
        if (m_used) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().tone(u"mint").strong);
            painter.drawEllipse(QRectF(left, height() / 2.0 - 10, 7, 7));
            left += 13;
        }
        painter.setPen(theme().color(ThemeColor::Ink));
        painter.setFont(uiFont(13, m_used ? QFont::Bold : QFont::Normal));
        const int right = width() - 10;
        // Elided to the width of the rectangle it is drawn in: in a row 420 wide, right is 410,
        // leaving 374 for a plain title and 361 for a used one.
        painter.drawText(QRectF(left, 4, right - left, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_source.title, Qt::ElideRight, int(right - left)));
        painter.setFont(uiFont(11));
        painter.setPen(theme().color(ThemeColor::Ink3));
        painter.drawText(QRectF(36, 22, right - 36, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 · %2").arg(m_source.type, m_source.date));
    }

private:
    AskSource m_source;
    bool m_used;
};

} // namespace

AskDialog::AskDialog(AppStore& store, CloudService* cloud, const QString& question, QWidget* owner)
    : Modal(owner), m_store(store), m_action(new AssistantAction(cloud, QStringLiteral("ask"), this)) {
    setObjectName(QStringLiteral("askDialog"));
    setTitle(tr("Chiedi a Velaro"));
    setMaxWidth(kWidth);
    setAnimatedEntrance(false);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // cloud may be null. The test short-circuits before reading the session, and the notice is
    // then told that nobody is signed in. The question field and the rest are built either way.
    if (!cloud || !assistantAvailable(cloud->session())) {
        auto* notice = new AssistantNotice(store, cloud && cloud->session().signedIn(), false, body);
        connect(notice, &AssistantNotice::settingsOpened, this, &Modal::close);
        layout->addWidget(notice);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The initial text goes in through the constructor, before textChanged is connected, so
    // refresh() does not run while the widgets it touches are still missing.
    m_question = new QLineEdit(question, body);
    m_question->setObjectName(QStringLiteral("askQuestion"));
    m_question->setPlaceholderText(tr("Es. cosa avevamo deciso sulle promo multi-brand?"));
    m_question->setFont(uiFont(14));
    m_question->setMinimumHeight(34);
    styleField(m_question);
    m_ask = new AssistantButton(tr("Chiedi"), tr("Chiedi"), AssistantButton::Size::Normal, body);
    m_ask->setObjectName(QStringLiteral("askButton"));
    m_ask->follow(m_action);
    connect(m_ask, &QAbstractButton::clicked, this, &AskDialog::ask);
    connect(m_question, &QLineEdit::returnPressed, this, &AskDialog::ask);
    connect(m_question, &QLineEdit::textChanged, this, &AskDialog::refresh);
    row->addWidget(m_question, 1);
    row->addWidget(m_ask);
    layout->addLayout(row);

    auto* error = new AssistantErrorBox(body);
    error->follow(m_action);
    layout->addWidget(error);

    m_answerBox = new QWidget(body);
    auto* answer = new QVBoxLayout(m_answerBox);
    answer->setContentsMargins(0, 0, 0, 0);
    answer->setSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    m_confidence = new Chip(QString(), QStringLiteral("mint"), m_answerBox);
    m_confidence->setObjectName(QStringLiteral("askConfidence"));
    m_trial = makeTrialChip(m_answerBox);
    chips->addWidget(m_confidence);
    chips->addWidget(m_trial);
    chips->addStretch(1);
    answer->addLayout(chips);
    m_answer = new AssistantTextView(m_answerBox);
    m_answer->setObjectName(QStringLiteral("askAnswer"));
    m_answer->setFitsContent(true);
    m_answer->setMaximumHeight(kAnswerMaxHeight);
    answer->addWidget(m_answer);
    layout->addWidget(m_answerBox);

    m_sourcesHeading = themedLabel(tr("Fonti consultate"), 13, QFont::DemiBold, ThemeColor::Ink2, body);
    layout->addWidget(m_sourcesHeading);
    m_sources = new QVBoxLayout;
    m_sources->setSpacing(2);
    layout->addLayout(m_sources);
    m_hint = themedLabel(tr("Cerco nelle tue note, nelle card (con commenti) e nelle iniziative di roadmap, e rispondo "
                            "citando le fonti."),
                         13, QFont::Normal, ThemeColor::Ink3, body);
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
    setBody(body);

    connect(m_action, &AssistantAction::changed, this, [this] {
        refresh();
        showSources();
    });
    // Sets the first state by hand, now that each widget refresh() uses exists.
    refresh();
    markAutofocus(m_question);
    if (question.trimmed().size() >= kMinimumQuestion) {
        // Once the dialog is up, so that it shows the question while it is being answered.
        QTimer::singleShot(0, this, &AskDialog::ask);
    }
}

QList<QAbstractButton*> AskDialog::sourceRows() const {
    QList<QAbstractButton*> rows;
    for (int i = 0; i < m_sources->count(); ++i) {
        // The cast yields null for an item without a widget, so such items are skipped. The rows
        // come back in display order.
        if (auto* row = qobject_cast<QAbstractButton*>(m_sources->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

// Return reaches this without passing through the button, so length and loading are checked again
// here. A question asked while another is running is dropped, not queued.
void AskDialog::ask() {
    const QString question = m_question->text().trimmed();
    if (question.size() < kMinimumQuestion || m_action->loading())
        return;
    // The new sources replace the old ones before the previous result is cleared and the rows are
    // rebuilt. The list therefore appears before the answer, with no row marked as used.
    m_asked = gatherSources(m_store.data(), question, m_store.clock());
    m_action->setResult(std::nullopt, false);
    showSources();
    m_action->run({{QStringLiteral("question"), question},
                   {QStringLiteral("today"), todayIso(m_store.clock())},
                   {QStringLiteral("sources"), sourcesToJson(m_asked)}});
}

void AskDialog::refresh() {
    m_ask->setAllowed(m_question->text().trimmed().size() >= kMinimumQuestion);
    const auto& result = m_action->result();
    m_answerBox->setVisible(result.has_value());
    if (result) {
        // A missing or non-text value becomes an empty string, which hides the chip below. Any
        // other unknown value shows in rose, like a low rating.
        const QString confidence = result->value(u"confidence").toString();
        m_confidence->setText(tr("Affidabilità %1").arg(confidence));
        m_confidence->setColor(confidence == u"alta"    ? QStringLiteral("mint")
                               : confidence == u"media" ? QStringLiteral("cream")
                                                        : QStringLiteral("rose"));
        m_confidence->setVisible(!confidence.isEmpty());
        m_trial->setVisible(m_action->mock());
        m_answer->setMarkdown(result->value(u"answer").toString());
    }
    // The hint is for a dialog that has nothing else to show: it goes away during a request, with
    // an answer, or once sources were found.
    m_hint->setVisible(!result && !m_action->loading() && m_asked.isEmpty());
}

void AskDialog::showSources() {
    // takeAt() hands over the layout item, and deleting that does not delete its widget, so both
    // are freed, the widget first.
    while (QLayoutItem* item = m_sources->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QStringList used;
    if (m_action->result()) {
        // With sources n:4 and c:9 and sourceIds holding "c:9", just the second row is marked. An
        // id that matches no gathered source has no effect, and the order stays that of m_asked.
        for (const QJsonValue& id : m_action->result()->value(u"sourceIds").toArray())
            used.append(id.toString());
    }
    for (const AskSource& source : m_asked) {
        auto* row = new SourceRow(source, used.contains(source.id), m_sourcesHeading->parentWidget());
        // The lambda keeps its own copy of the source, so a click does not depend on m_asked,
        // which the next question replaces.
        connect(row, &QAbstractButton::clicked, this, [this, source] { openSource(source); });
        m_sources->addWidget(row);
    }
    m_sourcesHeading->setVisible(!m_asked.isEmpty());
    refresh();
}

void AskDialog::openSource(const AskSource& source) {
    // Ids carry a two-character prefix: "n:42" gives "42" and opens a note, "c:42" opens a card.
    const QString id = source.id.mid(2);
    close();
    if (source.id.startsWith(u"n:")) {
        m_store.navigate(Route::notes(id));
    } else if (source.id.startsWith(u"c:")) {
        m_store.openCard(id);
    } else {
        // Any other prefix is taken as a roadmap initiative. Its id alone does not name the
        // roadmap, so the roadmaps are searched and the first one containing it is opened. If none
        // does, the dialog has just closed.
        for (const Ptr<Roadmap>& roadmap : m_store.data().roadmaps) {
            const auto& items = roadmap->items;
            if (std::any_of(items.begin(), items.end(), [&](const Initiative& item) { return item.id == id; })) {
                m_store.navigate(Route::roadmap(roadmap->id));
                break;
            }
        }
    }
}

void openAsk(AppStore& store, CloudService* cloud, QWidget* owner, const QString& question) {
    auto* dialog = new AskDialog(store, cloud, question, owner);
    // The dialog owns its own lifetime, and callers get no pointer to it. Deletion is deferred to
    // the event loop, so openSource() can still use members after calling close().
    QObject::connect(dialog, &Modal::closed, dialog, &QObject::deleteLater);
    dialog->open();
}

} // namespace velaro
