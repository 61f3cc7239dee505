/*
 * Drives the Active Clients export and import through a Display window's File menu, with
 * ScriptedDialogs answering the file dialog and collecting every message, then compares the rows
 * of the files involved. Each test starts from init's own file, which holds two clients and one
 * log for each, with a Display window on that file standing on its first log. Cleanup checks that
 * every command, however it ended, left no busy cursor, showed that first log again and gave the
 * shared path back to the own file. Export is tried on a missing, an existing and a client-less
 * case; import on matching names, failing rows and an empty source.
 */
#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "TransferTest.h"
#include "WindowTestSupport.h"
#include "core/logic/DatabaseSchema.h"
#include "core/logic/SharedState.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "timelog/windows/frmDisplay.h"

#include <QLineEdit>

using TransferTest::addClient;
using TransferTest::rows;

namespace {

// Ordering by rowid compares two files row by row in insertion order, so equal lists mean the same
// rows in the same order, not merely the same set.
const QString Clients = "SELECT * FROM [Active Clients] ORDER BY rowid";

// A file whose Active Clients table has neither key nor length limits, as another program
// might leave one.
QString looseClientsFile(const QString& path) {
    Fixtures::newDatabase(path);
    QStringList columns;
    // Each schema field becomes a plain TEXT column with no limit, so the source can hold rows the
    // real schema refuses, such as a city longer than its field allows.
    for (const Schema::Field& field : Schema::table("Active Clients")->fields)
        columns << "[" + field.name + "] TEXT";
    // The table that newDatabase made is dropped and made again under the same name, with the same
    // column names.
    Fixtures::execRaw(path, {"DROP TABLE [Active Clients]",
                             "CREATE TABLE [Active Clients] (" + columns.join(", ") + ")"});
    return path;
}

} // namespace

class TestClientTransfer : public TransferTest::Fixture {
    Q_OBJECT

    frmDisplay* m_display = nullptr;

private Q_SLOTS:
    void initTestCase() { TransferTest::registerCommands(); }
    void init() {
        start();
        // Ann Abel's History memo is 400 copies of an 11-character line, 4400 characters with
        // their CR LF pairs, and her Forum is an empty text rather than a Null, so an export must
        // carry both exactly.
        addClient(m_own, "Abel", "Ann",
                  {{"Active Client City", "Springfield"},
                   {"Active Client Forum", ""},
                   {"Active Client Retainer Date", "2024-05-06 00:00:00"},
                   {"Active Client History", QString("Retained.\r\n").repeated(400)}});
        addClient(m_own, "O'Brien", "Pat", {{"Active Client Notes", "Prefers mail"}});
        // One log for each client; MoveFirst puts "Abel, Ann" in Text1, which is what cleanup
        // expects the window to show again.
        TransferTest::addLog(
            m_own, {"Abel, Ann", {}, {}, {}, {}, {}, {}, "2025-01-01 09:00:00", {}, {}, {}});
        TransferTest::addLog(
            m_own, {"O'Brien, Pat", {}, {}, {}, {}, {}, {}, "2025-01-02 09:00:00", {}, {}, {}});
        m_display = TransferTest::startDisplay(m_own);
        m_display->Adodc1->MoveFirst();
    }
    void cleanup() {
        // A command that leaves the busy cursor set fails here, whether it succeeded or not.
        QVERIFY(!QGuiApplication::overrideCursor());
        // The window shows its logs again, on the log it showed.
        QCOMPARE(m_display->Text1->text(), "Abel, Ann");
        QCOMPARE(gstrDatabasePath, m_own);
        TestSupport::closeMainWindow(m_main);
    }

    void exportMakesAMissingFileWithEveryClientAsItIs() {
        ScriptedDialogs dialogs;
        const QString target = m_folder + "/clients.mdb";
        dialogs.answerFile(target);
        m_display->mnuExportActiveClients->trigger();
        QCOMPARE(
            dialogs.messages(),
            QStringList{"Active Client information has been successfully exported to " + target});
        // Every field, Nulls as Nulls and empty texts as empty texts, memos whole.
        QCOMPARE(rows(target, Clients), rows(m_own, Clients));
        // Besides the copied clients, the new file gets a new file's lists, fifteen Activities
        // here.
        QCOMPARE(rows(target, "SELECT count(*) FROM Activities")[0][0], 15);
    }

    void exportLeavesTheClientsTheTargetHolds() {
        ScriptedDialogs dialogs;
        const QString target = Fixtures::newDatabase(m_folder + "/clients.mdb");
        // ABEL, ann differs from Abel, Ann only in case; the expected rows keep the target's
        // record with its Shelbyville city and add no second Abel, so names match without regard
        // to case and an export never replaces a client the target already holds.
        addClient(target, "ABEL", "ann", {{"Active Client City", "Shelbyville"}});
        dialogs.answerFile(target);
        m_display->mnuExportActiveClients->trigger();
        QCOMPARE(dialogs.lastMessage(),
                 "Active Client information has been successfully exported to " + target);
        QCOMPARE(rows(target, "SELECT [Client Last Name], [Active Client City], [Active Client "
                              "Notes] FROM [Active Clients] ORDER BY rowid"),
                 QList<QVariantList>({{"ABEL", "Shelbyville", QVariant()},
                                      {"O'Brien", QVariant(), "Prefers mail"}}));

        // The window's own file: every client is there already.
        const QList<QVariantList> before = rows(m_own, Clients);
        // Unlike the other transfers, exporting clients into the window's own file is allowed;
        // each client matches itself, so no row changes.
        dialogs.answerFile(m_own);
        // The prologue runs again before a second command, as startDisplay ran it before the
        // first.
        m_display->runPrologue();
        m_display->mnuExportActiveClients->trigger();
        QCOMPARE(dialogs.lastMessage(),
                 "Active Client information has been successfully exported to " + m_own);
        QCOMPARE(rows(m_own, Clients), before);
    }

