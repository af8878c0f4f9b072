#pragma once

#include <QProxyStyle>

namespace velaro {

// The application's style: the platform's own (Fusion) for everything but the scroll bars, which are thin,
// without arrow buttons, on a transparent groove and in the theme's line colours, in both orientations.
class ThemeStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kScrollBarExtent = 10;
    static constexpr int kSliderMinLength = 24;

    ThemeStyle();

    // Makes it the application's style, once.
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

} // namespace velaro
