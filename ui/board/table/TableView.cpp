/*
 * Draws the cards of one board view as a table with a header, a "Nuova card" row, a footer of
 * calculations and a title column that stays at the left. setData copies its input and rebuilds
 * m_columns; the geometry methods derive their rectangles from those columns, the cards and the
 * scroll bars. Painting and hitAt use the same rectangles, so a click lands on what is drawn
 * there. A press stores its hit, and a release on the same hit goes through activate to a menu, an
 * editor or the store. Edits are sent to the store, not written into m_view or m_cards, so they
 * show after the next setData.
 */
#include "ui/board/table/TableView.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/BoardOperations.h"
#include "core/operations/CardFieldEdit.h"
#include "core/operations/CardOperations.h"
#include "core/query/Calculations.h"
#include "ui/card/CardQuickMenu.h"
#include "ui/card/FieldKinds.h"
#include "ui/card/PropertyEditors.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QDesktopServices>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include <cmath>

namespace velaro {

namespace {

// titleTextRect and paintTitleCell both use this size, so the title starts 6 pixels after the
// place where the icon is drawn.
constexpr int kIconSide = 16;
// Of these 52 pixels, paintTitleCell keeps 23 at the left for the icon and 4 at the right, which
// leaves 25 for the label. A longer translation needs a wider button.
constexpr int kOpenWidth = 52;
constexpr int kOpenHeight = 22;

// An id that names no calculation gives an empty string. setData relies on this: it then shows
// "Calcola" and computes nothing.
QString calculationLabel(QStringView id) {
    const Term* term = calculation(id);
    return term ? term->label.toString() : QString();
}

} // namespace

// Width in pixels for a column whose view stores none. Keys that are not in the table get 150.
int TableView::defaultWidth(QStringView key) {
    static const QHash<QString, int> widths{
        {QStringLiteral("title"), 320},    {QStringLiteral("status"), 140},   {QStringLiteral("owner"), 160},
        {QStringLiteral("priority"), 110}, {QStringLiteral("type"), 130},     {QStringLiteral("points"), 80},
        {QStringLiteral("sprint"), 130},   {QStringLiteral("epic"), 200},     {QStringLiteral("tags"), 200},
        {QStringLiteral("dueDate"), 120},  {QStringLiteral("startDate"), 120}};
    return widths.value(key.toString(), 150);
}

TableView::TableView(AppStore& store, QWidget* parent) : QAbstractScrollArea(parent), m_store(store) {
    setObjectName(QStringLiteral("tableView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come just while a button is held, and neither the hover
    // row nor the cursor shape would follow the pointer.
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(24);
    verticalScrollBar()->setSingleStep(kRowHeight);
    // A widget without content that editCell lays over a cell, because the cells are painted and
    // the property editors need a widget to open at. It lets mouse events through, so it does not
    // block the table while it stays shown after an edit.
    m_anchor = new QWidget(viewport());
    m_anchor->setObjectName(QStringLiteral("tableCellAnchor"));
    m_anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anchor->hide();
    repaintOnThemeChange(viewport());
}

void TableView::setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                        const RecordList<Card>& cards, const QList<FieldDef>& fields) {
    // A change of widths or of the shown columns leaves the calculations as they were: they are not made again.
    const bool sameValues = cards == m_cards && fields == m_fields && view.calculations == m_view.calculations &&
                            m_calculatedDay == m_store.clock().today();
    // The old values live in m_columns, so they are saved before the list is cleared, and the
    // comparison above has to run before the members are overwritten. The day takes part in it
    // because calculate also receives the clock.
    QHash<QString, QString> calculated;
    if (sameValues) {
        for (const TableColumn& column : std::as_const(m_columns)) {
            calculated.insert(column.key, column.calculationValue);
        }
    }
    m_calculatedDay = m_store.clock().today();
    m_doc = doc;
    m_board = board;
    m_view = view;
    m_cards = cards;
    m_fields = fields;
    m_columns.clear();
    const auto add = [&](const QString& key) {
        const FieldDef* found = findField(m_fields, key);
        if (!found) {
            return; // a key naming a deleted property shows no column
        }
        // Zero or less means that no width is stored, and the default applies. A stored 212.6
        // becomes 213, or kMinColumnWidth if that is larger.
        const double stored = m_view.columnWidths.value(key, 0);
        const QString id = m_view.calculations.value(key, QStringLiteral("none"));
        const QString label = id == u"none" ? QString() : calculationLabel(id);
        const auto known = calculated.constFind(key);
        // The column keeps the field's position in m_fields, not a copy of the field, so the
        // columns must be rebuilt whenever m_fields is replaced. The value is taken from the saved
        // ones if the key is there, otherwise computed; a column without a known calculation has
        // an empty value.
        m_columns.append({key, found - m_fields.constData(),
                          stored > 0 ? std::max(kMinColumnWidth, int(std::lround(stored))) : defaultWidth(key),
                          label.isEmpty() ? tr("Calcola") : label,
                          label.isEmpty()              ? QString()
                          : known != calculated.cend() ? *known
                                                       : calculate(m_cards, *found, id, m_store.clock())});
    };
    // The title comes first whatever visibleFields says, because the geometry and painting treat
    // column 0 as the one that does not scroll. Repeated keys are skipped: "status", "title",
    // "status" gives title and status.
    add(QStringLiteral("title"));
    for (const QString& key : m_view.visibleFields) {
        if (key != u"title" && columnIndex(key) < 0) {
            add(key);
        }
    }
    // The current cell keeps its position, not its card, and is pulled back inside the new table.
    // A row equal to the number of cards is valid, as it is the "Nuova card" row: with the cell on
    // row 5 and 3 cards left, it moves to row 3.
    if (m_current) {
        m_current->setX(std::min(m_current->x(), int(m_columns.size()) - 1));
        m_current->setY(std::min(m_current->y(), int(m_cards.size())));
    }
    if (m_hoverRow >= m_cards.size()) {
        m_hoverRow = -1;
    }
    // The ranges come before the editor is placed, since a smaller range can change the scroll
    // values that placeEditor depends on.
    updateScrollRanges();
    if (m_editor) {
        placeEditor();
    }
    viewport()->update();
}

QStringList TableView::columnKeys() const {
    QStringList keys;
    for (const TableColumn& column : m_columns) {
        keys.append(column.key);
    }
    return keys;
}

// Gives -1 for a key that has no column, such as a hidden field; the rectangle methods turn that
// into a null rectangle. setData also calls it on the half-built list to find duplicates.
int TableView::columnIndex(QStringView key) const {
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].key == key) {
            return int(i);
        }
    }
    return -1;
}

