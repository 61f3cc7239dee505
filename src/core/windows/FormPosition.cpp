/*
 * Saves and restores window positions in settings under each form's tag, as text "left, top,
 * width, height" in twips measured from the corner of the screen's free area. SaveFormPosition
 * converts a window's frame from pixels and stores it. RestoreFormPosition reads the text and lets
 * FormPositionRules::place fit it to the screen in twips. It then converts the result back to
 * pixels and applies it unless the window is minimized or maximized. The rules work on numbers
 * only, so they need no widget.
 */
#include "FormPosition.h"

#include "Forms.h"
#include "platform/settings/Settings.h"
#include "platform/widgets/FramePlacement.h"
#include "platform/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cmath>
#include <limits>

namespace {

const QString Section = QStringLiteral("FormPosition");

// Whole number, halves to the even neighbour.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Refuses non-numbers, infinities, NaN and anything beyond the 32-bit range. " 7 " gives 7
    // because the text is trimmed, "2.5" gives 2 and "3.5" gives 4.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return std::nullopt;
    return qint64(std::nearbyint(value));
}

// The part of the screen that windows may take: panels and docks left out.
QRect screenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024 by 768 area stands for it.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

namespace FormPositionRules {

QString format(const TwipsRect& rect) {
    return QStringLiteral("%1, %2, %3, %4")
        .arg(rect.left)
        .arg(rect.top)
        .arg(rect.width)
        .arg(rect.height);
}

std::optional<TwipsRect> parse(const QString& stored) {
    // "1,2,3" or "1,2,3,4,5" is refused, and so is the whole value if any one part is not a
    // number.
    const QStringList parts = stored.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    std::optional<qint64> values[4];
    for (int i = 0; i < 4; ++i)
        if (!(values[i] = wholeNumber(parts[i])))
            return std::nullopt;
    return TwipsRect{*values[0], *values[1], *values[2], *values[3]};
}

// Takes the whole screen. For a width of 15360.4 twips, width becomes 15360 and the rounded
// remainder 0.4 gives left 0.
TwipsRect fullPlacement(double screenWidth, double screenHeight) {
    TwipsRect r;
    r.width = qint64(std::nearbyint(screenWidth));
    r.height = qint64(std::nearbyint(screenHeight));
    r.left = qint64(std::nearbyint(screenWidth - r.width)) / 2;
    r.top = qint64(std::nearbyint(screenHeight - r.height)) / 2;
    return r;
}

TwipsRect place(const QString& stored, double screenWidth, double screenHeight) {
    if (stored.trimmed().isEmpty())
        return fullPlacement(screenWidth, screenHeight);
    // A malformed value (edited by hand, say) is treated as no value rather than stopping start-up.
    std::optional<TwipsRect> r = parse(stored);
    if (!r)
        return fullPlacement(screenWidth, screenHeight);
    // A left edge off the screen, negative or past the right side, moves to half the screen width;
    // the size check below then decides. On a screen 19200 wide, left -300 with width 9000 becomes
    // 9600, and 9600+9000=18600 fits. With width 12000 it reaches 21600, and the full placement is
    // used instead.
    if (r->left > screenWidth || r->left < 0)
        r->left = qint64(std::nearbyint(screenWidth)) / 2;
    if (r->top > screenHeight || r->top < 0)
        r->top = qint64(std::nearbyint(screenHeight)) / 2;
    // A window reaching past the right or bottom edge is not shrunk; the full-screen placement
    // replaces it.
    if (r->left + r->width > screenWidth || r->top + r->height > screenHeight)
        return fullPlacement(screenWidth, screenHeight);
    return *r;
}

} // namespace FormPositionRules

void SaveFormPosition(QWidget* frm) {
    // The frame, as the user sees the window, from the corner of the screen's free area.
    const QRect geometry =
        frm->isWindow() ? FramePlacement::normalFrame(frm).translated(-screenRect().topLeft())
                        : frm->geometry();
    // Rounds to the nearest twip, with halves away from zero.
    const auto twips = [](int pixels) {
        return qint64(std::llround(Twips::fromPixels(pixels)));
    };
    const TwipsRect r{twips(geometry.x()), twips(geometry.y()), twips(geometry.width()),
                      twips(geometry.height())};
    Settings::setValue(Section, Forms::tag(frm), FormPositionRules::format(r));
}

void RestoreFormPosition(QWidget* frm) {
    const QRect screen = screenRect();
    const TwipsRect r = FormPositionRules::place(Settings::value(Section, Forms::tag(frm)),
                                                 Twips::fromPixels(screen.width()),
                                                 Twips::fromPixels(screen.height()));
    // A minimized or maximized window keeps its state: the stored place is read but not applied.
    if (frm->isMinimized() || frm->isMaximized())
        return;
    // The stored twips are relative to the free area, so its origin is added back.
    const QRect placed(screen.x() + Twips::toPixels(r.left), screen.y() + Twips::toPixels(r.top),
                       Twips::toPixels(r.width), Twips::toPixels(r.height));
    if (frm->isWindow())
        FramePlacement::place(frm, placed); // title bar and borders within the screen
    else
        frm->setGeometry(placed);
}
