/*
 * Offers a grid of template cards and turns a name, a workstream and a template into a new board.
 * present() refills the widgets for a request, select() keeps the checked card and the name's
 * placeholder in step, and create() reads the choices back, makes the board, clears the request in
 * the store and navigates to the new page. The chosen template is held only as the cards' checked
 * state, and the workstream as the data of the current select item, so the widgets themselves are
 * the dialog's state.
 */
#include "ui/shell/NewBoardDialog.h"

#include "core/domain/BoardTemplates.h"
#include "core/operations/BoardOperations.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Select.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace velaro {

namespace {

constexpr int kCardPadding = 12;
constexpr int kCardIcon = 22;
constexpr int kCardHeight = 78;
constexpr int kWorkstreamWidth = 240;

const QString kDefaultColor = QStringLiteral("periwinkle");

} // namespace

// --- TemplateCard ---

TemplateCard::TemplateCard(const BoardTemplate& boardTemplate, QWidget* parent)
    : QAbstractButton(parent), m_id(boardTemplate.id.toString()), m_name(boardTemplate.name.toString()),
      m_icon(boardTemplate.icon.toString()), m_description(boardTemplate.description.toString()) {
    setObjectName(QStringLiteral("template:") + m_id);
    setCheckable(true);
    // Cards under the same parent form one exclusive group: checking one unchecks the others, and
    // a click on the checked card leaves it checked.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the card when the pointer enters or leaves; paintEvent() relies on that for
    // its underMouse() test.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (boardTemplate.origin == u"classic") {
        m_classic = new Chip(tr("Classico"), QStringLiteral("lilac"), this);
        m_classic->setSize(Chip::Size::Small);
        // The chip is a child lying over the card, so without this it would be first to get the
        // clicks made on it.
        m_classic->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    repaintOnThemeChange(this);
}

QSize TemplateCard::sizeHint() const {
    return {300, kCardHeight};
}

void TemplateCard::resizeEvent(QResizeEvent*) {
    if (!m_classic) {
        return;
    }
    // Must be the font paintEvent() uses for the name, or the chip would overlap the text or stand
    // away from it.
    const QFontMetrics metrics(uiFont(13, QFont::DemiBold));
    // The name starts at 12 + 22 + 10 = 44; a name 90 pixels wide puts the chip at 44 + 90 + 8 =
    // 142.
    const int x = kCardPadding + kCardIcon + 10 + metrics.horizontalAdvance(m_name) + 8;
    const QSize chip = m_classic->sizeHint();
    // Centred on the 18 pixel line of the name: a chip 16 high gets y = 12 + 1 = 13.
    m_classic->setGeometry(x, kCardPadding + (18 - chip.height()) / 2, chip.width(), chip.height());
}

void TemplateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel because a pen is centred on its path: half of the 2 pixel selection
    // outline would otherwise fall outside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setBrush(underMouse() && !isChecked() ? theme().color(ThemeColor::BgHover)
                                                  : theme().color(ThemeColor::BgSurface));
    if (isChecked()) {
        painter.setPen(QPen(theme().tone(kDefaultColor).strong, 2));
    } else {
        painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    }
    painter.drawRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);
    // A checked card already has the strong outline along this same box, so the ring is drawn only
    // for a focused card that is not checked.
    if (hasFocus() && !isChecked()) {
        paintFocusRing(painter, box, Theme::RadiusMd);
    }

    painter.setFont(emojiFont(kCardIcon - 2));
    painter.setPen(theme().color(ThemeColor::Ink));
    painter.drawText(QRect(kCardPadding, kCardPadding - 2, kCardIcon + 4, kCardIcon + 4), Qt::AlignLeft | Qt::AlignTop,
                     m_icon);
    const int textLeft = kCardPadding + kCardIcon + 10;
    const int textWidth = width() - textLeft - kCardPadding;
    painter.setFont(uiFont(13, QFont::DemiBold));
    painter.drawText(QRect(textLeft, kCardPadding, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, m_name);
    painter.setFont(uiFont(12));
    painter.setPen(theme().color(ThemeColor::Ink2));
    // At the fixed height of 78 this leaves 78 - 24 - 22 = 32 pixels for the wrapped description;
    // text beyond that is cut.
    painter.drawText(QRect(textLeft, kCardPadding + 22, textWidth, height() - kCardPadding * 2 - 22),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_description);
}

// The base handler is not called, so the second press does not put the button down again and its
// release gives no further clicked(). setChecked() does not emit clicked() either, which is why
// the dialog also calls select() on doubleClicked().
void TemplateCard::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setChecked(true);
        Q_EMIT doubleClicked();
    }
}

// --- NewBoardDialog ---

