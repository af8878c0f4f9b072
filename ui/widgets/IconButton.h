#pragma once

#include "ui/widgets/LineIcons.h"

#include <QToolButton>

namespace velaro {

// A square flat button showing a line icon in the theme's secondary ink (faded when disabled), with a hover
// background; it follows theme changes by itself.
QToolButton* iconButton(const QString& objectName, LineIcon icon, const QString& tooltip, QWidget* parent,
                        int side = 26);
// The same button without an icon, for a short text or a symbol.
QToolButton* iconButton(const QString& objectName, const QString& tooltip, QWidget* parent, int side = 26);

// A flat button of a page's header: a line icon, a short text or both, with a hover background.
QToolButton* headerButton(const QString& objectName, QWidget* parent);
// The star of a favourite: filled in the cream tone when it is one.
QIcon favoriteIcon(bool favorite);

} // namespace velaro
