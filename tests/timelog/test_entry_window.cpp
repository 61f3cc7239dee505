/*
 * Exercises the Data entry window frmEntryWithFrames against a new database file and a clock the
 * test sets, driving it through its widgets, timer slot and menu handlers as a user would. init
 * resets the shared program state, fixes the clock at Nine and points gstrDatabasePath at a new
 * file. Only then does load or showActive build the window, so the window is constructed from that
 * state. Saved logs are read back with the sqlite3 tool, and ScriptedDialogs records the messages
 * the window raises. Tests that need the child-window machinery build their own frmMain and end
 * the program before they return.
 */
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/logic/StartupSettings.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/Forms.h"
#include "core/windows/frmMain.h"
#include "platform/base/Clock.h"
#include "platform/database/Database.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/RichText.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/SortedItems.h"
#include "timelog/windows/TimeLogging.h"
#include "timelog/windows/frmEntryWithFrames.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

namespace {

// Fixed starting time for the clock; expected times are built from it in seconds, so
// Nine.addSecs(3600 + 60) is 10:01 on the same day.
const QDateTime Nine(QDate(2024, 3, 5), QTime(9, 0, 0));

} // namespace

class TestEntryWindow : public QObject {
    Q_OBJECT

    QString m_file;
    // Owns the window under test: load replaces it, destroying any earlier one, and cleanup drops
    // it after each test.
    std::unique_ptr<frmEntryWithFrames> m_window;

    // Builds a new window from whatever globals and lookup lists the test has set so far, so tests
    // change shared state before calling it.
    frmEntryWithFrames* load() {
        m_window = std::make_unique<frmEntryWithFrames>();
        return m_window.get();
    }

    // Shown as the active window, so that focus can be checked.
    frmEntryWithFrames* showActive() {
        frmEntryWithFrames* w = load();
        TestSupport::showActive(w);
        return w;
    }

    // Fills the fields a completed log needs. The client has blanks around it and is stored
    // trimmed, as a later test shows. The rate of 150 makes every stored fee 150 times the
    // duration. Tests change single fields afterwards to reach other cases.
    void typeEntry(frmEntryWithFrames* w) {
        w->Combo1->setEditText(" Smith, Ann ");
        w->Combo3->setEditText("Appeal");
        w->Combo4->setEditText("150");
        w->Text1->setText("Court appearance re motion");
        w->RichTextBox1->setPlainText("Argued the motion.");
    }

private Q_SLOTS:
    // The order matters: the first-start captions and fonts are read before the default employee
    // is overridden. The clock is fixed before any window exists, so the pickers open at 9:00,
    // which shows as "3/05/2024 09:00 AM".
    void init() {
        TestSupport::freshProgram();
        StartupSettings::readFontsCaptionsAndEmployee(); // a first start's captions and fonts
        gstrDefaultEmployee = "Doe, Jim";
        m_file = Fixtures::newDatabase(TestSupport::newFolder() + "/LOG.MDB");
        gstrDatabasePath = m_file;
        Clock::setNow(Nine);
    }
    void cleanup() { m_window.reset(); }

