/*
 * Loads three bundled PNG sizes into one QIcon, from which Qt picks when the logo is requested at
 * a given side and pixel ratio.
 */
#include "ui/shell/AppIcon.h"

namespace velaro {

QIcon applicationIcon() {
    QIcon icon;
    for (const char* file : {":/icons/32x32.png", ":/icons/128x128.png", ":/icons/128x128@2x.png"}) {
        icon.addFile(QString::fromLatin1(file));
    }
    return icon;
}

QPixmap applicationLogo(int side, qreal devicePixelRatio) {
    QPixmap logo = applicationIcon().pixmap(QSize(side, side), devicePixelRatio);
    logo.setDevicePixelRatio(devicePixelRatio);
    return logo;
}

} // namespace velaro
