#include "ui/todos/QuickTodoDialog.h"

#include "core/store/AppStore.h"
#include "ui/todos/QuickTodoField.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velaro {

QuickTodoDialog::QuickTodoDialog(AppStore& store, QWidget* owner) : Modal(owner), m_store(store) {
    setObjectName(QStringLiteral("quickTodo"));
    setTitle(tr("Nuovo todo"));
    setMaxWidth(560);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_field = new QuickTodoField(store, body);
    // The mark goes on the inner line edit, where the typing happens, not on the field around it.
    Modal::markAutofocus(m_field->input());
    auto* hint =
        new QLabel(tr("Scorciatoie: <b>oggi</b>, <b>domani</b>, <b>lun…dom</b>, <b>12/11</b> per la scadenza · "
                      "<b>!alta</b> <b>!media</b> <b>!bassa</b> per la priorità · <b>#lista</b> per la lista."),
                   body);
    hint->setObjectName(QStringLiteral("quickTodoHint"));
    // Set explicitly so that the bold tags are rendered rather than left to Qt's format detection.
    hint->setTextFormat(Qt::RichText);
    hint->setWordWrap(true);
    hint->setFont(uiFont(12));
    setTextColor(hint, ThemeColor::Ink3);
    column->addWidget(m_field);
    column->addWidget(hint);
    setBody(body);

    // Done on opening, not in the constructor, because the route may have changed since and the
    // field may still hold text from last time.
    connect(this, &Modal::opened, this, [this] {
        m_field->input()->clear();
        m_field->setTarget(quickTodoDialogTarget(m_store.route(), m_store.data()));
    });
    connect(m_field, &QuickTodoField::created, this, [this] { close(); });
}

} // namespace velaro
