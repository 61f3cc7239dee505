#include "TextFit.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace TextFit {

namespace {

double widthAt(QFont font, double points, QPaintDevice* device, const QString& line) {
    font.setPointSizeF(points);
    return QFontMetricsF(font, device).horizontalAdvance(line);
}

} // namespace

double pointSize(const QFont& font, QPaintDevice* device, const QString& line, double width) {
    const double size = font.pointSizeF();
    const double natural = QFontMetricsF(font, device).horizontalAdvance(line);
    if (natural <= width)
        return size;
    // Widths grow about in proportion to the size; the steps below settle what rounding and
    // hinting leave over.
    double points = std::floor(size * std::max(0.0, width) / natural / Step) * Step;
    points = std::max(std::min(points, size - Step), Step);
    while (points > Step && widthAt(font, points, device, line) > width)
        points -= Step;
    return std::max(points, Step);
}

} // namespace TextFit
