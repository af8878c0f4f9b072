/*
 * Filters the notes, groups them and paints them as one scrolling column of headers and entries.
 * NotesList holds the filter made of search text, chip and workstream; a change to it or to the
 * stored records ends in refresh, which passes fresh groups to NotesListView. The view flattens
 * them into one row list, and relayout gives each row its top and height. Painting, hit testing
 * and the arrow keys rely on those positions, so relayout must follow each change of rows or size.
 * Choosing a note only emits noteChosen; the highlight moves when setCurrent is called from
 * outside.
 */
#include "ui/notes/NotesList.h"

#include "core/document/RecordIndex.h"
#include "core/domain/Vocabularies.h"
#include "core/overview/NoteLines.h"
#include "core/util/Dates.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr qreal kInset = 4; // between the viewport's edges and an entry's box
constexpr qreal kHeaderHeight = 30;
constexpr qreal kPad = 10;
constexpr qreal kIconWidth = 24; // the kind icon's column; the texts line up after it
constexpr qreal kTitleHeight = 19;
constexpr qreal kPreviewLineHeight = 17;
constexpr qreal kDateHeight = 20;
constexpr qreal kGap = 2;
constexpr int kPreviewLines = 2;

QFont titleFont() {
    return uiFont(13, QFont::DemiBold);
}
QFont previewFont() {
    return uiFont(12);
}
QFont dateFont() {
    return uiFont(11);
}

