/*
 * Builds the dialog for one initiative and keeps it in step with the store. buildBody makes the
 * widgets without values; user input goes through edit to the store, and the selector then has
 * refresh write the stored values back into the widgets. That loop sets the main rule here:
 * refresh must neither cause an edit nor disturb what the user is typing or dragging. So the
 * handlers use signals that only user action sends, or refresh blocks signals and checks focus
 * first. Linked cards are changed on the cards themselves, through their epicId, and their rows
 * are rebuilt at each refresh.
 */
#include "ui/roadmap/InitiativeEditor.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/CardOperations.h"
#include "core/roadmap/InitiativeProgress.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/roadmap/TimelineRange.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/SearchablePicker.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace velaro {

namespace {

constexpr int kDescriptionMinHeight = 90;
constexpr int kPickerWidth = 340;
constexpr int kCardRowHeight = 34;
constexpr int kCardRowGap = 2;
constexpr int kShownCardRows = 5;

// The text is put in capitals once, here. Code that later sets a new text on the label has to do
// the same, as refresh does for the progress.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text.toUpper(), parent);
    label->setFont(uiFont(11, QFont::DemiBold));
    setTextColor(label, ThemeColor::Ink3);
    return label;
}

// Adding the field to the layout makes the box its parent, whatever parent it was created with.
QWidget* captioned(const QString& text, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption(text, box));
    column->addWidget(field);
    return box;
}

// A linked card: the board's icon, the title, the column as a small coloured label and the points; a click opens
// the card, the button at the right unlinks it.
class LinkedCardRow : public QAbstractButton {
public:
    // Copies what it paints from the card and keeps no reference to it. A row therefore does not
    // follow later changes; showCards replaces it instead.
    LinkedCardRow(AppStore& store, const Card& card, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("linkedCard:") + card.id);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt send the hover events that event() turns into repaints, without which the hover
        // background would lag behind the pointer.
        setAttribute(Qt::WA_Hover);
        setFixedHeight(kCardRowHeight);
        repaintOnThemeChange(this);
        const WorkspaceDocument& doc = store.data();
        const Ptr<Board> board = findBoard(doc, card.boardId);
        m_icon = board ? board->icon : QString();
        m_title = card.title.isEmpty() ? tr("Senza titolo") : card.title;
        setAccessibleName(m_title);
        if (board) {
            // A status that matches no column of the board leaves the name empty, and the label is
            // not painted.
            for (const Column& column : board->statuses) {
                if (column.id == card.status) {
                    m_column = column.name;
                    m_columnColor = column.color;
                }
            }
        }
        m_points = card.points ? QString::number(*card.points) : QString();
        AppStore* storePtr = &store;
        const QString id = card.id;
        connect(this, &QAbstractButton::clicked, this, [storePtr, id] { storePtr->openCard(id); });
        m_unlink = iconButton(QStringLiteral("unlinkCard"), LineIcon::Close, tr("Scollega"), this, 24);
        // Only the link is removed; the card itself stays on its board. The button takes its own
        // clicks, so unlinking does not also open the card.
        connect(m_unlink, &QToolButton::clicked, this, [storePtr, id] {
            updateCard(*storePtr, id, QStringLiteral("Scollega card"),
                       [](Card& linked, DocumentDraft&) { linked.epicId.reset(); });
        });
    }

