/*
 * Keeps overlays stacked over the other children of a top-level window by marking each with its
 * layer in a dynamic property and raising them again in layer order. The window's own child list
 * holds the stacking order, so no second list has to be kept in step with it. An event filter on
 * the window repeats the work when a plain child arrives, and resizes the covering overlays with
 * the window.
 */
#include "ui/widgets/Layers.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace velaro {

namespace {

constexpr char kLayerProperty[] = "velaroLayer";
constexpr char kCoveringProperty[] = "velaroCovering";

int layerOf(const QObject* child) {
    const QVariant layer = child->property(kLayerProperty);
    // Layers are positive numbers, so -1 marks a child that is no overlay.
    return layer.isValid() ? layer.toInt() : -1;
}

} // namespace

OverlayLayers::OverlayLayers(QWidget* window) : QObject(window), m_window(window) {
    setObjectName(QStringLiteral("overlayLayers"));
    window->installEventFilter(this);
}

OverlayLayers& OverlayLayers::of(QWidget* widget) {
    QWidget* window = widget->window();
    // Direct children only: a dialog below this window is a window of its own, and its stack must
    // not be found here.
    if (auto* layers = window->findChild<OverlayLayers*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *layers;
    }
    return *new OverlayLayers(window);
}

void OverlayLayers::place(QWidget* overlay, Layer layer, bool covering) {
    if (overlay->parentWidget() != m_window) {
        // Qt hides a widget when its parent changes, so even an overlay that was visible has to be
        // shown again by the caller.
        overlay->setParent(m_window);
    }
    overlay->setProperty(kLayerProperty, int(layer));
    overlay->setProperty(kCoveringProperty, covering);
    if (covering) {
        overlay->setGeometry(m_window->rect());
    }
    // With modal A and toast T open, raising a new modal B gives A, T, B, and restack turns that
    // into A, B, T. The layer has to be set by now, since restack skips children without one.
    overlay->raise();
    restack();
}

void OverlayLayers::raise(QWidget* overlay) {
    overlay->raise();
    restack();
}

QList<QWidget*> OverlayLayers::visible(Layer layer) const {
    QList<QWidget*> result;
    for (QObject* child : m_window->children()) {
        if (child->isWidgetType() && layerOf(child) == int(layer) && static_cast<QWidget*>(child)->isVisible()) {
            result.append(static_cast<QWidget*>(child));
        }
    }
    return result;
}

void OverlayLayers::restack() {
    // children() lists siblings bottom to top; a stable sort by layer keeps the opening order within a layer.
    QList<QWidget*> overlays;
    for (QObject* child : m_window->children()) {
        if (child->isWidgetType() && layerOf(child) >= 0) {
            overlays.append(static_cast<QWidget*>(child));
        }
    }
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const QWidget* a, const QWidget* b) { return layerOf(a) < layerOf(b); });
    // Raised from the lowest layer up, so the last one ends on top. The loop runs over a separate
    // list because raise() reorders children().
    for (QWidget* overlay : overlays) {
        overlay->raise();
    }
}

bool OverlayLayers::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) {
        return false;
    }
    if (event->type() == QEvent::Resize) {
        for (QObject* child : m_window->children()) {
            if (child->isWidgetType() && child->property(kCoveringProperty).toBool()) {
                static_cast<QWidget*>(child)->setGeometry(m_window->rect());
            }
        }
        Q_EMIT windowResized();
    } else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
        // A widget added later (a new page) starts on top of its siblings: put the overlays back above it.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Overlays are left out here, as place and raise restack after moving them.
        if (child->isWidgetType() && layerOf(child) < 0) {
            restack();
        }
    }
    return false;
}

} // namespace velaro
