#include "Fixtures.h"
#include "WindowTestSupport.h"
#include "core/logic/SharedState.h"
#include "core/logic/StartupSettings.h"
#include "timelog/windows/frmDisplay.h"
#include "timelog/windows/frmEntryWithFrames.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <memory>

namespace {

// The controls that stand side by side in the window: its own children and those of its
// frames, each with its place in window coordinates.
void collect(const QWidget* window, const QWidget* parent,
             QList<std::pair<const QWidget*, QRect>>& found) {
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(window) || child->size().isEmpty())
            continue;
        found.append({child, QRect(child->mapTo(window, QPoint(0, 0)), child->size())});
        if (qobject_cast<const QGroupBox*>(child))
            collect(window, child, found);
    }
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The height a line box leaves its text: a line box draws its text only inside its frame and
// margins, so a line is whole only when the font's full height fits there.
int lineRoom(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.state |= QStyle::State_Sunken;
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins())
        .height();
}

// Every box whose line of text is cut: too low for its font, or not whole inside what holds it.
// The text of a list or date box is a line box inside it.
QStringList cutLines(const QWidget* window) {
    QStringList found;
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(window))
            continue;
        const QWidget* box = edit->objectName().isEmpty() ? edit->parentWidget() : edit;
        if (lineRoom(edit) < QFontMetrics(edit->font()).height())
            found << nameOf(box) + " is too low for its font";
        const QRect line(edit->mapTo(window, QPoint(0, 0)), edit->size());
        for (const QWidget* holder = edit->parentWidget(); holder != window;
             holder = holder->parentWidget())
            if (!QRect(holder->mapTo(window, QPoint(0, 0)), holder->size()).contains(line))
                found << nameOf(box) + " is cut by " + nameOf(holder);
    }
    return found;
}

// Every pair of controls that cover each other (a frame and what it holds excepted), every
// control that reaches beyond the window and every line of text cut.
QStringList faults(const QWidget* window) {
    QList<std::pair<const QWidget*, QRect>> controls;
    collect(window, window, controls);
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto& [a, ra] = controls[i];
        if (!window->rect().contains(ra))
            found << nameOf(a) + " leaves the window";
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const auto& [b, rb] = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (ra.intersects(rb))
                found << nameOf(a) + " covers " + nameOf(b);
        }
    }
    return found + cutLines(window);
}

} // namespace

// The windows laid out in twips keep their controls apart, and show every box's text whole, at
// every size they can be given and in the fonts a user may choose for them (Edit, Fonts).
class TestWindowLayout : public QObject {
    Q_OBJECT

    static void fonts() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::newRow("first start's") << QString() << QString();
        const std::pair<const char*, const char*> chosen[] = {{"DejaVu Sans", "8"},
                                                              {"Liberation Sans", "10.5"},
                                                              {"DejaVu Serif", "12"},
                                                              {"Liberation Serif", "14"}};
        for (const auto& [name, size] : chosen)
            QTest::addRow("%s %s", name, size) << QString(name) << QString(size);
    }

    static void chooseFont() {
        QFETCH(QString, name);
        QFETCH(QString, size);
        if (name.isEmpty())
            return;
        gstrDisplayFontName = gstrEntryFontName = name;
        gstrDisplayFontSize = gstrEntryFontSize = size;
    }

    void checkSizes(QWidget* window) {
        window->show();
        const QSize least = window->minimumSize();
        QVERIFY(!least.isEmpty());
        // The smallest, a quarter of a tiled 1600 x 900 area, and a large one.
        for (const QSize size :
             {least, least + QSize(37, 23), QSize(1600, 225), QSize(400, 900), QSize(1600, 900)}) {
            window->resize(size);
            QCOMPARE(window->size(), size.expandedTo(least));
            const QStringList found = faults(window);
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("at %1 x %2: %3")
                                                     .arg(size.width())
                                                     .arg(size.height())
                                                     .arg(found.join(", "))));
        }
        // Asked for less, it stays at its least size.
        window->resize(100, 80);
        QCOMPARE(window->size(), least);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        StartupSettings::readFontsCaptionsAndEmployee();
        gstrDatabasePath = Fixtures::newDatabase(TestSupport::newFolder() + "/LOG.MDB");
    }

    void theDataEntryWindowNeverOverlapsItsFields_data() { fonts(); }
    void theDataEntryWindowNeverOverlapsItsFields() {
        chooseFont();
        auto window = std::make_unique<frmEntryWithFrames>();
        checkSizes(window.get());
    }

    void theDisplayWindowNeverOverlapsItsBoxes_data() { fonts(); }
    void theDisplayWindowNeverOverlapsItsBoxes() {
        chooseFont();
        auto window = std::make_unique<frmDisplay>();
        checkSizes(window.get());
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestWindowLayout)
#include "test_window_layout.moc"
