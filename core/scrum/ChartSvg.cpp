/*
 * Formats numbers, colours and points for the charts and assembles their SVG text. SvgBuilder
 * writes the root's opening tag in its constructor, appends one element for each add, and supplies
 * the closing tag only in the string that finish returns, so finish leaves the builder unchanged.
 * Coordinates pass through svgNumber, which rounds them before chartNumber prints them.
 */
#include "core/scrum/ChartSvg.h"

#include "core/domain/ThemeColors.h"
#include "core/json/JsonWriter.h"
#include "core/util/Text.h"

#include <cmath>

namespace velaro {

namespace {

ChartTheme chartTheme(bool dark) {
    const auto hex = [dark](ThemeColor name) { return QString::fromLatin1(themeColorHex(name, dark)); };
    return {dark, hex(ThemeColor::Line), hex(ThemeColor::Ink3), hex(ThemeColor::Ink), hex(ThemeColor::BgSurface)};
}

} // namespace

ChartTheme ChartTheme::light() {
    return chartTheme(false);
}

ChartTheme ChartTheme::darkTheme() {
    return chartTheme(true);
}

QString chartNumber(double value) {
    // The JSON writer already prints numbers exactly as the stored figures read.
    JsonWriter writer;
    writer.value(value);
    return QString::fromLatin1(writer.bytes());
}

SvgBuilder::SvgBuilder(double width, double height, const QString& accessibleLabel) {
    m_out = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" width=\"100%\" "
                           "height=\"%2\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"%3\">")
                .arg(svgNumber(width), svgNumber(height), escapeHtml(accessibleLabel));
}

// The tag and the attribute names go out as given; attribute values, tooltip and text are escaped.
// With neither tooltip nor text the element closes itself.
void SvgBuilder::add(QStringView tag, const QList<SvgAttribute>& attributes, const QString& tooltip,
                     const QString& text) {
    m_out += u'<';
    m_out += tag;
    for (const SvgAttribute& attribute : attributes) {
        m_out += u' ' + attribute.name + QStringLiteral("=\"") + escapeHtml(attribute.value) + u'"';
    }
    if (tooltip.isEmpty() && text.isEmpty()) {
        m_out += QStringLiteral("/>");
        return;
    }
    m_out += u'>';
    if (!tooltip.isEmpty())
        m_out += QStringLiteral("<title>") + escapeHtml(tooltip) + QStringLiteral("</title>");
    m_out += escapeHtml(text) + QStringLiteral("</");
    m_out += tag;
    m_out += u'>';
}

QString SvgBuilder::finish() const {
    return m_out + QStringLiteral("</svg>");
}

QString svgNumber(double value) {
    // Scaling by 100 around the rounding keeps two decimals: 10.456 becomes 1046, then 10.46.
    return chartNumber(std::round(value * 100) / 100);
}

QString svgPoints(const QList<QPointF>& points) {
    QStringList pairs;
    pairs.reserve(points.size());
    for (const QPointF& point : points) {
        pairs.append(svgNumber(point.x()) + u',' + svgNumber(point.y()));
    }
    return pairs.join(u' ');
}

// "#11223380" gives the colour "#112233" and alpha 128, so an opacity of 1 becomes 128 / 255,
// printed as 0.502. At a final opacity of 1 the opacity attribute is left out.
QList<SvgAttribute> svgPaint(QStringView property, QStringView hex, double opacity) {
    QList<SvgAttribute> attributes{{property.toString(), hex.left(7).toString()}};
    if (hex.size() == 9) {
        bool ok = false;
        const int alpha = hex.sliced(7).toInt(&ok, 16);
        if (ok)
            opacity *= alpha / 255.0;
    }
    if (opacity < 1)
        attributes.append(
            {property.toString() + QStringLiteral("-opacity"), chartNumber(std::round(opacity * 1000) / 1000)});
    return attributes;
}

} // namespace velaro
