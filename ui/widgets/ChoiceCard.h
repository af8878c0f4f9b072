#pragma once

#include <QAbstractButton>

class QLabel;

namespace velaro {

// A large choice of a first-run dialog: an emoji, a title and a sentence on what it leads to. The highlighted card
// (the suggested choice) wears a periwinkle outline; a click chooses.
class ChoiceCard : public QAbstractButton {
    Q_OBJECT

public:
    ChoiceCard(const QString& emoji, const QString& title, const QString& description, QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_description;
    bool m_highlighted = false;
};

} // namespace velaro
