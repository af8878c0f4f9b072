#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"

#include <functional>
#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace velaro {

class SegmentedSwitch;
template <class T> class Selector;

// "Configura board": the board's general data and scrum switch, its columns, tags, custom properties and card
// templates, in five sections. Every change is written at once through a board operation with its own undo label;
// there is no save button. It shows the live board: a section is built again when what it lists changes, and the
// texts of fields not being typed in follow an undo.
class BoardSettingsDialog : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 680;

    BoardSettingsDialog(AppStore& store, const QString& boardId, QWidget* owner);
    ~BoardSettingsDialog() override;

    // `general`, `columns`, `tags`, `properties` or `templates`: shows that section and opens the dialog.
    void present(const QString& section);
    QString section() const { return m_section; }
    SegmentedSwitch* sections() const { return m_switch; }

private:
    void showSection(const QString& section);
    void rebuild();
    // What the section shows besides texts being typed: when it changes, the section is built again.
    QString shape(const Board& board) const;
    // The board's cards in each column, archived ones included.
    QHash<QString, int> cardsPerColumn() const;

    QWidget* buildGeneral(const Board& board);
    QWidget* buildColumns(const Board& board);
    QWidget* buildTags(const Board& board);
    QWidget* buildProperties(const Board& board);
    QWidget* buildTemplates(const Board& board);

    // A one-line field writing through `store` with the label and coalescing key; it follows the board while it has
    // no focus.
    QLineEdit* textField(const QString& objectName, const QString& text, const QString& label,
                         const QString& coalesceKey, std::function<void(Board&, const QString&)> write,
                         std::function<QString(const Board&)> read, QWidget* parent);
    void change(const QString& label, const std::function<void(Board&)>& edit, const QString& coalesceKey = {});

    AppStore& m_store;
    QString m_boardId;
    QString m_section;
    QString m_builtShape;
    SegmentedSwitch* m_switch;
    QVBoxLayout* m_sectionBox;
    QWidget* m_shown = nullptr;
    QList<std::function<void(const Board&)>> m_followers; // keep the fields' texts on the board's
    std::unique_ptr<Selector<Ptr<Board>>> m_board;
};

} // namespace velaro