// The context points into this table's members, so it is meant for use at once, as paintRow does,
// and must not be kept across a setData.
CardContext TableView::context() const {
    return CardContext{&m_doc, m_board.get(), &m_fields, &m_store.clock()};
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

int TableView::titleWidth() const {
    return m_columns.isEmpty() ? 0 : m_columns.first().width;
}

int TableView::totalWidth() const {
    int total = 0;
    for (const TableColumn& column : m_columns) {
        total += column.width;
    }
    return total;
}

// Left edge in viewport coordinates. The title stays at 0, while the others move with the
// horizontal scroll bar: with widths 320, 140 and 160 and a scroll of 100, column 2 starts at -100
// + 320 + 140 = 360. A result below titleWidth() means that the column is partly or wholly beneath
// the title.
int TableView::columnLeft(int column) const {
    if (column <= 0) {
        return 0;
    }
    int x = -horizontalScrollBar()->value();
    for (int i = 0; i < column; ++i) {
        x += m_columns[i].width;
    }
    return x;
}

// The row may go past the cards: m_cards.size() is the "Nuova card" row, and one more gives the
// bottom edge of the rows. Rows scrolled up give a value above the header's lower edge, which is
// why paintEvent clips them.
int TableView::rowTop(int row) const {
    return kHeaderHeight + row * kRowHeight - verticalScrollBar()->value();
}

// The extra 1 counts the "Nuova card" row: with 3 cards, rows 0 to 3 are taken and the footer
// starts at rowTop(4), if that leaves room for it in the viewport.
int TableView::footerTop() const {
    // Right under the "Nuova card" row, or at the bottom of the view when the rows go further.
    return std::min(viewport()->height() - kFooterHeight, rowTop(int(m_cards.size()) + 1));
}

// Inverse of rowTop for the area between header and footer. It can return m_cards.size(), the
// "Nuova card" row, so callers must check before indexing m_cards. The early return for the header
// also keeps the dividend from being negative, which the integer division would round towards row
// 0.
int TableView::rowAt(int y) const {
    if (y < kHeaderHeight || y >= footerTop()) {
        return -1;
    }
    const int row = (y - kHeaderHeight + verticalScrollBar()->value()) / kRowHeight;
    return row <= m_cards.size() ? row : -1;
}

// Must run after a change of the columns, the cards or the viewport's size. Each range is the
// content minus what is visible: columns of 900 pixels in a viewport of 700 scroll from 0 to 200.
// The height counts the "Nuova card" row and leaves out the header and footer, which do not
// scroll.
void TableView::updateScrollRanges() {
    const QSize size = viewport()->size();
    QScrollBar* across = horizontalScrollBar();
    across->setPageStep(size.width());
    across->setRange(0, std::max(0, totalWidth() - size.width()));
    QScrollBar* down = verticalScrollBar();
    const int rowsArea = std::max(0, size.height() - kHeaderHeight - kFooterHeight);
    down->setPageStep(rowsArea);
    down->setRange(0, std::max(0, (int(m_cards.size()) + 1) * kRowHeight - rowsArea));
}

QRect TableView::headerRect(QStringView key) const {
    const int column = columnIndex(key);
    return column < 0 ? QRect() : QRect(columnLeft(column), 0, m_columns[column].width, kHeaderHeight);
}

// QRect::right() is the last pixel inside, so 1 is added to reach the edge itself. A header at 320
// with a width of 140 has right() 459, and its handle is centred on 460.
QRect TableView::handleRect(QStringView key) const {
    const QRect header = headerRect(key);
    return header.isNull() ? QRect() : QRect(header.right() + 1 - kHandleWidth / 2, 0, kHandleWidth, kHeaderHeight);
}

// The "Nuova card" row is not a cell and gives a null rectangle here; newCardRect covers it.
QRect TableView::cellRect(int row, QStringView key) const {
    const int column = columnIndex(key);
    if (column < 0 || row < 0 || row >= m_cards.size()) {
        return {};
    }
    return QRect(columnLeft(column), rowTop(row), m_columns[column].width, kRowHeight);
}

// Place of the button in a title cell, given whether or not the row is hovered; hitAt and
// paintTitleCell add the hover condition. The final + 1 makes up for the inclusive right(), so the
// button ends kCellPadding pixels before the cell's last pixel.
QRect TableView::openButtonRect(int row) const {
    const QRect cell = cellRect(row, u"title");
    if (cell.isNull()) {
        return {};
    }
    return QRect(cell.right() - kCellPadding - kOpenWidth + 1, cell.top() + (kRowHeight - kOpenHeight) / 2, kOpenWidth,
                 kOpenHeight);
}

// Covers just the width of the drawn text, so that a click beside a short title counts as a click
// on the cell and does not start an edit. An icon moves the text by 16 + 6 = 22 pixels. The text
// is cut 6 pixels before the button's place, even on a row that shows no button, and in a very
// narrow column the width becomes 0.
QRect TableView::titleTextRect(int row) const {
    const QRect cell = cellRect(row, u"title");
    if (cell.isNull()) {
        return {};
    }
    const Card& card = *m_cards[row];
    int left = cell.left() + kCellPadding;
    if (!card.icon.isEmpty()) {
        left += kIconSide + 6;
    }
    const QString text = card.title.isEmpty() ? tr("Senza titolo") : card.title;
    const int room = openButtonRect(row).left() - 6 - left;
    const int width = std::min(room, int(std::ceil(QFontMetricsF(uiFont(13)).horizontalAdvance(text))));
    return QRect(left, cell.top() + 6, std::max(0, width), kRowHeight - 12);
}

// Starts at x = 0 whatever the horizontal scroll, and is at least as wide as the viewport.
QRect TableView::newCardRect() const {
    return QRect(0, rowTop(int(m_cards.size())), std::max(viewport()->width(), totalWidth()), kRowHeight);
}

QRect TableView::footerRect(QStringView key) const {
    const QRect header = headerRect(key);
    return header.isNull() ? QRect() : QRect(header.left(), footerTop(), header.width(), kFooterHeight);
}

// Turns a viewport point into a part, a column and a row, in the order in which the parts lie on
// top of each other: header, footer, then rows. A default Hit stands for empty space.
TableView::Hit TableView::hitAt(const QPoint& pos) const {
    Hit hit;
    // The column under the point: the title column lies over the others that scrolled beneath it.
    if (!m_columns.isEmpty() && pos.x() < titleWidth()) {
        hit.column = 0;
    }
    // Runs just when the title column has not taken the point, and stops at the first match. A
    // point to the right of the last column keeps a column below 0.
    for (int i = 1; hit.column < 0 && i < m_columns.size(); ++i) {
        const int left = columnLeft(i);
        if (pos.x() >= left && pos.x() < left + m_columns[i].width) {
            hit.column = i;
        }
    }
    if (pos.y() < kHeaderHeight) {
        // The handle straddles the edge: its right half lies over the next column's header.
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const QRect handle = handleRect(m_columns[i].key);
            // Handles of columns whose right edge lies beneath the title column do not count. With
            // a title of 320, the handle of a column ending at 319 is ignored and that of one
            // ending at 320 is accepted. The title's own handle is tested first, so it wins where
            // the two coincide.
            if (handle.contains(pos) && (i == 0 || handle.left() >= titleWidth() - kHandleWidth / 2)) {
                hit.part = Hit::Part::Handle;
                hit.column = int(i);
                return hit;
            }
        }
        hit.part = hit.column >= 0 ? Hit::Part::Header : Hit::Part::None;
        return hit;
    }
    if (pos.y() >= footerTop()) {
        hit.part = hit.column >= 0 ? Hit::Part::Footer : Hit::Part::None;
        return hit;
    }
    hit.row = rowAt(pos.y());
    if (hit.row < 0) {
        return {};
    }
    // This comes before the column check, so the row can be clicked along its whole width. The
    // hit's column may therefore be below 0 here.
    if (hit.row == m_cards.size()) {
        hit.part = Hit::Part::NewCard;
        return hit;
    }
    if (hit.column < 0) {
        return {};
    }
    hit.part = Hit::Part::Cell;
    if (hit.column == 0) {
        // The button is painted on the hovered row alone; on another row the same point is plain
        // cell.
        if (hit.row == m_hoverRow && openButtonRect(hit.row).contains(pos)) {
            hit.part = Hit::Part::OpenButton;
        } else if (titleTextRect(hit.row).contains(pos)) {
            hit.part = Hit::Part::TitleText;
        }
    }
    return hit;
}

