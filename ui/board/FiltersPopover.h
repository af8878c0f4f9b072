#pragma once

#include "core/query/FieldDef.h"
#include "core/store/AppStore.h"

#include <QWidget>

class QVBoxLayout;

namespace velaro {

// The conditions of a view: mode switch, one row per condition (field, operator, value, remove) and the add and
// remove-all buttons. Rebuilt only when the conditions' shape changes, so typing a value keeps the focus.
class FiltersPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRequestedWidth = 520;

    FiltersPanel(AppStore& store, QWidget* parent = nullptr);

    void setData(const Ptr<Board>& board, const BoardView& view, const QList<FieldDef>& fields);

private:
    void rebuild();
    QWidget* buildRow(const ViewFilter& filter);
    QWidget* buildValue(const ViewFilter& filter, const FieldDef& field);
    void changeFilters(const std::function<void(BoardView&)>& change);
    void setValue(const QString& filterId, const QString& value);

    AppStore& m_store;
    Ptr<Board> m_board;
    BoardView m_view;
    QList<FieldDef> m_fields;
    QString m_shape;
    QVBoxLayout* m_column;
};

} // namespace velaro