protected:
    // The button is 24 px wide, which leaves 6 px to the right edge. Painting stops at width() -
    // 40, 10 px before the button.
    void resizeEvent(QResizeEvent*) override { m_unlink->move(width() - 30, (height() - 24) / 2); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().color(ThemeColor::BgHover));
            painter.drawRoundedRect(QRectF(rect()), Theme::RadiusSm, Theme::RadiusSm);
        }
        double x = 8;
        if (!m_icon.isEmpty()) {
            paintEmoji(painter, QRectF(x, height() / 2.0 - 8, 16, 16), m_icon, emojiFont(14));
            x += 24;
        }
        // The row is filled from the right: points, then column label, then the title in what
        // remains. At a width of 600 this starts at 560; points whose text is 14 px wide take 26
        // and a gap of 6, so the column label ends at 528.
        double right = width() - 40;
        painter.setFont(uiFont(11, QFont::DemiBold));
        if (!m_points.isEmpty()) {
            const double w = painter.fontMetrics().horizontalAdvance(m_points) + 12;
            painter.setPen(theme().color(ThemeColor::Ink3));
            painter.drawText(QRectF(right - w, 0, w, height()), Qt::AlignCenter, m_points);
            right -= w + 6;
        }
        if (!m_column.isEmpty()) {
            const double w = painter.fontMetrics().horizontalAdvance(m_column) + 12;
            const QRectF label(right - w, height() / 2.0 - 9, w, 18);
            const Tone tone = theme().tone(m_columnColor);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tone.background);
            painter.drawRoundedRect(label, 5, 5);
            painter.setPen(tone.ink);
            painter.drawText(label, Qt::AlignCenter, m_column);
            right = label.left() - 8;
        }
        painter.setFont(uiFont(13));
        painter.setPen(theme().color(ThemeColor::Ink));
        painter.drawText(QRectF(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_title, Qt::ElideRight, int(right - x)));
    }
    // The event still goes to the base class, which needs it for the button's normal behaviour.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            update();
        }
        return QAbstractButton::event(event);
    }

private:
    QString m_icon;
    QString m_title;
    QString m_column;
    QString m_columnColor;
    QString m_points;
    QToolButton* m_unlink;
};

// Layout items do not own their widgets, so both have to be deleted. Nested layouts are not
// handled, and the list this is used on has none.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

InitiativeEditor::InitiativeEditor(AppStore& store, const QString& roadmapId, const QString& initiativeId,
                                   QWidget* owner)
    : Modal(owner), m_store(store), m_roadmapId(roadmapId), m_initiativeId(initiativeId) {
    setObjectName(QStringLiteral("initiativeEditor"));
    setMaxWidth(kWidth);
    // The head holds only the close button.
    setTitle(QString());
    setAccessibleName(tr("Iniziativa"));
    setAnimatedEntrance(false);
    // The body comes before the selector and the first refresh, since refresh writes to the
    // widgets made there.
    setBody(buildBody());
    // A copy for the selector's function, which outlives the constructor's reference parameter.
    const QString id = roadmapId;
    // The tuple lists the parts of the document that refresh reads: the roadmap for the fields and
    // lanes, cards for progress and rows, boards for card labels and the new-card list, people for
    // the owner. Anything more that refresh comes to read belongs here as well.
    m_selector = std::make_unique<Selector<Watched>>(
        store, this,
        [id](const WorkspaceDocument& doc) {
            return std::make_tuple(findRoadmap(doc, id), doc.cards, doc.boards, doc.people);
        },
        [this](const Watched&) { refresh(); });
    refresh();
    // Compared with the literal text, not a translated one: a new initiative must be stored under
    // exactly this title for the name field to take the focus.
    if (const Initiative* shown = initiative(); shown && shown->title == u"Nuova iniziativa") {
        m_title->setAutoFocus(true);
    }
}

InitiativeEditor::~InitiativeEditor() = default;

Popover* InitiativeEditor::linkPicker() const {
    return m_picker;
}

// The order is that of the layout, which showCards fills in document order.
QList<QWidget*> InitiativeEditor::cardRows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < m_cards->count(); ++i) {
        rows.append(m_cards->itemAt(i)->widget());
    }
    return rows;
}

// Looks the initiative up by id at every call. The pointer goes into the roadmap held by the
// selector, so it must not be kept across a store change. It is null when the roadmap or the
// initiative no longer exists.
const Initiative* InitiativeEditor::initiative() const {
    const Ptr<Roadmap>& roadmap = std::get<0>(m_selector->value());
    if (!roadmap) {
        return nullptr;
    }
    for (const Initiative& item : roadmap->items) {
        if (item.id == m_initiativeId) {
            return &item;
        }
    }
    return nullptr;
}

