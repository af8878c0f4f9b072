/*
 * Shows the settings of the active view as a row of buttons and lets the person change them.
 * setData is the only way in: it copies the board, view and fields, relabels the buttons and
 * updates menus that are open. A change goes out through changeView, which edits the view in the
 * store and not the copy held here, so buttons and ticks move only when the owner calls setData
 * again. Search text, new cards and templates are passed on as signals. Popovers are built on
 * demand by openMenu and tracked in one slot per button.
 */
#include "ui/board/BoardToolbar.h"

#include "core/operations/BoardOperations.h"
#include "core/query/CardGroup.h"
#include "ui/board/FiltersPopover.h"
#include "ui/card/FieldKinds.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace velaro {

namespace {

// Leaves the button without icon and colours; styleToolButton supplies them on the first setData.
// The icon's number is kept as a property so that the same icon can be drawn again later in
// another ink.
QToolButton* toolButton(const QString& objectName, LineIcon icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setProperty("lineIcon", int(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(iconBesideLabelSize(14));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(uiFont(13));
    return button;
}

// Highlighted buttons carry an active setting (filters, a field sort, hidden done cards).
void styleToolButton(QToolButton* button, bool highlighted) {
    // The ink goes into the key along with the highlight, so a theme with a different ink leads to
    // a restyle even when the highlight is the same.
    const QColor ink = theme().color(highlighted ? ThemeColor::Ink : ThemeColor::Ink2);
    // Restyling is costly and the toolbar refreshes on every change of the board's cards: only when it differs.
    const QString key = ink.name() + (highlighted ? QStringLiteral("+") : QStringLiteral("-"));
    // A button not styled yet has an empty key, which can't match because a real one ends in "+"
    // or "-". The first call therefore goes through.
    if (button->property("styleKey").toString() == key) {
        return;
    }
    button->setProperty("styleKey", key);
    button->setIcon(lineIcon(LineIcon(button->property("lineIcon").toInt()), ink, 14));
    button->setProperty("highlighted", highlighted);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: %1px; padding: 5px 9px; color: %2;"
                       " background: %3; }"
                       "QToolButton:hover { background: %4; }")
            .arg(int(Theme::RadiusSm))
            .arg(ink.name())
            .arg(highlighted ? theme().tone(u"periwinkle").background.name() : QStringLiteral("transparent"))
            .arg(theme().color(ThemeColor::BgHover).name(QColor::HexArgb)));
}

} // namespace

