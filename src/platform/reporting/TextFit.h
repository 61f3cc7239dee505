#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

// Figures and captions stand whole on one line: one that is wider than its room is printed
// smaller rather than wrapped or cut. This is that rule, for every printout.
namespace TextFit {

// Sizes are tried in steps this fine (points), so that a page holds few distinct fonts.
constexpr double Step = 0.25;

// The point size at which a line of text fits a width (pixels of the device): the font's
// own when it fits, else the largest smaller size, in whole steps, at which it does (at least
// one step).
double pointSize(const QFont& font, QPaintDevice* device, const QString& line, double width);

} // namespace TextFit
