#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"

#include <QAbstractButton>

class QLineEdit;

namespace velaro {

class Chip;
class Select;
struct BoardTemplate;

// One template of the grid: icon, name (with a chip for the classic ones) and description; the selected card has a
// periwinkle outline. A double click chooses it.
class TemplateCard : public QAbstractButton {
    Q_OBJECT

public:
    TemplateCard(const BoardTemplate& boardTemplate, QWidget* parent = nullptr);

    QString templateId() const { return m_id; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_id;
    QString m_name;
    QString m_icon;
    QString m_description;
    Chip* m_classic = nullptr;
};

// "Nuova board": a name, the workstream (preset from the request) and a template. Creating gives the board the
// chosen workstream's colour (periwinkle without one), closes the dialog and opens the new board.
class NewBoardDialog : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 680;

    NewBoardDialog(AppStore& store, QWidget* owner);

    // Fills the dialog for `request` and opens it: the workstream preset, the first template selected, the name
    // empty and focused.
    void present(const NewBoardRequest& request);
    const std::optional<NewBoardRequest>& presented() const { return m_presented; }

    QString selectedTemplate() const;
    // The workstream chosen in the select; null for "Senza workstream".
    Nullable<QString> chosenWorkstream() const;
    // Creates the board and opens its page; returns its id.
    QString create();

private:
    void select(const QString& templateId);
    void fillWorkstreams(const Nullable<QString>& preset);

    AppStore& m_store;
    QLineEdit* m_name;
    Select* m_workstream;
    QList<TemplateCard*> m_cards;
    std::optional<NewBoardRequest> m_presented;
};

} // namespace velaro