// Creates the widgets and connections once. Whatever depends on the board or view, such as labels,
// visibility and highlights, waits for setData.
BoardToolbar::BoardToolbar(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("boardToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 4, 24, 8);
    row->setSpacing(4);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("boardSearch"));
    m_search->setPlaceholderText(tr("Cerca nelle card…"));
    m_search->setFixedWidth(240);
    m_search->setFont(uiFont(13));
    m_search->addAction(lineIcon(LineIcon::Search, ThemeColor::Ink3, 14), QLineEdit::LeadingPosition);
    styleField(m_search);
    // textChanged also fires when code sets or clears the text, so listeners hear of every change
    // and not just of typing.
    connect(m_search, &QLineEdit::textChanged, this, &BoardToolbar::searchChanged);
    row->addWidget(m_search);
    row->addSpacing(8);

    m_filters = toolButton(QStringLiteral("filtersButton"), LineIcon::Funnel, this);
    m_filters->setText(tr("Filtri"));
    row->addWidget(m_filters);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("filtersBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFont(uiFont(11, QFont::DemiBold));
    m_badge->setMinimumWidth(18);
    m_badge->setFixedHeight(18);
    row->addWidget(m_badge);
    // The panel is made inside the function given to openMenu, so it starts from the board, view
    // and fields held at the moment of the click, not from those of construction time.
    connect(m_filters, &QToolButton::clicked, this, [this] {
        openMenu(m_filtersPopover, m_filters, QStringLiteral("filtersPopover"), FiltersPanel::kRequestedWidth, [this] {
            auto* panel = new FiltersPanel(m_store);
            panel->setData(m_board, m_view, m_fields);
            return panel;
        });
    });

    m_sort = toolButton(QStringLiteral("sortButton"), LineIcon::Sort, this);
    connect(m_sort, &QToolButton::clicked, this, [this] {
        openMenu(m_sortPopover, m_sort, QStringLiteral("sortMenu"), 0, [this] { return buildSortMenu(); });
    });
    row->addWidget(m_sort);
    m_group = toolButton(QStringLiteral("groupButton"), LineIcon::Group, this);
    connect(m_group, &QToolButton::clicked, this, [this] {
        openMenu(m_groupPopover, m_group, QStringLiteral("groupMenu"), 0, [this] { return buildGroupMenu(); });
    });
    row->addWidget(m_group);
    m_visible = toolButton(QStringLiteral("fieldsButton"), LineIcon::Columns, this);
    connect(m_visible, &QToolButton::clicked, this, [this] {
        openMenu(m_fieldsPopover, m_visible, QStringLiteral("fieldsMenu"), 0, [this] { return buildFieldsMenu(); });
    });
    row->addWidget(m_visible);
    m_done = toolButton(QStringLiteral("doneToggle"), LineIcon::Eye, this);
    m_done->setToolTip(tr("Nascondi card completate"));
    // An unset hideDone counts as false, so the first click sets it to true. The present value is
    // read from the copy the label was drawn from, so the click reverses what the person sees.
    connect(m_done, &QToolButton::clicked, this, [this] {
        const bool hide = m_view.hideDone.value_or(false);
        changeView([hide](BoardView& view) { view.hideDone = !hide; });
    });
    row->addWidget(m_done);
    row->addStretch(1);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("cardCount"));
    m_count->setFont(uiFont(12));
    setTextColor(m_count, ThemeColor::Ink3);
    row->addWidget(m_count);
    row->addSpacing(8);
    m_new = new Button(tr("Nuova"), Button::Style::Primary, this);
    m_new->setObjectName(QStringLiteral("newCardButton"));
    m_new->setIcon(lineIcon(LineIcon::Plus, ThemeColor::AccentInk, 14));
    connect(m_new, &QAbstractButton::clicked, this, &BoardToolbar::newCardRequested);
    row->addWidget(m_new);
    m_fromTemplate = new QToolButton(this);
    m_fromTemplate->setObjectName(QStringLiteral("newFromTemplate"));
    m_fromTemplate->setToolTip(tr("Nuova da template"));
    m_fromTemplate->setAutoRaise(true);
    m_fromTemplate->setFixedSize(28, 28);
    m_fromTemplate->setIcon(lineIcon(LineIcon::ChevronDown, ThemeColor::Ink2, 14));
    connect(m_fromTemplate, &QToolButton::clicked, this, [this] {
        openMenu(m_templatePopover, m_fromTemplate, QStringLiteral("templateMenu"), 0,
                 [this] { return buildTemplateMenu(); });
    });
    row->addWidget(m_fromTemplate);
}

QString BoardToolbar::searchText() const {
    return m_search->text();
}

