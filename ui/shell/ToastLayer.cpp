#include "ui/shell/ToastLayer.h"

#include "core/store/AppStore.h"
#include "ui/widgets/Layers.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velaro {

ToastLayer::ToastLayer(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("toastLayer"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kSpacing);
    connect(&m_store, &AppStore::stateChanged, this, &ToastLayer::rebuild);
    connect(&theme(), &Theme::changed, this, &ToastLayer::rebuild);
    rebuild();
}

void ToastLayer::place() {
    adjustSize();
    // Above the dialogs and popovers too.
    OverlayLayers::of(this).place(this, Layer::Toast, false);
    const QWidget* host = parentWidget();
    move((host->width() - width()) / 2, host->height() - height() - kMargin);
}

void ToastLayer::rebuild() {
    while (QLayoutItem* entry = m_column->takeAt(0)) {
        if (QWidget* widget = entry->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete entry;
    }
    const QString accent = theme().color(ThemeColor::Accent).name();
    const QString ink = theme().color(ThemeColor::AccentInk).name();
    for (const Toast& toast : m_store.toasts()) {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("toast"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("#toast { background: %1; border-radius: %2px; } QLabel { color: %3; }")
                               .arg(accent)
                               .arg(Theme::RadiusMd)
                               .arg(ink));
        auto* row = new QHBoxLayout(box);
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
            const QString id = toast.id;
            const auto run = toast.action;
            connect(action, &QPushButton::clicked, this, [this, id, run] {
                m_store.dismissToast(id);
                if (run) {
                    run();
                }
            });
            row->addWidget(action);
        }
        m_column->addWidget(box, 0, Qt::AlignHCenter);
    }
    setVisible(!m_store.toasts().isEmpty());
    if (parentWidget()) {
        place();
    }
}

} // namespace velaro
