#pragma once

#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace velaro {

class AppStore;
struct Toast;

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
    // Adds the boxes of new toasts and removes those of dismissed ones; a toast's box lives as long as the toast.
    void sync();
    // Every box again, in the current theme's colours.
    void restyle();
    QWidget* makeBox(const Toast& toast);

    AppStore& m_store;
    QVBoxLayout* m_column = nullptr;
    QHash<QString, QWidget*> m_boxes; // by toast id
};

} // namespace velaro
