#pragma once

#include <QWidget>

class QVBoxLayout;

namespace velaro {

class AppStore;

// The store's toasts as a column centred at the bottom of its parent, above everything; only the toasts take clicks.
class ToastLayer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMargin = 20;
    static constexpr int kSpacing = 8;

    ToastLayer(AppStore& store, QWidget* parent);

    // Keeps the column at the bottom centre of the parent.
    void place();

private:
    void rebuild();

    AppStore& m_store;
    QVBoxLayout* m_column = nullptr;
};

} // namespace velaro