// The copies are stored first because the menus, both those open now and those opened later, are
// built from them and not from the arguments. count is only displayed.
void BoardToolbar::setData(const Ptr<Board>& board, const BoardView& view, const QList<FieldDef>& fields,
                           qsizetype count) {
    m_board = board;
    m_view = view;
    m_fields = fields;
    const bool calendar = view.type == u"calendar";
    const bool kanban = view.type == u"kanban";

    // Counts the conditions in the view. At zero the badge is hidden and the button loses its
    // highlight; with three filters it shows 3.
    const qsizetype conditions = view.filters.size();
    styleToolButton(m_filters, conditions > 0);
    m_badge->setVisible(conditions > 0);
    m_badge->setText(QString::number(conditions));
    const QString badgeStyle =
        QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 1px 5px;")
            .arg(theme().color(ThemeColor::Accent).name(), theme().color(ThemeColor::AccentInk).name());
    // Skipped when the colours are the same, to save the cost of a restyle on each refresh.
    if (m_badge->styleSheet() != badgeStyle) {
        m_badge->setStyleSheet(badgeStyle);
    }

    // Null for manual order and also for a key that matches none of the fields, for example after
    // a field was removed. The button then reads "Ordina" without highlight; otherwise it shows
    // the label with an arrow, such as "Titolo ↓" for a descending sort.
    const FieldDef* sortField = view.sort.key == u"manual" ? nullptr : findField(fields, view.sort.key);
    m_sort->setVisible(!calendar);
    m_sort->setText(sortField ? sortField->label + (view.sort.desc ? QStringLiteral(" ↓") : QStringLiteral(" ↑"))
                              : tr("Ordina"));
    styleToolButton(m_sort, sortField != nullptr);

    m_group->setVisible(kanban);
    // A view without grouping, or one whose grouping field can't be found, is labelled with the
    // status field.
    const FieldDef* grouping = view.groupBy ? findField(fields, *view.groupBy) : nullptr;
    m_group->setText(tr("Raggruppa: ") + (grouping ? grouping->label : tr("Stato")));
    styleToolButton(m_group, false);

    m_visible->setVisible(!calendar);
    m_visible->setText(view.type == u"table" ? tr("Colonne") : tr("Proprietà"));
    styleToolButton(m_visible, false);

    // Highlighted while cards are being hidden, so the person can tell why some are absent.
    const bool hideDone = view.hideDone.value_or(false);
    m_done->setText(hideDone ? tr("Completate nascoste") : tr("Mostra completate"));
    styleToolButton(m_done, hideDone);

    m_count->setText(QStringLiteral("%1 card").arg(count));
    // The arrow would open a menu with nothing but a heading if the board had no templates.
    m_fromTemplate->setVisible(board && !board->cardTemplates.isEmpty());
    // Last, because it rebuilds menus from the members set above.
    refreshOpenMenus();
}

// The one path by which this class edits a view. It finds the view by the ids held here and does
// nothing while no board is set. The change receives the store's view, so it must not write to
// m_view; callers pass lambdas that may refer to their locals, so it has to run before updateView
// returns.
void BoardToolbar::changeView(const std::function<void(BoardView&)>& change) {
    if (m_board) {
        updateView(m_store, m_board->id, m_view.id, [&](BoardView& view, DocumentDraft&) { change(view); });
    }
}

