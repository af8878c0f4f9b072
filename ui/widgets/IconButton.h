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

} // namespace velaro
