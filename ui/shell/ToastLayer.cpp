/*
 * Mirrors the store's toast list as a column of widgets, matched by toast id. A change of the list
 * runs sync, which drops boxes whose id is gone, adds boxes for new ids, then sizes and positions
 * the layer. A theme change discards the boxes first and lets sync rebuild them, since colours are
 * fixed into a box when it is made.
 */
#include "ui/shell/ToastLayer.h"

#include "core/store/AppStore.h"
#include "ui/widgets/Layers.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace velaro {

ToastLayer::ToastLayer(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("toastLayer"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kSpacing);
    connect(&m_store, &AppStore::toastsChanged, this, &ToastLayer::sync);
    connect(&theme(), &Theme::changed, this, &ToastLayer::restyle);
    // Picks up toasts already in the store, for which no signal will come.
    sync();
}

void ToastLayer::place() {
    // The size must be settled first, because the position is computed from it.
    adjustSize();
    // Above the dialogs and popovers too.
    OverlayLayers::of(this).place(this, Layer::Toast, false);
    const QWidget* host = parentWidget();
    // With a 1000 by 700 parent and a 300 by 40 layer, this gives x = 350 and y = 640.
    move((host->width() - width()) / 2, host->height() - height() - kMargin);
}

void ToastLayer::restyle() {
    for (QWidget* box : std::as_const(m_boxes)) {
        // Deletion waits for the event loop; a hidden box takes no room in the layout meanwhile.
        box->hide();
        box->deleteLater();
    }
    m_boxes.clear();
    sync();
}

void ToastLayer::sync() {
    QSet<QString> shown;
    for (const Toast& toast : m_store.toasts()) {
        shown.insert(toast.id);
    }
    // Erasing returns the next entry, so the iterator advances by hand only past kept boxes.
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        m_column->removeWidget(*it);
        (*it)->hide();
        (*it)->deleteLater();
        it = m_boxes.erase(it);
    }
    // New toasts are the newest: they go below the ones already shown.
    for (const Toast& toast : m_store.toasts()) {
        if (!m_boxes.contains(toast.id)) {
            QWidget* box = makeBox(toast);
            m_boxes.insert(toast.id, box);
            m_column->addWidget(box, 0, Qt::AlignHCenter);
            // Shown now, not on the layout's deferred show, so that the size taken below counts it.
            box->show();
        }
    }
    setVisible(!m_boxes.isEmpty());
    // Placement reads the parent's size, so a layer without a parent skips it.
    if (parentWidget()) {
        place();
    }
}

QWidget* ToastLayer::makeBox(const Toast& toast) {
    const QString accent = theme().color(ThemeColor::Accent).name();
    const QString ink = theme().color(ThemeColor::AccentInk).name();
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("toast"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#toast { background: %1; border-radius: %2px; } QLabel { color: %3; }")
                           .arg(accent)
                           .arg(Theme::RadiusMd)
                           .arg(ink));
    auto* row = new QHBoxLayout(box);
    // The right margin shrinks from 16 to 8 when a button ends the row.
    row->setContentsMargins(16, 10, toast.actionLabel.isEmpty() ? 16 : 8, 10);
    row->setSpacing(12);
    auto* text = new QLabel(toast.text, box);
    text->setObjectName(QStringLiteral("toastText"));
    text->setFont(theme().bodyFont(9.75));
    row->addWidget(text);
    if (!toast.actionLabel.isEmpty()) {
        auto* action = new QPushButton(toast.actionLabel, box);
        action->setObjectName(QStringLiteral("toastAction"));
        action->setCursor(Qt::PointingHandCursor);
        action->setFont(theme().bodyFont(9.75));
        action->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                                             " border-radius: %2px; padding: 3px 10px; font-weight: 600; }")
                                  .arg(ink)
                                  .arg(Theme::RadiusSm));
        // Copied for the click handler, which must not depend on the toast reference once this
        // call has returned.
        const QString id = toast.id;
        const auto run = toast.action;
        connect(action, &QPushButton::clicked, this, [this, id, run] {
            // Dismissed before the action runs, so a toast the action raises comes after this one
            // is gone. If sync runs in between, its deferred deletion keeps the clicked button
            // alive until the handler ends.
            m_store.dismissToast(id);
            if (run) {
                run();
            }
        });
        row->addWidget(action);
    }
    return box;
}

} // namespace velaro
