/*
 * Lists options under a search field and reports what the user picks or wants to create. The
 * setters and each change of the query lead to rebuild(), which derives the matching options, the
 * highlight and the creation offer, then builds the rows anew. Option rows and matches share one
 * index, which the highlight, the clicks and the keys rely on. Keys typed in the search field come
 * through eventFilter(). A pick is only signalled: the ticks change when the owner calls
 * setSelectedIds().
 */
#include "ui/widgets/SearchablePicker.h"

#include "core/util/Text.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/Painting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace velaro {

namespace {

constexpr int kRowHeight = 30;
constexpr int kMaxListHeight = 320;

// One entry of the list. Its children only draw; presses go to the row.
class PickerRow : public QAbstractButton {
public:
    explicit PickerRow(QWidget* parent) : QAbstractButton(parent), m_layout(new QHBoxLayout(this)) {
        setObjectName(QStringLiteral("pickerRow"));
        setCursor(Qt::PointingHandCursor);
        // Rows never take the focus on a click, so it stays in the search field, whose key presses
        // drive the list.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(kRowHeight);
        m_layout->setContentsMargins(10, 0, 10, 0);
        m_layout->setSpacing(8);
    }

    void add(QWidget* part, int stretch = 0) {
        part->setParent(this);
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->addWidget(part, stretch, Qt::AlignVCenter);
    }
    void addStretch() { m_layout->addStretch(1); }
    void setHighlighted(bool highlighted) {
        m_highlighted = highlighted;
        update();
    }
    void setOnHover(std::function<void()> onHover) { m_onHover = std::move(onHover); }

protected:
    // Hovering moves the picker's highlight to this row, so the mouse and the arrow keys share one
    // current entry and Enter picks the row last pointed at.
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        if (m_onHover) {
            m_onHover();
        }
    }
    void paintEvent(QPaintEvent*) override {
        if (!m_highlighted && !underMouse() && !isDown()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(isDown() ? ThemeColor::BgActive : ThemeColor::BgHover));
        // The shape leaves 1 px free above and below, so a 30 px row shows a 28 px highlight that
        // does not touch its neighbour's.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), Theme::RadiusSm, Theme::RadiusSm);
    }

private:
    QHBoxLayout* m_layout;
    std::function<void()> m_onHover;
    bool m_highlighted = false;
};

// The label has no parent yet; PickerRow::add() or the list's layout gives it one.
QLabel* textPart(const QString& text, ThemeColor color, int pixelSize = 13) {
    auto* label = new QLabel(text);
    label->setFont(uiFont(pixelSize));
    setTextColor(label, color);
    return label;
}

QLabel* emojiPart(const QString& emoji) {
    auto* label = new QLabel(emoji);
    label->setFont(emojiFont(14));
    return label;
}

} // namespace

// Returns a widget without a parent, which the row that shows it adopts. Its signature fits
// setOptionDrawing().
QWidget* personOptionDrawing(const PickerOption& option) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* avatar = new Avatar(option.label, option.color, row);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* name = new QLabel(option.label, row);
    setTextColor(name, ThemeColor::Ink);
    layout->addWidget(avatar);
    layout->addWidget(name, 1);
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