NewBoardDialog::NewBoardDialog(AppStore& store, QWidget* owner) : Modal(owner), m_store(store) {
    // The widgets are built once and reused. No card is checked and the select has no items until
    // present() fills them in.
    setObjectName(QStringLiteral("newBoardDialog"));
    setTitle(tr("Nuova board"));
    setMaxWidth(kWidth);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(6);
    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("newBoardName"));
    styleField(m_name);
    markAutofocus(m_name);
    connect(m_name, &QLineEdit::returnPressed, this, &NewBoardDialog::create);
    nameColumn->addWidget(dialogFieldLabel(tr("Nome"), body));
    nameColumn->addWidget(m_name);
    auto* workstreamColumn = new QVBoxLayout;
    workstreamColumn->setSpacing(6);
    m_workstream = new Select(body);
    m_workstream->setObjectName(QStringLiteral("newBoardWorkstream"));
    m_workstream->setFixedWidth(kWorkstreamWidth);
    m_workstream->setFont(uiFont(13));
    workstreamColumn->addWidget(dialogFieldLabel(tr("Workstream"), body));
    workstreamColumn->addWidget(m_workstream);
    fields->addLayout(nameColumn, 1);
    fields->addLayout(workstreamColumn);
    column->addLayout(fields);

    column->addSpacing(10);
    column->addWidget(dialogFieldLabel(tr("Template"), body));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const BoardTemplate& boardTemplate : boardTemplates()) {
        auto* card = new TemplateCard(boardTemplate, body);
        // The click has already checked the card; select() is needed here for the placeholder.
        connect(card, &TemplateCard::clicked, this, [this, card] { select(card->templateId()); });
        connect(card, &TemplateCard::doubleClicked, this, [this, card] {
            select(card->templateId());
            create();
        });
        // Two columns filled row by row: index 3 goes to row 1, column 1.
        grid->addWidget(card, index / 2, index % 2);
        m_cards.append(card);
        ++index;
    }
    column->addLayout(grid);
    setBody(body);

    auto* cancel = new Button(tr("Annulla"), Button::Style::Secondary);
    cancel->setObjectName(QStringLiteral("newBoardCancel"));
    connect(cancel, &Button::clicked, this, &QWidget::close);
    auto* confirm = new Button(tr("Crea board"), Button::Style::Primary);
    confirm->setObjectName(QStringLiteral("newBoardCreate"));
    connect(confirm, &Button::clicked, this, &NewBoardDialog::create);
    addFooterWidget(cancel);
    addFooterWidget(confirm);
}

void NewBoardDialog::fillWorkstreams(const Nullable<QString>& preset) {
    m_workstream->clear();
    m_workstream->addItem(tr("Senza workstream"), QString());
    RecordList<Workstream> workstreams = m_store.data().workstreams;
    // Sorts the local list by the user-defined order; workstreams with equal order keep their
    // sequence in the document.
    std::stable_sort(workstreams.begin(), workstreams.end(),
                     [](const Ptr<Workstream>& a, const Ptr<Workstream>& b) { return a->order < b->order; });
    for (const Ptr<Workstream>& workstream : std::as_const(workstreams)) {
        const QString label =
            workstream->icon.isEmpty() ? workstream->name : workstream->icon + u' ' + workstream->name;
        m_workstream->addItem(label, workstream->id);
    }
    // A preset naming a workstream that is gone falls back to "Senza workstream".
    const int presetIndex = preset ? m_workstream->findData(*preset) : 0;
    // A failed search gives -1, which becomes 0, the entry without a workstream; the sorted
    // workstreams start at index 1.
    m_workstream->setCurrentIndex(std::max(0, presetIndex));
}

void NewBoardDialog::present(const NewBoardRequest& request) {
    // Kept so that OverlayHost::sync() can tell a new request from the one already shown.
    m_presented = request;
    fillWorkstreams(request.workstreamId);
    m_name->clear();
    if (!m_cards.isEmpty()) {
        select(m_cards.first()->templateId());
    }
    if (isOpen()) {
        // A dialog that is already open is only refilled, so the focus has to be moved by hand.
        m_name->setFocus(Qt::OtherFocusReason);
    } else {
        open();
    }
}

void NewBoardDialog::select(const QString& templateId) {
    for (TemplateCard* card : std::as_const(m_cards)) {
        if (card->templateId() == templateId) {
            card->setChecked(true);
        }
    }
    // The placeholder shows the title create() will use if the name stays blank. An unknown id
    // changes nothing.
    if (const BoardTemplate* chosen = boardTemplate(templateId)) {
        m_name->setPlaceholderText(chosen->name.toString());
    }
}

QString NewBoardDialog::selectedTemplate() const {
    for (const TemplateCard* card : m_cards) {
        if (card->isChecked()) {
            return card->templateId();
        }
    }
    return {};
}

Nullable<QString> NewBoardDialog::chosenWorkstream() const {
    const QString id = m_workstream->currentData().toString();
    return id.isEmpty() ? Nullable<QString>() : Nullable<QString>(id);
}

QString NewBoardDialog::create() {
    // With no card checked the id is empty, no template is found, and the dialog stays open with
    // nothing created.
    const BoardTemplate* chosen = boardTemplate(selectedTemplate());
    if (!chosen) {
        return {};
    }
    const QString trimmed = m_name->text().trimmed();
    // "  Sales " becomes "Sales"; a name of spaces only gives way to the template's name.
    const QString title = trimmed.isEmpty() ? chosen->name.toString() : trimmed;
    Nullable<QString> workstreamId = chosenWorkstream();
    QString color = kDefaultColor;
    if (workstreamId) {
        const Ptr<Workstream> workstream = findWorkstream(m_store.data(), *workstreamId);
        if (workstream) {
            // A workstream without a colour leaves the default in place.
            if (!workstream->color.isEmpty()) {
                color = workstream->color;
            }
        } else {
            // Deleted while the dialog was open: the board must not point at it.
            workstreamId.reset();
        }
    }
    const QString icon = chosen->icon.toString();
    // The callback captures locals by reference, so it is valid only for the duration of this
    // call.
    const QString id = createBoard(m_store, chosen->id.toString(), [&](Board& board) {
        board.title = title;
        board.workstreamId = workstreamId;
        board.icon = icon;
        board.color = color;
    });
    m_presented.reset();
    close();
    // The request must go from the store too: while it is set, the next OverlayHost::sync() would
    // present the dialog again. The host's own handler may have cleared it on closing, and a
    // second reset changes nothing.
    m_store.setOverlays([](Overlays& overlays) { overlays.newBoardFor.reset(); });
    m_store.navigate(Route::board(id));
    return id;
}

} // namespace velaro