// At most two lines of the preview at the width, the last one cut with an ellipsis when text remains.
QStringList wrapPreview(const QString& text, qreal width) {
    // Lines are laid out with the font that paintEntry draws them in; with another font the breaks
    // would not fit the width.
    QStringList lines;
    if (text.isEmpty()) {
        return lines;
    }
    QTextLayout layout(text, previewFont());
    layout.beginLayout();
    while (lines.size() < kPreviewLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength());
        // Only the second line can be cut. If it starts at 40 and holds 38 of 100 characters, 78
        // is less than 100, so everything from 40 on is handed to elidedText, which fills the
        // width and ends in an ellipsis. A text that ends within the line is kept whole.
        if (lines.size() == kPreviewLines - 1 && line.textStart() + line.textLength() < text.size()) {
            lines.append(QFontMetricsF(previewFont()).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
        } else {
            // Trimming drops the space at which the line was broken.
            lines.append(part.trimmed());
        }
    }
    layout.endLayout();
    return lines;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// NotesListView

NotesListView::NotesListView(AppStore& store, NotesListing& listing, QWidget* parent)
    : QAbstractScrollArea(parent), m_store(store), m_listing(listing) {
    setObjectName(QStringLiteral("notesListView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would come only while a button is held and the hover would not
    // follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    repaintOnThemeChange(this);
}

// Puts each group in as a header row followed by its notes, so two groups of two notes give six
// rows. A row without a note is a header, and the other methods tell the two apart by that alone.
void NotesListView::setGroups(const QList<NoteGroup>& groups, const RecordList<Workstream>& workstreams) {
    m_workstreams = workstreams;
    m_items.clear();
    for (const NoteGroup& group : groups) {
        m_items.append({group.label.toUpper(), nullptr});
        for (const Ptr<Note>& note : group.notes) {
            m_items.append({{}, note});
        }
    }
    // The hover is an index into the old rows and would light up another entry now. It comes back
    // with the next mouse move.
    m_hover = -1;
    relayout();
}

// Only the highlight changes; the view does not scroll to the note. An id that is not among the
// rows is kept and highlights its entry once a later setGroups brings it in.
void NotesListView::setCurrent(const QString& noteId) {
    if (m_current != noteId) {
        m_current = noteId;
        viewport()->update();
    }
}

// Gives an entry's title, wrapped preview and date from a memo, as relayout and each paint ask for
// them. The preview is wrapped for one width, so a new viewport width throws the whole memo away.
// References handed out earlier end with it and should not be held across a resize.
const NotesListView::EntryLines& NotesListView::linesOf(const Ptr<Note>& note) {
    const int width = viewport()->width();
    if (width != m_linesWidth || !m_lines) {
        m_lines = std::make_unique<RecordMemo<Note, EntryLines>>();
        m_linesWidth = width;
    }
    // This must equal the text width in paintEntry. For a viewport of 300 it is 300 - 8 - 20 - 24
    // = 248; there the text runs from 38 to 286, which is 248 again. The minimum of 40 keeps the
    // width positive while the view is very narrow.
    const qreal textWidth = std::max<qreal>(40, width - 2 * kInset - 2 * kPad - kIconWidth);
    const Clock& clock = m_store.clock();
    return m_lines->get(note, [&](const Note& each) {
        // A title of nothing but spaces counts as none and gets the placeholder.
        return EntryLines{each.title.trimmed().isEmpty() ? tr("Senza titolo") : each.title,
                          wrapPreview(m_listing.text(note, clock).preview, textWidth),
                          formatIt(noteInstant(each), QStringLiteral("d MMM, HH:mm"), clock)};
    });
}

QStringList NotesListView::entryLines(const QString& noteId) {
    const int index = m_itemOfNote.value(noteId, -1);
    if (index < 0) {
        return {};
    }
    const EntryLines& lines = linesOf(m_items[index].note);
    return QStringList{lines.title} + lines.preview + QStringList{lines.date};
}

// Stacks the rows from top to bottom without gaps, starting at 6, and rebuilds the index from note
// id to row. It needs the viewport's final width, because the number of preview lines decides an
// entry's height.
void NotesListView::relayout() {
    m_itemOfNote.clear();
    qreal top = 6;
    for (int i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        item.top = top;
        if (!item.note) {
            item.height = kHeaderHeight;
        } else {
            const qsizetype previewLines = linesOf(item.note).preview.size();
            // The parts are those paintEntry steps through, so both must change together. Two
            // preview lines give 18 + 19 + 34 + 2 + 20 = 93 and an empty preview gives 59. After a
            // header of 30 the first entry starts at 36 and the next at 129.
            item.height = 2 * kPad - 2 + kTitleHeight + previewLines * kPreviewLineHeight + kGap + kDateHeight;
            m_itemOfNote.insert(item.note->id, i);
        }
        top += item.height;
    }
    m_total = top + 8;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The range is what does not fit: a total of 500.5 in a viewport of 300 scrolls from 0 to 201,
    // and a list that fits gets 0. Setting the range also pulls back a scroll position that lies
    // past a shorter list's end.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_total)) - viewport()->height()));
    viewport()->update();
}

QStringList NotesListView::shownRows() const {
    QStringList rows;
    for (const Item& item : m_items) {
        rows.append(item.note ? item.note->id : item.label);
    }
    return rows;
}

// The box is in viewport coordinates and the same as the one paintEvent draws, so it may lie
// outside the visible area when scrolled away. A note that is not listed gives an empty rectangle.
QRectF NotesListView::entryRect(const QString& noteId) const {
    const int index = m_itemOfNote.value(noteId, -1);
    if (index < 0) {
        return {};
    }
    const Item& item = m_items[index];
    return QRectF(kInset, item.top - verticalScrollBar()->value(), viewport()->width() - 2 * kInset, item.height - 2);
}

int NotesListView::itemAt(const QPointF& viewportPos) const {
    const qreal y = viewportPos.y() + verticalScrollBar()->value();
    // Items are in order of their tops: a binary search finds the one under the point.
    const auto after = std::upper_bound(m_items.begin(), m_items.end(), y,
                                        [](qreal value, const Item& item) { return value < item.top; });
    // The point lies above the first row.
    if (after == m_items.begin()) {
        return -1;
    }
    const int index = int(std::distance(m_items.begin(), after)) - 1;
    // The row before the first one that starts below y is the candidate: with tops 6, 36 and 129,
    // a y of 40 finds the third row and steps back to the second. As rows touch each other, this
    // test fails only below the last row. Headers are returned too, so callers check for a note.
    return y < m_items[index].top + m_items[index].height ? index : -1;
}

void NotesListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the line breaks and with them the heights; a new height changes the
    // scroll range.
    relayout();
}

void NotesListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& colors = theme();
    if (m_items.isEmpty()) {
        painter.setFont(uiFont(13));
        painter.setPen(colors.color(ThemeColor::Ink3));
        painter.drawText(QRectF(0, 24, viewport()->width(), 24), Qt::AlignCenter, tr("Nessuna nota trovata."));
        return;
    }
    const qreal scroll = verticalScrollBar()->value();
    // Rows are placed in list coordinates, so the area to repaint is moved there for comparison.
    const QRectF visible = QRectF(event->rect()).translated(0, scroll);
    // itemAt adds the scroll position itself, so it is taken off again here. It returns -1 when
    // the area begins in the margin above the rows or below the last one, and then the loop starts
    // from the first row.
    int first = itemAt(QPointF(0, visible.top() - scroll));
    first = std::max(0, first);
    for (int i = first; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // Rows are sorted by top, so none after this one can be visible either.
        if (item.top > visible.bottom()) {
            break;
        }
        if (item.top + item.height < visible.top()) {
            continue;
        }
        const QRectF box(kInset, item.top - scroll, viewport()->width() - 2 * kInset, item.height - 2);
        if (!item.note) {
            painter.setFont(uiFont(11, QFont::DemiBold));
            painter.setPen(colors.color(ThemeColor::Ink3));
            painter.drawText(box.adjusted(kPad, 8, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, item.label);
            continue;
        }
        paintEntry(painter, item, box, i == m_hover);
    }
}

// Draws from top to bottom by moving y through the heights that relayout added up. The open note's
// colour wins over the hover colour, and the focus ring appears only on the open note.
void NotesListView::paintEntry(QPainter& painter, const Item& item, const QRectF& box, bool hovered) {
    const Theme& colors = theme();
    const Note& note = *item.note;
    const EntryLines& lines = linesOf(item.note);
    const bool current = note.id == m_current;
    if (current || hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.color(current ? ThemeColor::BgActive : ThemeColor::BgHover));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    if (current && hasFocus()) {
        paintFocusRing(painter, box.adjusted(1, 1, -1, -1), Theme::RadiusSm);
    }
    const qreal left = box.left() + kPad;
    qreal y = box.top() + kPad - 1;
    // An unknown kind draws no icon, but the texts still begin after its column and stay lined up.
    if (const IconTerm* kind = noteKind(note.kind)) {
        paintEmoji(painter, QRectF(left - 2, y, 18, kTitleHeight), kind->icon.toString(), emojiFont(13));
    }
    const qreal textLeft = left + kIconWidth;
    const qreal textWidth = box.right() - kPad - textLeft;
    painter.setFont(titleFont());
    painter.setPen(colors.color(ThemeColor::Ink));
    painter.drawText(QRectF(textLeft, y, textWidth, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(lines.title, Qt::ElideRight, int(textWidth)));
    y += kTitleHeight;
    painter.setFont(previewFont());
    painter.setPen(colors.color(ThemeColor::Ink2));
    for (const QString& line : lines.preview) {
        painter.drawText(QRectF(textLeft, y, textWidth, kPreviewLineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += kPreviewLineHeight;
    }
    y += kGap;
    painter.setFont(dateFont());
    painter.setPen(colors.color(ThemeColor::Ink3));
    // Measured while the date font is set; the workstream label is drawn and measured in the same
    // font.
    const qreal dateWidth = painter.fontMetrics().horizontalAdvance(lines.date);
    painter.drawText(QRectF(textLeft, y, textWidth, kDateHeight), Qt::AlignLeft | Qt::AlignVCenter, lines.date);
    if (note.workstreamId) {
        // A note can name a workstream that is not in the list; then only the date is drawn.
        if (const qsizetype at = indexOfRecord(m_workstreams, *note.workstreamId); at >= 0) {
            const Ptr<Workstream>& workstream = m_workstreams[at];
            const Tone tone = colors.tone(workstream->color);
            const QString label = (workstream->icon.isEmpty() ? QString() : workstream->icon + u' ') + workstream->name;
            const qreal labelLeft = textLeft + dateWidth + 8;
            const qreal room = box.right() - kPad - labelLeft;
            // The pill takes what the date leaves. If the text starts at 38, the date is 70 wide
            // and the right limit is 286, the pill starts at 116 with room for 170. The label gets
            // 158 of that and 12 go to the padding at its ends. With 24 or less it is left out.
            if (room > 24) {
                const QString shown = painter.fontMetrics().elidedText(label, Qt::ElideRight, int(room - 12));
                const QRectF pill(labelLeft, y + 2, painter.fontMetrics().horizontalAdvance(shown) + 12,
                                  kDateHeight - 4);
                painter.setPen(Qt::NoPen);
                painter.setBrush(tone.background);
                painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
                painter.setPen(tone.ink);
                painter.drawText(pill, Qt::AlignCenter, shown);
            }
        }
    }
}

void NotesListView::mousePressEvent(QMouseEvent* event) {
    const int index = itemAt(event->position());
    if (event->button() == Qt::LeftButton && index >= 0 && m_items[index].note) {
        // Taken before the signal, so the arrow keys work after a click while a receiver that
        // moves the focus still has the last word.
        setFocus(Qt::MouseFocusReason);
        Q_EMIT noteChosen(m_items[index].note->id);
    }
}

void NotesListView::mouseMoveEvent(QMouseEvent* event) {
    int index = itemAt(event->position());
    if (index >= 0 && !m_items[index].note) {
        // A header cannot be chosen, so it gets neither the hover colour nor the hand cursor.
        index = -1;
    }
    setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Moving within one row needs no repaint.
    if (index != m_hover) {
        m_hover = index;
        viewport()->update();
    }
}

void NotesListView::leaveEvent(QEvent*) {
    m_hover = -1;
    viewport()->update();
}

void NotesListView::keyPressEvent(QKeyEvent* event) {
    // Up and Down open the note before or after the open one.
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // When the open note is not among the rows, Down starts before the first row and Up after the
    // last, so they reach the first and the last note.
    int index = m_itemOfNote.value(m_current, step > 0 ? -1 : int(m_items.size()));
    for (index += step; index >= 0 && index < m_items.size(); index += step) {
        // Headers are stepped over. With the rows header, A, B, header, C and B open, Down goes
        // from 2 past 3 to C at 4. At either end the loop runs out and nothing is emitted.
        if (m_items[index].note) {
            const Item& item = m_items[index];
            const qreal scroll = verticalScrollBar()->value();
            // Scrolls just far enough: an entry above the view is put at its top edge, one below
            // at its bottom edge, and one fully in view leaves the position alone.
            if (item.top < scroll) {
                verticalScrollBar()->setValue(int(item.top));
            } else if (item.top + item.height > scroll + viewport()->height()) {
                verticalScrollBar()->setValue(int(std::ceil(item.top + item.height)) - viewport()->height());
            }
            Q_EMIT noteChosen(item.note->id);
            // Nothing touches the rows after the signal, as a receiver may cause setGroups to
            // replace them.
            break;
        }
    }
    // The key counts as handled even at the ends of the list, so it does not go on to the parent
    // widget.
    event->accept();
}

// ---------------------------------------------------------------------------------------------------------------
// NotesList

NotesList::NotesList(AppStore& store, QWidget* parent)
    : QWidget(parent), m_store(store),
      m_notes(
          store, this, [](const WorkspaceDocument& doc) { return doc.notes; }, [this](const auto&) { refresh(); }),
      m_workstreamList(
          store, this, [](const WorkspaceDocument& doc) { return doc.workstreams; },
          [this](const RecordList<Workstream>& workstreams) {
              // Comes before refresh because it may clear the workstream in the filter, which
              // refresh then reads.
              showWorkstreams(workstreams);
              refresh();
          }) {
    setObjectName(QStringLiteral("notesList"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("notesSearch"));
    m_search->setPlaceholderText(tr("Cerca nelle note…"));
    m_search->setClearButtonEnabled(true);
    styleField(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.query = text;
        refresh();
    });
    column->addWidget(m_search);

    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, 6);
    const auto addChip = [&](const QString& key, const QString& label, const QString& emoji) {
        auto* chip = new Chip(label, {}, chips);
        chip->setObjectName(QStringLiteral("notesChip:") + (key.isEmpty() ? QStringLiteral("all") : key));
        chip->setEmoji(emoji);
        chip->setClickable(true);
        chip->setCheckable(true); // read out as on or off
        connect(chip, &Chip::clicked, this, [this, key] { chooseChip(key); });
        flow->addWidget(chip);
        // The key is the same value that goes into the filter, which lets chooseChip find the chip
        // to mark.
        m_chips.insert(key, chip);
    };
    addChip({}, tr("Tutte"), {});
    for (const IconTerm& kind : noteKinds()) {
        addChip(kind.key.toString(), kind.label.toString(), kind.icon.toString());
    }
    addChip(NotesFilter::kPinned.toString(), tr("Fissate"), QStringLiteral("📌"));
    column->addWidget(chips);

    m_workstream = new Select(this);
    m_workstream->setObjectName(QStringLiteral("notesWorkstream"));
    // activated is emitted only for a choice by the user, so refilling the list in showWorkstreams
    // does not come back through here.
    connect(m_workstream, &QComboBox::activated, this, [this](int index) {
        m_filter.workstreamId = m_workstream->itemData(index).toString();
        refresh();
    });
    column->addWidget(m_workstream);

    m_view = new NotesListView(store, m_listing, this);
    connect(m_view, &NotesListView::noteChosen, this, &NotesList::noteChosen);
    column->addWidget(m_view, 1);

    // Must stay after the view is made, because chooseChip ends in refresh and that calls m_view.
    chooseChip({});
    showWorkstreams(m_workstreamList.value());
    refresh();
}

Chip* NotesList::chip(const QString& key) const {
    return m_chips.value(key);
}

void NotesList::setCurrent(const QString& noteId) {
    m_view->setCurrent(noteId);
}

// Sets the state and colour of all chips anew instead of only the clicked one, so no more than one
// is on at a time and it agrees with the filter.
void NotesList::chooseChip(const QString& key) {
    m_filter.chip = key;
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        it.value()->setChecked(it.key() == key);
        it.value()->setColor(it.key() == key ? QStringLiteral("lilac") : QStringLiteral("stone"));
    }
    refresh();
}

// Rebuilds the choices and finds the chosen workstream again by its id, as its position may have
// changed. It does not refilter, so callers run refresh afterwards.
void NotesList::showWorkstreams(const RecordList<Workstream>& workstreams) {
    m_workstream->clear();
    m_workstream->addItem(tr("Tutti i workstream"), QString());
    for (const Ptr<Workstream>& workstream : workstreams) {
        m_workstream->addItem((workstream->icon.isEmpty() ? QString() : workstream->icon + u' ') + workstream->name,
                              workstream->id);
    }
    const int chosen = m_workstream->findData(m_filter.workstreamId);
    if (chosen < 0) {
        // Without this the list would stay filtered by an id that can no longer be seen or picked.
        // The selection then falls back to row 0, which stands for all workstreams.
        m_filter.workstreamId.clear(); // the chosen workstream is gone
    }
    m_workstream->setCurrentIndex(std::max(0, chosen));
    // With no workstreams left there is nothing to choose, and the step above has already dropped
    // any earlier choice, so no hidden filter remains.
    m_workstream->setVisible(!workstreams.isEmpty());
}

// Computes the groups from the current records and the whole filter each time, so callers only
// change their part of the filter and call this. The open note's highlight survives because the
// view keeps it by id.
void NotesList::refresh() {
    m_view->setGroups(m_listing.groups(m_notes.value(), m_filter, m_store.clock()), m_workstreamList.value());
}

} // namespace velaro
