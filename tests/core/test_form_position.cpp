/*
 * Checks how a stored position string becomes a window rectangle in twips on a 28800 by 16200
 * screen, that formatting and parsing give back the same numbers, and that a window's position can
 * be saved and restored. The data-driven rows cover out-of-range and malformed input. The widget
 * test shows that saving and then restoring under the same form tag gives back the same frame, and
 * that saving again stores the same text. init gives each test a fresh program state.
 */
#include "WindowTestSupport.h"
#include "core/windows/FormPosition.h"
#include "core/windows/Forms.h"
#include "platform/settings/Settings.h"

#include <QWidget>

// QTest::addColumn needs a registered metatype, so TwipsRect must be declared here before it can
// be a data column.
Q_DECLARE_METATYPE(TwipsRect)

using namespace FormPositionRules;

namespace {
constexpr double SW = 28800; // 1920 pixels at 15 twips
constexpr double SH = 16200; // 1080 pixels
// The rectangle that every unusable or misfitting stored value falls back to: the whole screen.
const TwipsRect Full{0, 0, 28800, 16200};
} // namespace

class TestFormPosition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { TestSupport::freshProgram(); }

    void placement_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<TwipsRect>("expected");
        QTest::newRow("nothing stored") << QString() << Full;
        QTest::newRow("blanks only") << "   " << Full;
        QTest::newRow("within the screen")
            << "1500, 900, 12000, 8000" << TwipsRect{1500, 900, 12000, 8000};
        // A negative left is moved to half the screen width (28800 / 2 = 14400), which is kept
        // because 14400 + 12000 fits within 28800.
        QTest::newRow("negative left, fits at half")
            << "-300, 900, 12000, 8000" << TwipsRect{14400, 900, 12000, 8000};
        // At 14400 + 20000 = 34400 the window would still overflow after halving, so the whole
        // screen is used.
        QTest::newRow("negative left, too wide at half") << "-300, 900, 20000, 8000" << Full;
        // A top past the screen moves to half the height (16200 / 2 = 8100), but the top is not
        // tested against the window's own height here.
        QTest::newRow("top beyond the screen")
            << "100, 20000, 1000, 1000" << TwipsRect{100, 8100, 1000, 1000};
        // 20000 + 10000 = 30000 exceeds 28800, and here the left is not moved; the whole screen is
        // used.
        QTest::newRow("left plus width too wide") << "20000, 0, 10000, 1000" << Full;
        // The right edge may sit exactly on the screen's edge: 0 + 28800 is accepted.
        QTest::newRow("exactly the screen width")
            << "0, 0, 28800, 1000" << TwipsRect{0, 0, 28800, 1000};
        // Fractions round half to even: 100.5 becomes 100 and 101.5 becomes 102.
        QTest::newRow("halves to even")
            << "100.5, 101.5, 1000, 1000" << TwipsRect{100, 102, 1000, 1000};
        // Hand-edited junk starts the program as with nothing stored.
        QTest::newRow("too few values") << "100, 200, 300" << Full;
        QTest::newRow("not a number") << "a, b, c, d" << Full;
        // A value too large for a twips coordinate counts as junk, like text that is not a number.
        QTest::newRow("huge") << "1e300, 0, 100, 100" << Full;
    }
    void placement() {
        QFETCH(QString, stored);
        QFETCH(TwipsRect, expected);
        // The screen size is passed in rather than read from the display, so the rows do not
        // depend on the machine.
        QCOMPARE(place(stored, SW, SH), expected);
    }

    void formatIsShortestDecimalJoinedByCommaBlank() {
        QCOMPARE(format({-15, 0, 12000, 8000}), "-15, 0, 12000, 8000");
        // parse's result is dereferenced directly, so the round trip relies on formatted text
        // always parsing.
        QCOMPARE(*parse(format({1, 2, 3, 4})), (TwipsRect{1, 2, 3, 4}));
    }

    // The rectangle is the frame's: a window placed before it is framed comes back with its
    // title bar and borders where they were.
    void savingThenRestoringGivesTheSameRectangle() {
        QWidget window;
        Forms::setTag(&window, "frmToDo");
        window.setGeometry(120, 90, 640, 480);
        window.show();
        SaveFormPosition(&window);
        QWidget other;
        // A second widget with the same tag reads what the first one saved.
        Forms::setTag(&other, "frmToDo");
        RestoreFormPosition(&other);
        other.show();
        QCOMPARE(other.frameGeometry(), window.frameGeometry());
        // Besides the frame, the client area comes back at the geometry that was first set.
        QCOMPARE(other.geometry(), QRect(120, 90, 640, 480));
        // Saving the restored window again stores the same text: windows do not creep.
        const QString first = Settings::value("FormPosition", "frmToDo");
        // It is shown again before saving, so that the frame it saves is the one it actually has
        // on screen.
        other.show();
        SaveFormPosition(&other);
        QCOMPARE(Settings::value("FormPosition", "frmToDo"), first);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestFormPosition)
#include "test_form_position.moc"
