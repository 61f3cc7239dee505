/*
 * Runs the log transfers of a Display window (Save File As, Export Vellagons, Import Vellagons)
 * and the LogTransfer functions behind the import, and checks the rows of the files, the windows
 * and the shared state afterwards. Each test starts from init's own file, which holds three logs,
 * one client and one invoice row. Failures are forced in two ways: FileOps' rename fault, and
 * FullDisk, which caps the file size of the whole process for the length of a scope. After each
 * test, cleanup removes any rename fault and checks that the busy cursor and gvarBookmark were
 * given back. The last two tests set the time zone and rounding cases that the duration of an
 * imported log must follow.
 */
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "TransferTest.h"
#include "WindowTestSupport.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "platform/database/StoredDate.h"
#include "platform/files/FileOps.h"
#include "timelog/windows/frmDisplay.h"
#include "transfer/logic/LogTransfer.h"

#include <QDir>
#include <QLineEdit>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/resource.h>

using TransferTest::addLog;
using TransferTest::rows;

namespace {

// While it lives, no file of this process may grow past the limit (a full disk).
class FullDisk {
public:
    // While SIGXFSZ is ignored, a write past the limit fails with an error (EFBIG) instead of
    // ending the process, so the code under test sees an ordinary failed write.
    explicit FullDisk(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit in force is saved so the destructor can put it back; only the soft limit is
        // changed, which a process may lower without privilege.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restoring on destruction ends the simulated full disk as the scope closes, even when a check
    // fails inside it.
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

// The copied columns without Indexing Field, so rows of two files compare even though a transfer
// numbers them anew.
const QString Logs =
    "SELECT Client, Project, Employee, Rate, Vellagon, VellaGraphic, [Log Summary], "
    "[Beginning Time], [Ending Time], Duration, Fee FROM Vellagons";

// The captions of the open Display windows in openChildWindows order, used to count windows and to
// check the caption of a newly made one.
QStringList displayCaptions() {
    QStringList captions;
    for (ChildWindow* w : openChildWindows())
        if (w->kind() == ChildWindow::Kind::Display)
            captions << w->Caption();
    return captions;
}

} // namespace

class TestLogTransfer : public TransferTest::Fixture {
    Q_OBJECT

