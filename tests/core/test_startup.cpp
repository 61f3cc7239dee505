#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"
#include "core/logic/LookupLists.h"
#include "core/logic/ProgramFolder.h"
#include "core/logic/SharedState.h"
#include "core/logic/StartupSettings.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/FileCommands.h"
#include "core/windows/Forms.h"
#include "core/windows/frmMain.h"
#include "platform/files/FileOps.h"
#include "platform/settings/Settings.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

QStringList steps;

// Records the order in which windows receive their close.
class CloseRecorder : public QObject {
public:
    QStringList closed;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            closed << static_cast<QWidget*>(watched)->windowTitle();
        return false;
    }
};

// Notes that the window it watches has been drawn.
class DrawnRecorder : public QObject {
public:
    bool drawn = false;
    bool eventFilter(QObject*, QEvent* event) override {
        drawn = drawn || event->type() == QEvent::Paint;
        return false;
    }
};
DrawnRecorder mainDrawn;

QString over() {
    return mainDrawn.drawn ? QStringLiteral("over the drawn main window") : QStringLiteral("alone");
}

// Notes for each message box whether the main window had been drawn.
class DrawnDialogs : public ScriptedDialogs {
public:
    QStringList whence;
    int msgBox(const QString& prompt, int style, const QString& title) override {
        whence << over();
        return ScriptedDialogs::msgBox(prompt, style, title);
    }
};

QStringList captions(const QList<ChildWindow*>& windows) {
    QStringList result;
    for (ChildWindow* w : windows)
        result << w->Caption();
    return result;
}

