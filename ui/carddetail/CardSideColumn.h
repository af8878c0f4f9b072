#pragma once

#include "core/query/FieldDef.h"
#include "core/store/AppStore.h"
#include "ui/widgets/Popover.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velaro {

class FieldValueView;

// One field of the card: a label cell with the field's icon and a value cell that opens its editor (or flips a
// checkbox). Read-only fields take no clicks and no focus.
class PropertyRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kLabelWidth = 92;

    PropertyRow(AppStore& store, const FieldDef& field, QWidget* parent);

    const QString& fieldKey() const { return m_key; }
    void show(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card, const FieldDef& field);
    FieldValueView* valueView() const { return m_value; }
    Popover* editor() const { return m_editor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void edit();
    QRect valueCell() const;

    AppStore& m_store;
    QString m_key;
    QString m_cardId;
    QString m_label;
    bool m_editable = false;
    bool m_keyboardFocus = false;
    FieldValueView* m_value;
    QPointer<Popover> m_editor;
};

// The side column of the card detail: one row per field of the board in field-list order (without the title and
// the checklist, and without the sprint on a board without scrum), "Aggiungi proprietà" and the completion line.
class CardSideColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 268;
    static constexpr int kAddPropertyWidth = 260;

    CardSideColumn(AppStore& store, QWidget* parent);

    // Rows are kept while the board's fields keep their keys, so an editor open on one of them stays open.
    void show(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card);
    QList<PropertyRow*> rows() const { return m_rows; }
    PropertyRow* row(const QString& fieldKey) const;
    Popover* addPropertyPopover() const { return m_addProperty; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openAddProperty();

    AppStore& m_store;
    QString m_boardId;
    QStringList m_keys;
    QList<PropertyRow*> m_rows;
    QVBoxLayout* m_rowsLayout;
    QAbstractButton* m_addButton;
    QLabel* m_completed;
    QPointer<Popover> m_addProperty;
};

} // namespace velaro
