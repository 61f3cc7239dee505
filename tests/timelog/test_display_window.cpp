/*
 * Tests the time log's Display window: first the slider and fee arithmetic of DisplayRules
 * directly, then frmDisplay windows on a fresh Vellagons file made for each test. init resets the
 * program, creates logs.mdb in a new folder, sets the display font globals and shows the main
 * window, and cleanup closes that window again. Each test puts its logs into the file with raw SQL
 * before a window opens. It then drives the window's handlers (menu clicks, toolbar buttons, focus
 * events, recordset moves) and checks the widgets, the globals, the captured dialogs and print
 * jobs, and what the file holds. open() gives a window the test owns alone, while start() opens
 * Display 1 and Entry 1 inside the main window.
 */
#include "Fixtures.h"
#include "PrintRecorder.h"
#include "ScriptedDialogs.h"
#include "WholeFigures.h"
#include "WindowTestSupport.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/Forms.h"
#include "core/windows/frmMain.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "platform/settings/Settings.h"
#include "platform/widgets/RichText.h"
#include "timelog/logic/DisplayRules.h"
#include "timelog/windows/TimeLogging.h"
#include "timelog/windows/frmDisplay.h"
#include "timelog/windows/frmEntryWithFrames.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <sqlite3.h>

namespace {

// Inserts one log whose beginning and ending are both begin, with notes "notes of <client>" and a
// fee of 0. A stored fee other than 0 therefore shows that the window computed one. It returns the
// client name.
QString addLog(const QString& path, const QString& client, const QString& begin,
               const QString& rate = QString(), double duration = 1.0) {
    Fixtures::execRaw(
        path, {QStringLiteral(
                   "INSERT INTO Vellagons (Client, [Beginning Time], [Ending Time], Rate, "
                   "Duration, Fee, Vellagon) VALUES ('%1', '%2', '%2', '%3', %4, 0, 'notes of %1')")
                   .arg(client, begin, rate)
                   .arg(duration)});
    return client;
}

// values is a whole SQL value list in the column order below, from Client to Duration; NULL may
// stand for any of them, as printingALog does for times and employee.
void insertLog(const QString& path, const QString& values) {
    Fixtures::execRaw(
        path,
        {QStringLiteral("INSERT INTO Vellagons (Client, Project, Employee, Rate, [Log Summary], "
                        "Vellagon, [Beginning Time], [Ending Time], Duration) VALUES (%1)")
             .arg(values)});
}

// A complete log: every column filled, half an hour from 10:05 to 10:35 with a duration of 0.5, so
// printing, deleting and saving have real values to work on.
const QString Full =
    "'Smith, Jo', 'MARKETING', 'Doe, Al', '150', 'Call', 'Talked it over.', '2025-08-24 10:05:00', "
    "'2025-08-24 10:35:00', 0.5";

} // namespace

class TestDisplayWindow : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;
    // The file of the current test, made new by init; aFileThatCannotBeReadIsReportedOnce replaces
    // it with a file that is no database.
    QString m_path;

    // A Display window of its own on the file.
    std::unique_ptr<frmDisplay> open() {
        // Set before the window is built so that it opens on this test's file;
        // anEmptyFileOpensQuietly checks that path() then equals m_path.
        gstrDatabasePath = m_path;
        // Held by a unique_ptr, so the window is destroyed when the test's pointer goes out of
        // scope, apart from the main window's children.
        auto w = std::make_unique<frmDisplay>();
        w->resize(900, 700);
        w->show();
        return w;
    }

    // Finds the Display child window with the given tag and casts it without checking; tag "1" is
    // the one start() opens.
    frmDisplay* display(const QString& tag = "1") {
        return static_cast<frmDisplay*>(childWindow(ChildWindow::Kind::Display, tag));
    }

    // Display window 1 and Entry window 1 in the main window, on the file with the given logs,
    // the display active.
    void start(const QStringList& logs = {}) {
        // The logs go in before the windows open, so the display reads them as it loads.
        for (const QString& values : logs)
            insertLog(m_path, values);
        gstrDatabasePath = m_path;
        // Ordering by beginning time makes the last record the newest log, which is the one the
        // display shows first.
        gstrRecordSource = "Select * From Vellagons ORDER BY [Beginning Time]";
        NewFirstChildWindow(ChildWindow::Kind::Display);
        // The Entry window is opened after the display, so the display is made active explicitly
        // on the next line.
        NewFirstChildWindow(ChildWindow::Kind::Entry);
        Forms::setFocus(display());
    }

    // Opens a connection of its own on each call, so it reads what has been stored in the file
    // rather than what the window's boxes show.
    QVariant stored(const QString& sql) { return Database::open(m_path).scalar(sql); }