// Connections are made here once; apart from those of the description editor, refresh adds none.
// It can therefore run any number of times without doubling a handler.
QWidget* InitiativeEditor::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_title = new InlineField(InlineField::Mode::SingleLine, body);
    m_title->setObjectName(QStringLiteral("initiativeTitle"));
    m_title->setPlaceholder(tr("Nome dell’iniziativa"));
    m_title->setAccessibleName(tr("Nome dell’iniziativa"));
    m_title->setTextFont(uiDisplayFont(24, QFont::DemiBold));
    setTextColor(m_title, ThemeColor::Ink);
    m_title->setTypedAction([this](const QString& value) { edit({{QStringLiteral("title"), value}}); });
    column->addWidget(m_title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    const auto choose = [this](Select* select, const QString& field) {
        // activated is sent for a choice by the user and not for setCurrentIndex, so refresh can
        // select entries without causing an edit. An entry with no data, such as the owner list's
        // first, is written as JSON null.
        connect(select, &QComboBox::activated, this, [this, select, field] {
            const QVariant data = select->currentData();
            edit({{field, data.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(data.toString())}});
        });
    };
    m_lane = new Select(body);
    m_lane->setObjectName(QStringLiteral("initiativeLane"));
    choose(m_lane, QStringLiteral("laneId"));
    m_status = new Select(body);
    m_status->setObjectName(QStringLiteral("initiativeStatus"));
    for (const ColoredTerm& state : initiativeStates()) {
        m_status->addItem(state.label.toString(), state.key.toString());
    }
    choose(m_status, QStringLiteral("status"));
    m_start = new DateField(m_store.clock(), body);
    m_start->setObjectName(QStringLiteral("initiativeStart"));
    // A cleared date arrives as an empty string, which setStart and setEnd ignore: a date can be
    // changed here but not removed.
    connect(m_start, &DateField::dateEdited, this,
            [this](const Nullable<QString>& date) { setStart(date.value_or(QString())); });
    m_end = new DateField(m_store.clock(), body);
    m_end->setObjectName(QStringLiteral("initiativeEnd"));
    connect(m_end, &DateField::dateEdited, this,
            [this](const Nullable<QString>& date) { setEnd(date.value_or(QString())); });
    m_owner = new Select(body);
    m_owner->setObjectName(QStringLiteral("initiativeOwner"));
    choose(m_owner, QStringLiteral("ownerId"));
    QList<SegmentedSwitch::Option> horizonOptions;
    for (const Horizon& each : horizons()) {
        horizonOptions.append({each.key.toString(), each.label.toString()});
    }
    m_horizon = new SegmentedSwitch(horizonOptions, body);
    m_horizon->setObjectName(QStringLiteral("initiativeHorizon"));
    connect(m_horizon, &SegmentedSwitch::chosen, this, [this](const QString& value) {
        edit({{QStringLiteral("horizon"), value}});
    });
    grid->addWidget(captioned(tr("Flusso"), m_lane, body), 0, 0);
    grid->addWidget(captioned(tr("Stato"), m_status, body), 0, 1);
    grid->addWidget(captioned(tr("Owner"), m_owner, body), 0, 2);
    grid->addWidget(captioned(tr("Inizio"), m_start, body), 1, 0);
    grid->addWidget(captioned(tr("Fine"), m_end, body), 1, 1);
    grid->addWidget(captioned(tr("Orizzonte"), m_horizon, body), 1, 2);
    for (int c = 0; c < 3; ++c) {
        grid->setColumnStretch(c, 1);
    }
    column->addLayout(grid);

    auto* colorRow = new QHBoxLayout;
    colorRow->setSpacing(12);
    m_color = new ColorSwatches(body);
    m_color->setObjectName(QStringLiteral("initiativeColor"));
    connect(m_color, &ColorSwatches::colorPicked, this, [this](const QString& color) {
        edit({{QStringLiteral("color"), color}});
    });
    m_laneColor = new Button(QString(), Button::Style::Ghost, body);
    m_laneColor->setObjectName(QStringLiteral("initiativeLaneColor"));
    // Null removes the initiative's own colour, so that the lane's applies again. refresh shows
    // this button only while there is an own colour.
    connect(m_laneColor, &Button::clicked, this, [this] {
        edit({{QStringLiteral("color"), QJsonValue(QJsonValue::Null)}});
    });
    colorRow->addWidget(m_color);
    colorRow->addWidget(m_laneColor);
    colorRow->addStretch(1);
    column->addWidget(caption(tr("Colore"), body));
    column->addLayout(colorRow);

    auto* progressHead = new QHBoxLayout;
    m_progressLabel = caption(QString(), body);
    m_progressLabel->setObjectName(QStringLiteral("initiativeProgressLabel"));
    m_auto = new QCheckBox(tr("Calcola dalle card collegate"), body);
    m_auto->setObjectName(QStringLiteral("initiativeAutoProgress"));
    styleCheckBox(m_auto);
    // clicked, unlike toggled, is not sent by setChecked, so refresh can set the box without
    // writing the value back.
    connect(m_auto, &QCheckBox::clicked, this, [this](bool checked) {
        edit({{QStringLiteral("autoProgress"), checked}});
    });
    progressHead->addWidget(m_progressLabel);
    progressHead->addStretch(1);
    progressHead->addWidget(m_auto);
    column->addLayout(progressHead);
    // The bar and the slider take turns: refresh shows the bar when progress is computed and the
    // slider when it is set by hand.
    m_bar = new ProgressBar(body);
    m_bar->setObjectName(QStringLiteral("initiativeProgressBar"));
    m_slider = new QSlider(Qt::Horizontal, body);
    m_slider->setObjectName(QStringLiteral("initiativeProgress"));
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(5);
    m_slider->setPageStep(5);
    m_slider->setTickInterval(5);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // The slider moves in steps of 5 whether dragged or keyed.
        const int stepped = int(std::lround(value / 5.0)) * 5;
        // Writes only while the user holds the handle or the slider has the focus. The value is
        // rounded to the nearest 5: 42 / 5 = 8.4 gives 40, and 43 / 5 = 8.6 gives 45.
        if (m_slider->isSliderDown() || m_slider->hasFocus()) {
            edit({{QStringLiteral("progress"), stepped}});
        }
    });
    column->addWidget(m_bar);
    column->addWidget(m_slider);

    column->addWidget(caption(tr("Descrizione"), body));
    // Holds the description's place in the column. The editor itself is made by the first refresh
    // that finds the initiative, when there is a text to load.
    m_descriptionSlot = new QWidget(body);
    auto* slot = new QVBoxLayout(m_descriptionSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_descriptionSlot);

    auto* cardsHead = new QHBoxLayout;
    cardsHead->setSpacing(8);
    auto* linkIcon = new QLabel(body);
    linkIcon->setPixmap(lineIcon(LineIcon::ExternalLink, ThemeColor::Ink3).pixmap(14, 14));
    cardsHead->addWidget(linkIcon);
    QLabel* cardsTitle = caption(tr("Card collegate"), body);
    cardsHead->addWidget(cardsTitle);
    m_cardCount = caption(QString(), body);
    m_cardCount->setObjectName(QStringLiteral("initiativeCardCount"));
    cardsHead->addWidget(m_cardCount);
    cardsHead->addStretch(1);
    m_link = new Button(tr("Collega card"), Button::Style::Ghost, body);
    m_link->setObjectName(QStringLiteral("initiativeLinkCard"));
    connect(m_link, &Button::clicked, this, &InitiativeEditor::openLinkPicker);
    cardsHead->addWidget(m_link);
    column->addLayout(cardsHead);
    // Past a handful of rows the list scrolls, so the dialog keeps within the window.
    m_cardScroll = new QScrollArea(body);
    m_cardScroll->setObjectName(QStringLiteral("initiativeCards"));
    m_cardScroll->setFrameShape(QFrame::NoFrame);
    // Lets the list take the width of the scroll area, so the rows span it and can place their
    // right-hand parts from their own width.
    m_cardScroll->setWidgetResizable(true);
    m_cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardScroll->setFocusPolicy(Qt::NoFocus);
    m_cardScroll->viewport()->setAutoFillBackground(false);
    auto* cardList = new QWidget;
    m_cards = new QVBoxLayout(cardList);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(kCardRowGap);
    m_cards->setAlignment(Qt::AlignTop);
    m_cardScroll->setWidget(cardList);
    // The scroll area fills its widget's background; the dialog's surface shows through instead.
    cardList->setAutoFillBackground(false);
    column->addWidget(m_cardScroll);

    m_newCardRow = new QWidget(body);
    auto* newRow = new QHBoxLayout(m_newCardRow);
    newRow->setContentsMargins(0, 0, 0, 0);
    newRow->setSpacing(8);
    auto* plus = new QLabel(m_newCardRow);
    plus->setPixmap(lineIcon(LineIcon::Plus, ThemeColor::Ink3).pixmap(14, 14));
    m_newCard = new QLineEdit(m_newCardRow);
    m_newCard->setObjectName(QStringLiteral("initiativeNewCard"));
    m_newCard->setPlaceholderText(tr("Nuova card collegata… (Invio)"));
    styleField(m_newCard);
    connect(m_newCard, &QLineEdit::returnPressed, this, &InitiativeEditor::createLinkedCard);
    m_newCardBoard = new Select(m_newCardRow);
    m_newCardBoard->setObjectName(QStringLiteral("initiativeNewCardBoard"));
    m_newCardBoard->setFixedSize(200, 28);
    newRow->addWidget(plus);
    newRow->addWidget(m_newCard, 1);
    newRow->addWidget(m_newCardBoard);
    column->addWidget(m_newCardRow);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* remove = new Button(tr("Elimina iniziativa"), Button::Style::Ghost, body);
    remove->setObjectName(QStringLiteral("initiativeDelete"));
    remove->setIcon(lineIcon(LineIcon::Trash, ThemeColor::Danger, 14));
    remove->setIconSize(iconBesideLabelSize(14));
    setTextColor(remove, ThemeColor::Danger);
    // Deleting can set off a refresh before the dialog closes; that refresh finds no initiative
    // and stops early.
    connect(remove, &Button::clicked, this, [this] {
        deleteInitiative(m_store, m_roadmapId, m_initiativeId);
        close();
    });
    footer->addWidget(remove);
    column->addLayout(footer);
    return body;
}