// Opens a popover under its button, or closes the one already open there. slot is a reference to
// the member for that button, so the next click can find the popover; it turns null by itself once
// the popover is deleted on closing. build runs only when opening, so a closing click creates no
// widgets.
void BoardToolbar::openMenu(QPointer<Popover>& slot, QToolButton* anchor, const QString& name, int width,
                            const std::function<QWidget*()>& build) {
    if (slot && slot->isOpen()) {
        slot->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(name);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setRequestedWidth(width);
    popover->setContent(build());
    // Stored before opening, so that the menu's own handlers and refreshOpenMenus can reach it
    // from the start.
    slot = popover;
    popover->open(PopoverAnchor::at(anchor));
}

// Covers the filters, sort and fields popovers, which can stay open after a choice. The group and
// template menus close on each choice, so they are not refreshed here.
void BoardToolbar::refreshOpenMenus() {
    // Menus that stay open show the new state at once.
    if (m_filtersPopover && m_filtersPopover->isOpen()) {
        // The cast holds because this slot is only ever filled with a FiltersPanel, by the filters
        // button. The panel is given new data in place, while the two menus below are built anew.
        static_cast<FiltersPanel*>(m_filtersPopover->content())->setData(m_board, m_view, m_fields);
    }
    if (m_sortPopover && m_sortPopover->isOpen()) {
        m_sortPopover->setContent(buildSortMenu());
    }
    if (m_fieldsPopover && m_fieldsPopover->isOpen()) {
        m_fieldsPopover->setContent(buildFieldsMenu());
    }
}

QWidget* BoardToolbar::buildSortMenu() {
    auto* menu = new Menu;
    MenuItem* manual = menu->addItem(tr("Manuale (trascina)"));
    manual->setObjectName(QStringLiteral("sortManual"));
    // Also ticked when the sort key matches no field, in line with the button, which shows no sort
    // in that case.
    const bool isManual = m_view.sort.key == u"manual" || !findField(m_fields, m_view.sort.key);
    manual->setTicked(isManual);
    // Choosing manual order closes the menu, as there is no direction to pick. The field rows
    // below leave it open so that a second click can reverse the order.
    connect(manual, &QAbstractButton::clicked, this, [this] {
        if (m_sortPopover) {
            m_sortPopover->close();
        }
        changeView([](BoardView& view) {
            view.sort.key = QStringLiteral("manual");
            view.sort.desc = false;
        });
    });
    menu->addSeparator();
    for (const FieldDef& field : m_fields) {
        // Fields whose kind has no sortable look get no row.
        if (!fieldKindLook(field.kind).sortable) {
            continue;
        }
        const bool current = m_view.sort.key == field.key;
        MenuItem* item = menu->addItem(
            field.label, {}, current ? (m_view.sort.desc ? QStringLiteral("↓") : QStringLiteral("↑")) : QString());
        item->setObjectName(QStringLiteral("sortBy:") + field.key);
        item->setTicked(current);
        // Copied for the handler: the click comes after the loop is over, and by then setData may
        // have replaced m_fields.
        const QString key = field.key;
        connect(item, &QAbstractButton::clicked, this, [this, key] {
            changeView([&](BoardView& view) {
                // The direction is worked out before the key is overwritten; in the other order
                // the comparison would always hold. From manual, a first click on a field sorts
                // ascending, a second descending, a third ascending again, and moving to another
                // field starts over at ascending.
                view.sort.desc = view.sort.key == key ? !view.sort.desc : false;
                view.sort.key = key;
            });
        });
    }
    return menu;
}

QWidget* BoardToolbar::buildGroupMenu() {
    auto* menu = new Menu;
    menu->addHeading(tr("Colonne della kanban"));
    // May be null, in which case no row is ticked.
    const FieldDef* current = groupingField(m_view, m_fields);
    for (const FieldDef& field : m_fields) {
        if (!field.groupable) {
            continue;
        }
        MenuItem* item = menu->addItem(field.label);
        item->setObjectName(QStringLiteral("groupBy:") + field.key);
        item->setTicked(current && current->key == field.key);
        const QString key = field.key;
        connect(item, &QAbstractButton::clicked, this, [this, key] {
            if (m_groupPopover) {
                m_groupPopover->close();
            }
            changeView([&](BoardView& view) {
                // The hidden and collapsed lists refer to groups of the former field, so they are
                // emptied in the same change; kept, they would carry over to columns they were not
                // chosen for.
                view.groupBy = key;
                view.hiddenGroups.clear();
                view.collapsedGroups.clear();
            });
        });
    }
    return menu;
}

QWidget* BoardToolbar::buildFieldsMenu() {
    auto* menu = new Menu;
    menu->addHeading(m_view.type == u"table" ? tr("Colonne visibili") : tr("Mostra sulle card"));
    for (const FieldDef& field : m_fields) {
        // The title gets no row, so it can't be switched off from this menu.
        if (field.key == u"title") {
            continue;
        }
        MenuItem* item = menu->addItem(field.label);
        item->setObjectName(QStringLiteral("showField:") + field.key);
        item->setTicked(m_view.visibleFields.contains(field.key));
        const QString key = field.key;
        connect(item, &QAbstractButton::clicked, this, [this, key] {
            changeView([&](BoardView& view) {
                // removeAll returns how many entries it took out, so zero means the field was not
                // shown and is to be added. With due and owner visible, clicking due leaves owner;
                // clicking it again gives owner, due, as an added field goes to the end. A key
                // listed twice is cleared in one click.
                if (!view.visibleFields.removeAll(key)) {
                    view.visibleFields.append(key);
                }
            });
        });
    }
    return menu;
}

// Built from the templates of the current board at the moment of opening; without a board only the
// heading appears.
QWidget* BoardToolbar::buildTemplateMenu() {
    auto* menu = new Menu;
    menu->addHeading(tr("Nuova card da template"));
    if (!m_board) {
        return menu;
    }
    for (const CardTemplate& cardTemplate : m_board->cardTemplates) {
        MenuItem* item = menu->addItem(cardTemplate.name, cardTemplate.icon);
        item->setObjectName(QStringLiteral("template:") + cardTemplate.id);
        // The handler keeps its own copy of the id, because the template it came from belongs to
        // the board and may be replaced before the click.
        const QString id = cardTemplate.id;
        connect(item, &QAbstractButton::clicked, this, [this, id] {
            if (m_templatePopover) {
                m_templatePopover->close();
            }
            // The toolbar creates no card itself; BoardPage receives the id and does so.
            Q_EMIT templateChosen(id);
        });
    }
    return menu;
}

} // namespace velaro