private Q_SLOTS:
    // Registration is done once for the whole run, before any test's init.
    void initTestCase() { registerTimeLogging(); }

    void init() {
        TestSupport::freshProgram();
        m_path = Fixtures::newDatabase(TestSupport::newFolder() + "/logs.mdb");
        // Every test prints and measures in this font; aPrintedLogKeepsEachFigureWhole overrides
        // only the size, from its data rows.
        gstrDisplayFontName = "MS Sans Serif";
        gstrDisplayFontSize = "12";
        m_main = TestSupport::showMainWindow();
    }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    // The ends of the recordset; the rounding between them is the scroll arithmetic's.
    void theSliderAtTheEnds() {
        // The first log of three gives 0 and the second gives 67; with the first flag set the
        // result is 0, and with only the second it is 100, whatever the negative position.
        QCOMPARE(DisplayRules::sliderValue(false, false, 1, 3, 100), 0);
        QCOMPARE(DisplayRules::sliderValue(false, false, 2, 3, 100), 67);
        QCOMPARE(DisplayRules::sliderValue(true, true, -1, 0, 100), 0);
        QCOMPARE(DisplayRules::sliderValue(false, true, -3, 3, 100), 100);
        QCOMPARE(DisplayRules::sliderValue(true, false, -2, 3, 100), 0);
        // A slider at 0 gives no position at all, so releasing it there moves nothing; 50 of 100
        // over 3 logs gives position 2.
        QCOMPARE(DisplayRules::positionForSlider(0, 100, 3), std::optional<int>());
        QCOMPARE(DisplayRules::positionForSlider(50, 100, 3), std::optional<int>(2));
    }

    void feeMessages() {
        // The fee is rate times duration: 50 × 2.5 = 125 and 75 × 1.5 = 112.5, printed without
        // trailing zeros. An empty or non-numeric rate gives no message.
        QCOMPARE(DisplayRules::feeMessage("50", "2.5"),
                 std::optional<QString>("Fee for services is $125"));
        QCOMPARE(DisplayRules::feeMessage("75", "1.5"),
                 std::optional<QString>("Fee for services is $112.5"));
        QCOMPARE(DisplayRules::feeMessage(QString(), "2.5"), std::optional<QString>());
        QCOMPARE(DisplayRules::feeMessage("fifty", "2.5"), std::optional<QString>());
    }

    void atStartUpTheLogsAreReadOnceTheMainWindowIsDrawn() {
        // A file of a million logs would otherwise keep the program from appearing.
        addLog(m_path, "Older", "2005-08-01 09:00:00");
        addLog(m_path, "Newest", "2005-08-24 09:00:00");
        // The main window from init is closed so that a new one can load from the default file
        // setting below.
        TestSupport::closeMainWindow(m_main);
        // Points the default log file at the test's file, so MDIForm_Load opens a display on it.
        Settings::setValue("DefaultLogFile", "Default Log File", m_path);
        ScriptedDialogs dialogs;
        m_main = new frmMain;
        m_main->MDIForm_Load();
        // Loading alone reads nothing: no records and an empty client box until the window is
        // shown.
        QCOMPARE(display()->Adodc1->RecordCount(), 0);
        QCOMPARE(display()->Text1->text(), QString());
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        // QTRY waits for the read that comes after the main window is exposed; the newest log is
        // then the current one.
        QTRY_COMPARE(display()->Text1->text(), "Newest");
        QCOMPARE(display()->Adodc1->RecordCount(), 2);
        QCOMPARE(display()->Slider1->value(), 100);
        // The global begin date is the earliest beginning in the file, not the beginning of the
        // log shown.
        QCOMPARE(gvarBeginDate, QVariant(QDateTime(QDate(2005, 8, 1), QTime(9, 0))));
        QCOMPARE(activeChildWindow()->Caption(), "Data entry form 1");
    }

    void anEmptyFileOpensQuietly() {
        ScriptedDialogs dialogs;
        // A marker value, so the check below proves an empty file leaves the global begin date
        // untouched.
        gvarBeginDate = "kept";
        auto w = open();
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(gvarBeginDate.toString(), "kept");
        QCOMPARE(w->Slider1->value(), 0);
        QCOMPARE(w->path(), m_path);
        // Even a tiny window raises nothing.
        w->resize(30, 20);
        w->resize(2, 2);
        QVERIFY(dialogs.shown().isEmpty());
        // Nothing typed is taken, so Save changes has nothing to drop.
        TestSupport::typeOver(w->Text1, "Typed, Tom");
        QCOMPARE(w->Text1->text(), QString());
        // Save changes on the empty file writes no log and says nothing.
        w->mnuSaveChanges_Click();
        QCOMPARE(Fixtures::logCount(m_path), 0);
        QVERIFY(dialogs.shown().isEmpty());
    }

    void opensOnTheNewestLogAndTracksThePosition() {
        // Inserted out of beginning order, so the window has to sort them; it then shows C, the
        // latest beginning.
        addLog(m_path, "B", "2025-02-01 09:00:00");
        addLog(m_path, "C", "2025-03-01 09:00:00");
        addLog(m_path, "A", "2025-01-01 09:00:00");
        auto w = open();
        QCOMPARE(w->Text1->text(), "C");
        QCOMPARE(w->Slider1->value(), 100);
        // The global dates span all the logs: the earliest beginning, A, and the latest, C.
        QCOMPARE(gvarBeginDate.toDateTime(), QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
        QCOMPARE(gvarEndDate.toDateTime(), QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        QCOMPARE(w->RichTextBox2->toPlainText(), "notes of C");
        w->Adodc1->MoveFirst();
        QCOMPARE(w->Slider1->value(), 0);
        w->Adodc1->MoveNext();
        QCOMPARE(w->Slider1->value(), 67);

        // Releasing the slider at 0 moves nothing; at 50 it goes to the second log.
        w->Adodc1->MoveLast();
        // Setting the value and then calling Slider1_MouseUp stands for releasing the slider at
        // that place.
        w->Slider1->setValue(0);
        w->Slider1_MouseUp();
        QCOMPARE(w->Slider1->value(), 0);
        QCOMPARE(w->Text1->text(), "C");
        // 50 maps to position 2, the second log B, and the slider then snaps to 67, the value for
        // that log.
        w->Slider1->setValue(50);
        w->Slider1_MouseUp();
        QCOMPARE(w->Text1->text(), "B");
        QCOMPARE(w->Slider1->value(), 67);

        // A delete leaves the slider; the next move sets it.
        w->Adodc1->Delete();
        QCOMPARE(w->Slider1->value(), 67);
        w->Adodc1->MoveLast();
        QCOMPARE(w->Slider1->value(), 100);
    }

    void statusHints() {
        addLog(m_path, "A", "2025-01-01 09:00:00");
        auto w = open();
        // Set after the window has opened, so the hint shown below is read when the mouse moves,
        // not at opening.
        gstrFrame1Caption = "Matter";
        // Sends a synthetic mouse move with no buttons at (2, 2) straight to the widget, which is
        // what triggers its status hint.
        const auto hover = [](QWidget* target) {
            QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &move);
        };
        hover(w->Text1);
        QCOMPARE(w->Label1->text(), "Matter");
        hover(w->Slider1);
        // The slider's hint counts the records the window holds, here 1.
        QCOMPARE(w->Label1->text(), "  Use this slider to navigate through 1 Vellagon records  ");
        hover(w->Toolbar1);
        // The toolbar's hint is the window's own file, padded with two spaces on each side.
        QCOMPARE(w->Label1->text(), "  " + m_path + "  ");
    }

    void focusLossKeepsATypedEditAndShowsNewLogs() {
        addLog(m_path, "A", "2025-01-01 09:00:00");
        auto w = open();
        // The typed summary is not committed; losing focus has to store it.
        TestSupport::typeOver(w->Text5, "typed, not yet committed");
        // Added behind the window's back, so the refresh on losing focus has something new to
        // read.
        addLog(m_path, "Z", "2025-06-01 09:00:00");
        w->Form_LostFocus();
        QCOMPARE(stored("SELECT [Log Summary] FROM Vellagons WHERE Client = 'A'").toString(),
                 "typed, not yet committed");
        QCOMPARE(w->Adodc1->RecordCount(), 2);
        // The refresh keeps the current record on log A instead of moving to the newly read logs.
        QCOMPARE(w->Text1->text(), "A"); // still on the log it showed
        // A log completed while the window was in the background shows when it comes back.
        addLog(m_path, "Y", "2025-05-01 09:00:00");
        w->Form_Activate();
        QCOMPARE(w->Adodc1->RecordCount(), 3);
        QCOMPARE(w->Text1->text(), "A");
    }

    // A window reads its logs as it opens; the activation that comes with its showing, in the
    // same command, finds nothing new, while a later one reads again.
    void aNewWindowReadsItsLogsOnceAndLaterActivationsAgain() {
        addLog(m_path, "A", "2025-01-01 09:00:00");
        auto w = open();
        // The raw SQLite handle of the window's own connection, so statements it runs can be
        // counted.
        sqlite3* connection = w->Adodc1->database().handle();
        QStringList statements;
        // The callback has no captures so that it converts to the C function pointer
        // sqlite3_trace_v2 takes; for statement events its last argument is the SQL text.
        const auto trace = [](unsigned, void* list, void*, void* sql) {
            static_cast<QStringList*>(list)->append(QString::fromUtf8(static_cast<char*>(sql)));
            return 0;
        };
        // Traces only statement starts, and only while Form_Activate runs; the next call removes
        // the callback so later reads are not recorded into the local list.
        sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, trace, &statements);
        w->Form_Activate();
        sqlite3_trace_v2(connection, 0, nullptr, nullptr);
        // The activation right after opening ran no statement at all.
        QCOMPARE(statements, QStringList());
        QCOMPARE(w->Text1->text(), "A");

        // Letting the event loop run ends the command that opened the window, so the following
        // activation counts as a later one and reads again.
        QCoreApplication::processEvents();
        addLog(m_path, "Z", "2025-06-01 09:00:00");
        w->Form_Activate();
        QCOMPARE(w->Adodc1->RecordCount(), 2);
        QCOMPARE(w->Text1->text(), "A"); // still on the log it showed
    }

    void theFeeIsShownOnLeavingTheRateAndStoredOnChanges() {
        addLog(m_path, "A", "2025-01-01 09:00:00", "50", 2.5);
        auto w = open();
        // Leaving the rate box shows 50 × 2.5 = 125 in the status and sets gstrRate, but nothing
        // is written to the Fee column.
        w->Text4_LostFocus();
        QCOMPARE(w->Label1->text(), "Fee for services is $125");
        QCOMPARE(gstrRate, "50");
        QCOMPARE(stored("SELECT Fee FROM Vellagons"), 0.0); // shown only
        w->Label1->setText("before");
        // "n/a" gives no fee message, so the status keeps its earlier text.
        w->Text4->setText("n/a"); // no fee to show: the status stays
        w->Text4_LostFocus();
        QCOMPARE(w->Label1->text(), "before");

        TestSupport::typeOver(w->Text4, "33.33");
        TestSupport::typeOver(w->Text8, "1.1");
        // Update stores the fee worked out from the boxes: 33.33 × 1.1 = 36.663, then 33.33 × 2 =
        // 66.66.
        QVERIFY(w->Adodc1->Update());
        QCOMPARE(stored("SELECT Fee FROM Vellagons"), 36.663);
        TestSupport::typeOver(w->Text8, "2");
        QVERIFY(w->Adodc1->Update());
        QCOMPARE(stored("SELECT Fee FROM Vellagons"), 66.66);
        // A rate that is no number leaves the fee as it was.
        TestSupport::typeOver(w->Text4, "tbd");
        QVERIFY(w->Adodc1->Update());
        QCOMPARE(stored("SELECT Rate || ' ' || Fee FROM Vellagons"), "tbd 66.66");
        // A fee the column would not keep exactly is refused, the edit kept for correction,
        // rather than leave a fee that no longer follows the rate.
        ScriptedDialogs dialogs;
        TestSupport::typeOver(w->Text4, "2");
        // Rate 2 times 274877906944.0005 gives 549755813888.001, which is refused with a message,
        // the typed duration left in its box and the file unchanged.
        TestSupport::typeOver(w->Text8, "274877906944.0005");
        QVERIFY(!w->Adodc1->Update());
        QCOMPARE(dialogs.messages(),
                 QStringList({"The fee, 274877906944.0005 hours at the Rate (hourly) 2, is too "
                              "large to store. Check the rate and the times."}));
        QCOMPARE(w->Text8->text(), "274877906944.0005");
        QCOMPARE(stored("SELECT Rate || ' ' || Fee FROM Vellagons"), "tbd 66.66");
        // With .0001 the product 549755813888.0002 is accepted and stored.
        TestSupport::typeOver(w->Text8, "274877906944.0001");
        QVERIFY(w->Adodc1->Update());
        QCOMPARE(stored("SELECT Fee FROM Vellagons"), 549755813888.0002);
    }

    // The duration and beginning boxes are bound as a number and a date: text is refused and
    // stays for correction.
    void textThatIsNoNumberOrDateIsRefused() {
        addLog(m_path, "A", "2025-01-01 09:00:00", "100", 1.5);
        auto w = open();
        ScriptedDialogs dialogs;
        // Text8 is the duration box; the refused text stays in it and Update returns false.
        TestSupport::typeOver(w->Text8, "an hour");
        QVERIFY(!w->Adodc1->Update());
        QCOMPARE(w->Text8->text(), "an hour");
        // Dropping the refused duration makes the next refusal come from the date alone.
        w->Adodc1->CancelUpdate();
        TestSupport::typeOver(w->Text7, "yesterday");
        // A move tries to store the edit too, so the bad beginning makes MoveFirst fail.
        QVERIFY(!w->Adodc1->MoveFirst());
        QCOMPARE(dialogs.messages().size(), 2);
        // Concatenating the beginning and the duration shows that neither bad edit reached the
        // file.
        QCOMPARE(stored("SELECT [Beginning Time] || Duration FROM Vellagons"),
                 "2025-01-01 09:00:001.5");
    }

    void picturesInTheGraphicsViewSurviveAnEdit() {
        addLog(m_path, "A", "2025-01-01 09:00:00");
        // A small red picture stored as the document resource "pic" and inserted after some text,
        // then written to VellaGraphic as stored HTML.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QTextDocument source;
        QTextCursor(&source).insertText("Before the picture ");
        source.addResource(QTextDocument::ImageResource, QUrl("pic"), image);
        QTextCursor(&source).insertImage("pic");
        Database::open(m_path).write("UPDATE Vellagons SET VellaGraphic = ?",
                                     {RichText::toStoredHtml(source)});
        auto w = open();
        // Switches to the graphics box, RichTextBox1, and hides the notes box, RichTextBox2.
        w->mnuGraphics_Click();
        QVERIFY(w->RichTextBox1->isVisible() && !w->RichTextBox2->isVisible());
        QTextCursor cursor(w->RichTextBox1->document());
        cursor.movePosition(QTextCursor::End);
        w->RichTextBox1->setTextCursor(cursor);
        QTest::keyClicks(w->RichTextBox1, " and after");
        QVERIFY(w->Adodc1->Update());
        const QString html = stored("SELECT VellaGraphic FROM Vellagons").toString();
        // After the edit, the picture is still in the stored HTML as an inline PNG, next to the
        // typed text.
        QVERIFY(html.contains("data:image/png;base64,"));
        QVERIFY(html.contains("and after"));
    }

    void aFileThatCannotBeReadIsReportedOnce() {
        // Once at load; the refreshes when the window is activated or left do not repeat it.
        ScriptedDialogs dialogs;
        // A plain text file in place of a database; the window must report it rather than open it.
        m_path = Fixtures::writeFile(TestSupport::newFolder() + "/letter.mdb", "Dear Sir");
        start();
        // Moving focus to the entry and back makes the display lose focus and activate again, the
        // two refreshes that must not repeat the message.
        Forms::setFocus(childWindow(ChildWindow::Kind::Entry, "1"));
        Forms::setFocus(display());
        QCOMPARE(dialogs.messages(),
                 QStringList{"The file \"" + m_path +
                             "\" is not a Vellagon database file. in loading display form."});
        // The window keeps the file's path even though it could not read it.
        QCOMPARE(display()->path(), m_path);
    }

    void printingALog() {
        // By beginning time: a log without times, one without client, project or summary, and a
        // full one, which the window shows first.
        start({"'A', '', '', '', '', '', NULL, NULL, NULL",
               "'', '', NULL, '', '', 'x', '2025-08-24 10:05:00', '2025-08-24 10:35:00', 0.5",
               Full});
        ScriptedDialogs dialogs;
        PrintRecorder printer;
        frmDisplay* w = display();
        // Prints the current log and returns the text lines of the first page of the newest print
        // job.
        const auto printed = [&] {
            w->mnuPrintVellagon_Click();
            return printer.lastJob().documentPages.first().text.split('\n');
        };
        // Captions and values are paired with five spaces between pairs, and times are printed as
        // M/d/yyyy h:mm:ss AM/PM.
        QCOMPARE(printed(),
                 (QStringList{"Client: Smith, Jo     Project: MARKETING     ",
                              "Employee (or user): Doe, Al     Rate: 150     ",
                              "Summary of Vellagon: Call",
                              "Beginning: 8/24/2025 10:05:00 AM     Ending: 8/24/2025 10:35:00 AM "
                              "    Duration: 0.5",
                              "Vellagon Notes: ", "Talked it over."}));
        QCOMPARE(w->RichTextBox2->toPlainText(), "Talked it over.");
        // Printing leaves the notes box showing the notes and not marked as modified.
        QVERIFY(!w->RichTextBox2->document()->isModified());
        w->Adodc1->MovePrevious(); // a move stores nothing of the print text
        QCOMPARE(Database::open(m_path).scalar("SELECT Vellagon FROM Vellagons WHERE Client = "
                                               "'Smith, Jo'"),
                 "Talked it over.");

        const QStringList lines = printed();
        // Empty client and project, and empty employee and rate, print two blank lines, and the
        // empty summary prints none, so the beginning comes third.
        QCOMPARE(lines.mid(0, 2), (QStringList{"", ""}));
        QVERIFY(lines.value(2).startsWith("Beginning: "));

        w->Adodc1->MovePrevious();
        // The first log has no times: no job is made and no dialog shown, so two jobs remain.
        w->mnuPrintVellagon_Click(); // no times: not printed, nothing said
        QCOMPARE(printer.jobs().size(), 2);
        // A move before the first log leaves no current record, which printing reports.
        w->Adodc1->MovePrevious();
        w->mnuPrintVellagon_Click();
        QCOMPARE(dialogs.messages(),
                 QStringList{"No current record found in the Vellagon Display window to print."});
        // The graphics view prints too; a cancelled print dialog says nothing.
        w->Adodc1->MoveLast();
        w->mnuGraphics_Click();
        // The next print dialog is cancelled, so no job is made and no second message appears.
        printer.cancelNext();
        w->mnuPrintVellagon_Click();
        QCOMPARE(dialogs.messages().size(), 1);
    }

    // Each caption of a printed log, and each caption with its figure (the rate, the times,
    // the duration), stands whole on one line of the page, in the default display font and
    // in the largest size of the font dialog.
    void aPrintedLogKeepsEachFigureWhole_data() { WholeFigures::fontSizes(); }
    void aPrintedLogKeepsEachFigureWhole() {
        QFETCH(QString, size);
        // The font size of this data row, taken from WholeFigures.
        gstrDisplayFontSize = size;
        // Times and durations of many lengths, so that some line reaches the margin within a
        // figure.
        struct Log {
            QString begin, end, duration;
        };
        QList<Log> logs; // in the order of their beginning
        // 2 beginnings × 2 endings × 4 durations make 16 logs. %1 takes logs.size() % 8 + 1, so
        // the first pattern gives January 1 to 8 and the second December 11 to 18, each beginning
        // later than the last.
        for (const QString begin : {"1/%1/2026 1:05:00 AM", "12/1%1/2026 10:58:58 PM"})
            for (const QString end : {"1/9/2026 1:05:00 AM", "12/31/2026 12:30:00 PM"})
                for (const QString duration : {"1", "12.25", "1000.125", "920000000000000"})
                    logs << Log{begin.arg(logs.size() % 8 + 1), end, duration};
        QStringList rows;
        // Each time is turned from the printed M/d/yyyy form into the stored yyyy-MM-dd form; the
        // ten-digit rate makes the rate line long.
        for (const Log& log : logs)
            rows << QStringLiteral("'Smith, Jo', 'MARKETING', 'Doe, Al', '9999999999', 'Call', "
                                   "'Talked it over.', '%1', '%2', %3")
                        .arg(QDateTime::fromString(log.begin, "M/d/yyyy h:mm:ss AP")
                                 .toString("yyyy-MM-dd HH:mm:ss"),
                             QDateTime::fromString(log.end, "M/d/yyyy h:mm:ss AP")
                                 .toString("yyyy-MM-dd HH:mm:ss"),
                             log.duration);
        start(rows);
        PrintRecorder printer;
        // The prints follow the recordset order, which matches logs because the beginnings rise.
        display()->Adodc1->MoveFirst();
        for (const Log& log : logs) {
            display()->mnuPrintVellagon_Click();
            display()->Adodc1->MoveNext();
            const QStringList lines =
                pdfText(printer.lastJob().pdf, true).replace(QChar::Nbsp, ' ').split('\n');
            for (const QString& whole :
                 QStringList{"Client:", "Project:", "Employee (or user):", "Rate: 9999999999",
                             "Summary of Vellagon:", "Beginning: " + log.begin,
                             "Ending: " + log.end, "Duration: " + log.duration, "Vellagon Notes:"})
                QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                     [&](const QString& line) {
                                         // simplified collapses runs of spaces, so a figure counts
                                         // as whole when it stands on one line, however it is
                                         // spaced.
                                         return line.simplified().contains(whole);
                                     }),
                         qPrintable(whole + " in:\n" + lines.join('\n')));
        }
    }

    void deleteAsksFirst() {
        start({Full, Full, Full});
        ScriptedDialogs dialogs;
        frmDisplay* w = display();
        // Answering No must leave all three logs and put focus back on Text2.
        dialogs.answer(Dialogs::vbNo);
        w->mnuDeleteLog_Click();
        QCOMPARE(dialogs.last()->text, "Are you sure?");
        QCOMPARE(dialogs.last()->title, "Delete This Record");
        QCOMPARE(dialogs.last()->style, 260);
        QCOMPARE(Fixtures::logCount(m_path), 3);
        QCOMPARE(QApplication::focusWidget(), w->Text2);

        w->Adodc1->MoveFirst();
        dialogs.answer(Dialogs::vbYes);
        // Yes deletes the first log, and the slider then shows 100.
        w->mnuDeleteLog_Click();
        QCOMPARE(Fixtures::logCount(m_path), 2);
        QCOMPARE(w->Slider1->value(), 100);

        // Past the last row there is nothing to delete, even though the window has a log.
        w->Adodc1->MoveNext();
        dialogs.answer(Dialogs::vbYes);
        w->mnuDeleteLog_Click();
        QCOMPARE(dialogs.lastMessage(), "There are no records to delete.");
        QCOMPARE(dialogs.last()->title, "Delete This Record");
        QCOMPARE(Fixtures::logCount(m_path), 2);
    }

    void saveChangesStoresTheEdit() {
        start({Full});
        frmDisplay* w = display();
        TestSupport::typeOver(w->Text5, "Call back");
        // The Save toolbar button commits the typed summary to the file and leaves it in the box.
        w->Toolbar1_ButtonClick("Save");
        QCOMPARE(Database::open(m_path).scalar("SELECT [Log Summary] FROM Vellagons"), "Call back");
        QCOMPARE(w->Text5->text(), "Call back");
    }

    void theReportShowsTheWindowsLogs() {
        start({Full, Full});
        ReportRecorder reports;
        // The report covers the window's two logs: Text1 appears once for each on the first page.
        display()->mnuReport_Click();
        QCOMPARE(reports.shown().size(), 1);
        QCOMPARE(reports.shown().first().pages.first().textsOf("Text1").size(), 2);
    }

    void enterDataOpensAnEntryWindowOnThisFile() {
        // A project only this file has, so the lists loaded for the new entry window show which
        // file it read.
        Fixtures::execRaw(m_path, {"INSERT INTO Projects VALUES ('APPEALS')"});
        start({Full});
        // The global path points elsewhere, so the entry window's file has to come from the
        // display's own file.
        gstrDatabasePath = "/elsewhere.mdb";
        display()->mnuDEnter_Click();
        // Tag 2, because start() already made Entry 1.
        ChildWindow* entry = childWindow(ChildWindow::Kind::Entry, "2");
        QVERIFY(entry);
        QCOMPARE(entry->path(), m_path);
        QVERIFY(mainLists().List1[MainLists::Projects].items().contains("APPEALS"));

        // A file that cannot be made where it should be is refused, as Open File refuses it.
        ScriptedDialogs dialogs;
        // The folder is never created, so the file cannot be made; the command is refused and no
        // Entry 3 appears.
        const QString gone = TestSupport::newFolder() + "/gone";
        display()->setPath(gone + "/x.mdb");
        display()->mnuDEnter_Click();
        QCOMPARE(dialogs.messages(),
                 QStringList{"The folder \"" + gone + "\" does not exist, so the file \"" + gone +
                             "/x.mdb\" cannot be created there."});
        QVERIFY(!childWindow(ChildWindow::Kind::Entry, "3"));
    }

    void backAndForwardWrapThroughTheChildWindows() {
        start();
        ChildWindow* entry = childWindow(ChildWindow::Kind::Entry, "1");
        // With only one other child window, Back and Forward both land on the entry.
        display()->Toolbar1_ButtonClick("Back");
        QCOMPARE(activeChildWindow(), entry);
        QVERIFY(gblnEntryActive);
        QCOMPARE(gstrEntryIndex, "1");
        display()->Toolbar1_ButtonClick("Forward");
        QCOMPARE(activeChildWindow(), entry);
        Forms::setFocus(entry);
        static_cast<frmEntryWithFrames*>(entry)->Toolbar1_ButtonClick("Back");
        QCOMPARE(activeChildWindow(), display());

        // A closed window is passed over.
        NewDisplayForm();
        Forms::close(display("2"));
        Forms::setFocus(display());
        display()->Toolbar1_ButtonClick("Forward");
        QCOMPARE(activeChildWindow(), entry);

        // Forward stops at a window that is no child window and shows where this window's file is.
        QWidget search;
        // A plain window registered with Forms and no child window, where Forward stops; it is
        // removed at the end because it is destroyed when the test returns.
        search.setWindowTitle("Search");
        Forms::add(&search);
        auto* entryWindow = static_cast<frmEntryWithFrames*>(entry);
        Forms::setFocus(entryWindow);
        entryWindow->Label1->clear();
        entryWindow->Toolbar1_ButtonClick("Forward");
        QCOMPARE(activeChildWindow(), entry);
        // Stopping writes the entry window's file path into its status label, which was cleared
        // just before.
        QCOMPARE(entryWindow->Label1->text(), m_path);
        Forms::remove(&search);
    }

    void fileCommandsActOnTheWindowsOwnFile() {
        start({Full});
        ScriptedDialogs dialogs;
        const QString other = Fixtures::newDatabase(TestSupport::newFolder() + "/other.mdb");
        // The global path names another file, so the checks below show the commands use the
        // window's file.
        gstrDatabasePath = other;
        dialogs.answerFile(m_path);
        display()->mnuCompactData_Click();
        // The compact dialog starts on the window's file, and compacting is refused because this
        // window holds that file open.
        QCOMPARE(dialogs.shown().first().file.initialName, m_path);
        QVERIFY(dialogs.lastMessage().startsWith(
            "You can only compact a database that is not being used."));

        const QString fresh = TestSupport::newFolder() + "/fresh.mdb";
        dialogs.answerFile(fresh);
        display()->mnuNewFile_Click();
        QCOMPARE(dialogs.lastMessage(),
                 "Your new database, " + fresh + ", has successfully been created.");
        // New file opens an empty display on the new file and leaves the global path back on the
        // first file.
        QCOMPARE(activeChildWindow()->path(), fresh);
        QCOMPARE(static_cast<frmDisplay*>(activeChildWindow())->Adodc1->RecordCount(), 0);
        QCOMPARE(gstrDatabasePath, m_path);
    }

    void editCommandsWorkOnTheFocusedBox() {
        start({Full});
        frmDisplay* w = display();
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText("old");
        w->Text5->setFocus();
        w->Text5->deselect();
        // Ctrl+C with nothing selected empties the clipboard, replacing "old".
        QTest::keyClick(w->Text5, Qt::Key_C, Qt::ControlModifier); // nothing selected: clears
        QCOMPARE(clipboard->text(), QString());
        w->Text5->setSelection(0, 4);
        QTest::keyClick(w->Text5, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), "Call");
        QCOMPARE(w->Text5->text(), QString());
        // Ctrl+G brings back "Call", the text the cut put on the clipboard.
        QTest::keyClick(w->Text5, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(w->Text5->text(), "Call");
        w->Text5->setCursorPosition(0);
        // Delete with nothing selected removes nothing, not even the letter after the cursor.
        QTest::keyClick(w->Text5, Qt::Key_Delete); // nothing selected: nothing removed
        QCOMPARE(w->Text5->text(), "Call");
        w->Text5->setSelection(1, 2);
        // Delete removes only the selection, "al", and leaves the clipboard as it was.
        QTest::keyClick(w->Text5, Qt::Key_Delete);
        QCOMPARE(w->Text5->text(), "Cl");
        QCOMPARE(clipboard->text(), "Call");
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestDisplayWindow)
#include "test_display_window.moc"