    // The lookup lists are filled unsorted and in mixed case so the test can tell that the window
    // sorts them itself.
    void loadFillsTheWindowFromTheSharedState() {
        MainLists& lists = mainLists();
        for (const char* client : {"smith, Ann", "Adams, Bo", "baker, Cy"})
            lists.List1[MainLists::Clients].addItem(client);
        for (const char* employee : {"Doe, Jim", "able, Kay"})
            lists.List1[MainLists::Employees].addItem(employee);
        for (const char* rate : {"0", "50", "75", "100", "125", "150"})
            lists.List1[MainLists::Rates].addItem(rate);
        for (const char* activity : {"Legal research", "court appearance re", "Call to"})
            lists.List1[MainLists::Activities].addItem(activity);

        // Sorted without regard to case, rates as text; no box takes its first item by itself.
        frmEntryWithFrames* w = load();
        // The case-blind sort keeps each item's own spelling: the client in small letters still
        // sorts after "baker, Cy".
        QCOMPARE(itemsOf(w->Combo1), (QStringList{"Adams, Bo", "baker, Cy", "smith, Ann"}));
        // Rates sort as text, not by value, so "100", "125" and "150" come before "50" because '1'
        // sorts before '5'.
        QCOMPARE(itemsOf(w->Combo4), (QStringList{"0", "100", "125", "150", "50", "75"}));
        QCOMPARE(itemsOf(w->List1),
                 (QStringList{"Call to", "court appearance re", "Legal research"}));
        // The activities list starts hidden, though it holds the three phrases sorted without
        // regard to case.
        QVERIFY(w->List1->isHidden());
        QCOMPARE(w->Combo1->currentText(), QString());
        QCOMPARE(w->Combo2->currentText(), "Doe, Jim"); // the default employee
        QCOMPARE(w->Combo4->currentText(), QString());
        // The ending picker shows the clock time as month/day/year with a two-digit day and a
        // 12-hour time with AM or PM.
        QCOMPARE(w->DTPicker2->text(), "3/05/2024 09:00 AM");
    }

    // The frame captions are the words the menus are built from. Frame1 gives the client texts
    // ("Add a Patient", "Inactive Patients"), Frame2 the employees item ("Doctors") and Frame3 the
    // project item ("Treatments"), each plural formed by adding an s.
    void theCaptionVariablesNameTheMenus() {
        gstrFrame1Caption = "Patient";
        gstrFrame2Caption = "Doctor";
        gstrFrame3Caption = "Treatment";
        frmEntryWithFrames* w = load();
        QCOMPARE((QStringList{w->mnuCClient->text(), w->mnuInactiveClients->text(),
                              w->mnuEmployees->text(), w->mnuProject->text()}),
                 (QStringList{"Add a Patient", "Inactive Patients", "Doctors", "Treatments"}));
    }

    // Three cases. With none, no item shows. With six files, only the first five get shown items.
    // With an empty third entry, the shown items stop before it even though a fourth file follows.
    void recentFilesShowAtMostFiveUpToTheFirstEmpty_data() {
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("six") << QStringList{"/1.mdb", "/2.mdb", "/3.mdb",
                                            "/4.mdb", "/5.mdb", "/6.mdb"}
                             << QStringList{"/1.mdb", "/2.mdb", "/3.mdb", "/4.mdb", "/5.mdb"};
        QTest::newRow("third empty")
            << QStringList{"/1.mdb", "/2.mdb", "", "/4.mdb"} << QStringList{"/1.mdb", "/2.mdb"};
    }
    void recentFilesShowAtMostFiveUpToTheFirstEmpty() {
        QFETCH(QStringList, recent);
        QFETCH(QStringList, shown);
        // The window reads the recent files from List2 of the shared lists when it is built.
        mainLists().List2 = recent;
        frmEntryWithFrames* w = load();
        QStringList visible;
        for (QAction* item : w->mnuFileName)
            if (item->isVisible())
                visible << item->text();
        QCOMPARE(visible, shown);
        // The separator shows only when at least one file item shows.
        QCOMPARE(w->mnuSeparator->isVisible(), !shown.isEmpty());
    }

    // The font name and the size text "14.5" reach each of the seven entry fields as a fractional
    // point size. Frame1 stands for the widgets that keep their own font.
    void theEntryFontReachesTheSevenFieldsOnly() {
        gstrEntryFontName = "DejaVu Serif";
        gstrEntryFontSize = "14.5";
        frmEntryWithFrames* w = load();
        for (QWidget* field : QList<QWidget*>{w->Text1, w->Combo1, w->Combo2, w->Combo3, w->Combo4,
                                              w->List1, w->RichTextBox1})
            QCOMPARE(field->font().family() + ' ' + QString::number(field->font().pointSizeF()),
                     "DejaVu Serif 14.5");
        QVERIFY(w->Frame1->font().family() != "DejaVu Serif");
    }

