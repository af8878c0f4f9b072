#pragma once

#include <QIcon>
#include <QPixmap>

namespace velaro {

// The application's own icon in its 32, 128 and 256 px renderings.
QIcon applicationIcon();
// The icon as the logo of the sidebar: `side` logical pixels at the given device pixel ratio.
QPixmap applicationLogo(int side, qreal devicePixelRatio);

} // namespace velaro
