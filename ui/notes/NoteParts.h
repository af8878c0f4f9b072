#pragma once

#include "core/notes/NoteActions.h"
#include "ui/widgets/Popover.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace velaro {

class Button;

// The note's participants: a button with the avatars of the first five who are people (and "+n" for the others), or
// the word "Partecipanti"; it opens the searchable list of people, where a name no one has creates that person.
class ParticipantsPicker : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kShownAvatars = 5;

    explicit ParticipantsPicker(AppStore& store, QWidget* parent = nullptr);

    void setNote(const Note& note, const RecordList<Person>& people);
    // The names whose avatars are shown, and the "+n" text ("" when none).
    QStringList shownNames() const { return m_shown; }
    QString moreText() const { return m_more; }
    Popover* popover() const { return m_popover; }
    void openPicker();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle(const QString& personId);

    AppStore& m_store;
    QString m_noteId;
    QStringList m_participants;
    QStringList m_shown;
    QStringList m_shownColors;
    QString m_more;
    QPointer<Popover> m_popover;
};

// The mint bar over a note's text while it has action items: the open count of the total, how many are already
// among the todos, "Invia ai Todo" and "Crea card".
class ActionItemsBar : public QWidget {
    Q_OBJECT

public:
    explicit ActionItemsBar(AppStore& store, QWidget* parent = nullptr);

    // Hidden when the note has no task item.
    void setNote(const Note& note, const ActionItems& items, bool hasBoards);
    QLabel* countLabel() const { return m_count; }
    Button* sendButton() const { return m_send; }
    Button* cardsButton() const { return m_cards; }
    Popover* boardMenu() const { return m_menu; }
    void openBoardMenu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The texts and the icon in the current theme's colours.
    void render();

    AppStore& m_store;
    QString m_noteId;
    ActionItems m_items;
    QLabel* m_icon;
    QLabel* m_count;
    Button* m_send;
    Button* m_cards;
    QPointer<Popover> m_menu;
};

// A menu of every board (icon and title) under a heading, or "Nessuna board" when there is none; a choice closes it
// and reports the board. The selection's "Card" and the bar's "Crea card" share it.
Popover* openBoardMenu(AppStore& store, QWidget* owner, const QString& heading, const PopoverAnchor& anchor,
                       std::function<void(const QString& boardId)> chosen);

} // namespace velaro
