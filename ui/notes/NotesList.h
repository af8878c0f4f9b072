#pragma once

#include "core/notes/NotesListing.h"
#include "ui/widgets/Selector.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <memory>

class QLineEdit;

namespace velaro {

class Chip;
class Select;

// The painted entries of the notes list: group labels in upper case, then per note the kind icon, the title, up to
// two lines of preview and a faint line with the date and the workstream. Only the entries in view are drawn and each
// note's lines are laid out once per record, so a keystroke in the search repaints 2,000 notes within a frame.
class NotesListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    NotesListView(AppStore& store, NotesListing& listing, QWidget* parent = nullptr);

    void setGroups(const QList<NoteGroup>& groups, const RecordList<Workstream>& workstreams);
    void setCurrent(const QString& noteId);
    // What is shown, for tests: "LABEL" for a group, the note id for an entry.
    QStringList shownRows() const;
    QRectF entryRect(const QString& noteId) const; // viewport coordinates; empty when not listed
    // An entry's lines as drawn: title, preview lines, date line.
    QStringList entryLines(const QString& noteId);

Q_SIGNALS:
    void noteChosen(const QString& noteId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Item {
        QString label; // a group's, upper case; empty for an entry
        Ptr<Note> note;
        qreal top = 0;
        qreal height = 0;
    };
    // An entry's text as laid out at the list's width.
    struct EntryLines {
        QString title;
        QStringList preview;
        QString date;
    };

    const EntryLines& linesOf(const Ptr<Note>& note);
    void relayout();
    int itemAt(const QPointF& viewportPos) const;
    void paintEntry(QPainter& painter, const Item& item, const QRectF& box, bool hovered);

    AppStore& m_store;
    NotesListing& m_listing;
    QList<Item> m_items;
    QHash<QString, int> m_itemOfNote;
    qreal m_total = 0;
    QString m_current;
    int m_hover = -1;
    int m_linesWidth = -1;
    std::unique_ptr<RecordMemo<Note, EntryLines>> m_lines; // made again when the width changes
    RecordList<Workstream> m_workstreams;
};

// The column of notes beside the open one: the search, the chips of kinds and pinned notes, the workstream choice and
// the list. Search, chip and workstream live only as long as the page.
class NotesList : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 320;

    explicit NotesList(AppStore& store, QWidget* parent = nullptr);

    void setCurrent(const QString& noteId);
    QLineEdit* searchField() const { return m_search; }
    Chip* chip(const QString& key) const; // "" for "Tutte", a kind, `pinned`
    Select* workstreamSelect() const { return m_workstream; }
    NotesListView* view() const { return m_view; }
    const NotesFilter& filter() const { return m_filter; }

Q_SIGNALS:
    void noteChosen(const QString& noteId);

private:
    void chooseChip(const QString& key);
    void showWorkstreams(const RecordList<Workstream>& workstreams);
    void refresh();

    AppStore& m_store;
    NotesListing m_listing;
    NotesFilter m_filter;
    QLineEdit* m_search;
    QHash<QString, Chip*> m_chips;
    Select* m_workstream;
    NotesListView* m_view;
    Selector<RecordList<Note>> m_notes;
    Selector<RecordList<Workstream>> m_workstreamList;
};

} // namespace velaro
