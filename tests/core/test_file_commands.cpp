/*
 * Tests the main window's file commands: compacting, creating, opening and copying database files,
 * plus the list of recently used files. Each test drives a command against scripted dialogs, then
 * checks the messages shown, the files on disk and the program's shared state. init builds a fresh
 * program with a Display and an Entry window, points Display window 1 at own.mdb and runs its
 * prologue. ScriptedDialogs takes answers queued in advance, so each test queues them before
 * calling the command. Helpers stand in for a second program holding the file open, for a
 * read-only disk and for the six recent-file settings.
 */
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"
#include "core/logic/LookupLists.h"
#include "core/logic/ProgramFolder.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/FileCommands.h"
#include "core/windows/Forms.h"
#include "core/windows/frmMain.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/files/FileOps.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expected whenever the chosen file is the calling window's own file, however that file is named.
const QString NotBeingUsed =
    "You can only compact a database that is not being used.  You can compact this database from "
    "the Display window of any other Vellagon database.";
// Expected start of every open failure except the folder and read-only cases; any reason follows
// it, so the test cuts this prefix off by its length.
const QString NotValidFile = "The selected file is not a valid Vellagon file.  Please try again.";
// Keys of the six recent-file entries in the MostRecentDatabases settings group, newest first.
const QStringList RecentKeys{"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};

// Makes a folder a read-only disk for this thread, in a mount namespace of its own, as a
// write-protected card or a read-only network share is. False where that takes more rights than
// the test has.
bool mountReadOnly(const QString& folder) {
    // The calls run in order and the chain stops at the first refused one. The folder is
    // bind-mounted onto itself, and only that bind is remounted read-only.
    const QByteArray path = QFile::encodeName(folder);
    // Private first: the namespace's mounts must not reach the system's.
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

// A Display window that records what its data control was bound to.
class RecordingDisplay : public ChildWindow {
public:
    // Every instance is a Display window; init installs a factory that makes one for each new
    // Display window.
    RecordingDisplay() : ChildWindow(Kind::Display) {}
    // Appends both strings, so one binding adds two entries: the connection string, then the
    // record source.
    void setRecordSource(const QString& connectionString, const QString& recordSource) override {
        bound << connectionString << recordSource;
    }
    QStringList bound;
};

// Reads the six entries in key order, newest first.
QStringList recentList() {
    QStringList values;
    for (const QString& key : RecentKeys)
        values << Settings::value("MostRecentDatabases", key);
    return values;
}

// values.value(i) gives an empty string past the list's end, so a shorter list clears the
// remaining entries.
void setRecentList(const QStringList& values) {
    for (int i = 0; i < RecentKeys.size(); ++i)
        Settings::setValue("MostRecentDatabases", RecentKeys[i], values.value(i));
}

// Compaction's work file in the program folder; tests plant it to check it is removed after
// success and kept when it may hold the only copy of the data.
QString junkPath() {
    return ProgramFolder::filePath("JUNK.MDB");
}

// Tells an in-place rewrite from a replacement by rename; the stat result is not checked, so a
// missing file yields the zeroed struct's inode 0.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

// Another program with the file open: a connection of its own, which the program's registry of
// open files does not know.
class OtherProgram {
public:
    // The five-second busy timeout lets this connection's statements wait out locks the command
    // holds instead of failing at once.
    explicit OtherProgram(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~OtherProgram() { sqlite3_close(m_db); }
    // True only when every statement ran; result rows are thrown away, so a SELECT serves just to
    // make the connection read the file.
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == 0; }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

// Every slot runs between init and cleanup, so each test starts with Display window 1 on m_own as
// the window the commands run from.
class TestFileCommands : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;
    // A new folder for each test, holding own.mdb and whatever files the test makes.
    QString m_folder;
    QString m_own; // the file of Display window 1, which runs the commands

    // Counts Display windows only, so the Entry window from init is left out and the count after
    // init is 1.
    static int displayCount() {
        int n = 0;
        for (ChildWindow* w : openChildWindows())
            n += w->kind() == ChildWindow::Kind::Display;
        return n;
    }

private Q_SLOTS:
    // The factory is set before any Display window exists, and gstrDatabasePath names m_own before
    // the first Display window opens, since a new window takes that path as its file.
    void init() {
        TestSupport::freshProgram();
        setChildWindowFactory(ChildWindow::Kind::Display, [] { return new RecordingDisplay; });
        m_main = TestSupport::showMainWindow();
        m_folder = TestSupport::newFolder();
        m_own = Fixtures::newDatabase(m_folder + "/own.mdb");
        gstrDatabasePath = m_own;
        NewFirstChildWindow(ChildWindow::Kind::Display);
        NewFirstChildWindow(ChildWindow::Kind::Entry);
        // Running the prologue makes window 1 the calling window; tests that open more windows run
        // it again so the commands still act for window 1.
        childWindow(ChildWindow::Kind::Display, "1")->runPrologue();
    }
    void cleanup() {
        // Also cleared here, so a test that fails before clearing its injected fault does not pass
        // it on to the next test.
        FileOps::setRenameFault(nullptr);
        // Every way out of a command puts the pointer back.
        QVERIFY(!QGuiApplication::overrideCursor());
        TestSupport::closeMainWindow(m_main);
    }

    // Each row gives the six entries before, the path recorded and the six after; an element
    // written {} is an empty entry.
    void theRecentListShiftsDownToTheFirstEmptyEntry_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");
        const QString a = "/f/A.mdb", b = "/f/B.mdb", c = "/f/C.mdb", d = "/f/D.mdb",
                      e = "/f/E.mdb", f = "/f/F.mdb";
        QTest::newRow("three and a new one")
            << QStringList{a, b, c, {}, {}, {}} << d << QStringList{d, a, b, c, {}, {}};
        // Example: with all six full, G goes first, A to E move down one slot each and F drops
        // off.
        QTest::newRow("all six and a new one") << QStringList{a, b, c, d, e, f} << "/f/G.mdb"
                                               << QStringList{"/f/G.mdb", a, b, c, d, e};
        // B is already listed, so nothing moves.
        QTest::newRow("listed again stays put")
            << QStringList{a, b, c, {}, {}, {}} << b << QStringList{a, b, c, {}, {}, {}};
        // Only entries above the first gap shift: D goes first, A moves into the empty second
        // slot, and C below the gap stays where it was.
        QTest::newRow("entries below a gap are untouched")
            << QStringList{a, {}, c, {}, {}, {}} << d << QStringList{d, a, c, {}, {}, {}};
        // F sits in the sixth slot, which is not compared, so it is treated as new: it goes first
        // and the old F drops off.
        QTest::newRow("sixth is not compared")
            << QStringList{a, b, c, d, e, f} << f << QStringList{f, a, b, c, d, e};
        // Matching is exact text, so /f/a.mdb is new beside /f/A.mdb.
        QTest::newRow("exact text") << QStringList{a, {}, {}, {}, {}, {}} << "/f/a.mdb"
                                    << QStringList{"/f/a.mdb", a, {}, {}, {}, {}};
    }
    void theRecentListShiftsDownToTheFirstEmptyEntry() {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        setRecentList(before);
        // A marker value shows that the update writes only the settings and leaves the in-memory
        // list untouched.
        mainLists().List2 = {"loaded at start-up"};
        UpdateMostRecentDatabases(path);
        QCOMPARE(recentList(), after);
        QCOMPARE(mainLists().List2, QStringList{"loaded at start-up"});
    }

    void compactionShrinksTheFileInPlace() {
        ScriptedDialogs dialogs;
        const QString other = Fixtures::practiceFile(m_folder + "/other.mdb");
        // Owner-only permissions are set so the test can tell whether compaction keeps them.
        QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
        const QFile::Permissions permissions = QFile::permissions(other);
        // contents must match after compaction while the size shrinks, so it compares data rather
        // than raw bytes; the inode shows the file was rewritten in place.
        const QString before = Fixtures::contents(other);
        const qint64 sizeBefore = QFileInfo(other).size();
        const ino_t inode = inodeOf(other);
        // Stale JUNK.MDB and Backup.MDB in the program folder must both be gone after a successful
        // compaction.
        Fixtures::writeFile(junkPath(), "left over from a crash");
        Fixtures::writeFile(ProgramFolder::filePath("Backup.MDB"), "old");
        dialogs.answerFile(other);

        CompactDatabase();

        QCOMPARE(dialogs.shown().first().file.initialName, m_own); // the calling window's file
        QCOMPARE(dialogs.messages(), QStringList{other + " has been successfully compacted"});
        QCOMPARE(Fixtures::contents(other), before);
        QVERIFY(QFileInfo(other).size() < sizeBefore);
        QCOMPARE(QFile::permissions(other), permissions);
        QCOMPARE(inodeOf(other), inode); // the same file, compacted in place
        QVERIFY(!QFileInfo::exists(junkPath()));
        QVERIFY(!QFileInfo::exists(ProgramFolder::filePath("Backup.MDB")));
        // Compaction leaves gstrDatabasePath on the calling window's file.
        QCOMPARE(gstrDatabasePath, m_own);
    }

    // The file of the window the command runs from gets the message that sends the user to
    // another file's Display window; a file open in other windows names them.
    void compactionRefusesEveryFileInUse_data() {
        // how picks the way the in-use file is reached. A message that starts with a space gets
        // the chosen path put in front of it.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        const QString close = " first, then compact the file.";
        QTest::newRow("the calling window's own file") << "own" << NotBeingUsed;
        // A symbolic link to own.mdb, so the match must be on the file and not on the path text.
        QTest::newRow("the own file under another spelling") << "spelling" << NotBeingUsed;
        QTest::newRow("the own file by a hard link") << "hard link" << NotBeingUsed;
        QTest::newRow("the file of another window")
            << "window"
            << " is open in Display form 2. Close that window" + close;
        QTest::newRow("the file of another window by a hard link")
            << "window hard link"
            << " is open in Display form 2. Close that window" + close;
        QTest::newRow("the file of two other windows")
            << "windows"
            << " is open in Display form 2 and Data entry form 2. Close those windows" + close;
        // A connection through the program's own Database counts as in use, unlike OtherProgram's,
        // which compaction allows.
        QTest::newRow("a file with an open connection")
            << "connection"
            << " is open in another Vellagon window. Close it" + close;
    }
    void compactionRefusesEveryFileInUse() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        const QString other = Fixtures::practiceFile(m_folder + "/other.mdb");
        QString chosen = m_own;
        // Opened only in the connection row, and held open across the command until the test ends.
        Database holder;
        if (how == QLatin1String("spelling")) {
            chosen = m_folder + "/link.mdb";
            QVERIFY(QFile::link(m_own, chosen));
        } else if (how == QLatin1String("hard link")) {
            chosen = Fixtures::hardLink(m_own, m_folder + "/hard.mdb");
        } else if (how.startsWith(QLatin1String("window"))) {
            // New windows take gstrDatabasePath as their file, so other.mdb opens in Display form
            // 2, and in Data entry form 2 as well for the windows row.
            gstrDatabasePath = other;
            NewDisplayForm();
            if (how == QLatin1String("windows"))
                NewDataEntryForm();
            childWindow(ChildWindow::Kind::Display, "1")->runPrologue();
            // Names other.mdb through ./ and sub/.., so the windows must be matched on the
            // resolved file; sub is created before the path is read at the readFile call.
            chosen = m_folder + "/./sub/../other.mdb";
            QDir().mkpath(m_folder + "/sub");
            if (how == QLatin1String("window hard link"))
                chosen = Fixtures::hardLink(other, m_folder + "/hard.mdb");
        } else if (how == QLatin1String("connection")) {
            holder = Database::open(other);
            chosen = other;
        }
        // Raw bytes are kept to show that a refusal leaves the file untouched.
        const QByteArray bytes = Fixtures::readFile(chosen);
        dialogs.answerFile(chosen);
        CompactDatabase();
        // Example: the window row expects chosen followed by " is open in Display form 2. Close
        // that window first, then compact the file."
        QCOMPARE(dialogs.messages(),
                 QStringList{message.startsWith(' ') ? chosen + message : message});
        QCOMPARE(Fixtures::readFile(chosen), bytes);
    }

    void compactionCancelAndErrors() {
        ScriptedDialogs dialogs;
        const QString other = Fixtures::practiceFile(m_folder + "/other.mdb");
        const QByteArray bytes = Fixtures::readFile(other);
        // Cancelling the file dialog must end in the abort message.
        dialogs.cancelFile();
        CompactDatabase();
        QCOMPARE(dialogs.lastMessage(), "Compact Vellagon File function aborted by user.");

        // The work file itself is not compacted (that would delete it first).
        Fixtures::newDatabase(junkPath());
        // Choosing the work file itself must end in an error, leave the file in place and leave
        // other files alone.
        dialogs.answerFile(junkPath());
        CompactDatabase();
        QVERIFY(dialogs.lastMessage().startsWith("Error in compacting data: "));
        QVERIFY(QFileInfo::exists(junkPath()));
        QCOMPARE(Fixtures::readFile(other), bytes);
    }

    void aLeftoverThatMayBeTheOnlyCopyIsKept_data() {
        // An empty value means the chosen file is never created.
        QTest::addColumn<QByteArray>("original"); // empty: missing
        QTest::newRow("original missing") << QByteArray();
        QTest::newRow("original no database") << QByteArray("half a file");
    }
    // A valid database sits at JUNK.MDB while the chosen file is missing or not a database, so the
    // leftover may be the only copy. Compaction must fail, name the leftover's path and leave its
    // contents unchanged.
    void aLeftoverThatMayBeTheOnlyCopyIsKept() {
        QFETCH(QByteArray, original);
        ScriptedDialogs dialogs;
        const QString chosen = m_folder + "/lost.mdb";
        if (!original.isEmpty())
            Fixtures::writeFile(chosen, original);
        Fixtures::practiceFile(junkPath());
        const QString kept = Fixtures::contents(junkPath());
        dialogs.answerFile(chosen);
        CompactDatabase();
        QVERIFY(dialogs.lastMessage().startsWith("Error in compacting data: "));
        QVERIFY(dialogs.lastMessage().contains(junkPath()));
        QCOMPARE(Fixtures::contents(junkPath()), kept);
    }

    void compactionKeepsTheWritesOfAnotherProgramWithTheFileOpen() {
        // What another program that has the file open writes after the compaction goes into
        // the compacted file, not into one renamed away.
        ScriptedDialogs dialogs;
        const QString other = Fixtures::practiceFile(m_folder + "/other.mdb");
        // Written to before compaction, so this connection is live across the command.
        OtherProgram program(other);
        program.exec("INSERT INTO Projects (Projects) VALUES ('BEFORE')");
        dialogs.answerFile(other);
        CompactDatabase();
        QCOMPARE(dialogs.lastMessage(), other + " has been successfully compacted");
        QVERIFY(program.exec("INSERT INTO Projects (Projects) VALUES ('AFTER')"));
        // Counted through a separate sqlite3 tool: both rows present means the write made after
        // compaction reached the compacted file.
        QCOMPARE(Fixtures::sqlite3Tool(other, "SELECT count(*) FROM Projects WHERE Projects IN "
                                              "('BEFORE', 'AFTER')"),
                 "2");
    }

    // Each command's dialog starts in the folder of the file of the window it runs from, and
    // waits for the user under the normal pointer.
    void theFileDialogsStartBesideTheWindowsFile() {
        ScriptedDialogs dialogs;
        // Each command is cancelled at its file dialog; the three are called alike because none
        // takes arguments.
        for (const auto command : {CompactDatabase, NewDatabaseFile, OpenDatabaseFile}) {
            dialogs.cancelFile();
            command();
        }
        QStringList seen;
        // Only file dialogs are collected; the messages that follow each cancel are ignored.
        for (const ScriptedDialogs::Shown& shown : dialogs.shown())
            if (shown.kind == ScriptedDialogs::Shown::File)
                seen << QStringList{shown.file.title,
                                    shown.file.folder,
                                    shown.file.initialName,
                                    shown.file.filter,
                                    QString::number(shown.file.filterIndex),
                                    shown.file.defaultExt,
                                    QString::number(shown.file.flags),
                                    shown.busyPointer ? "busy" : "arrow"}
                            .join('|');
        // Shared tail of every expected record: filter, filter index 1, default extension .mdb,
        // flags 8206 and the arrow pointer.
        const QString rest = "|Log files *.mdb|*.mdb|All files *.*|*.*|1|.mdb|8206|arrow";
        // All three dialogs start in m_folder. Compaction's dialog is filled in with m_own; the
        // new-file and open dialogs with *.MDB.
        QCOMPARE(seen,
                 (QStringList{"Selecting Vellagon Database File to be compacted|" + m_folder + '|' +
                                  m_own + rest,
                              "Opening New Vellagon Database File|" + m_folder + "|*.MDB" + rest,
                              "Opening Vellagon Database File|" + m_folder + "|*.MDB" + rest}));
    }

    void newFileCreatesAndShowsIt() {
        ScriptedDialogs dialogs;
        // A planted client shows that creating a file does not reload the lookup lists.
        mainLists().List1[MainLists::Clients].addItem("Kept, Ann");
        const QString fresh = m_folder + "/fresh.mdb";
        dialogs.answerFile(fresh);
        NewDatabaseFile();
        QCOMPARE(dialogs.messages(),
                 QStringList{"Your new database, " + fresh + ", has successfully been created."});
        QVERIFY(Database::open(fresh).hasTable("Invoices"));
        // The cast holds because init's factory makes every Display window a RecordingDisplay; the
        // new file is shown in the current Display window.
        auto* display = static_cast<RecordingDisplay*>(currentDisplayWindow());
        QCOMPARE(display->path(), fresh);
        QCOMPARE(display->bound,
                 QStringList({"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security "
                              "Info=False;Data Source=" +
                                  fresh,
                              "Select * from Vellagons order by [Beginning Time]"}));
        // The new file is recorded first in the recent list, while gstrDatabasePath stays on the
        // caller's file.
        QCOMPARE(recentList().first(), fresh);
        QCOMPARE(gstrDatabasePath, m_own);
        // The lookup lists still hold the previous file's entries.
        QCOMPARE(mainLists().List1[MainLists::Clients].items(), QStringList{"Kept, Ann"});
    }

    void newFileRefusals_data() {
        // An empty answer means the file dialog is cancelled.
        QTest::addColumn<QString>("answer"); // "" cancels
        QTest::addColumn<QString>("message");
        QTest::newRow("own file") << "own"
                                  << "This file is already open";
        QTest::newRow("own file by a hard link") << "hard link"
                                                 << "This file is already open";
        // Checked by prefix only, since this message goes on past "The file".
        QTest::newRow("existing other file")
            << "other"
            << "Could not open new file.  Error in New File function: The file";
        QTest::newRow("cancel") << QString()
                                << "Could not open new file.  Error in New File "
                                   "function: Cancel was selected.";
    }
    void newFileRefusals() {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        const QString other = Fixtures::practiceFile(m_folder + "/other.mdb");
        const QByteArray ownBytes = Fixtures::readFile(m_own);
        // Both files' bytes are kept to show that a refusal writes to neither.
        const QByteArray otherBytes = Fixtures::readFile(other);
        if (answer == QLatin1String("own"))
            dialogs.answerFile(m_own);
        else if (answer == QLatin1String("hard link"))
            dialogs.answerFile(Fixtures::hardLink(m_own, m_folder + "/hard.mdb"));
        else if (answer == QLatin1String("other"))
            dialogs.answerFile(other);
        else
            dialogs.cancelFile();
        NewDatabaseFile();
        // Each refusal shows exactly one message; the rest shows that nothing was opened, written
        // or recorded.
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.lastMessage().startsWith(message), qPrintable(dialogs.lastMessage()));
        QCOMPARE(gstrDatabasePath, m_own);
        QCOMPARE(displayCount(), 1);
        QCOMPARE(Fixtures::readFile(m_own), ownBytes);
        QCOMPARE(Fixtures::readFile(other), otherBytes);
        // Nothing is recorded, so the first recent entry stays empty as freshProgram left it.
        QCOMPARE(recentList().first(), QString());
    }

    void openFileOpensAValidFile() {
        ScriptedDialogs dialogs;
        const QString other = Fixtures::practiceFile(m_folder + "/other.mdb");
        dialogs.answerFile(other);
        OpenDatabaseFile();
        QCOMPARE(dialogs.messages(), QStringList{other + " has successfully been opened"});
        QCOMPARE(displayCount(), 2);
        QCOMPARE(currentDisplayWindow()->path(), other);
        // Opening loads the lookup lists from the new file, replacing the client list with the
        // practice file's two clients.
        QCOMPARE(mainLists().List1[MainLists::Clients].items(),
                 QStringList({"Abbot, Ben", "Zeller, Ann"}));
        QCOMPARE(recentList().first(), other);
        QCOMPARE(gstrDatabasePath, m_own);

        // The calling window's own file opens again in another window.
        dialogs.answerFile(m_own);
        OpenDatabaseFile();
        QCOMPARE(dialogs.lastMessage(), m_own + " has successfully been opened");
        QCOMPARE(displayCount(), 3);
    }

    // A file in a network folder opens, with a note the first time in the run, whatever its
    // name; each such file gets its own note, a local file none.
    void aFileInANetworkFolderIsNotedOnceARun() {
        ScriptedDialogs dialogs;
        // Held for the whole test, so the share folder counts as a network folder throughout.
        const Fixtures::NetworkFolder share(m_folder + "/share");
        const QString shared = Fixtures::newDatabase(m_folder + "/share/practice.mdb");
        const QString link = Fixtures::hardLink(shared, m_folder + "/share/link.mdb");
        const QString made = m_folder + "/share/made.mdb";
        const QString local = Fixtures::newDatabase(m_folder + "/local.mdb");
        const auto note = [](const QString& path) {
            return "The file \"" + path +
                   "\" lies in a network folder, where the locks that keep two writers apart do "
                   "not hold: if two computers write to it at the same time, the file can be "
                   "damaged. Use it from one computer at a time, or keep it on this computer's "
                   "own disk.";
        };
        // Four answers for the four opens: shared twice, a hard link to it, then a local file.
        for (const QString& path : {shared, shared, link, local})
            dialogs.answerFile(path);
        for (int i = 0; i < 4; ++i)
            OpenDatabaseFile();
        // Only the first open of shared gets the note. The second open and the hard link, being
        // the same file under another name, get none, and the local file gets none.
        QCOMPARE(dialogs.messages(),
                 QStringList({note(shared), shared + " has successfully been opened",
                              shared + " has successfully been opened",
                              link + " has successfully been opened",
                              local + " has successfully been opened"}));
        // The note is the second dialog shown, right after the first file dialog, in the
        // exclamation style.
        QCOMPARE(dialogs.shown().at(1).kind, ScriptedDialogs::Shown::Message);
        QCOMPARE(dialogs.shown().at(1).style, int(Dialogs::vbExclamation));
        // One Display window from init plus one for each of the four opens.
        QCOMPARE(displayCount(), 5);

        dialogs.clear();
        // made.mdb is a new file in the share, so creating it gets a note of its own.
        dialogs.answerFile(made);
        NewDatabaseFile();
        QCOMPARE(dialogs.messages(),
                 QStringList({note(made),
                              "Your new database, " + made + ", has successfully been created."}));
    }

    void openFileFailuresOpenAndRecordNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("not a database") << "text";
        QTest::newRow("replacement declined") << "declined";
        QTest::newRow("fails while the lists load") << "unreadable";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a read-only file") << "read-only";
        QTest::newRow("a file of a read-only disk") << "read-only disk";
    }
    void openFileFailuresOpenAndRecordNothing() {
        QFETCH(QString, kind);
        // Root is not held back by permission bits, so the read-only file would be writable.
        if (kind == QLatin1String("read-only") && geteuid() == 0)
            QSKIP("root writes every file");
        ScriptedDialogs dialogs;
        QString chosen = m_folder + "/chosen.mdb";
        QString disk;
        // Detaches the read-only mount on every way out, including QSKIP and failed checks; disk
        // is set only after the mount succeeds.
        const auto unmount = qScopeGuard([&] {
            if (!disk.isEmpty())
                ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
        });
        if (kind == QLatin1String("cancel")) {
            dialogs.cancelFile();
        } else {
            if (kind == QLatin1String("text")) {
                Fixtures::writeFile(chosen, "Meeting notes");
            } else if (kind == QLatin1String("folder")) {
                chosen = TestSupport::newFolder();
            } else if (kind == QLatin1String("read-only disk")) {
                const QString folder = TestSupport::newFolder();
                chosen = Fixtures::practiceFile(folder + "/chosen.mdb");
                // Skipped when the namespace or any mount call is refused.
                if (!mountReadOnly(folder))
                    QSKIP("a read-only mount needs more rights than this test has");
                disk = folder;
            } else {
                // A practice file, then changed: made read-only, given no Invoices table for
                // declined, or given a Projects table without a Projects column for unreadable.
                Fixtures::practiceFile(chosen);
                if (kind == QLatin1String("read-only"))
                    QFile::setPermissions(chosen, QFile::ReadOwner);
                else
                    Fixtures::execRaw(chosen, kind == QLatin1String("declined")
                                                  ? QStringList{"DROP TABLE Invoices"}
                                                  : QStringList{"DROP TABLE Projects",
                                                                "CREATE TABLE Projects (x)"});
            }
            dialogs.answerFile(chosen);
            // A No is queued for any yes/no question; the declined row relies on it.
            dialogs.answer(Dialogs::vbNo);
        }
        // A planted client shows that a failed open leaves the lists alone, except in the
        // unreadable row, which fails while the lists load.
        mainLists().List1[MainLists::Clients].addItem("Kept, Ann");
        OpenDatabaseFile();
        // The command's own words, followed by the reason where there is more to say; a file
        // that cannot be used where it stands gets its reason alone.
        const QString quoted = '"' + chosen + '"';
        if (kind == QLatin1String("folder")) {
            QCOMPARE(dialogs.lastMessage(), quoted + " is a folder, not a Vellagon database file.");
        } else if (kind.startsWith(QLatin1String("read-only"))) {
            // Both read-only cases show exactly one message, with no prefix.
            QCOMPARE(dialogs.messages(), QStringList{dialogs.lastMessage()});
            QCOMPARE(dialogs.lastMessage(),
                     "The file " + quoted +
                         " is read-only; Vellagon needs to write to its database file.");
        } else {
            // The reason is whatever follows NotValidFile; in the declined row it is empty.
            const QString reason = dialogs.lastMessage().mid(NotValidFile.size());
            QVERIFY(dialogs.lastMessage().startsWith(NotValidFile));
            if (kind == QLatin1String("text"))
                QCOMPARE(reason, "\n\nThe file " + quoted + " is not a Vellagon database file.");
            else if (kind == QLatin1String("unreadable"))
                QCOMPARE(reason, "\n\nno such column: Projects");
            else
                QCOMPARE(reason, QString());
        }
        // A failed open changes no path, opens no window and records nothing.
        QCOMPARE(gstrDatabasePath, m_own);
        QCOMPARE(displayCount(), 1);
        QCOMPARE(recentList().first(), QString());
        if (kind != QLatin1String("unreadable"))
            QCOMPARE(mainLists().List1[MainLists::Clients].items(), QStringList{"Kept, Ann"});
    }

    void copyingADatabaseFile() {
        ScriptedDialogs dialogs;
        const QString missing = m_folder + "/missing.mdb";
        const QString copy = m_folder + "/copy.mdb";
        // A missing source returns false with a message and creates no destination.
        QVERIFY(!CopyDatabaseFile(missing, copy));
        QCOMPARE(dialogs.messages(), QStringList{'"' + missing + "\" is not valid file name."});
        QVERIFY(!QFileInfo::exists(copy));

        // An open file is copied as it stands, and an existing destination is replaced.
        const QString source = Fixtures::practiceFile(m_folder + "/source.mdb");
        // The source is open with a fresh write, and the copy must still match it.
        const Database open = Database::open(source);
        open.write("INSERT INTO Employees ([Employee Last Name]) VALUES ('New')");
        Fixtures::writeFile(copy, "an older file");
        QVERIFY(CopyDatabaseFile(source, copy));
        QCOMPARE(Fixtures::contents(copy), Fixtures::contents(source));
        // A successful copy shows no message; the one message is the missing-file one.
        QCOMPARE(dialogs.messages().size(), 1);

        // A database file that another program has open is overwritten under the engine's
        // locks: that program's next write lands in the copy, not in a file renamed away.
        OtherProgram program(copy);
        // Makes the connection read the file before it is overwritten.
        QVERIFY(program.exec("SELECT count(*) FROM Vellagons"));
        QVERIFY(CopyDatabaseFile(m_own, copy));
        QVERIFY(program.exec("INSERT INTO Projects (Projects) VALUES ('LATER')"));
        // The copy now holds m_own, which has no Vellagons rows, and the other program's later
        // insert is found in it.
        QCOMPARE(Fixtures::sqlite3Tool(copy, "SELECT count(*) FROM Vellagons"), "0");
        QCOMPARE(Fixtures::sqlite3Tool(copy, "SELECT count(*) FROM Projects WHERE Projects = "
                                             "'LATER'"),
                 "1");
    }

    void aFailedCopyIsReportedAndChangesNothing() {
        ScriptedDialogs dialogs;
        const QString source = Fixtures::practiceFile(m_folder + "/source.mdb");
        const QString copy = Fixtures::writeFile(m_folder + "/copy.mdb", "older");
        // Every rename fails with EROFS, as on a read-only disk; the copy must throw and leave the
        // old destination as it was.
        FileOps::setRenameFault([](const QString&, const QString&) { return EROFS; });
        QVERIFY_THROWS_EXCEPTION(AppError, CopyDatabaseFile(source, copy));
        FileOps::setRenameFault(nullptr);
        QCOMPARE(Fixtures::readFile(copy), QByteArray("older"));
        // Hidden files are listed too, so no temporary file is left behind.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"copy.mdb", "own.mdb", "source.mdb"}));

        // A destination folder that does not exist, and copying a file onto itself, both throw;
        // the source's bytes stay the same.
        QVERIFY_THROWS_EXCEPTION(AppError, CopyDatabaseFile(source, m_folder + "/none/copy.mdb"));
        const QByteArray bytes = Fixtures::readFile(source);
        QVERIFY_THROWS_EXCEPTION(AppError, CopyDatabaseFile(source, source));
        QCOMPARE(Fixtures::readFile(source), bytes);
        // A file the program has open is not replaced under its windows.
        QVERIFY_THROWS_EXCEPTION(AppError, CopyDatabaseFile(source, m_own));
        // Failures throw AppError and show no message.
        QVERIFY(dialogs.messages().isEmpty());
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