    // The files of the folder, hidden ones too: a failure leaves no work file behind.
    QStringList files() const {
        // Hidden entries are listed too, so a leftover work file whose name starts with a dot
        // would show up.
        return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private Q_SLOTS:
    void initTestCase() { TransferTest::registerCommands(); }
    void init() {
        start();
        // Ann Abel's log of 2025-01-03 fills every field but the fee, which is Null; Bo Baker's
        // log of 2025-01-01 has a fee of 50; Ann Abel's second log, of 2025-01-02, has empty notes
        // and a fee of 0.
        addLog(m_own, {"Abel, Ann",
                       "MARKETING",
                       "Doe, Al",
                       "150",
                       "first notes",
                       "<p>first</p>",
                       "Call",
                       "2025-01-03 09:00:00",
                       "2025-01-03 10:00:00",
                       1.0,
                       {}});
        addLog(m_own, {"Baker, Bo",
                       {},
                       {},
                       "100",
                       "second",
                       {},
                       "Visit",
                       "2025-01-01 09:00:00",
                       "2025-01-01 09:30:00",
                       0.5,
                       50.0});
        addLog(m_own,
               {"Abel, Ann", {}, {}, {}, "", {}, "Letter", "2025-01-02 14:00:00", {}, {}, 0.0});
        // A client and an invoice give the file rows outside Vellagons, which a copy must keep and
        // an export must leave out.
        TransferTest::addClient(m_own, "Abel", "Ann", {{"Active Client City", "Springfield"}});
        Database::open(m_own).write("INSERT INTO Invoices ([Invoice Header]) VALUES ('Our firm')");
    }
    void cleanup() {
        // The fault is cleared here too, so a test that fails before clearing it does not pass it
        // on to the next test.
        FileOps::setRenameFault(nullptr);
        QVERIFY(!QGuiApplication::overrideCursor());
        // Every command must clear the shared bookmark before it returns.
        QVERIFY(!gvarBookmark.isValid());
        TestSupport::closeMainWindow(m_main);
    }

    void saveAsKeepsTheShownLogsInTheirOrderAndEveryOtherRow() {
        ScriptedDialogs dialogs;
        // The window shows only Ann Abel's two logs, latest first: 2025-01-03, then 2025-01-02.
        frmDisplay* display = TransferTest::startDisplay(
            m_own, "Select * from Vellagons WHERE Client = 'Abel, Ann' ORDER BY [Beginning Time] "
                   "DESC");
        display->Adodc1->MoveFirst();
        // The bookmark is kept so the test can check that the calling window stays on the same
        // log.
        const QVariant shown = display->Adodc1->Bookmark();
        const QString copy = m_folder + "/copy.mdb";
        dialogs.answerFile(copy);
        display->mnuSaveFileAs->trigger();

        QCOMPARE(dialogs.messages(), QStringList{copy + " has successfully been saved"});
        // The window's logs in the window's order, numbered afresh, a Null fee kept Null.
        QCOMPARE(rows(copy, Logs + " ORDER BY [Indexing Field]"),
                 rows(m_own, Logs + " WHERE Client = 'Abel, Ann' ORDER BY [Beginning Time] DESC"));
        // Numbered from 1 in the window's order: 1 is the 2025-01-03 log and 2 the 2025-01-02 one,
        // whatever their numbers in the own file.
        QCOMPARE(rows(copy, "SELECT [Indexing Field] FROM Vellagons ORDER BY 1"),
                 QList<QVariantList>({{1}, {2}}));
        // Log 1 is the 2025-01-03 log, whose fee was Null in the own file and must not become 0.
        QCOMPARE(rows(copy, "SELECT Fee FROM Vellagons WHERE [Indexing Field] = 1")[0][0],
                 QVariant());
        // Every other table is copied whole, in table order, and the copy has as many indexes as
        // the own file.
        QCOMPARE(TransferTest::tablesExcept(copy, "Vellagons"),
                 TransferTest::tablesExcept(m_own, "Vellagons"));
        QCOMPARE(rows(copy, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"),
                 rows(m_own, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"));

        // A new Display window on the copy, current, on its latest log; the caller unchanged.
        QCOMPARE(displayCaptions(), QStringList({"Display form 1", copy + "Display form 2"}));
        // The new window is the current one, with display index "2", and it is open on the copy.
        auto* made = static_cast<frmDisplay*>(currentDisplayWindow());
        QCOMPARE(gstrDisplayIndex, "2");
        QCOMPARE(made->path(), copy);
        // Text7 shows the beginning of the latest log in the window's own date form, since the new
        // window's source orders by beginning time.
        QCOMPARE(made->Text7->text(), "1/3/2025 9:00:00 AM");
        QCOMPARE(gstrDatabasePath, copy);
        QCOMPARE(gstrRecordSource, "Select * from Vellagons order by [Beginning Time]");
        // The calling window still stands on its log, and the own file still holds all three logs,
        // Bo Baker's too.
        QCOMPARE(display->Adodc1->Bookmark(), shown);
        QCOMPARE(Fixtures::logCount(m_own), 3);
    }

    void saveAsOverAnExistingFileAsksFirst() {
        ScriptedDialogs dialogs;
        frmDisplay* display = TransferTest::startDisplay(m_own);
        const QString other = Fixtures::newDatabase(m_folder + "/other.mdb");
        const QByteArray before = Fixtures::readFile(other);

        // No: both files stay as they were, no window, no message; the shared path is the
        // caller's again.
        dialogs.answerFile(other);
        // The second answer goes to the question about overwriting.
        dialogs.answer(Dialogs::vbNo);
        display->mnuSaveFileAs->trigger();
        // The exact text of the question, with its two spaces, its title and its Yes/No buttons
        // are all checked.
        QCOMPARE(dialogs.messages(), QStringList{other + " already exists.  Overwrite?"});
        QCOMPARE(dialogs.last()->title, other + " already exists");
        QCOMPARE(dialogs.last()->style, Dialogs::vbYesNo | Dialogs::vbQuestion);
        QCOMPARE(Fixtures::readFile(other), before);
        QCOMPARE(gstrDatabasePath, m_own);
        QCOMPARE(displayCaptions().size(), 1);

        // Yes: a database file is written over with the copy; so is a file of another kind.
        const QString text = Fixtures::writeFile(m_folder + "/notes.mdb", "not a database");
        // A text file with the .mdb name is written over too: the question is only about
        // overwriting, not about what the file holds.
        for (const QString& target : {other, text}) {
            dialogs.clear();
            dialogs.answerFile(target);
            dialogs.answer(Dialogs::vbYes);
            display->runPrologue();
            display->mnuSaveFileAs->trigger();
            QCOMPARE(dialogs.lastMessage(), target + " has successfully been saved");
            // The window's source shows every log, so each copy holds all three.
            QCOMPARE(Fixtures::logCount(target), 3);
        }
        // Neither overwrite leaves a work file or a backup next to the targets.
        QCOMPARE(files(), QStringList({"notes.mdb", "other.mdb", "own.mdb"}));
    }

    void aSaveAsThatFailsLeavesNoFileAndNoWindow() {
        ScriptedDialogs dialogs;
        frmDisplay* display = TransferTest::startDisplay(m_own);
        const QString copy = m_folder + "/copy.mdb";
        // Every rename fails with EROFS, so the finished copy cannot be put in place under its
        // name.
        FileOps::setRenameFault([](const QString&, const QString&) { return EROFS; });
        dialogs.answerFile(copy);
        display->mnuSaveFileAs->trigger();
        FileOps::setRenameFault(nullptr);
        QVERIFY2(dialogs.lastMessage().startsWith("Error in Save File As function: Cannot create"),
                 qPrintable(dialogs.lastMessage()));

        // A full disk, the same.
        for (int i = 0; i < 40; ++i)
            addLog(m_own, {"Abel, Ann", {}, {}, {}, QString(4000, 'n'), {}, {}, {}, {}, {}, {}});
        // The window's data control is refreshed so its source takes in the 40 logs just added.
        display->Adodc1->Refresh();
        dialogs.answerFile(copy);
        {
            // The limit is half the own file's size, which now includes 40 logs of 4000-character
            // notes (about 160000 characters), so the copy cannot fit; it binds every file the
            // process writes.
            FullDisk full(QFileInfo(m_own).size() / 2);
            display->mnuSaveFileAs->trigger();
        }
        QCOMPARE(dialogs.lastMessage(), "Error in Save File As function: The file \"" + copy +
                                            "\" could not be written: disk I/O error.  The disk "
                                            "may be full; make room on it and try again.");
        // Two messages: one for each failure, and no success message in between.
        QCOMPARE(dialogs.messages().size(), 2);
        // Only the own file is left: neither the failed copy nor a work file remains.
        QCOMPARE(files(), QStringList{"own.mdb"});
        QCOMPARE(displayCaptions().size(), 1);
        QCOMPARE(gstrDatabasePath, m_own);
    }

    void exportWritesTheShownLogsIntoANewFileOnly() {
        ScriptedDialogs dialogs;
        frmDisplay* display = TransferTest::startDisplay(
            m_own, "Select * from Vellagons WHERE Client = 'Abel, Ann' ORDER BY [Beginning Time]");
        // This log, with no client, is added after the window opened; even after Refresh the
        // window's search does not show it, so the export must not write it.
        addLog(m_own, {{}, "REVIEW CASES", {}, {}, {}, {}, {}, "2025-02-01 08:00:00", {}, {}, {}});
        display->Adodc1->Refresh(); // the window's search does not show the log without client
        // MoveLast makes the bookmark one that the export must give back.
        display->Adodc1->MoveLast();
        const QVariant shown = display->Adodc1->Bookmark();
        const QString exported = m_folder + "/exported.mdb";
        dialogs.answerFile(exported);
        display->mnuExportVellagons->trigger();

        QCOMPARE(dialogs.messages(),
                 QStringList{"Vellagons have been successfully exported to " + exported});
        // Only Ann Abel's two logs, in the window's order.
        QCOMPARE(rows(exported, Logs + " ORDER BY [Indexing Field]"),
                 rows(m_own, Logs + " WHERE Client = 'Abel, Ann' ORDER BY [Beginning Time]"));
        // A new file's lists and nothing else.
        QCOMPARE(rows(exported, "SELECT (SELECT count(*) FROM Activities), (SELECT count(*) "
                                "FROM Projects), (SELECT count(*) FROM Rates), (SELECT count(*) "
                                "FROM [Active Clients]), (SELECT count(*) FROM Invoices)"),
                 QList<QVariantList>({{15, 6, 15, 0, 0}}));
        // The chosen file is recorded in gstrChosenFile, while the shared path returns to the own
        // file.
        QCOMPARE(gstrChosenFile, exported);
        QCOMPARE(gstrDatabasePath, m_own);
        QCOMPARE(display->Adodc1->Bookmark(), shown);

        // Into an existing file: refused before anything is written, so nothing doubles.
        const QByteArray before = Fixtures::readFile(exported);
        dialogs.answerFile(exported);
        display->runPrologue();
        display->mnuExportVellagons->trigger();
        // A second export to the same name is refused with this message; the byte compare below
        // shows the file was not written.
        QCOMPARE(dialogs.lastMessage(), "Error in import Vellagons function: The file \"" +
                                            exported +
                                            "\" already exists; a new database file needs a new "
                                            "name.");
        QCOMPARE(Fixtures::readFile(exported), before);
    }

    void importAppendsEveryLogWithItsDurationComputedAgain() {
        ScriptedDialogs dialogs;
        frmDisplay* display = TransferTest::startDisplay(
            m_own, "Select * from Vellagons WHERE Client = 'Abel, Ann' ORDER BY [Beginning Time]");
        display->Adodc1->MoveFirst();
        const QVariant shown = display->Adodc1->Bookmark();
        const QString source = Fixtures::newDatabase(m_folder + "/source.mdb");
        // The duration stored in the source says 5 hours, for a log that runs one hour, and the
        // log has a fee of 99.
        addLog(source, {"Abel, Ann", "P", "E", "90", "n", "<p>n</p>", "S", "2025-03-01 09:00:00",
                        "2025-03-01 10:00:00", 5.0, 99.0});
        // Cole's log has a beginning but no ending, with a duration and a fee stored.
        addLog(source, {"Cole, Cy", {}, {}, {}, {}, {}, {}, "2025-03-02 09:00:00", {}, 2.0, 1.0});
        // This log ends half an hour before it begins.
        addLog(source, {"Abel, Ann",
                        {},
                        {},
                        {},
                        {},
                        {},
                        {},
                        "2025-03-03 09:00:00",
                        "2025-03-03 08:30:00",
                        {},
                        {}});
        const QByteArray before = Fixtures::readFile(source);
        dialogs.answerFile(source);
        display->mnuImportVellagons->trigger();

        // Two messages name the source, then the whole import. In the rows checked next, the
        // one-hour log gets 1.0 instead of its stored 5.0, Cole's log loses its lone beginning and
        // its duration, the backwards log gets -0.5, and no log keeps a fee.
        QCOMPARE(dialogs.messages(),
                 QStringList(
                     {"The selected Vellagons have successfully been imported from " + source + ".",
                      "The selected Vellagons have successfully been imported."}));
        // New numbers, no fee; both times or neither, the duration from them.
        QCOMPARE(rows(m_own, "SELECT [Indexing Field], Client, Rate, VellaGraphic, [Beginning "
                             "Time], [Ending Time], Duration, Fee IS NULL FROM Vellagons WHERE "
                             "[Indexing Field] > 3"),
                 QList<QVariantList>({{4, "Abel, Ann", "90", "<p>n</p>", "2025-03-01 09:00:00",
                                       "2025-03-01 10:00:00", 1.0, 1},
                                      {5, "Cole, Cy", QVariant(), QVariant(), QVariant(),
                                       QVariant(), QVariant(), 1},
                                      {6, "Abel, Ann", QVariant(), QVariant(),
                                       "2025-03-03 09:00:00", "2025-03-03 08:30:00", -0.5, 1}}));
        QCOMPARE(Fixtures::readFile(source), before);
        // The window's search now finds two more; it stays on its log.
        QCOMPARE(display->Adodc1->RecordCount(), 4);
        QCOMPARE(display->Adodc1->Bookmark(), shown);
        QCOMPARE(gstrDatabasePath, m_own);

        // A write that fails adds nothing and claims nothing.
        dialogs.clear();
        dialogs.answerFile(source);
        // Every source log gets notes of 8000 characters.
        for (int i = 0; i < 40; ++i)
            Database::open(source).write("UPDATE Vellagons SET Vellagon = ?", {QString(8000, 'x')});
        {
            // The own file may grow only 4096 bytes past its present size, too little for three
            // logs with 8000-character notes.
            FullDisk full(QFileInfo(m_own).size() + 4096);
            display->runPrologue();
            display->mnuImportVellagons->trigger();
        }
        // Only the error message: no success message follows the failed write.
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.lastMessage().startsWith("Error in import Vellagons function: The file "
                                                  "\"" +
                                                  m_own + "\" could not be written"),
                 qPrintable(dialogs.lastMessage()));
        // Six logs: init's three and the three of the first import; the failed import added none.
        QCOMPARE(Fixtures::logCount(m_own), 6);
    }

    // The import counts the times of many logs at once; each duration is still the one of its
    // two times read alone, across the changes of the clock too (an hour skipped, an hour shown
    // twice), for the file's own form and for other forms.
    void importedDurationsAreThoseOfEachLogsTimes() {
        // The zone that was set is saved so it can be restored before the comparison.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library take in the new TZ; in Europe/Berlin the clock skips from
        // 02:00 to 03:00 on 2025-03-30 and repeats 02:00 to 03:00 on 2025-10-26.
        tzset();
        const QString source = Fixtures::newDatabase(m_folder + "/source.mdb");
        QList<QPair<QString, QString>> times;
        // Each pair is a beginning and that beginning plus the given minutes and 7 seconds, both
        // written as plain text with no zone.
        const auto add = [&](const QDateTime& beginning, int minutes) {
            const QString format = "yyyy-MM-dd HH:mm:ss";
            times.append(
                {beginning.toString(format), beginning.addSecs(minutes * 60 + 7).toString(format)});
        };
        // A time the clock shows twice is read by the offset of the time read before it.
        for (const QDate day : {QDate(2025, 1, 15), QDate(2025, 7, 15), QDate(2025, 1, 16)}) {
            // The repeated 02:30 of 2025-10-26 is inserted after a winter time, a summer time and
            // a winter time in turn, so each offset comes right before it once.
            add(QDateTime(day, QTime(9, 0), Qt::UTC), 30);
            times.append(QPair<QString, QString>("2025-10-26 02:30:00", "2025-10-26 02:50:00"));
        }
        for (const QDate day : {QDate(2025, 3, 30), QDate(2025, 10, 26)}) {
            // For each day of change: a time 40 days earlier, 60 beginnings 271 seconds apart from
            // midnight (the last at 59 × 271 = 15989 seconds, about 04:26), then one three days
            // later.
            add(QDateTime(day.addDays(-40), QTime(9, 0), Qt::UTC), 61);
            // Every local time of the night, as text: the clock's change lies among them.
            for (int k = 0; k < 60; ++k)
                add(QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(k * 271), (k * 37) % 300 - 90);
            // The lengths of the night's logs, (k × 37) mod 300 − 90 minutes, run from −90 to 209
            // minutes, so some logs cross the change and some run backwards.
            add(QDateTime(day.addDays(3), QTime(17, 59), Qt::UTC), 2);
        }
        // Other texts: a US form naming 02:30 on the day that hour is skipped, an ISO form with T,
        // February 30, and junk.
        times.append(QPair<QString, QString>("3/30/2025 2:30 AM", "2025-03-30 04:00:00"));
        times.append(QPair<QString, QString>("2025-10-26 02:30", "2025-10-26T03:30:00"));
        times.append(QPair<QString, QString>("2025-02-30 10:00:00", "2025-03-01 10:00:00"));
        times.append(QPair<QString, QString>("2025-10-26 02:30:00", "junk"));
        const Database db = Database::open(source);
        // Only the times are written; every other column of these logs stays Null.
        for (const auto& [beginning, ending] : times)
            db.write("INSERT INTO Vellagons ([Beginning Time], [Ending Time]) VALUES (?, ?)",
                     {beginning, ending});
        const Database own = Database::open(m_own);
        // The own file's last rowid, so the imported rows can be read back as those after it.
        const qint64 last = own.scalar("SELECT max(rowid) FROM Vellagons").toLongLong();
        // The count returned covers every pair, also those whose times do not read.
        QCOMPARE(LogTransfer::importLogs(Database::openReadOnly(source), own), times.size());
        QStringList expected;
        // The expected duration of each pair is worked out with the two times read alone; it is
        // Null when either time does not read.
        for (const auto& [beginning, ending] : times) {
            const QDateTime b = StoredDate::fromStored(beginning);
            const QDateTime e = StoredDate::fromStored(ending);
            expected << (b.isValid() && e.isValid()
                             ? QString::number(LogTransfer::importedDuration(b, e))
                             : QString("null"));
        }
        QStringList imported;
        own.readRows("SELECT Duration FROM Vellagons WHERE rowid > ? ORDER BY rowid", {last},
                     [&](QVariantList& row) {
                         imported << (row.at(0).isNull() ? QString("null")
                                                         : QString::number(row.at(0).toDouble()));
                         return true;
                     });
        // The zone is restored before QCOMPARE, since a failing QCOMPARE returns from the function
        // and would leave Europe/Berlin set for later tests.
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
        QCOMPARE(imported, expected);
    }

    void theImportedDurationFollowsTheTextOfTheDays_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<double>("hours");
        QTest::newRow("an hour") << 3600 << 1.0;
        QTest::newRow("half an hour") << 1800 << 0.5;
        // 60 seconds is 1/60 of an hour, about 0.017, which rounds to 0.0.
        QTest::newRow("nothing added for a started tenth") << 60 << 0.0;
        // 3 minutes are 0.05 hours, but the days' text (15 digits) reads back a little less.
        QTest::newRow("three minutes") << 180 << 0.0;
        // 540 seconds is 0.15 hours and gives 0.2.
        QTest::newRow("nine minutes") << 540 << 0.2;
        QTest::newRow("a day and an hour") << 90000 << 25.0;
        // A negative span keeps its sign: −1800 seconds gives −0.5.
        QTest::newRow("backwards") << -1800 << -0.5;
    }
    void theImportedDurationFollowsTheTextOfTheDays() {
        QFETCH(int, seconds);
        QFETCH(double, hours);
        // Nine o'clock local time on 1 March 2025, a day with no change of clock.
        const QDateTime nine(QDate(2025, 3, 1), QTime(9, 0));
        QCOMPARE(LogTransfer::importedDuration(nine, nine.addSecs(seconds)), hours);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestLogTransfer)
#include "test_log_transfer.moc"