// A blank query keeps the given order. Otherwise options that score 0 or less drop out and the
// stable sort leaves ties in the given order: A, B, C, D with scores 3, 0, 5, 3 become C, A, D.
QList<PickerOption> matchPickerOptions(const QList<PickerOption>& options, const QString& query) {
    if (query.trimmed().isEmpty()) {
        return options;
    }
    QList<std::pair<int, PickerOption>> scored;
    for (const PickerOption& option : options) {
        if (const int score = fuzzyScore(query, option.label); score > 0) {
            scored.append({score, option});
        }
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<PickerOption> result;
    result.reserve(scored.size());
    for (const auto& [score, option] : scored) {
        result.append(option);
    }
    return result;
}

// Compares with the full list of options, not just the matches, and ignores case: with “Casa”
// present, “casa” is not offered but “cas” is.
bool pickerOffersCreation(const QList<PickerOption>& options, const QString& query) {
    const QString wanted = query.trimmed();
    return !wanted.isEmpty() && std::none_of(options.begin(), options.end(), [&wanted](const PickerOption& option) {
        return option.label.compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

SearchablePicker::SearchablePicker(QWidget* parent)
    : QWidget(parent), m_search(new QLineEdit(this)), m_scroll(new QScrollArea(this)), m_list(new QWidget),
      m_rows(new QVBoxLayout(m_list)) {
    setObjectName(QStringLiteral("searchablePicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setClearButtonEnabled(false);
    styleField(m_search);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        // The matches may be quite different after a change of the query, so the highlight returns
        // to the best one.
        m_highlight = 0;
        rebuild();
    });
    layout->addWidget(m_search);

    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus); // the field and the rows take the focus, the area none
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the list, which was created without a parent.
    m_scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    rebuild();
}

void SearchablePicker::setOptions(const QList<PickerOption>& options) {
    m_options = options;
    rebuild();
}

void SearchablePicker::setSelectedIds(const QStringList& ids) {
    m_selected = ids;
    rebuild();
}

void SearchablePicker::setMultiple(bool multiple) {
    m_multiple = multiple;
    rebuild();
}

void SearchablePicker::setCreatable(bool creatable) {
    m_creatable = creatable;
    rebuild();
}

void SearchablePicker::setPlaceholder(const QString& placeholder) {
    m_placeholder = placeholder;
    rebuild();
}

void SearchablePicker::setNoneEntry(bool allowed, const QString& label) {
    m_noneAllowed = allowed;
    m_noneLabel = label;
    rebuild();
}

void SearchablePicker::setOptionDrawing(std::function<QWidget*(const PickerOption&)> drawing) {
    m_drawing = std::move(drawing);
    rebuild();
}

QString SearchablePicker::query() const {
    return m_search->text();
}

// The list follows through textChanged, which QLineEdit emits only when the text really differs.
void SearchablePicker::setQuery(const QString& query) {
    m_search->setText(query);
}

// A creatable picker needs the field whatever the number of options, since the new label is typed
// there.
bool SearchablePicker::isSearchShown() const {
    return m_creatable || m_options.size() > kSearchThreshold;
}

// The order matters: the matches come first, then the highlight is limited to them, and the rows
// are built last from both.
void SearchablePicker::rebuild() {
    m_search->setVisible(isSearchShown());
    m_search->setPlaceholderText(m_creatable ? tr("Cerca o crea…") : m_placeholder);

    const QString query = m_search->text();
    const bool hasQuery = !query.trimmed().isEmpty();
    m_listed = matchPickerOptions(m_options, query);
    m_offersCreation = m_creatable && pickerOffersCreation(m_options, query);
    // The inner max() keeps the upper bound from falling below 0 when nothing matches. A highlight
    // of 4 with three matches becomes 2.
    m_highlight = std::clamp(m_highlight, 0, std::max(0, int(m_listed.size()) - 1));

    // Rows go later: this may run inside a row's own click (a pick that changes the selection).
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // Hiding takes the old row off the screen at once, while deleteLater() waits for the event
        // loop. takeAt() hands over the layout item without its widget, so the item is deleted
        // separately.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    m_optionRows.clear();
    int height = 0;
    const auto addRow = [this, &height](PickerRow* row) {
        m_rows->addWidget(row);
        height += kRowHeight;
    };

    // This row stays out of m_optionRows, which keeps those indexes in step with m_listed; the
    // arrow keys therefore pass it by. With a query it would only stand among the matches, so it
    // is left out.
    if (m_noneAllowed && !hasQuery) {
        auto* row = new PickerRow(m_list);
        row->setObjectName(QStringLiteral("pickerNone"));
        row->setAccessibleName(m_noneLabel);
        row->add(textPart(m_noneLabel, ThemeColor::Ink3), 1);
        if (!m_multiple && m_selected.isEmpty()) {
            row->add(textPart(QStringLiteral("✓"), ThemeColor::Ink));
        }
        connect(row, &QAbstractButton::clicked, this, &SearchablePicker::pickedNone);
        addRow(row);
    }
    for (int i = 0; i < m_listed.size(); ++i) {
        const PickerOption& option = m_listed[i];
        auto* row = new PickerRow(m_list);
        row->setObjectName(QStringLiteral("pickerOption"));
        row->setAccessibleName(option.label);
        row->setProperty("optionId", option.id);
        if (!option.icon.isEmpty()) {
            row->add(emojiPart(option.icon));
        }
        // A custom drawing takes precedence over the option's colour, and a coloured option
        // becomes a chip; the icon, hint and tick are added in each case.
        if (m_drawing) {
            row->add(m_drawing(option));
        } else if (!option.color.isEmpty()) {
            row->add(new Chip(option.label, option.color));
        } else {
            row->add(textPart(option.label, ThemeColor::Ink));
        }
        row->addStretch();
        if (!option.hint.isEmpty()) {
            row->add(textPart(option.hint, ThemeColor::Ink3, 12));
        }
        if (m_selected.contains(option.id)) {
            row->add(textPart(QStringLiteral("✓"), ThemeColor::Ink));
        }
        // Without a query no row is drawn as highlighted, though Enter still picks the one at
        // m_highlight.
        row->setHighlighted(hasQuery && i == m_highlight);
        row->setOnHover([this, i] { setHighlight(i); });
        connect(row, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        addRow(row);
        m_optionRows.append(row);
    }
    if (m_offersCreation) {
        auto* row = new PickerRow(m_list);
        row->setObjectName(QStringLiteral("pickerCreate"));
        const QString text = tr("Crea “%1”").arg(query.trimmed());
        row->setAccessibleName(text);
        auto* plus = new QLabel;
        plus->setPixmap(plusPixmap(12, theme().color(ThemeColor::Ink2), devicePixelRatioF()));
        row->add(plus);
        auto* label = textPart(text, ThemeColor::Ink);
        // The label contains what the user typed; as plain text, an entry such as <b>x</b> appears
        // literally instead of being formatted.
        label->setTextFormat(Qt::PlainText);
        row->add(label, 1);
        connect(row, &QAbstractButton::clicked, this, &SearchablePicker::create);
        addRow(row);
    } else if (m_listed.isEmpty()) {
        auto* empty = textPart(tr("Nessun risultato"), ThemeColor::Ink3);
        empty->setObjectName(QStringLiteral("pickerEmpty"));
        empty->setContentsMargins(10, 0, 10, 0);
        empty->setFixedHeight(kRowHeight);
        m_rows->addWidget(empty);
        height += kRowHeight;
    }
    // Rows have a fixed height and no spacing, so the sum is exact: 5 rows take 150 px, while 11
    // would take 330 px and scroll within 320 px.
    m_scroll->setFixedHeight(std::min(height, kMaxListHeight));
}

void SearchablePicker::setHighlight(int index) {
    if (m_listed.isEmpty()) {
        return;
    }
    // Clamping makes the arrow keys stop at both ends instead of wrapping: Up on the first row
    // asks for -1 and stays at 0.
    m_highlight = std::clamp(index, 0, int(m_listed.size()) - 1);
    const bool drawn = !m_search->text().trimmed().isEmpty();
    for (int i = 0; i < m_optionRows.size(); ++i) {
        static_cast<PickerRow*>(m_optionRows[i])->setHighlighted(drawn && i == m_highlight);
    }
    // rebuild() makes one row per match, so the clamped index has a row to scroll to.
    m_scroll->ensureWidgetVisible(m_optionRows.value(m_highlight), 0, 0);
}

void SearchablePicker::choose(int index) {
    if (index >= 0 && index < m_listed.size()) {
        Q_EMIT picked(m_listed[index].id);
    }
}

void SearchablePicker::create() {
    // The label is read before clear(), which empties the field and rebuilds the list through
    // textChanged. Handlers of createRequested() thus find the query already empty.
    const QString label = m_search->text().trimmed();
    if (label.isEmpty()) {
        return;
    }
    m_search->clear();
    Q_EMIT createRequested(label);
}

// Taking the focus on each showing lets the user type at once and sends the arrow keys to
// eventFilter(). Without a search field the focus stays where it is.
void SearchablePicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (isSearchShown()) {
        m_search->setFocus(Qt::PopupFocusReason);
    }
}

// Returning true consumes the key, so neither the field nor its parents see it; other keys go on
// to the field for editing.
bool SearchablePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_search || event->type() != QEvent::KeyPress) {
        return false;
    }
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
        setHighlight(m_highlight + 1);
        return true;
    case Qt::Key_Up:
        setHighlight(m_highlight - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Matches come before creation: if “cas” matches “Casa”, Enter picks “Casa” even though a
        // new entry is offered, which then takes a click on its row. Enter is consumed even when
        // there is nothing to do.
        if (!m_listed.isEmpty()) {
            choose(m_highlight);
        } else if (m_offersCreation) {
            create();
        }
        return true;
    default:
        return false;
    }
}

} // namespace velaro
