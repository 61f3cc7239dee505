/*
 * Checks what every transfer command of a Display window has in common: the file dialog it opens,
 * what Cancel does, the files it refuses, and that the imported clients reach the Data entry
 * windows. Each test starts from init's own file with two logs and one client, and a Display
 * window on it. Table-driven tests pass a Command number through TransferTest's itemOf and
 * errorPrefix, so one test body covers each command. verifyUnchanged compares the folder, the own
 * file's bytes, the shared state, the window and the cursor against what init left.
 * gstrRecordSource is set to a marker after the window starts, so a command that does not give it
 * back shows.
 */
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "TransferTest.h"
#include "WindowTestSupport.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "platform/base/AppError.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "platform/widgets/SortedItems.h"
#include "timelog/windows/frmDisplay.h"
#include "timelog/windows/frmEntryWithFrames.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>

// What the five transfer commands share: their dialogs, Cancel, the files they refuse, and the
// shared state that every ending gives back.
namespace {

using enum TransferTest::Command;
using TransferTest::errorPrefix;
using TransferTest::itemOf;

// The start of the message when the chosen file cannot be opened; the refusal test expects it from
// every command it covers except Import Active Clients, which begins its message otherwise.
const QString CouldNotOpen =
    "Could not open source Vellagon database.  Please try again.  Error description: ";

} // namespace

class TestTransferCommands : public TransferTest::Fixture {
    Q_OBJECT

    frmDisplay* m_display = nullptr;
    // The own file's bytes as init left them, compared after each command that must not write it.
    QByteArray m_ownBytes;

    QStringList files() const {
        // AllEntries without the dot entries lists folders and links as well as files, so anything
        // a command leaves behind shows.
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }

    // The window stands where it stood, on its own file, the shared state given back.
    void verifyUnchanged(const QStringList& filesBefore) {
        QCOMPARE(files(), filesBefore);
        QCOMPARE(Fixtures::readFile(m_own), m_ownBytes);
        QCOMPARE(gstrDatabasePath, m_own);
        QCOMPARE(gstrRecordSource, "kept");
        QVERIFY(!gvarBookmark.isValid());
        // "Baker, Bo" is where startDisplay leaves the window in this init.
        QCOMPARE(m_display->Text1->text(), "Baker, Bo");
        // No command may leave a second window open.
        QCOMPARE(openChildWindows().size(), 1);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

private Q_SLOTS:
    void initTestCase() { TransferTest::registerCommands(); }
    void init() {
        start();
        TransferTest::addLog(
            m_own, {"Abel, Ann", {}, {}, {}, {}, {}, {}, "2025-01-01 09:00:00", {}, {}, {}});
        TransferTest::addLog(
            m_own, {"Baker, Bo", {}, {}, {}, {}, {}, {}, "2025-01-02 09:00:00", {}, {}, {}});
        TransferTest::addClient(m_own, "Abel", "Ann");
        m_display = TransferTest::startDisplay(m_own);
        // Read after the rows are added and the window has started, before any command.
        m_ownBytes = Fixtures::readFile(m_own);
        // A marker that no command sets; each ending must put it back.
        gstrRecordSource = "kept";
    }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    void theFileMenuHoldsTheTransfersInItsOrder() {
        QStringList items;
        // Only enabled items count, and only the first eight are compared, so items after the
        // transfers do not matter.
        for (QAction* item : m_display->mnuFile->actions())
            if (!item->isSeparator() && item->isEnabled())
                items << item->text();
        QCOMPARE(items.mid(0, 8),
                 QStringList({"&Save File As ...", "&Open File", "&New File", "&Import Vellagons",
                              "&Export Vellagons", "Import &Active Clients Information",
                              "E&xport Active Clients Information", "&Compact Data"}));
    }

    void cancelInTheDialogChangesNothing_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("message");
        // Four commands offer this filter pair; Save As offers log files only.
        const QString both = "Log files *.mdb|*.mdb|All files *.*|*.*";
        QTest::newRow("save as") << int(SaveAs) << "Choosing new name for Vellagon Database File"
                                 << "Log files *.mdb|*.mdb"
                                 << "Error in Save File As function: Cancel was selected.";
        QTest::newRow("export logs")
            << int(ExportLogs) << "Selecting name for database file to contain exported Vellagons."
            << both << "Export Vellagons function aborted by user.";
        QTest::newRow("import logs") << int(ImportLogs)
                                     << "Selecting Vellagon Database File containing source of "
                                        "Vellagon records to be imported."
                                     << both << "Merge Vellagon Files function aborted by user.";
        QTest::newRow("export clients") << int(ExportClients)
                                        << "Selecting name for database file to contain "
                                           "exported Active Clients information."
                                        << both << "Export Vellagons function aborted by user.";
        QTest::newRow("import clients")
            << int(ImportClients)
            << "Selecting Vellagon Database File containing source of Active Client records to "
               "be imported."
            << both << "Import Active Clients data function aborted by user.";
    }
    void cancelInTheDialogChangesNothing() {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        const QStringList before = files();
        itemOf(m_display, command)->trigger();
        // The first dialog shown must be the file dialog; its request holds what the command asked
        // for.
        const Dialogs::FileRequest& request = dialogs.shown().first().file;
        QCOMPARE(request.title, title);
        QCOMPARE(request.filter, filter);
        QCOMPARE(request.flags, 0x200E);
        QCOMPARE(request.defaultExt, ".mdb");
        QCOMPARE(request.initialName, "*.MDB");
        QCOMPARE(request.filterIndex, 1);
        QVERIFY(request.cancelError);
        // The dialog opens in the folder of the window's file.
        QCOMPARE(request.folder, m_folder); // where the window's file lies
        // The busy pointer is not shown while the dialog waits.
        QVERIFY(!dialogs.shown().first().busyPointer);
        // Only the abort message: the menus add nothing after a command that did not complete.
        QCOMPARE(dialogs.messages(), QStringList{message});
        verifyUnchanged(before);
    }

