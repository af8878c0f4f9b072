#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringView>

namespace velaro {

// A text placed in a chart's coordinate box; how it is anchored belongs to the chart element.
struct ChartText {
    QPointF at;
    QString text;

    bool operator==(const ChartText&) const = default;
};

// The theme colours a chart's SVG uses besides the palette tones (hex, eight digits carry an alpha).
struct ChartTheme {
    bool dark = false;
    QString line;     // grid lines
    QString faintInk; // axis and sprint labels
    QString ink;      // figures over the bars
    QString surface;  // fill of the burndown dots

    static ChartTheme light();
    static ChartTheme darkTheme();
};

// A number as the charts print it: integers without a fraction, otherwise the shortest text that reads back
// (10.5, 0.5), the way the figures are written everywhere else.
QString chartNumber(double value);

struct SvgAttribute {
    QString name;
    QString value;
};

// Writes a chart's markup: a root scaled to its coordinate box, then one element per call with its attributes
// in the order given, values escaped; a tooltip becomes the element's <title>.
class SvgBuilder {
public:
    SvgBuilder(double width, double height, const QString& accessibleLabel);

    void add(QStringView tag, const QList<SvgAttribute>& attributes, const QString& tooltip = {},
             const QString& text = {});
    QString finish() const;

private:
    QString m_out;
};

// A coordinate with at most two decimals: enough for any display, stable to read.
QString svgNumber(double value);
QString svgPoints(const QList<QPointF>& points);
// `fill` or `stroke` in a colour: "#rrggbbaa" is split into the colour and an opacity (multiplied by the
// given one), since not every SVG reader takes eight-digit colours.
QList<SvgAttribute> svgPaint(QStringView property, QStringView hex, double opacity = 1);

} // namespace velaro