    // On a resize, Label1 is replaced by the window's file path with two blanks on each side. The
    // focus moves to the client box even though the summary line had it.
    void aResizeShowsThePathAndFocusesTheClient() {
        frmEntryWithFrames* w = showActive();
        w->Label1->setText("Vellagon saved");
        w->Text1->setFocus();
        w->resize(w->width() + 20, w->height() + 10);
        QCOMPARE(w->Label1->text(), "  " + m_file + "  ");
        QCOMPARE(QApplication::focusWidget(), w->Combo1);
    }

    // Traces the ending picker through one log. The timer copies the clock, 9:01. An Up key on the
    // hour section makes it 10:01 and stops it following the clock. A refused log leaves both the
    // time and that state. The completed log stores 10:01 although the clock reads 11:00; after
    // that the picker follows the clock again, and the next tick moves it to 11:01.
    void theEndingTimeFollowsTheClockUntilTheUserEditsIt() {
        frmEntryWithFrames* w = showActive();
        Clock::setNow(Nine.addSecs(60));
        w->Timer1_Timer();
        QCOMPARE(w->DTPicker2->dateTime(), Nine.addSecs(60));
        QVERIFY(w->endingTimeFollowsClock()); // the window's own change does not count

        w->DTPicker2->setFocus();
        w->DTPicker2->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(w->DTPicker2, Qt::Key_Up);
        const QDateTime edited = Nine.addSecs(3600 + 60);
        QCOMPARE(w->DTPicker2->dateTime(), edited);
        QVERIFY(!w->endingTimeFollowsClock());

        // Leaving the picker does not start the clock again; a refused log neither.
        w->Text1->setFocus();
        QVERIFY(!w->endingTimeFollowsClock());
        ScriptedDialogs dialogs;
        w->mnuLogcompleted_Click();
        QCOMPARE(dialogs.lastMessage(), "You did not enter a client or a project.");
        QVERIFY(!w->endingTimeFollowsClock());
        QCOMPARE(w->DTPicker2->dateTime(), edited);

        // The completed log keeps the edited time; the next entry follows the clock.
        typeEntry(w);
        Clock::setNow(Nine.addSecs(7200));
        w->mnuLogcompleted_Click();
        // Nine to 10:01 is 61 minutes, about 1.017 hours, stored as 1.1, and 1.1 hours at 150
        // gives the fee 165.0. Together with 20 minutes stored as .4 in a later test, this fits a
        // duration rounded up to the next tenth of an hour.
        QCOMPARE(Fixtures::sqlite3Tool(m_file, "SELECT [Ending Time], Duration, "
                                               "Fee FROM Vellagons"),
                 "2024-03-05 10:01:00|1.1|165.0");
        QVERIFY(w->endingTimeFollowsClock());
        Clock::setNow(Nine.addSecs(7260));
        w->Timer1_Timer();
        QCOMPARE(w->DTPicker2->dateTime(), Nine.addSecs(7260));
        QVERIFY(w->endingTimeFollowsClock());
    }