    // A file is known by what it is, not by its name: a hard or a symbolic link to it is the
    // file itself.
    void theWindowsOwnFileAndFilesOpenElsewhereAreRefused_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("name");
        // Export Active Clients is left out because it may target the window's own file; 4
        // commands × 3 names × 2 cases give 24 rows.
        for (int command : {SaveAs, ExportLogs, ImportLogs, ImportClients})
            for (const QString name : {"its own", "a hard link", "a symbolic link"}) {
                // The row names carry the command's enum number.
                const QByteArray row = QByteArray::number(command) + " by " + name.toLatin1();
                QTest::newRow(row + ", own file") << command << true << name;
                QTest::newRow(row + ", open elsewhere") << command << false << name;
            }
    }
    void theWindowsOwnFileAndFilesOpenElsewhereAreRefused() {
        QFETCH(int, command);
        QFETCH(bool, own);
        QFETCH(QString, name);
        ScriptedDialogs dialogs;
        const QString other = Fixtures::newDatabase(m_folder + "/other.mdb");
        // The other file gets a log, and its bytes are kept to show that no command wrote it.
        TransferTest::addLog(other, {"Other, Oz", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        const QByteArray otherBytes = Fixtures::readFile(other);
        if (!own) {
            // A second Display window on the other file, then back to the first.
            gstrDatabasePath = other;
            NewDisplayForm();
            // The second window keeps the other file open elsewhere while the command runs from
            // the first window.
            m_display->runPrologue();
        }
        QString chosen = own ? m_own : other;
        const QString link = m_folder + "/link.mdb";
        // A hard link gives the same file under another name.
        if (name == "a hard link")
            chosen = Fixtures::hardLink(chosen, link);
        else if (name == "a symbolic link" && QFile::link(chosen, link))
            chosen = link;
        const QStringList before = files();
        dialogs.answerFile(chosen);
        itemOf(m_display, command)->trigger();
        // The refusal quotes the path as chosen, the link's name included, and says which case it
        // is.
        QCOMPARE(dialogs.messages(),
                 QStringList{errorPrefix(command) + '"' + chosen +
                             (own ? "\" is the file of this Display window.  Choose another file."
                                  : "\" is open in another Vellagon window.  Close that window, "
                                    "or choose another file.")});
        QCOMPARE(Fixtures::readFile(other), otherBytes);
        // The list is taken after the link was made, so no file may be added or removed.
        QCOMPARE(files(), before);
        QCOMPARE(Fixtures::readFile(m_own), m_ownBytes);
        QCOMPARE(gstrDatabasePath, m_own);
    }

    void filesThatAreNoPracticeFilesAreRefusedUntouched_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason"); // "": the words that opening the file gives
        // A new folder, apart from the window's, holds the files these rows choose.
        const QString folder = TestSupport::newFolder();
        const QString good = Fixtures::practiceFile(folder + "/good.mdb", 50);
        const QString foreign = folder + "/photos.db";
        Fixtures::execRaw(foreign, {"CREATE TABLE photos (name TEXT)"});
        // A text file, an empty file, a cut copy and a damaged copy of a real practice file, a
        // folder, and a path that does not exist.
        const QStringList bad{Fixtures::writeFile(folder + "/notes.mdb", "Dear client,\n"),
                              Fixtures::writeFile(folder + "/empty.mdb", {}),
                              Fixtures::truncatedCopy(good, folder + "/cut.mdb", 20000),
                              Fixtures::corruptedCopy(good, folder + "/bad.mdb"),
                              folder,
                              folder + "/missing.mdb"};
        // These three commands open the chosen file as a practice file of their own; each gets a
        // row for every file.
        for (int command : {ImportLogs, ImportClients, ExportClients}) {
            const QByteArray name = QByteArray::number(command) + " ";
            QTest::newRow(name + "another program's file")
                << command << foreign
                << "The file \"" + foreign +
                       "\" is not a valid Vellagon file: it has no table \"Active Clients\".";
            for (const QString& path : bad)
                // A missing target is one to make, not to refuse.
                if (command != ExportClients || !path.endsWith("missing.mdb"))
                    QTest::newRow(name + QFileInfo(path).fileName().toLatin1())
                        << command << path << QString();
        }
    }
    void filesThatAreNoPracticeFilesAreRefusedUntouched() {
        QFETCH(int, command);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // An empty reason means the message must carry the database layer's own description, word
        // for word, so the test opens the file itself to get that description.
        if (reason.isEmpty()) {
            try {
                Database::open(path);
                QFAIL("the file opened");
            } catch (const AppError& e) {
                reason = e.description();
            }
        }
        ScriptedDialogs dialogs;
        const QByteArray before = Fixtures::readFile(path);
        dialogs.answerFile(path);
        itemOf(m_display, command)->trigger();
        QCOMPARE(dialogs.messages(),
                 QStringList{(command == ImportClients ? "Please try again.  Error description: "
                                                       : CouldNotOpen) +
                             reason});
        QCOMPARE(Fixtures::readFile(path), before);
        // No SQLite rollback journal may be left next to the chosen file.
        QCOMPARE(QFileInfo::exists(path + "-journal"), false);
        QCOMPARE(Fixtures::readFile(m_own), m_ownBytes);
        QCOMPARE(gstrDatabasePath, m_own);
    }

    // Clients that an import adds or renames can be picked at once in every Data entry
    // window on the file; a window on another file, and what each box shows, stay.
    void importedClientsArePickedAtOnce() {
        ScriptedDialogs dialogs;
        const QString other = Fixtures::newDatabase(m_folder + "/other.mdb");
        gstrDatabasePath = m_own;
        // Two Data entry windows on the own file, then one on the other file; the checks below
        // expect tags "1" and "2" on the own file and "3" on the other.
        NewDataEntryForm();
        NewDataEntryForm();
        gstrDatabasePath = other;
        NewDataEntryForm();
        const auto entry = [](const char* tag) {
            return static_cast<frmEntryWithFrames*>(childWindow(ChildWindow::Kind::Entry, tag));
        };
        // Entry window 1 shows a client in the old spelling, typed into its box.
        entry("1")->Combo1->setEditText("Abel, Ann");
        // The prologue makes the Display window's command act for it again after the other windows
        // opened.
        m_display->runPrologue();
        const QString source = Fixtures::newDatabase(m_folder + "/source.mdb");
        // ABEL, Ann matches Abel, Ann without regard to case and so renames her; Carter, Cy is
        // new.
        TransferTest::addClient(source, "ABEL", "Ann");
        TransferTest::addClient(source, "Carter", "Cy");
        dialogs.answerFile(source);

        m_display->mnuImportDatabase->trigger();

        QCOMPARE(dialogs.messages().last(),
                 "The selected database has successfully been imported.");
        const QStringList clients{"ABEL, Ann", "Carter, Cy"};
        // The main list of clients holds the new spellings only.
        QCOMPARE(mainLists().List1[MainLists::Clients].items(), clients);
        QCOMPARE(itemsOf(entry("1")->Combo1), clients);
        // Each box keeps what it showed, even when the list now spells that client otherwise.
        QCOMPARE(entry("1")->Combo1->currentText(), "Abel, Ann");
        QCOMPARE(itemsOf(entry("2")->Combo1), clients);
        QCOMPARE(entry("2")->Combo1->currentText(), QString());
        // The window on the other file is left with its empty list.
        QCOMPARE(itemsOf(entry("3")->Combo1), QStringList());
        // The newly imported client can be picked at once.
        entry("2")->Combo1->setCurrentIndex(clients.indexOf("Carter, Cy"));
        QCOMPARE(entry("2")->Combo1->currentText(), "Carter, Cy");
    }

    void anEditTypedInTheWindowIsPartOfTheTransfer() {
        ScriptedDialogs dialogs;
        m_display->Text5->setText("typed just now");
        // Marking the edit as modified makes it an unsaved change to the shown log, Bo Baker's.
        m_display->Text5->setModified(true);
        const QString exported = m_folder + "/exported.mdb";
        dialogs.answerFile(exported);
        m_display->mnuExportVellagons->trigger();
        // The exported file holds the typed summary, so the command saves the pending edit before
        // it copies the logs.
        QCOMPARE(TransferTest::rows(exported, "SELECT [Log Summary] FROM Vellagons WHERE Client = "
                                              "'Baker, Bo'"),
                 QList<QVariantList>{{"typed just now"}});
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestTransferCommands)
#include "test_transfer_commands.moc"
