#pragma once

#include "ui/widgets/Modal.h"

namespace velaro {

// "Scorciatoie": the global keys, read from the table the window dispatches from, then the keys of the editor, the
// boards and the quick todo entry; groups in two columns, each line a key cap and its meaning.
class ShortcutSheet : public Modal {
    Q_OBJECT

public:
    explicit ShortcutSheet(QWidget* owner);

    // The sheet's lines as "keys — meaning", in order.
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};

} // namespace velaro