    // 7:32 to 7:44 on screen is 12 minutes, .2 hours, whatever seconds lie behind the minutes:
    // those the clock had when it set the times, or those an edited picker kept.
    void theMinutesShownAreTheTimesStoredAndBilled() {
        // The seconds 8 and 38 would show in the stored times if they were kept; the expected row
        // has :00 for both.
        const QDateTime begin(Nine.date(), QTime(7, 32, 8));
        const QDateTime end(Nine.date(), QTime(7, 44, 38));
        const QString stored = "2024-03-05 07:32:00|2024-03-05 07:44:00|0.2|30.0";

        // The clock is set before the window exists so the beginning picker takes 7:32:08. It is
        // moved before the timer tick so the ending picker takes 7:44:38.
        Clock::setNow(begin);
        frmEntryWithFrames* w = showActive();
        Clock::setNow(end);
        w->Timer1_Timer();
        QCOMPARE(w->DTPicker1->text() + " " + w->DTPicker2->text(),
                 "3/05/2024 07:32 AM 3/05/2024 07:44 AM");
        typeEntry(w);
        ScriptedDialogs dialogs;
        w->mnuLogcompleted_Click();
        // Picks the newest row by [Indexing Field], so each comparison checks the log just
        // written.
        const QString query = "SELECT [Beginning Time], [Ending Time], Duration, Fee FROM "
                              "Vellagons ORDER BY [Indexing Field] DESC LIMIT 1";
        QCOMPARE(Fixtures::sqlite3Tool(m_file, query), stored);

        // Typed over pickers that hold seconds: only the typed hours and minutes count.
        w->DTPicker1->setDateTime(QDateTime(Nine.date(), QTime(6, 10, 59)));
        w->DTPicker2->setDateTime(QDateTime(Nine.date(), QTime(6, 10, 1)));
        for (const auto& [picker, minutes] :
             {std::pair{w->DTPicker1, "32"}, std::pair{w->DTPicker2, "44"}}) {
            picker->setFocus();
            picker->setSelectedSection(QDateTimeEdit::HourSection);
            QTest::keyClicks(picker, "07");
            picker->setSelectedSection(QDateTimeEdit::MinuteSection);
            QTest::keyClicks(picker, minutes);
        }
        QCOMPARE(w->DTPicker1->text() + " " + w->DTPicker2->text(),
                 "3/05/2024 07:32 AM 3/05/2024 07:44 AM");
        typeEntry(w);
        w->mnuLogcompleted_Click();
        // The second log saves without any message and stores exactly the same row as the first.
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(Fixtures::sqlite3Tool(m_file, query), stored);
    }

    // Across the night the clocks go forward, 1:30 to 3:30 on screen is one hour of work.
    void theDurationStoredIsTheRealTimeElapsed() {
        // Skipped where the zone is unknown, since the expected duration depends on the Berlin
        // change to summer time that night.
        if (!TestSupport::berlinKnown())
            QSKIP("no time zone data on this machine");
        const TestSupport::TimeZone berlin("Europe/Berlin");
        // In Berlin, clocks jump from 2:00 to 3:00 on this night, so the wall times 1:30 and 3:30
        // are one real hour apart. The row keeps the wall times but stores a duration of 1.0 and a
        // fee of 150.0, not 2.0 and 300.0.
        const QDate spring(2024, 3, 31);
        Clock::setNow(QDateTime(spring, QTime(1, 30)));
        frmEntryWithFrames* w = showActive();
        Clock::setNow(QDateTime(spring, QTime(3, 30)));
        w->Timer1_Timer();
        typeEntry(w);
        ScriptedDialogs dialogs;
        w->mnuLogcompleted_Click();
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(Fixtures::sqlite3Tool(m_file, "SELECT [Beginning Time], [Ending Time], "
                                               "Duration, Fee FROM Vellagons"),
                 "2024-03-31 01:30:00|2024-03-31 03:30:00|1.0|150.0");
    }

