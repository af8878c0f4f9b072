#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace velaro {

// Overlays are child widgets of the top-level window, stacked by layer above the page: modals, popovers above
// them, the toasts above those, the celebration above everything. Overlays of one layer keep their opening order.
enum class Layer { Modal = 900, Popover = 1000, Toast = 2000, Celebration = 9999 };

// The overlay stack of one top-level window. It keeps every overlay above the window's other children (also those
// created later, such as a new page) and keeps covering overlays sized to the window.
class OverlayLayers : public QObject {
    Q_OBJECT

public:
    // The stack of `widget`'s top-level window, created on first use.
    static OverlayLayers& of(QWidget* widget);

    QWidget* window() const { return m_window; }

    // Makes `overlay` a child of the window placed on `layer` above the overlays already there; a covering overlay
    // takes the whole window and follows its size. Does not show it.
    void place(QWidget* overlay, Layer layer, bool covering);
    // Puts `overlay` back on top of its layer (an overlay opened again is the newest of its layer).
    void raise(QWidget* overlay);
    // The visible overlays of a layer, the topmost last.
    QList<QWidget*> visible(Layer layer) const;

Q_SIGNALS:
    void windowResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayLayers(QWidget* window);
    void restack();

    QWidget* m_window;
};

} // namespace velaro