    void exportWithoutClientsSaysSoAndStillMakesTheFile() {
        ScriptedDialogs dialogs;
        Database::open(m_own).write("DELETE FROM [Active Clients]");
        const QString target = m_folder + "/clients.mdb";
        dialogs.answerFile(target);
        m_display->mnuExportActiveClients->trigger();
        QCOMPARE(dialogs.messages(),
                 QStringList{"There is no Active Client information to export."});
        // The message says there is nothing to export, yet the target has been made, with an empty
        // Active Clients table.
        QCOMPARE(rows(target, "SELECT count(*) FROM [Active Clients]")[0][0], 0);
    }

    void importWritesOverAClientOfTheSameNameFieldByField() {
        ScriptedDialogs dialogs;
        const QString source = Fixtures::newDatabase(m_folder + "/source.mdb");
        // The source spells both existing clients with other letter cases, so each still matches
        // one of the own file's clients.
        addClient(source, "ABEL", "ann", {{"Active Client City", "Capital City"}});
        addClient(source, "O'brien", "PAT", {{"Active Client Forum", "County Court"}});
        addClient(source, "Cole", "Cy", {{"Active Client Notes", "New"}});
        // Zoe Zed exists only in the own file; the import must leave her as she is.
        addClient(m_own, "Zed", "Zoe", {{"Active Client Notes", "Untouched"}});
        const QByteArray before = Fixtures::readFile(source);
        dialogs.answerFile(source);
        m_display->mnuImportDatabase->trigger();

        QCOMPARE(dialogs.messages(),
                 QStringList({"The Active Client information from " + source +
                                  " has successfully been imported.",
                              "The selected database has successfully been imported."}));
        // The import records the chosen file in the shared gstrChosenFile.
        QCOMPARE(gstrChosenFile, source);
        // The chosen file's record wins whole, its Nulls too; clients it lacks stay.
        QCOMPARE(rows(m_own, "SELECT [Client Last Name], [Client First Name], [Active Client "
                             "City], [Active Client Notes], [Active Client Forum], [Active Client "
                             "History] FROM [Active Clients] ORDER BY [Client Last Name]"),
                 QList<QVariantList>({{"ABEL", "ann", "Capital City", {}, {}, {}},
                                      {"Cole", "Cy", {}, "New", {}, {}},
                                      {"O'brien", "PAT", {}, {}, "County Court", {}},
                                      {"Zed", "Zoe", {}, "Untouched", {}, {}}}));
        // The source is only read: its bytes stay the same.
        QCOMPARE(Fixtures::readFile(source), before);
    }

    void anImportThatFailsChangesNoClient() {
        ScriptedDialogs dialogs;
        const QString source = looseClientsFile(m_folder + "/loose.mdb");
        // The loose source takes a city of 150 x's, built by SQLite's printf repeating the %c
        // character to the given precision, which is past the 100 characters the own schema
        // allows.
        Fixtures::execRaw(source, {"INSERT INTO [Active Clients] ([Client Last Name], [Client "
                                   "First Name], [Active Client City]) VALUES ('Cole', 'Cy', "
                                   "'New'), ('Abel', 'Ann', printf('%.150c', 'x'))"});
        const QList<QVariantList> before = rows(m_own, Clients);
        dialogs.answerFile(source);
        m_display->mnuImportDatabase->trigger();
        QCOMPARE(dialogs.messages(),
                 QStringList{"Error in Import Active Clients data function: The text is too "
                             "long for the field Active Client City (at most 100 characters)."});
        // Cole, Cy came before the failing row and is still absent: the import writes all of its
        // rows or none.
        QCOMPARE(rows(m_own, Clients), before);

        // A row without both names matches no client: it neither replaces nor deletes one.
        Fixtures::execRaw(source, {"DELETE FROM [Active Clients]",
                                   "INSERT INTO [Active Clients] ([Client Last Name], [Client "
                                   "First Name], [Active Client City]) VALUES ('Abel', 'Ann', "
                                   "'Ogdenville'), (NULL, 'Bo', 'Nowhere'), ('Lee', NULL, 'X')"});
        dialogs.clear();
        dialogs.answerFile(source);
        m_display->runPrologue();
        m_display->mnuImportDatabase->trigger();
        // Two messages, as a successful import gives.
        QCOMPARE(dialogs.messages().size(), 2);
        // Only Abel's city changed; the rows missing a name were not added either, and O'Brien,
        // whom the source lacks, stays.
        QCOMPARE(rows(m_own, "SELECT [Client Last Name], [Active Client City] FROM [Active "
                             "Clients] ORDER BY rowid"),
                 QList<QVariantList>({{"Abel", "Ogdenville"}, {"O'Brien", QVariant()}}));
    }

    void anEmptySourceSaysSoAndChangesNothing() {
        ScriptedDialogs dialogs;
        // A fresh file holds no clients.
        const QString source = Fixtures::newDatabase(m_folder + "/empty.mdb");
        const QList<QVariantList> before = rows(m_own, Clients);
        dialogs.answerFile(source);
        m_display->mnuImportDatabase->trigger();
        QCOMPARE(dialogs.messages(),
                 QStringList{
                     "There is no Active Client information available in the selected database"});
        QCOMPARE(rows(m_own, Clients), before);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestClientTransfer)
#include "test_client_transfer.moc"