void setting(const char* section, const char* key, const QString& value) {
    Settings::setValue(QString::fromLatin1(section), QString::fromLatin1(key), value);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    QPointer<frmMain> m_main;

    frmMain* start() {
        m_main = new frmMain;
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        mainDrawn.drawn = false;
        m_main->installEventFilter(&mainDrawn);
        m_main->MDIForm_Load();
        m_main->show();
        return m_main;
    }

    void closeMain() {
        if (m_main)
            m_main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The default file, made by a statement: another program's file (a table of its own), or
    // one of ours that lacks a table (a DROP).
    static QString defaultFileMadeBy(const QString& path, const QString& statement) {
        if (statement.startsWith("DROP"))
            Fixtures::newDatabase(path);
        Fixtures::execRaw(path, {statement});
        setting("DefaultLogFile", "Default Log File", path);
        return path;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        startupDialogs() = StartupDialogs();
        steps.clear();
    }
    void cleanup() { closeMain(); }

    void aFreshStartCreatesTheDefaultFileAndTwoWindows() {
        ScriptedDialogs dialogs;
        frmMain* main = start();
        QCOMPARE(gstrDatabasePath, ProgramFolder::defaultDatabasePath());
        QVERIFY(QFileInfo::exists(gstrDatabasePath));
        QCOMPARE(captions(openChildWindows()),
                 QStringList({"Display form 1", "Data entry form 1"}));
        QCOMPARE(activeChildWindow()->Caption(), "Data entry form 1");
        for (ChildWindow* w : openChildWindows()) {
            QCOMPARE(w->path(), gstrDatabasePath);
            QCOMPARE(w->sqlWhereCaption(), "Select * From Vellagons ORDER BY [Beginning Time]");
        }
        QCOMPARE(mainLists().List1[MainLists::Rates].listCount(), 15);
        QVERIFY(dialogs.shown().isEmpty());
        // Nothing stored: the main window covers the screen's free area, title bar and borders
        // included, so that the user can take it by its title bar.
        QCOMPARE(main->frameGeometry(), main->screen()->availableGeometry());
    }

    void storedSettingsAreRead() {
        const QString path = Fixtures::newDatabase(TestSupport::newFolder() + "/full.mdb");
        Fixtures::execRaw(path, {"INSERT INTO Employees VALUES ('Jo', 'Smith')",
                                 "INSERT INTO [Active Clients] ([Client First Name], [Client Last "
                                 "Name]) VALUES ('Al', 'Adams')"});
        setting("DefaultLogFile", "Default Log File", path);
        setting("MostRecentDatabases", "First", "/a.mdb");
        setting("MostRecentDatabases", "Second", QString());
        setting("MostRecentDatabases", "Third", "/b.mdb");
        setting("FormPosition", "frmMain", "junk, 1, 2");
        startupDialogs().introduction = [] {
            steps << "introduction";
        };
        ScriptedDialogs dialogs;
        start();
        QCOMPARE(gstrDatabasePath, path);
        QCOMPARE(mainLists().List2, QStringList({"/a.mdb", "/b.mdb"}));
        // Clients and employees exist: no introduction; a malformed position is no error.
        QVERIFY(steps.isEmpty());
        QVERIFY(dialogs.shown().isEmpty());
        QCOMPARE(openChildWindows().size(), 2);
    }

    void dueDialogsRunInOrderBeforeTheWindows() {
        // The dialogs stand over the main window, drawn before them.
        startupDialogs().tipOfTheDay = [] {
            steps << QStringLiteral("tip %1 ").arg(openChildWindows().size()) + over();
        };
        startupDialogs().introduction = [] {
            steps << "introduction " + over();
            gstrEmployee = "YES";
        };
        startupDialogs().clientsList = [] {
            steps << "clients";
        };
        startupDialogs().employeesList = [] {
            steps << QStringLiteral("employees %1").arg(openChildWindows().size());
        };
        start();
        QCOMPARE(steps, QStringList({"tip 0 over the drawn main window",
                                     "introduction over the drawn main window", "employees 0"}));
        QCOMPARE(openChildWindows().size(), 2);
    }

    void tipFlag_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1 skips") << "1" << false;
        QTest::newRow("0 shows") << "0" << true;
        QTest::newRow("junk counts as the default") << "often" << true;
    }
    void tipFlag() {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        setting("Preferences", "Show Tips at Startup", stored);
        startupDialogs().tipOfTheDay = [] {
            steps << "tip";
        };
        start();
        QCOMPARE(steps.contains("tip"), shown);
        QCOMPARE(openChildWindows().size(), 2);
    }

    // A file refused at start-up is refused again by the main window's commands, with the same
    // reason, and no window opens on it; once the cause is gone they open their windows, and the
    // pick lists come from the file.
    void aBadDatabasePathOpensNoWindowUntilItIsMended_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");  // of the start-up's message, after its own words
        QTest::addColumn<QString>("refusal"); // of the commands
        const QString folder = TestSupport::newFolder();
        const QString atFolder = '"' + folder + "\" is a folder, not a Vellagon database file.";
        QTest::newRow("folder") << folder << atFolder << atFolder;
        const QString text = Fixtures::writeFile(TestSupport::newFolder() + "/x.mdb", "text");
        const QString notOurs = "The file \"" + text + "\" is not a Vellagon database file.";
        QTest::newRow("text file") << text << notOurs
                                   << "The selected file is not a valid Vellagon file.  Please "
                                      "try again.\n\n" +
                                          notOurs;
    }
    void aBadDatabasePathOpensNoWindowUntilItIsMended() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFETCH(QString, refusal);
        ScriptedDialogs dialogs;
        setting("DefaultLogFile", "Default Log File", path);
        frmMain* main = start();
        QCOMPARE(dialogs.messages(), QStringList{"Error in main form: " + reason});
        QVERIFY(openChildWindows().isEmpty());
        dialogs.clear();
        main->mnuMDisplay_Click();
        main->mnuMEnter_Click();
        QCOMPARE(dialogs.messages(), QStringList({refusal, refusal}));
        QVERIFY(openChildWindows().isEmpty());
        QCOMPARE(mainLists().List1[MainLists::Rates].listCount(), 0);

        // A folder stays one; without the text file the commands create the file.
        if (QFileInfo(path).isDir())
            return;
        QFile::remove(path);
        dialogs.clear();
        main->mnuMEnter_Click();
        main->mnuMDisplay_Click();
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(captions(openChildWindows()),
                 QStringList({"Data entry form 1", "Display form 1"}));
        QCOMPARE(mainLists().List1[MainLists::Rates].listCount(), 15);
    }

    // A start-up file whose folder is gone (an unplugged disk) is named; then the main window's
    // Display and Enter data open the default file, whose File menu leads to any other file,
    // and the file used last opens at the next start. A folder back meanwhile opens its file.
    void aFileInALostFolderLeadsToTheDefaultFile() {
        const QString gone = TestSupport::newFolder() + "/gone";
        const QString lost = gone + "/Practice.mdb";
        const QString other = Fixtures::newDatabase(TestSupport::newFolder() + "/other.mdb");
        const QString standIn = ProgramFolder::defaultDatabasePath();
        setting("DefaultLogFile", "Default Log File", lost);
        ScriptedDialogs dialogs;
        frmMain* main = start();
        QCOMPARE(dialogs.messages(),
                 QStringList{"Error in main form: The folder \"" + gone +
                             "\" does not exist, so the file \"" + lost +
                             "\" cannot be created there.\n\nUntil that folder is back, Display "
                             "and Enter data open the default file \"" +
                             standIn +
                             "\" instead. A Display window's File menu opens or makes any other "
                             "file, and the file you last work in opens at the next start."});
        QVERIFY(openChildWindows().isEmpty());

        dialogs.clear();
        main->mnuMDisplay_Click();
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(captions(openChildWindows()), QStringList{"Display form 1"});
        QCOMPARE(openChildWindows().first()->path(), standIn);
        QCOMPARE(mainLists().List1[MainLists::Rates].listCount(), 15);
        QVERIFY(!QFileInfo::exists(gone));

        // The user opens another file from that window and works in it.
        openChildWindows().first()->runPrologue();
        dialogs.answerFile(other);
        OpenDatabaseFile();
        QCOMPARE(dialogs.messages(), QStringList{other + " has successfully been opened"});
        ChildWindow* otherWindow = openChildWindows().last();
        QCOMPARE(otherWindow->path(), other);
        otherWindow->runPrologue();
        closeMain();
        QCOMPARE(StartupSettings::databasePath(), other);

        resetSharedState();
        resetChildWindows();
        dialogs.clear();
        start();
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(captions(openChildWindows()),
                 QStringList({"Display form 1", "Data entry form 1"}));
        QCOMPARE(openChildWindows().first()->path(), other);
        closeMain();

        // The disk is back before the user turns to the main window.
        resetSharedState();
        resetChildWindows();
        setting("DefaultLogFile", "Default Log File", lost);
        main = start();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(QDir().mkpath(gone));
        main->mnuMEnter_Click();
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(captions(openChildWindows()), QStringList{"Data entry form 1"});
        QCOMPARE(openChildWindows().first()->path(), lost);
        QVERIFY(QFileInfo(lost).isFile());
    }

    // A file in a network folder is used, with a note over the drawn main window; the windows
    // opened on it later say nothing more.
    void aStartUpFileInANetworkFolderIsNotedOnce() {
        const QString share = TestSupport::newFolder();
        const Fixtures::NetworkFolder network(share);
        const QString path = Fixtures::newDatabase(share + "/practice.mdb");
        setting("DefaultLogFile", "Default Log File", path);
        DrawnDialogs dialogs;
        frmMain* main = start();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.lastMessage().startsWith("The file \"" + path + "\" lies in a network"));
        QCOMPARE(dialogs.whence, QStringList{"over the drawn main window"});
        main->mnuMDisplay_Click();
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(openChildWindows().size(), 3);
    }

    // A file that is not quite the program's (another program's, or one that lacks a table) is
    // checked as Open File checks it: the same question and messages. No leaves it as it was and
    // opens no window; Yes opens the default file in its place and keeps it aside.
    void aFileThatIsNotQuiteOursIsCheckedAsOpenFileChecksIt_data() {
        QTest::addColumn<QString>("statement"); // made by it
        QTest::addColumn<int>("answer");
        for (const int answer : {int(Dialogs::vbNo), int(Dialogs::vbYes)}) {
            const QByteArray said = answer == Dialogs::vbNo ? " No" : " Yes";
            QTest::newRow("another program's file" + said)
                << "CREATE TABLE photos (name TEXT)" << answer;
            QTest::newRow("a file without Invoices" + said) << "DROP TABLE Invoices" << answer;
        }
    }
    void aFileThatIsNotQuiteOursIsCheckedAsOpenFileChecksIt() {
        QFETCH(QString, statement);
        QFETCH(int, answer);
        const QString folder = TestSupport::newFolder();
        const QString path = defaultFileMadeBy(folder + "/practice.mdb", statement);
        const QByteArray bytes = Fixtures::readFile(path);
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        start();
        QStringList messages{"Selected file is not a valid Vellagon file.  Do you want to "
                             "overwrite it with a valid Vellagon.MDB file?"};
        if (answer == Dialogs::vbNo) {
            messages << "The operation was cancelled by the user.  Your file was left exactly as "
                        "it was; no bytes were harmed."
                     << "Error in main form: The selected file is not a valid Vellagon file.  "
                        "Please try again.";
            QCOMPARE(dialogs.messages(), messages);
            QCOMPARE(Fixtures::readFile(path), bytes);
            QVERIFY(openChildWindows().isEmpty());
            return;
        }
        const QString aside = folder + "/practice (not a valid Vellagon file).mdb";
        messages << "Your file \"" + path + "\" was not deleted: it is kept beside it as \"" +
                        aside + "\".";
        QCOMPARE(dialogs.messages(), messages);
        QCOMPARE(Fixtures::readFile(aside), bytes);
        QCOMPARE(gstrDatabasePath, ProgramFolder::defaultDatabasePath());
        QCOMPARE(captions(openChildWindows()),
                 QStringList({"Display form 1", "Data entry form 1"}));
        for (ChildWindow* w : openChildWindows())
            QCOMPARE(w->path(), gstrDatabasePath);
    }

    // After No at start-up, the main window's Display and Enter data ask the same question of the
    // same file: No opens nothing, with Open File's messages; Yes opens the default file in its
    // place, its pick lists filled.
    void aFileDeclinedAtStartUpIsAskedAboutAgainByTheMainWindow_data() {
        QTest::addColumn<QString>("statement");
        QTest::newRow("another program's file") << "CREATE TABLE photos (name TEXT)";
        QTest::newRow("a file without Invoices") << "DROP TABLE Invoices";
    }
    void aFileDeclinedAtStartUpIsAskedAboutAgainByTheMainWindow() {
        QFETCH(QString, statement);
        const QString folder = TestSupport::newFolder();
        const QString path = defaultFileMadeBy(folder + "/practice.mdb", statement);
        const QByteArray bytes = Fixtures::readFile(path);
        ScriptedDialogs dialogs;
        dialogs.answer(Dialogs::vbNo);
        frmMain* main = start();
        QCOMPARE(dialogs.messages().size(), 3);

        const QStringList declined = Fixtures::declinedFileMessages();
        dialogs.clear();
        dialogs.answer(Dialogs::vbNo);
        dialogs.answer(Dialogs::vbNo);
        main->mnuMDisplay_Click();
        main->mnuMEnter_Click();
        QCOMPARE(dialogs.messages(), declined + declined);
        QVERIFY(openChildWindows().isEmpty());
        QCOMPARE(Fixtures::readFile(path), bytes);
        QCOMPARE(gstrDatabasePath, path);

        dialogs.clear();
        dialogs.answer(Dialogs::vbYes);
        main->mnuMDisplay_Click();
        const QString aside = folder + "/practice (not a valid Vellagon file).mdb";
        QCOMPARE(
            dialogs.messages(),
            QStringList({declined.first(), "Your file \"" + path +
                                               "\" was not deleted: it is kept beside it as \"" +
                                               aside + "\"."}));
        QCOMPARE(Fixtures::readFile(aside), bytes);
        QCOMPARE(gstrDatabasePath, ProgramFolder::defaultDatabasePath());
        QCOMPARE(captions(openChildWindows()), QStringList{"Display form 1"});
        QCOMPARE(openChildWindows().first()->path(), gstrDatabasePath);
        QCOMPARE(mainLists().List1[MainLists::Rates].listCount(), 15);
    }

    // What transfers killed halfway left goes at start-up, in the program's folder and beside
    // the file it opens: work files and journals that no process holds, and nothing else.
    void leftoversOfKilledTransfersGoAtStartUp() {
        const QString folder = TestSupport::newFolder();
        const QString path = Fixtures::newDatabase(folder + "/practice.mdb");
        setting("DefaultLogFile", "Default Log File", path);
        const FileOps::WorkFile live(folder + "/other.mdb"); // a transfer at work
        // What a killed transfer leaves, under names that are not quite a work file's: only the
        // name keeps them.
        const QStringList notOurs{".practice.mdb.tmp-0123ABCD",     "practice.mdb.tmp-0123abcd",
                                  ".practice.mdb.tmp-0123abc",      ".practice.mdb.tmp_0123abcd",
                                  ".practice.mdb.tmp-0123abcd.bak", ".tmp-0123abcd"};
        for (const QString& name : notOurs) {
            Fixtures::writeFile(folder + '/' + name, Fixtures::halfBuiltDatabase());
            Fixtures::writeFile(folder + '/' + name + "-journal", Fixtures::hotJournal());
        }
        // A user's file under a work name is no leftover: its content is not the engine's, nor
        // is an empty file the engine's without the mark of a work file.
        const QString users = ".report.txt.tmp-0123abcd";
        const QString usersEmpty = ".notes.txt.tmp-89abcdef";
        for (const QString& where : {folder, ProgramFolder::path()}) {
            Fixtures::writeFile(where + "/.practice.mdb.tmp-0123abcd",
                                Fixtures::halfBuiltDatabase());
            Fixtures::writeFile(where + "/.practice.mdb.tmp-0123abcd-journal",
                                Fixtures::hotJournal());
            Fixtures::writeFile(where + "/.gone.mdb.tmp-deadbeef-journal", Fixtures::hotJournal());
            Fixtures::writeFile(where + '/' + users, "Dear Mr. Smith,\n");
            Fixtures::writeFile(where + '/' + usersEmpty, "");
        }
        QCOMPARE(Fixtures::workFiles(folder).size(), 6);

        start();

        QCOMPARE(Fixtures::workFiles(folder),
                 QStringList({usersEmpty, QFileInfo(live.path()).fileName(), users}));
        QCOMPARE(Fixtures::workFiles(ProgramFolder::path()), QStringList({usersEmpty, users}));
        for (const QString& name : notOurs) {
            QVERIFY2(Fixtures::readFile(folder + '/' + name) == Fixtures::halfBuiltDatabase(),
                     qPrintable(name));
            QVERIFY2(Fixtures::readFile(folder + '/' + name + "-journal") == Fixtures::hotJournal(),
                     qPrintable(name));
        }
        QCOMPARE(Fixtures::readFile(folder + '/' + users), QByteArray("Dear Mr. Smith,\n"));
        QCOMPARE(openChildWindows().size(), 2);
    }

    void closingSavesPlaceAndFileAndClosesNewestFirst() {
        frmMain* main = start();
        main->mnuMDisplay_Click();
        main->setGeometry(100, 80, 600, 500);
        CloseRecorder recorder;
        for (QWidget* form : Forms::list())
            form->installEventFilter(&recorder);
        const QString file = gstrDatabasePath;
        closeMain();
        // The main window's close request comes first; its unload then closes the others newest
        // first.
        QCOMPARE(recorder.closed, QStringList({"Vellagon", "Display form 2", "Data entry form 1",
                                               "Display form 1"}));

        // The next start comes back at the same place on the same file.
        resetSharedState();
        resetChildWindows();
        frmMain* again = start();
        QCOMPARE(again->geometry(), QRect(100, 80, 600, 500));
        QCOMPARE(gstrDatabasePath, file);
    }

    void exitFromAChildWindowSweepsEverything() {
        start();
        QPointer<frmMain> main = m_main;
        CloseRecorder recorder;
        for (QWidget* form : Forms::list())
            form->installEventFilter(&recorder);
        ExitProgram();
        QCOMPARE(recorder.closed, QStringList({"Data entry form 1", "Display form 1", "Vellagon"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main);
        QCOMPARE(Forms::count(), 0);
        QVERIFY(!Settings::value("FormPosition", "frmMain").isEmpty());
    }

    void anEmptyPathIsNeverStored() {
        const QString path = Fixtures::newDatabase(TestSupport::newFolder() + "/mine.mdb");
        setting("DefaultLogFile", "Default Log File", path);
        start();
        gstrDatabasePath.clear();
        closeMain();
        QCOMPARE(StartupSettings::databasePath(), path);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestStartup)
#include "test_startup.moc"