// The fields of the dialog are all saved through here, by id. The widgets are not touched: the new
// value comes back to them through the selector.
void InitiativeEditor::edit(const FieldChanges& changes) {
    updateInitiative(m_store, m_roadmapId, m_initiativeId, changes);
}

// Keeps start on or before end by moving the end. With days 10 to 20, a start of 25 gives 25 to
// 25, while a start of 15 leaves the end at 20.
void InitiativeEditor::setStart(const QString& start) {
    const Initiative* shown = initiative();
    if (!shown || start.isEmpty()) {
        return;
    }
    const Clock& clock = m_store.clock();
    // A start after the end carries the end along, in the same step.
    if (timelineDay(start, clock) > timelineDay(shown->end, clock)) {
        // Both fields go in one call, so no state with the start after the end is ever stored.
        edit({{QStringLiteral("start"), start}, {QStringLiteral("end"), start}});
    } else {
        edit({{QStringLiteral("start"), start}});
    }
}

// Here the start stands firm and the new end gives way: with days 10 to 20, an end of 5 is stored
// as 10.
void InitiativeEditor::setEnd(const QString& end) {
    const Initiative* shown = initiative();
    if (!shown || end.isEmpty()) {
        return;
    }
    const Clock& clock = m_store.clock();
    edit({{QStringLiteral("end"), timelineDay(end, clock) < timelineDay(shown->start, clock) ? shown->start : end}});
}