    void aCompletedLogGoesToTheWindowsOwnFileAndClearsTheWindow() {
        frmEntryWithFrames* w = load();
        // The shared path is switched after the window is built; the log still goes to the
        // window's own file, and OTHER.MDB stays without rows.
        gstrDatabasePath = Fixtures::newDatabase(TestSupport::newFolder() + "/OTHER.MDB");
        typeEntry(w);
        w->Combo2->setEditText("Roe, Kim");
        // The picture in the notes ends up in the VellaGraphic column as data:image/png text,
        // which the LIKE expression checks.
        w->RichTextBox1->insertPicture(QImage(4, 4, QImage::Format_RGB32));
        // Both are moved to 9:20: the picker to make a 20-minute log, and the clock so the next
        // beginning time can be checked against it.
        Clock::setNow(Nine.addSecs(20 * 60));
        w->DTPicker2->setDateTime(Nine.addSecs(20 * 60));
        ScriptedDialogs dialogs;
        w->mnuLogcompleted_Click();
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(Fixtures::logCount(gstrDatabasePath), 0);
        // 20 minutes is .4 hours, and at 150 an hour that is a fee of 60.0. The typed employee
        // replaces the default one for this row only.
        QCOMPARE(Fixtures::sqlite3Tool(m_file, "SELECT Client, Employee, Fee, VellaGraphic LIKE "
                                               "'%data:image/png%' FROM Vellagons"),
                 "Smith, Ann|Roe, Kim|60.0|1");
        // The shared duration text has no leading zero.
        QCOMPARE(gstrDuration, ".4");
        QCOMPARE(w->Label1->text(), "Vellagon saved");
        // After saving, the client, Combo3, rate and summary are emptied, and the employee box
        // falls back to the default employee.
        QCOMPARE(
            (QStringList{w->Combo1->currentText(), w->Combo2->currentText(),
                         w->Combo3->currentText(), w->Combo4->currentText(), w->Text1->text()}),
            (QStringList{"", "Doe, Jim", "", "", ""}));
        QVERIFY(w->RichTextBox1->document()->isEmpty());
        QCOMPARE(w->DTPicker1->dateTime(), Nine.addSecs(20 * 60)); // the next log begins now
    }

