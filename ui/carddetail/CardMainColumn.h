#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/TickBox.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace velaro {

class Button;
class CardImprovement;
class CloudService;
class IconPicker;
class InlineField;
class ProgressBar;
class RichTextEditor;

// One checklist item: its box, its text and a remove button shown on hover.
class ChecklistRow : public QWidget {
    Q_OBJECT

public:
    ChecklistRow(AppStore& store, const QString& cardId, const ChecklistItem& item, QWidget* parent);
    void show(const ChecklistItem& item);
    TickBox* box() const { return m_box; }
    InlineField* field() const { return m_field; }
    QAbstractButton* removeButton() const { return m_remove; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateRemoveButton();

    TickBox* m_box;
    InlineField* m_field;
    QAbstractButton* m_remove;
};

// The main column of the card detail, top to bottom: icon and title, the waiting box of a blocked card, the
// description, the checklist, the linked todos, the comments and the activity.
class CardMainColumn : public QWidget {
    Q_OBJECT

public:
    // Without a server client the column shows none of the assistant's controls.
    CardMainColumn(AppStore& store, QWidget* parent, CloudService* cloud = nullptr);

    // Shows the card; another card than before starts afresh (a new description editor, empty composer fields,
    // activity hidden). Fields with the focus keep what the person is typing.
    void show(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card);
    // Gives the title the focus when it is empty; true when it did.
    bool focusEmptyTitle();

    InlineField* titleField() const { return m_title; }
    IconPicker* iconPicker() const { return m_icon; }
    QWidget* waitingBox() const { return m_waitingBox; }
    InlineField* waitingField() const { return m_waiting; }
    RichTextEditor* descriptionEditor() const { return m_description; }
    QList<ChecklistRow*> checklistRows() const { return m_checklistRows; }
    QLineEdit* newItemField() const { return m_newItem; }
    QPlainTextEdit* commentField() const { return m_comment; }
    Button* commentButton() const { return m_send; }
    CardImprovement* improvement() const { return m_improvement; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showChecklist(const Card& card);
    void showTodos(const WorkspaceDocument& doc, const Card& card);
    void showComments(const WorkspaceDocument& doc, const Card& card);
    void showActivity(const Card& card);
    void newDescriptionEditor(const QString& html);
    void sendComment();

    AppStore& m_store;
    QString m_cardId;
    Ptr<Card> m_card;
    QVBoxLayout* m_layout;
    IconPicker* m_icon;
    InlineField* m_title;
    QWidget* m_waitingBox;
    InlineField* m_waiting;
    CardImprovement* m_improvement = nullptr;
    QVBoxLayout* m_descriptionSlot;
    RichTextEditor* m_description = nullptr;
    QLabel* m_checklistCount;
    ProgressBar* m_checklistProgress;
    QVBoxLayout* m_checklistLayout;
    QList<ChecklistRow*> m_checklistRows;
    QStringList m_checklistIds;
    QLineEdit* m_newItem;
    QWidget* m_todosSection;
    QVBoxLayout* m_todosLayout;
    std::optional<QList<Ptr<Todo>>> m_todosShown; // what the sections show now; none: draw afresh
    QAbstractButton* m_activityToggle;
    QVBoxLayout* m_commentsLayout;
    std::optional<QList<CardComment>> m_commentsShown;
    Ptr<Person> m_meShown;
    QWidget* m_activity;
    QVBoxLayout* m_activityLayout;
    std::optional<QList<ActivityEntry>> m_activityShown;
    bool m_activityVisible = false;
    QPlainTextEdit* m_comment;
    Button* m_send;
};

} // namespace velaro