void InitiativeEditor::refresh() {
    const Initiative* shown = initiative();
    // The initiative can disappear while the dialog is open. The widgets then keep their last
    // values, as nothing below runs.
    setDormant(shown == nullptr);
    if (!shown) {
        return;
    }
    // An initiative was found, so the roadmap it came from is not null.
    const Ptr<Roadmap>& roadmap = std::get<0>(m_selector->value());
    const WorkspaceDocument& doc = m_store.data();
    // The title is left alone while it has the focus, or a refresh caused by another change would
    // overwrite what is being typed.
    if (!m_title->hasFocus() && m_title->text() != shown->title) {
        m_title->setText(shown->title);
    }
    // The entries are rebuilt only when the lanes differ from those last shown. Most refreshes
    // come from other fields and need no more than the selection below.
    if (roadmap->lanes != m_shownLanes) {
        m_lane->clear();
        for (const Lane& lane : roadmap->lanes) {
            m_lane->addItem(lane.name, lane.id);
        }
        m_shownLanes = roadmap->lanes;
    }
    // A lane that no longer exists gives -1 and shows no selection, whereas an unknown status
    // falls back to the first state.
    m_lane->setCurrentIndex(m_lane->findData(shown->laneId));
    m_status->setCurrentIndex(std::max(0, m_status->findData(shown->status)));
    m_start->setDate(shown->start);
    m_end->setDate(shown->end);
    if (doc.people != m_shownPeople) {
        m_owner->clear();
        m_owner->addItem(tr("Nessuno"), QVariant());
        for (const Ptr<Person>& person : doc.people) {
            m_owner->addItem(person->name, person->id);
        }
        m_shownPeople = doc.people;
    }
    // Index 0 is the "Nessuno" entry. It is also shown for an owner who is no longer among the
    // people, though the stored id stays until another choice is made.
    m_owner->setCurrentIndex(std::max(0, shown->ownerId ? m_owner->findData(*shown->ownerId) : 0));
    m_horizon->setValue(shown->horizon);

    const Lane* lane = nullptr;
    for (const Lane& each : roadmap->lanes) {
        if (each.id == shown->laneId) {
            lane = &each;
        }
    }
    // An empty colour counts as none, the same test the board's cards use.
    const bool ownColor = shown->color && !shown->color->isEmpty();
    m_color->setChosen(ownColor ? *shown->color : QString());
    m_laneColor->setText(tr("Usa colore del flusso (%1)").arg(lane ? lane->name : QString()));
    m_laneColor->setVisible(ownColor);

    const InitiativeProgress progress = initiativeProgress(doc, *shown);
    m_progressLabel->setText(tr("Avanzamento · %1%").arg(progress.pct).toUpper());
    m_auto->setChecked(shown->autoProgress);
    m_bar->setVisible(shown->autoProgress);
    m_bar->setValue(progress.pct);
    m_bar->setColor(ownColor ? *shown->color : lane ? lane->color : QStringLiteral("mint"));
    m_slider->setVisible(!shown->autoProgress);
    // During a drag the handler stores rounded values. Writing them back at once would pull the
    // handle from under the pointer, so the slider is left alone until it is released.
    if (!m_slider->isSliderDown()) {
        // setValue sends valueChanged, and with the slider focused the handler would take it for
        // user input and store the value again.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(shown->progress)));
    }

    if (!m_description) {
        // Made once per dialog, that is per initiative: its undo and selection never carry over.
        m_description = new RichTextEditor(m_descriptionSlot);
        m_description->setObjectName(QStringLiteral("initiativeDescription"));
        m_description->setPlaceholderText(tr("Problema, obiettivo, metriche di successo…"));
        m_description->setAccessibleName(tr("Descrizione"));
        m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        RichTextEditor* editor = m_description;
        // The editor has no vertical scroll bar and grows with its text instead, so the dialog
        // does the scrolling. With no frame, a text 200 px high gives 204, and one of 50 stays at
        // the minimum of 90.
        const auto fit = [editor] {
            const int height = int(std::ceil(editor->document()->size().height())) + 2 * editor->frameWidth() + 4;
            editor->setFixedHeight(std::max(kDescriptionMinHeight, height));
        };
        connect(m_description->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                m_description, fit);
        m_description->setValue(shown->description);
        // Called directly too, because loading a text that leaves the document's size as it was
        // sends no signal.
        fit();
        // Connected after the first setValue, so that loading the stored text is not taken for an
        // edit.
        connect(m_description, &RichTextEditor::changed, this, [this](const QString& html) {
            edit({{QStringLiteral("description"), html}});
        });
        m_descriptionSlot->layout()->addWidget(m_description);
    } else {
        m_description->setValue(shown->description);
    }

    if (doc.boards != m_shownBoards) {
        // The chosen board is remembered across the rebuild, as clear() would lose it. If it is
        // gone, or nothing was chosen yet, the first board is selected.
        const QVariant chosen = m_newCardBoard->currentData();
        m_newCardBoard->clear();
        for (const Ptr<Board>& board : doc.boards) {
            m_newCardBoard->addItem((board->icon.isEmpty() ? QString() : board->icon + u' ') + board->title, board->id);
        }
        m_newCardBoard->setCurrentIndex(std::max(0, m_newCardBoard->findData(chosen)));
        m_shownBoards = doc.boards;
    }
    // A new card needs a board to go to, so without boards the row is hidden.
    m_newCardRow->setVisible(!doc.boards.isEmpty());
    showCards(*shown);
}

