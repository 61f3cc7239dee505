#include "Twips.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace Twips {

namespace {

// The height a box needs to show its line of text whole: its font's full height (descenders
// and underscores included), its margins and its frame. A layout's twips are sized for the
// font it was drawn with; the user's font may be taller. Other controls need no more than
// they are given.
int lineHeight(const QWidget* control) {
    const bool showsALine = qobject_cast<const QLineEdit*>(control) ||
                            qobject_cast<const QComboBox*>(control) ||
                            qobject_cast<const QAbstractSpinBox*>(control);
    return showsALine ? control->minimumSizeHint().height() : 0;
}

} // namespace

double perPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int toPixels(double twips) {
    return int(std::lround(twips / perPixel()));
}

double fromPixels(int pixels) {
    return pixels * perPixel();
}

void place(QWidget* control, double left, double top, double width, double height) {
    if (width < 0 || height < 0)
        return;
    // The edges are rounded, not the sizes, so that controls placed edge to edge in twips meet
    // in pixels too, without a gap or an overlap.
    const int x = toPixels(left);
    const int y = toPixels(top);
    control->setGeometry(x, y, toPixels(left + width) - x,
                         std::max(toPixels(top + height) - y, lineHeight(control)));
}

void placeAtLeast(QWidget* control, double left, double top, double width, double height) {
    if (height < 0)
        return;
    place(control, left, top, width, std::max(height, fromPixels(control->sizeHint().height())));
}

void setMinimumSize(QWidget* window, double width, double height) {
    window->setMinimumSize(toPixels(width), toPixels(height));
}

} // namespace Twips