    // Each row fails one check: a client of blanks, an ending five minutes before the 9:00
    // beginning, or a beginning typed as 30 February. The others are a 201-character client, a
    // rate that is not a number, a fee of 9999999999 an hour over 6000 minutes (100 hours), and a
    // database file removed before the log.
    void aRefusedLogKeepsEveryField_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("endingMinutes");
        QTest::addColumn<QString>("typedBeginning"); // over the whole box, not finished
        QTest::addColumn<bool>("fileGone");
        QTest::addColumn<QString>("message");
        QTest::newRow("no client or project")
            << "  "
            << "150" << 20 << "" << false << "You did not enter a client or a project.";
        QTest::newRow("ending before beginning")
            << "Smith, Ann"
            << "150" << -5 << "" << false << "The ending time is earlier";
        QTest::newRow("a beginning that is no date")
            << "Smith, Ann"
            << "150" << 20 << "2/30/2024 9:00" << false << "The Beginning Time";
        QTest::newRow("a client longer than its field")
            << QString(201, 'x') << "150" << 20 << "" << false << "The Client field";
        QTest::newRow("a rate that is no number")
            << "Smith, Ann"
            << "ten" << 20 << "" << false << "The Rate (hourly) \"ten\"";
        QTest::newRow("a fee past what the file keeps")
            << "Smith, Ann"
            << "9999999999" << 6000 << "" << false << "The fee, 100.0 hours";
        QTest::newRow("file gone")
            << "Smith, Ann"
            << "150" << 20 << "" << true << "Error in Log completed function: ";
    }
    // Whatever refuses the log, the fields, both pickers, the notes with their picture and the
    // file keep their state, and Label1 changes from the saved text to the not-saved one. Only the
    // message differs by row, and only its opening is matched.
    void aRefusedLogKeepsEveryField() {
        QFETCH(QString, client);
        QFETCH(QString, rate);
        QFETCH(int, endingMinutes);
        QFETCH(QString, typedBeginning);
        QFETCH(bool, fileGone);
        QFETCH(QString, message);
        frmEntryWithFrames* w = showActive();
        w->Combo1->setEditText(client);
        w->Combo4->setEditText(rate);
        w->Text1->setText("  summary");
        w->RichTextBox1->setHtml("<b>bold</b> notes");
        w->RichTextBox1->insertPicture(QImage(4, 4, QImage::Format_RGB32));
        // Captured before the log, so the later comparison covers the bold text and the picture,
        // not just the plain words.
        const QString notes = RichText::toStoredHtml(*w->RichTextBox1->document());
        w->DTPicker2->setDateTime(Nine.addSecs(endingMinutes * 60));
        if (fileGone)
            QFile::remove(m_file);
        w->Label1->setText("Vellagon saved"); // as the last log left it

        ScriptedDialogs dialogs;
        // Ctrl+A selects the whole picker text so the typed beginning replaces it. The check after
        // the refusal shows the picker's dateTime still at Nine.
        if (!typedBeginning.isEmpty()) {
            w->DTPicker1->setFocus();
            QTest::keyClick(w->DTPicker1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w->DTPicker1, typedBeginning);
        }
        w->mnuLogcompleted_Click();
        // Prints the whole message on failure, since only its opening is compared.
        QVERIFY2(dialogs.lastMessage().startsWith(message), qPrintable(dialogs.lastMessage()));
        QCOMPARE((QStringList{w->Combo1->currentText(), w->Combo2->currentText(),
                              w->Combo4->currentText(), w->Text1->text(), w->Label1->text()}),
                 (QStringList{client, "Doe, Jim", rate, "  summary", "Vellagon not saved"}));
        QCOMPARE(w->DTPicker1->dateTime(), Nine);
        QCOMPARE(RichText::toStoredHtml(*w->RichTextBox1->document()), notes);
        QCOMPARE(w->DTPicker2->dateTime(), Nine.addSecs(endingMinutes * 60));
        if (fileGone)
            QVERIFY(!QFile::exists(m_file));
        else
            QCOMPARE(Fixtures::logCount(m_file), 0);
        // Only the blank-client row is checked for focus returning to the client box, and only
        // where the file still exists.
        if (!fileGone && client.trimmed().isEmpty())
            QCOMPARE(QApplication::focusWidget(), w->Combo1);
    }

    void theNewButtonOpensAnotherEntryWindowReadyForTyping() {
        // Registering the time-logging windows lets NewFirstChildWindow build the first entry
        // window. Its New button then opens a second one, numbered 2 in gstrEntryIndex and its
        // caption and focused on the client box, while an unknown button name opens nothing.
        registerTimeLogging();
        frmMain main;
        main.resize(1000, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        NewFirstChildWindow(ChildWindow::Kind::Entry);
        auto* first = static_cast<frmEntryWithFrames*>(currentEntryWindow());
        first->Toolbar1_ButtonClick("New");
        QCOMPARE(gstrEntryIndex, "2");
        QCOMPARE(activeChildWindow()->Caption(), "Data entry form 2");
        // A new window opens with the client field focused.
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<frmEntryWithFrames*>(activeChildWindow())->Combo1);
        first->Toolbar1_ButtonClick("Nothing");
        QCOMPARE(openChildWindows().size(), 2);
        // Closes the child windows, then delivers the pending deferred deletions so they are
        // destroyed before the stack-allocated main window goes out of scope.
        ExitProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "&Lists" shares the access key; Qt would take turns between the two at each press.
    void altLCompletesTheLogAtEveryPress() {
        registerTimeLogging();
        frmMain main;
        main.resize(1000, 800);
        TestSupport::showActive(&main);
        NewFirstChildWindow(ChildWindow::Kind::Entry);
        auto* w = static_cast<frmEntryWithFrames*>(currentEntryWindow());
        QCOMPARE(QApplication::focusWidget(), w->Combo1);
        ScriptedDialogs dialogs;
        // Each press goes to whichever widget has the focus; three refusals for the empty client
        // show that every press reached the log command.
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(dialogs.messages(),
                 QStringList(3, QStringLiteral("You did not enter a client or a project.")));
        ExitProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestEntryWindow)
#include "test_entry_window.moc"
