#include "Fixtures.h"
#include "WindowTestSupport.h"
#include "core/logic/SharedState.h"
#include "core/logic/StartupSettings.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/Forms.h"
#include "core/windows/frmMain.h"
#include "platform/base/Clock.h"
#include "platform/widgets/DataNavigator.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/RichTextBox.h"
#include "timelog/windows/TimeLogging.h"
#include "timelog/windows/frmDisplay.h"
#include "timelog/windows/frmEntryWithFrames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTextEdit>

namespace {

// The box that has the focus: the box itself where the focus is in one of its parts.
QWidget* focusedBox(const QList<QWidget*>& boxes) {
    for (QWidget* box : boxes)
        if (box->hasFocus())
            return box;
    return QApplication::focusWidget();
}

QString nameOf(const QWidget* w) {
    return w ? w->objectName() : QStringLiteral("nothing");
}

// The boxes Tab (or Shift+Tab) walks to from the first until it comes back to the first. A date
// box takes Tab from one of its parts to the next before it lets the focus go.
QStringList walk(QWidget* first, const QList<QWidget*>& boxes, bool backwards = false) {
    first->setFocus();
    QStringList visited{nameOf(focusedBox(boxes))};
    for (int press = 0; press < 10 * boxes.size(); ++press) {
        // Shift+Tab comes as Backtab, as the window system sends it.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = focusedBox(boxes);
        if (now == first)
            break;
        if (nameOf(now) != visited.last())
            visited << nameOf(now);
    }
    return visited;
}

QStringList reversed(QStringList names) {
    std::reverse(names.begin() + 1, names.end());
    return names;
}

} // namespace

// The Display and Data entry windows by keyboard alone: Tab and Shift+Tab walk every box, the
// notes too, and the Display window's navigator moves through the logs.
class TestWindowKeys : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;
    QString m_path;

    frmDisplay* display() {
        return static_cast<frmDisplay*>(childWindow(ChildWindow::Kind::Display, "1"));
    }
    frmEntryWithFrames* entry() {
        return static_cast<frmEntryWithFrames*>(childWindow(ChildWindow::Kind::Entry, "1"));
    }

    QString stored(const QString& field) {
        return Fixtures::sqlite3Tool(m_path,
                                     "SELECT group_concat(v, '|') FROM (SELECT [" + field +
                                         "] AS v FROM Vellagons ORDER BY [Indexing Field])");
    }

private Q_SLOTS:
    void initTestCase() { registerTimeLogging(); }

    void init() {
        TestSupport::freshProgram();
        StartupSettings::readFontsCaptionsAndEmployee();
        Clock::setNow(QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
        m_path = Fixtures::newDatabase(TestSupport::newFolder() + "/logs.mdb");
        const QStringList clients{"First", "Second", "Third"};
        for (qsizetype day = 0; day < clients.size(); ++day)
            Fixtures::execRaw(m_path, {QStringLiteral("INSERT INTO Vellagons (Client, Vellagon, "
                                                      "[Beginning Time]) VALUES ('%1', 'notes "
                                                      "of %1', '2025-03-0%2 09:00:00')")
                                           .arg(clients[day])
                                           .arg(day + 1)});
        gstrDatabasePath = m_path;
        m_main = TestSupport::showMainWindow();
        NewFirstChildWindow(ChildWindow::Kind::Display);
        NewFirstChildWindow(ChildWindow::Kind::Entry);
    }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    void tabLeavesTheNotesOfTheDataEntryWindow() {
        frmEntryWithFrames* w = entry();
        Forms::setFocus(w);
        const QList<QWidget*> boxes{w->Combo1, w->Combo2,       w->Combo3,    w->Combo4,
                                    w->Text1,  w->RichTextBox1, w->DTPicker1, w->DTPicker2};
        const QStringList order{"Combo1", "Combo2",       "Combo3",    "Combo4",
                                "Text1",  "RichTextBox1", "DTPicker1", "DTPicker2"};
        QCOMPARE(walk(w->Combo1, boxes), order);
        QCOMPARE(walk(w->Combo1, boxes, true), reversed(order));

        // Typing, then leaving the notes either way, stores what was typed and nothing more.
        w->Combo1->setEditText("Fourth");
        w->RichTextBox1->setFocus();
        QTest::keyClicks(w->RichTextBox1, "Argued");
        QTest::keyClick(w->RichTextBox1, Qt::Key_Tab);
        QVERIFY(w->DTPicker1->hasFocus());
        w->RichTextBox1->setFocus();
        QTest::keyClicks(w->RichTextBox1, " the motion.");
        QTest::keyClick(w->RichTextBox1, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w->Text1->hasFocus());
        w->mnuLogcompleted_Click();
        QCOMPARE(stored("Vellagon"), "notes of First|notes of Second|notes of Third|Argued the "
                                     "motion.");
    }

    void tabWalksTheDisplayWindowToItsNavigator() {
        frmDisplay* w = display();
        Forms::setFocus(w);
        QList<QWidget*> boxes{w->Text1,   w->Text2,           w->Text3,        w->Text4,
                              w->Text5,   w->Text7,           w->Text8,        w->Text9,
                              w->Slider1, w->Adodc1Navigator, w->RichTextBox1, w->RichTextBox2};
        const QStringList order{"Text1",        "Text2", "Text3", "Text4", "Text5",
                                "RichTextBox2", "Text7", "Text8", "Text9", "Adodc1Navigator"};
        QCOMPARE(walk(w->Text1, boxes), order);
        QCOMPARE(walk(w->Text1, boxes, true), reversed(order));
        // The graphics view takes the notes' place.
        w->mnuGraphics_Click();
        QStringList graphics = order;
        graphics.replace(order.indexOf("RichTextBox2"), "RichTextBox1");
        QCOMPARE(walk(w->Text1, boxes), graphics);
        w->mnuText_Click();

        // Walking through the notes of a log and on to the next log stores nothing.
        QCOMPARE(w->Text1->text(), "Third");
        w->Text5->setFocus();
        for (int press = 0; press < 5; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w->Adodc1Navigator->hasFocus());
        QTest::keyClick(w->Adodc1Navigator, Qt::Key_Left);
        QCOMPARE(w->Text1->text(), "Second");
        QCOMPARE(stored("Vellagon"), "notes of First|notes of Second|notes of Third");
    }

    // A user without a mouse moves through the logs from the navigator, as from its buttons.
    void theNavigatorMovesByKeys() {
        frmDisplay* w = display();
        Forms::setFocus(w);
        w->Adodc1Navigator->setFocus();
        const QList<std::pair<Qt::Key, QString>> steps{
            {Qt::Key_Home, "First"},    {Qt::Key_Right, "Second"},  {Qt::Key_Down, "Third"},
            {Qt::Key_Right, "Third"},   {Qt::Key_PageUp, "Second"}, {Qt::Key_Left, "First"},
            {Qt::Key_Up, "First"},      {Qt::Key_End, "Third"},     {Qt::Key_Up, "Second"},
            {Qt::Key_PageDown, "Third"}};
        for (const auto& [key, client] : steps) {
            QTest::keyClick(w->Adodc1Navigator, key);
            QCOMPARE(w->Text1->text(), client);
            QVERIFY(w->Adodc1Navigator->hasFocus());
        }
        QCOMPARE(w->Slider1->value(), 100);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestWindowKeys)
#include "test_window_keys.moc"