// Rebuilds the rows from nothing, in the order of the document's cards. Archived cards are left
// out of both the list and the count.
void InitiativeEditor::showCards(const Initiative& shown) {
    clear(m_cards);
    int count = 0;
    for (const Ptr<Card>& card : m_store.data().cards) {
        if (card->epicId == shown.id && !card->archived.value_or(false)) {
            m_cards->addWidget(new LinkedCardRow(m_store, *card, m_cardScroll->widget()));
            ++count;
        }
    }
    m_cardCount->setText(QString::number(count));
    // Three cards give 3 * 36 = 108 px; eight are held to five rows, 180 px, and the rest is
    // reached by scrolling. With no cards the area has no height.
    m_cardScroll->setFixedHeight(std::min(count, kShownCardRows) * (kCardRowHeight + kCardRowGap));
}

void InitiativeEditor::openLinkPicker() {
    // The button works as a toggle: a click while the picker is open closes it.
    if (m_picker && m_picker->isOpen()) {
        m_picker->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("initiativeLinkPicker"));
    // A closed popover deletes itself, and the next opening builds a new one, so the options
    // reflect the document at that moment.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setRequestedWidth(kPickerWidth);
    auto* picker = new SearchablePicker;
    picker->setPlaceholder(tr("Cerca card…"));
    const WorkspaceDocument& doc = m_store.data();
    QList<PickerOption> options;
    for (const Ptr<Card>& card : doc.cards) {
        // Cards linked to another initiative are still offered. A card has one epicId, so picking
        // such a card moves it here.
        if (card->archived.value_or(false) || card->epicId == m_initiativeId) {
            continue;
        }
        const Ptr<Board> board = findBoard(doc, card->boardId);
        options.append(PickerOption{.id = card->id,
                                    .label = card->title.isEmpty() ? tr("Senza titolo") : card->title,
                                    .color = {},
                                    .icon = {},
                                    .hint = board ? board->title : QString()});
    }
    picker->setOptions(options);
    AppStore* store = &m_store;
    const QString initiativeId = m_initiativeId;
    // The popover is the context object, so the connection ends with it. The handler captures the
    // store and the id by value and does not reach back into the dialog.
    connect(picker, &SearchablePicker::picked, popover, [store, initiativeId, popover](const QString& cardId) {
        popover->close();
        updateCard(*store, cardId, QStringLiteral("Collega card a iniziativa"),
                   [initiativeId](Card& card, DocumentDraft&) { card.epicId = initiativeId; });
    });
    popover->setContent(picker);
    m_picker = popover;
    popover->open(PopoverAnchor::at(m_link));
}

// A blank title, or no board to choose from, creates nothing and leaves the field as it is.
void InitiativeEditor::createLinkedCard() {
    const QString title = m_newCard->text().trimmed();
    const QString boardId = m_newCardBoard->currentData().toString();
    if (title.isEmpty() || boardId.isEmpty()) {
        return;
    }
    createCard(m_store, boardId,
               {{QStringLiteral("title"), title},
                {QStringLiteral("epicId"), m_initiativeId},
                {QStringLiteral("type"), QStringLiteral("story")}});
    // Emptied and focused again, so that several cards can be entered in a row. The chosen board
    // stays for the next one.
    m_newCard->clear();
    m_newCard->setFocus();
}

} // namespace velaro