// Moves the bar by the least that shows the row in full. If 10 rows fit and the bar is at 0, row
// 12 needs a value of 13 - 10 = 3 row heights. The area counts as at least one row, so a tiny
// viewport still brings up the row's top.
void TableView::scrollToRow(int row) {
    QScrollBar* bar = verticalScrollBar();
    const int top = row * kRowHeight;
    const int rowsArea = std::max(kRowHeight, viewport()->height() - kHeaderHeight - kFooterHeight);
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (top + kRowHeight > bar->value() + rowsArea) {
        bar->setValue(top + kRowHeight - rowsArea);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

void TableView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect all = viewport()->rect();
    painter.fillRect(all, theme().color(ThemeColor::BgSurface));
    // The rows painted below fill the spots again, so links and tooltips match what the last paint
    // put on the screen.
    m_spots.clear();
    if (m_columns.isEmpty()) {
        return;
    }
    // The columns in view, beside the title column.
    int first = 1;
    // Skips columns that lie wholly beneath the title. Together with the loop after it, this
    // limits painting to columns first to last - 1.
    while (first < m_columns.size() && columnLeft(first) + m_columns[first].width <= titleWidth()) {
        ++first;
    }
    int last = first;
    while (last < m_columns.size() && columnLeft(last) < all.width()) {
        ++last;
    }
    const int rowsBottom = footerTop();
    // The loop below runs up to and including m_cards.size(), which paintRow draws as the "Nuova
    // card" row.
    const int firstRow = std::max(0, verticalScrollBar()->value() / kRowHeight);
    painter.save();
    painter.setClipRect(QRect(0, kHeaderHeight, all.width(), rowsBottom - kHeaderHeight));
    for (int row = firstRow; row <= m_cards.size() && rowTop(row) < rowsBottom; ++row) {
        paintRow(painter, row, first, last);
    }
    painter.restore();

    const QColor line = theme().color(ThemeColor::Line);
    const QColor sunken = theme().color(ThemeColor::BgSunken);
    // Header and footer: the scrolled columns first, then the title column over them.
    painter.fillRect(QRect(0, 0, all.width(), kHeaderHeight), sunken);
    painter.fillRect(QRect(0, rowsBottom, all.width(), kFooterHeight), theme().color(ThemeColor::BgSurface));
    painter.save();
    // paintFooter fills no background, so without this clip the footer text of scrolled columns
    // would remain visible under the title column's footer.
    painter.setClipRect(QRect(titleWidth(), 0, all.width(), all.height()));
    for (int column = first; column < last; ++column) {
        paintHeader(painter, column);
        paintFooter(painter, column);
    }
    painter.restore();
    paintHeader(painter, 0);
    paintFooter(painter, 0);
    painter.setPen(line);
    painter.drawLine(0, kHeaderHeight - 1, all.width(), kHeaderHeight - 1);
    painter.drawLine(0, rowsBottom, all.width(), rowsBottom);
    // The title column's edge, stronger while other columns pass beneath it.
    painter.setPen(theme().color(horizontalScrollBar()->value() > 0 ? ThemeColor::LineStrong : ThemeColor::Line));
    painter.drawLine(titleWidth() - 1, 0, titleWidth() - 1, rowsBottom + kFooterHeight);

    // Drawn last, to lie over the cells, and left out while the title field is open.
    if (hasFocus() && m_current && !m_editor) {
        const QPoint cell = *m_current;
        QRect box = cell.y() == m_cards.size() ? newCardRect() : cellRect(cell.y(), m_columns[cell.x()].key);
        // The ring of a cell partly beneath the title column starts at that column's edge instead
        // of crossing it.
        if (cell.x() > 0 && cell.y() < m_cards.size()) {
            box.setLeft(std::max(box.left(), titleWidth()));
        }
        painter.setClipRect(QRect(0, kHeaderHeight, all.width(), rowsBottom - kHeaderHeight));
        paintFocusRing(painter, box, Theme::RadiusXs);
    }
}

void TableView::paintHeader(QPainter& painter, int column) {
    const FieldDef& def = field(column);
    const QRect box = headerRect(def.key);
    painter.fillRect(box, theme().color(ThemeColor::BgSunken));
    painter.setPen(theme().color(ThemeColor::Line));
    painter.drawLine(box.right(), 6, box.right(), kHeaderHeight - 7);
    // A sorted column gives up 16 pixels of label room: a gap of 4 and the arrow's 12. The arrow
    // follows the elided label, so it stays inside the cell's padding even when the label is cut.
    const bool sorted = m_view.sort.key == def.key;
    QRect text = box.adjusted(kCellPadding, 0, -kCellPadding - (sorted ? 16 : 0), 0);
    const QFont font = uiFont(12, QFont::Medium);
    painter.setFont(font);
    painter.setPen(theme().color(ThemeColor::Ink2));
    const QString label = QFontMetrics(font).elidedText(def.label, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
    if (sorted) {
        const int left = text.left() + QFontMetrics(font).horizontalAdvance(label) + 4;
        paintLineIcon(painter, m_view.sort.desc ? LineIcon::ArrowDown : LineIcon::ArrowUp,
                      QRectF(left, (kHeaderHeight - 12) / 2.0, 12, 12), theme().color(ThemeColor::Ink2));
    }
}

std::pair<QString, QString> TableView::footerText(QStringView key) const {
    const int column = columnIndex(key);
    return column < 0 ? std::pair<QString, QString>()
                      : std::pair{m_columns[column].calculationLabel, m_columns[column].calculationValue};
}

// The value keeps its full width at the right edge, and the label takes what remains after a gap
// of 5 pixels, elided if needed. A value 40 pixels wide takes 45 from the label.
void TableView::paintFooter(QPainter& painter, int column) {
    const QRect box = footerRect(m_columns[column].key);
    const auto [label, value] = footerText(m_columns[column].key);
    const QRect text = box.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QFont labelFont = uiFont(11);
    const QFont valueFont = uiFont(12, QFont::DemiBold);
    const int valueWidth = value.isEmpty() ? 0 : QFontMetrics(valueFont).horizontalAdvance(value) + 5;
    painter.setFont(valueFont);
    painter.setPen(theme().color(ThemeColor::Ink));
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, value);
    painter.setFont(labelFont);
    painter.setPen(theme().color(ThemeColor::Ink3));
    const QRect labelBox = text.adjusted(0, 0, -valueWidth, 0);
    painter.drawText(labelBox, Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetrics(labelFont).elidedText(label, Qt::ElideRight, labelBox.width()));
}

// Paints one row for the scrolled columns from firstColumn up to, but not including, lastColumn,
// then the title cell over them. For row m_cards.size() it paints the "Nuova card" row and returns
// before m_cards is indexed.
void TableView::paintRow(QPainter& painter, int row, int firstColumn, int lastColumn) {
    const int top = rowTop(row);
    const int width = std::max(viewport()->width(), totalWidth());
    const QColor line = theme().color(ThemeColor::Line);
    if (row == m_cards.size()) {
        const QRect box = newCardRect();
        if (m_hoverRow == row) {
            painter.fillRect(box, theme().color(ThemeColor::BgHover));
        }
        const QColor ink = theme().color(ThemeColor::Ink3);
        paintPlus(painter, QRectF(kCellPadding, top + (kRowHeight - 12) / 2.0, 12, 12), ink);
        painter.setFont(uiFont(13));
        painter.setPen(ink);
        painter.drawText(QRect(kCellPadding + 20, top, 300, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("Nuova card"));
        return;
    }
    const Card& card = *m_cards[row];
    const CardContext cells = context();
    if (m_hoverRow == row) {
        painter.fillRect(QRect(0, top, width, kRowHeight), theme().color(ThemeColor::BgHover));
    }
    painter.save();
    // The clip is intersected with the one from paintEvent; replacing it would let cells draw over
    // the header and footer.
    painter.setClipRect(QRect(titleWidth(), top, width, kRowHeight), Qt::IntersectClip);
    for (int column = firstColumn; column < lastColumn; ++column) {
        const QRect box(columnLeft(column), top, m_columns[column].width, kRowHeight);
        // m_spots gathers the boxes with links and tooltips that mouseReleaseEvent and
        // viewportEvent look up later.
        paintFieldValue(&painter, QRectF(box.adjusted(kCellPadding, 0, -kCellPadding, 0)), card, field(column), cells,
                        {}, &m_spots);
        painter.setPen(line);
        painter.drawLine(box.right(), top, box.right(), top + kRowHeight - 1);
    }
    painter.restore();
    // The title column stays in place: opaque, over the cells that scrolled beneath it.
    const QRect title(0, top, titleWidth(), kRowHeight);
    painter.fillRect(title, theme().color(ThemeColor::BgSurface));
    // The opaque fill above has covered the row's hover colour, so it is painted again here.
    if (m_hoverRow == row) {
        painter.fillRect(title, theme().color(ThemeColor::BgHover));
    }
    paintTitleCell(painter, row, title);
    painter.setPen(line);
    painter.drawLine(0, top + kRowHeight - 1, width, top + kRowHeight - 1);
}

void TableView::paintTitleCell(QPainter& painter, int row, const QRect& box) {
    const Card& card = *m_cards[row];
    if (!card.icon.isEmpty()) {
        painter.setPen(theme().color(ThemeColor::Ink));
        paintEmoji(painter,
                   QRectF(box.left() + kCellPadding, box.top() + (kRowHeight - kIconSide) / 2.0, kIconSide, kIconSide),
                   card.icon, emojiFont(14));
    }
    if (m_editingId == card.id) {
        return; // the field stands there
    }
    const QRect text = titleTextRect(row);
    const bool empty = card.title.isEmpty();
    QFont font = uiFont(13);
    painter.setFont(font);
    painter.setPen(theme().color(empty ? ThemeColor::Ink3 : ThemeColor::Ink));
    // On the hovered row the text ends 6 pixels before the button, otherwise at the cell's
    // padding. A long title can therefore be elided earlier while the pointer is on its row.
    const int room = (m_hoverRow == row ? openButtonRect(row).left() - 6 : box.right() - kCellPadding) - text.left();
    painter.drawText(QRect(text.left(), box.top(), std::max(0, room), kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(empty ? tr("Senza titolo") : card.title, Qt::ElideRight, room));
    if (m_hoverRow != row) {
        return;
    }
    const QRectF button = openButtonRect(row);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgRaised));
    // The half-pixel inset puts the 1-pixel outline on whole pixels, which keeps it sharp with
    // antialiasing.
    painter.drawRoundedRect(button.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusXs, Theme::RadiusXs);
    painter.restore();
    const QColor ink = theme().color(ThemeColor::Ink2);
    paintLineIcon(painter, LineIcon::ExternalLink, QRectF(button.left() + 7, button.center().y() - 6, 12, 12), ink);
    painter.setFont(uiFont(11, QFont::Medium));
    painter.setPen(ink);
    painter.drawText(button.adjusted(23, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, tr("Apri"));
}

// ---------------------------------------------------------------------------------------------------------------
// Pointer and keys

void TableView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Stored for every button, before the button is checked, because the release compares its own
    // hit with this one.
    m_pressed = hitAt(pos);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The drag remembers the column by key, since a setData during the drag may change its index,
    // and measures in global coordinates, which do not depend on the table's scrolling. It takes
    // no focus, so an open title field stays open.
    if (m_pressed.part == Hit::Part::Handle) {
        m_resize =
            Resize{m_columns[m_pressed.column].key, event->globalPosition().x(), m_columns[m_pressed.column].width};
        return;
    }
    if (m_pressed.row >= 0) {
        // On the "Nuova card" row the column can be below 0 and is then taken as 0.
        setCurrent(QPoint(std::max(0, m_pressed.column), m_pressed.row));
    }
    // If the title field has the focus, it loses it here; its editingFinished signal then ends the
    // edit and stores the title.
    setFocus(Qt::MouseFocusReason);
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    if (m_resize) {
        // Computed from the start of the drag, not from the last move, so rounding does not add
        // up: a start width of 140 pressed at x = 500 gives 170 at x = 530.
        const int width = std::max(
            kMinColumnWidth, int(std::lround(m_resize->startWidth + event->globalPosition().x() - m_resize->startX)));
        const int column = columnIndex(m_resize->key);
        // The column may have left the view during the drag. The store is updated just when the
        // width in whole pixels differs from the shown one.
        if (column >= 0 && m_columns[column].width != width) {
            const QString key = m_resize->key;
            updateView(m_store, m_board->id, m_view.id,
                       [&](BoardView& view, DocumentDraft&) { view.columnWidths.insert(key, width); });
        }
        return;
    }
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitAt(pos);
    setHoverRow(hit.row);
    viewport()->setCursor(hit.part == Hit::Part::Handle      ? Qt::SplitHCursor
                          : hit.part == Hit::Part::TitleText ? Qt::IBeamCursor
                                                             : Qt::ArrowCursor);
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a resize is used up here, so letting go of a handle does not also open
    // a header menu.
    if (std::exchange(m_resize, std::nullopt) || event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitAt(pos);
    // Pressing on one part and releasing on another cancels the click.
    if (hit.part != m_pressed.part || hit.column != m_pressed.column || hit.row != m_pressed.row) {
        return;
    }
    // A link in a cell opens, and the cell's editor does not.
    for (const PaintedSpot& spot : std::as_const(m_spots)) {
        if (!spot.url.isEmpty() && spot.box.contains(event->position())) {
            QDesktopServices::openUrl(QUrl::fromUserInput(spot.url));
            return;
        }
    }
    activate(hit);
}

// Qt sends this event in place of the second press. Outside the title cells it is handled as a
// press, so that two quick clicks on a header or another cell both count. Where the title field
// has already opened under the pointer, eventFilter gets the event instead.
void TableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const Hit hit = hitAt(event->position().toPoint());
    if (hit.column == 0 && hit.row >= 0 && hit.row < m_cards.size() &&
        (hit.part == Hit::Part::Cell || hit.part == Hit::Part::TitleText)) {
        finishTitleEdit(false);
        m_store.openCard(m_cards[hit.row]->id);
        return;
    }
    mousePressEvent(event);
}

void TableView::leaveEvent(QEvent* event) {
    setHoverRow(-1);
    QAbstractScrollArea::leaveEvent(event);
}

// Carries out a click, and Enter on the "Nuova card" row. Free space in a title cell has no action
// of its own: the press has already made the cell current.
void TableView::activate(const Hit& hit) {
    switch (hit.part) {
    case Hit::Part::Header:
        openHeaderMenu(hit.column);
        break;
    case Hit::Part::Footer:
        openCalculationMenu(hit.column);
        break;
    case Hit::Part::NewCard:
        createCard(m_store, m_board->id, {}, {CardPosition::End, true});
        break;
    case Hit::Part::OpenButton:
        m_store.openCard(m_cards[hit.row]->id);
        break;
    case Hit::Part::TitleText:
        startTitleEdit(hit.row);
        break;
    case Hit::Part::Cell:
        if (hit.column > 0) {
            editCell(hit.row, hit.column);
        }
        break;
    default:
        break;
    }
}

void TableView::keyPressEvent(QKeyEvent* event) {
    const int rows = int(m_cards.size()) + 1; // with the "Nuova card" row
    const int key = event->key();
    if (m_columns.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Without a current cell, the first arrow key, Space or Enter selects the first cell instead
    // of moving or opening something.
    QPoint cell = m_current.value_or(QPoint(0, 0));
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Movement stops at the ends and does not wrap: with 3 cards there are 4 rows, and Down on
        // row 3 stays there.
        cell.setY(m_current ? std::clamp(cell.y() + (key == Qt::Key_Up ? -1 : 1), 0, rows - 1) : 0);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        cell.setX(m_current ? std::clamp(cell.x() + (key == Qt::Key_Left ? -1 : 1), 0, int(m_columns.size()) - 1) : 0);
        break;
    case Qt::Key_Home:
        cell.setX(0);
        break;
    case Qt::Key_End:
        cell.setX(int(m_columns.size()) - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Space and m+Enter open the row's card, as a double click does; Enter edits the cell.
        if (m_current && cell.y() < m_cards.size() &&
            (key == Qt::Key_Space || event->modifiers().testFlag(Qt::ControlModifier))) {
            m_store.openCard(m_cards[cell.y()]->id);
            event->accept();
            return;
        }
        // Space on the "Nuova card" row creates nothing; it falls through to setCurrent with the
        // same cell.
        if (m_current && key != Qt::Key_Space) {
            if (cell.y() == m_cards.size()) {
                activate({Hit::Part::NewCard, cell.x(), cell.y()});
            } else if (cell.x() == 0) {
                startTitleEdit(cell.y());
            } else {
                editCell(cell.y(), cell.x());
            }
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        // The first Escape clears the current cell, and with none left the key goes on to the base
        // class.
        if (m_current) {
            setCurrent(std::nullopt);
            event->accept();
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    setCurrent(cell);
    event->accept();
}

// The row must lie between 0 and m_cards.size(), and the column must exist. An empty value clears
// the current cell without scrolling.
void TableView::setCurrent(std::optional<QPoint> cell) {
    m_current = cell;
    if (cell) {
        scrollToRow(cell->y());
        // The column comes into view beside the title column.
        if (cell->x() > 0) {
            QScrollBar* bar = horizontalScrollBar();
            // Measured from the title column's right edge, in the scroll bar's own scale. With
            // widths 320, 140 and 160 and a viewport of 500, column 2 has left 140 and room is
            // 180; its end at 300 is out of view, so the bar goes to 300 - 180 = 120.
            int left = 0;
            for (int i = 1; i < cell->x(); ++i) {
                left += m_columns[i].width;
            }
            const int room = viewport()->width() - titleWidth();
            if (left < bar->value()) {
                bar->setValue(left);
            } else if (left + m_columns[cell->x()].width > bar->value() + room) {
                bar->setValue(left + m_columns[cell->x()].width - room);
            }
        }
    }
    viewport()->update();
}

void TableView::setHoverRow(int row) {
    // Mouse moves arrive in quick succession, so the table is repainted just when the row changes.
    if (row != m_hoverRow) {
        m_hoverRow = row;
        viewport()->update();
    }
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
    const Hit hit = hitAt(event->pos());
    // Leaves out the header, the footer and the "Nuova card" row, which have no card to open a
    // menu for.
    if (hit.row < 0 || hit.row >= m_cards.size()) {
        return;
    }
    event->accept();
    CardQuickMenu::open(m_store, this, m_cards[hit.row]->id, viewport()->mapTo(window(), event->pos()));
}

// Tooltips are answered here because the cells are painted, not widgets. Where spots overlap, the
// last one painted gives the text, and an empty text hides a tip that is still shown from another
// place.
bool TableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitAt(help->pos());
        QString tip;
        if (hit.part == Hit::Part::OpenButton) {
            tip = tr("Apri");
        } else if (hit.part == Hit::Part::Footer) {
            tip = tr("Calcolo sulla colonna");
        } else {
            for (const PaintedSpot& spot : std::as_const(m_spots)) {
                if (spot.box.contains(help->pos())) {
                    tip = spot.tooltip;
                }
            }
        }
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TableView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

// The header, footer and title column do not move with the content, so the whole viewport is
// repainted rather than shifted. The title field is a child widget and has to be moved along
// separately.
void TableView::scrollContentsBy(int, int) {
    if (m_editor) {
        placeEditor();
    }
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------------------------
// Menus and editors

Popover* TableView::openPopover() const {
    return m_popover && m_popover->isOpen() ? m_popover.data() : nullptr;
}

// Closes the previous popover and remembers the new one, so the table has one open at a time. It
// does not open it: the menus do that themselves afterwards.
void TableView::showPopover(Popover* popover) {
    if (m_popover) {
        m_popover->close();
    }
    m_popover = popover;
}

void TableView::openHeaderMenu(int column) {
    const FieldDef& def = field(column);
    // A copy, because def refers to the table's field list, while the entries run after the menu
    // has closed.
    const QString key = def.key;
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("headerMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* menu = new Menu;
    menu->addHeading(def.label);
    const auto entry = [&](const QString& name, const QString& label, LineIcon icon, const ViewChange& change) {
        MenuItem* item = menu->addItem(label, icon);
        item->setObjectName(name);
        // The action captures the ids and the store, not m_board or m_view, since a setData may
        // have replaced those by the time it runs.
        const QString boardId = m_board->id;
        const QString viewId = m_view.id;
        AppStore* store = &m_store;
        closeThenRun(item, popover, [store, boardId, viewId, change] { updateView(*store, boardId, viewId, change); });
    };
    if (fieldKindLook(def.kind).sortable) {
        for (const bool desc : {false, true}) {
            entry(desc ? QStringLiteral("sortDescending") : QStringLiteral("sortAscending"),
                  desc ? tr("Ordina decrescente") : tr("Ordina crescente"),
                  desc ? LineIcon::ArrowDown : LineIcon::ArrowUp, [key, desc](BoardView& view, DocumentDraft&) {
                      view.sort.key = key;
                      view.sort.desc = desc;
                  });
        }
    }
    // The title has no entry for hiding, in line with setData, which adds that column whatever the
    // view says.
    if (key != u"title") {
        menu->addSeparator();
        entry(QStringLiteral("hideColumn"), tr("Nascondi colonna"), LineIcon::Eye,
              [key](BoardView& view, DocumentDraft&) { view.visibleFields.removeAll(key); });
    }
    popover->setContent(menu);
    showPopover(popover);
    popover->open(
        PopoverAnchor::at(QRect(viewport()->mapTo(window(), headerRect(key).topLeft()), headerRect(key).size())));
}

void TableView::openCalculationMenu(int column) {
    const FieldDef& def = field(column);
    const QString key = def.key;
    // An absent entry reads as "none", so that item is ticked for a column without a calculation.
    const QString current = m_view.calculations.value(key, QStringLiteral("none"));
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("calculationMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::TopStart);
    auto* menu = new Menu;
    for (const QString& id : calculationsFor(def.kind)) {
        MenuItem* item = menu->addItem(calculationLabel(id));
        item->setObjectName(QStringLiteral("calculation:") + id);
        item->setTicked(id == current);
        const QString boardId = m_board->id;
        const QString viewId = m_view.id;
        AppStore* store = &m_store;
        closeThenRun(item, popover, [store, boardId, viewId, key, id] {
            updateView(*store, boardId, viewId, [&](BoardView& view, DocumentDraft&) {
                // `none` is what an absent entry means.
                if (id == u"none") {
                    view.calculations.remove(key);
                } else {
                    view.calculations.insert(key, id);
                }
            });
        });
    }
    popover->setContent(menu);
    showPopover(popover);
    const QRect box = footerRect(key);
    popover->open(PopoverAnchor::at(QRect(viewport()->mapTo(window(), box.topLeft()), box.size())));
}

void TableView::editCell(int row, int column) {
    const QRect box = cellRect(row, m_columns[column].key);
    // The anchor covers the part of the cell inside the viewport, so the editor opens at something
    // visible even when the cell runs past the edge.
    m_anchor->setGeometry(box.intersected(viewport()->rect()));
    m_anchor->show();
    // A checkbox flips at once (no popover); read-only fields open nothing.
    if (Popover* popover = PropertyEditors::open(m_store, m_anchor, m_cards[row]->id, m_columns[column].key)) {
        showPopover(popover);
    }
}

void TableView::startTitleEdit(int row) {
    // Stores and closes a previous edit, so there is one title field at a time.
    finishTitleEdit(true);
    const Ptr<Card>& card = m_cards[row];
    // The edit is tied to the card's id, not its row, so placeEditor can find the card again after
    // sorting or filtering.
    m_editingId = card->id;
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("tableTitleEditor"));
    m_editor->setFont(uiFont(13));
    m_editor->setText(card->title);
    m_editor->setPlaceholderText(tr("Senza titolo"));
    styleField(m_editor);
    m_editor->installEventFilter(this);
    // Covers the loss of focus; Enter and Escape are handled earlier, in eventFilter.
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { finishTitleEdit(true); });
    placeEditor();
    m_editor->show();
    m_editor->setFocus(Qt::MouseFocusReason);
    m_editor->selectAll();
    viewport()->update();
}

// Needs an open field. It runs after a setData or a scroll as well as at the start of an edit.
void TableView::placeEditor() {
    int row = -1;
    for (qsizetype i = 0; i < m_cards.size() && row < 0; ++i) {
        if (m_cards[i]->id == m_editingId) {
            row = int(i);
        }
    }
    if (row < 0) {
        finishTitleEdit(false); // the card left the view
        return;
    }
    const QRect text = titleTextRect(row);
    const QRect cell = cellRect(row, u"title");
    // The field begins 4 pixels before the text and ends at the cell's padding, over the button's
    // place. The + 5 is those 4 pixels plus 1 for the inclusive right().
    m_editor->setGeometry(
        QRect(text.left() - 4, cell.top() + 4, cell.right() - kCellPadding - text.left() + 5, kRowHeight - 8));
}

// Ends the edit and, if `store` is true, sends the text to the store. Without an open field it
// does nothing, so repeated calls do no harm.
void TableView::finishTitleEdit(bool store) {
    if (!m_editor) {
        return;
    }
    // The members are cleared before the field is hidden, because losing the focus can emit
    // editingFinished and call this method again; that call then returns at once. It also lets
    // paintTitleCell draw the title again.
    QLineEdit* editor = std::exchange(m_editor, nullptr);
    const QString cardId = std::exchange(m_editingId, QString());
    const QString text = editor->text();
    const bool hadFocus = editor->hasFocus();
    editor->removeEventFilter(this);
    editor->hide();
    // Deletion waits for the event loop, since this may run inside one of the field's own events
    // or signals.
    editor->deleteLater();
    // The table takes the focus back just when the field still had it; after a click into another
    // widget, the focus stays there.
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    viewport()->update();
    if (store) {
        // Comes last, when the edit's state is already cleared, so an update caused by the store
        // finds no open field.
        editCardField(m_store, cardId, QStringLiteral("title"), text);
    }
}

bool TableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            // Handled here: the field would pass Enter on to the table, which would start editing again.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter stores the text and Escape drops it. Returning true keeps the key from the
                // field, which is already on its way to deletion.
                finishTitleEdit(key != Qt::Key_Escape);
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The first click of a double click started the edit; the double click opens the card instead.
            const QString cardId = m_editingId;
            // The id is copied beforehand because this call empties m_editingId.
            finishTitleEdit(false);
            m_store.openCard(cardId);
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace velaro
