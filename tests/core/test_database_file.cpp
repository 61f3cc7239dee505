/*
 * Tests the database file procedures on real SQLite files in a fresh folder for each test.
 * CreateNewDatabase builds the schema and default rows, checkDatabaseFile and
 * replaceByDefaultDatabase judge a chosen file and put the default file in its place, and
 * OpenDatabaseAndFillLists fills the lookup lists. These procedures take their target from the
 * global gstrDatabasePath, so each test sets it before the call. Afterwards it checks the file's
 * bytes, its tables and indexes, or the lists.
 */
#include "Fixtures.h"
#include "TestSupport.h"
#include "core/logic/DatabaseFile.h"
#include "core/logic/DatabaseSchema.h"
#include "core/logic/LookupLists.h"
#include "core/logic/ProgramFolder.h"
#include "core/logic/SharedState.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

// The database file: created with its tables and rows, validated (a bad one replaced by the
// default file), opened to fill the lookup lists.
class TestDatabaseFile : public QObject {
    Q_OBJECT

    QString m_folder;

    // The name carries the table, such as "without Invoices.mdb", and the replacement test
    // predicts the set-aside name from it.
    QString databaseWithout(const QString& table) {
        const QString path =
            Fixtures::newDatabase(m_folder + QStringLiteral("/without %1.mdb").arg(table));
        Fixtures::execRaw(path, {QStringLiteral("DROP TABLE [%1]").arg(table)});
        return path;
    }

    // Items of one main lookup list; index is a MainLists constant such as MainLists::Clients.
    static QStringList list(int index) { return mainLists().List1[index].items(); }

    // A new file made by the program's own procedure.
    QString created() {
        // CreateNewDatabase writes to gstrDatabasePath, so the global set here is the returned
        // path.
        gstrDatabasePath = m_folder + "/New Practice.mdb";
        CreateNewDatabase();
        return gstrDatabasePath;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        m_folder = TestSupport::newFolder();
    }

    // Each table's columns, read in cid order, must match the schema's fields in order, and the
    // table names must match as well.
    void aNewFileHoldsTheTablesAndTheDefaultRows() {
        const QString path = created();
        const Database db = Database::open(path);
        QCOMPARE(db.tableNames(), Schema::tableNames());
        for (const Schema::Table& table : Schema::tables()) {
            QStringList columns, expected;
            QSqlQuery q =
                db.exec("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table.name});
            while (q.next())
                columns << q.value(0).toString();
            for (const Schema::Field& f : table.fields)
                expected << f.name;
            QCOMPARE(columns, expected);
        }
        // Rates are text: sorted as text, 100 comes before 50.
        QCOMPARE(db.scalar("SELECT group_concat(Rates, ' ') FROM (SELECT Rates FROM Rates ORDER "
                           "BY Rates)"),
                 "0 100 125 150 175 200 225 250 275 300 325 350 375 50 75");
        // Any other program reads the file: the sqlite3 tool sees the same.
        QCOMPARE(Fixtures::sqlite3Tool(path, "PRAGMA integrity_check"), "ok");
        // Fifteen default rates, the same values the ordered list above shows.
        QCOMPARE(Fixtures::sqlite3Tool(path, "SELECT count(*) FROM Rates"), "15");
    }

    void keysLimitsAndAutoNumbersAreEnforced() {
        const Database db = Database::open(created());
        // Expects the write to throw an AppError whose text contains words; a write that succeeds
        // fails the test.
        const auto refused = [&](const QString& sql, const QVariantList& params,
                                 const QString& words) {
            try {
                db.write(sql, params);
                QFAIL(qPrintable("accepted: " + sql));
            } catch (const AppError& e) {
                QVERIFY2(e.description().contains(words), qPrintable(e.description()));
            }
        };
        const QString addClient =
            "INSERT INTO [Active Clients] ([Client Last Name], [Client First Name]) VALUES (?, ?)";
        db.write(addClient, {"Smith", "Jo"});
        // ("smith", "JO") clashes with ("Smith", "Jo") as UNIQUE, so the client key ignores case.
        refused(addClient, {"smith", "JO"}, "UNIQUE");
        // An empty first name is accepted, whereas NULL in the next row is refused as NOT NULL.
        db.write(addClient, {"Cher", ""});
        refused(addClient, {"Madonna", QVariant()}, "NOT NULL");
        const QString addPayment = "INSERT INTO Payments ([Payment Description]) VALUES (?)";
        db.write(addPayment, {"Disbursement"});
        // "Disbursement" has 12 characters and is accepted; "Disbursements" has 13 and is refused
        // with a message naming the column and its limit.
        refused(addPayment, {"Disbursements"}, "Payment Description (at most 12 characters)");
        // An eleven-character rate is refused with a message naming Rates.
        refused("INSERT INTO Rates (Rates) VALUES (?)", {"12345678901"}, "Rates");

        // Duplicate rows are fine in tables without a key; '' and Null stay apart.
        db.write("INSERT INTO Projects (Projects) VALUES ('MARKETING')");
        db.write("INSERT INTO Invoices ([Invoice Header]) VALUES (''), (NULL)");
        // Both rows went in, but only one compares equal to '', since NULL equals nothing.
        QCOMPARE(db.scalar("SELECT count(*) FROM Invoices WHERE [Invoice Header] = ''"), 1);
        // A deleted log's number is not given again.
        db.write("INSERT INTO Vellagons (Client) VALUES ('A'), ('B')");
        db.write("DELETE FROM Vellagons WHERE Client = 'B'");
        db.write("INSERT INTO Vellagons (Client) VALUES ('C')");
        // A and B get 1 and 2; after B is deleted, C gets 3, not 2.
        QCOMPARE(db.scalar("SELECT [Indexing Field] FROM Vellagons WHERE Client = 'C'"), 3);
    }

    void creationRefusesAnExistingFileAndLeavesNothingWhenItFails() {
        const QString path = created();
        const QByteArray before = Fixtures::readFile(path);
        // A second creation on the same path throws and leaves the existing bytes as they were.
        QVERIFY_THROWS_EXCEPTION(AppError, CreateNewDatabase());
        QCOMPARE(Fixtures::readFile(path), before);
        gstrDatabasePath = Fixtures::writeFile(m_folder + "/letter.mdb", "not a database");
        QVERIFY_THROWS_EXCEPTION(AppError, CreateNewDatabase());
        QCOMPARE(Fixtures::readFile(gstrDatabasePath), QByteArray("not a database"));
        // The folder holds the finished files only: no temporary left.
        QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"letter.mdb", "New Practice.mdb"}));

        const QString folder = TestSupport::newFolder();
        gstrDatabasePath = folder + "/no such folder/file.mdb";
        try {
            CreateNewDatabase();
            QFAIL("created a file in a missing folder");
        } catch (const AppError& e) {
            // The message names the file, not the temporary name it is built under.
            QCOMPARE(e.description(), "The folder \"" + folder +
                                          "/no such folder\" does not exist, so the file \"" +
                                          gstrDatabasePath + "\" cannot be created there.");
        }
        // Only for a non-root user, for whom a folder without write permission refuses the file.
        // The permission is restored afterwards, and the folder must still be empty.
        if (geteuid() != 0) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            gstrDatabasePath = folder + "/file.mdb";
            QVERIFY_THROWS_EXCEPTION(AppError, CreateNewDatabase());
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A missing file is created and passes; a second check on the good file leaves its bytes
    // unchanged.
    void validationCreatesAMissingFileAndPassesAGoodOne() {
        gstrDatabasePath = m_folder + "/fresh.mdb";
        QVERIFY(checkDatabaseFile());
        QVERIFY(Database::open(gstrDatabasePath).hasTable("Invoices"));
        const QByteArray before = Fixtures::readFile(gstrDatabasePath);
        QVERIFY(checkDatabaseFile());
        QCOMPARE(Fixtures::readFile(gstrDatabasePath), before);
    }

    // Three files that are no database: plain text, an empty file, and only the 16-byte SQLite
    // header.
    void aFileThatIsNoDatabaseFailsWithoutAQuestion_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("Meeting notes, Tuesday\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << QByteArray("SQLite format 3\0", 16);
    }
    void aFileThatIsNoDatabaseFailsWithoutAQuestion() {
        QFETCH(QByteArray, bytes);
        gstrDatabasePath = Fixtures::writeFile(m_folder + "/chosen.mdb", bytes);
        // Throws, where a file with a missing table only returns false (next test); the bytes stay
        // as they were.
        QVERIFY_THROWS_EXCEPTION(AppError, checkDatabaseFile());
        QCOMPARE(Fixtures::readFile(gstrDatabasePath), bytes);
    }

    void aMissingTableIsFoundAndChangesNothing() {
        const QString chosen = databaseWithout("Invoices");
        const QByteArray before = Fixtures::readFile(chosen);
        gstrDatabasePath = chosen;
        QVERIFY(!checkDatabaseFile());
        QCOMPARE(gstrDatabasePath, chosen);
        QCOMPARE(Fixtures::readFile(chosen), before);
    }

    // The chosen file, lacking Invoices, is renamed beside itself with " (not a valid Vellagon
    // file)" before the extension and keeps its bytes, the log row included. gstrDatabasePath then
    // points at the default file.
    void theDefaultFileReplacesAndTheChosenOneIsKeptAside() {
        const QString chosen = databaseWithout("Invoices");
        Fixtures::execRaw(chosen, {"INSERT INTO Vellagons (Client) VALUES ('Kept, Log')"});
        const QByteArray before = Fixtures::readFile(chosen);
        gstrDatabasePath = chosen;
        const Replacement replacement = replaceByDefaultDatabase();
        QCOMPARE(gstrDatabasePath, ProgramFolder::defaultDatabasePath());
        QVERIFY(replacement.file.hasTable("Invoices"));
        const QString aside = m_folder + "/without Invoices (not a valid Vellagon file).mdb";
        QCOMPARE(replacement.aside, aside);
        QCOMPARE(Fixtures::readFile(aside), before);
        QVERIFY(!QFileInfo::exists(chosen));
    }

    void aReplacementWhereTheDefaultFileExistsLosesNoData() {
        // The default file already holds the practice's logs: it stays, and is what opens.
        const QString defaultPath = Fixtures::newDatabase(ProgramFolder::defaultDatabasePath());
        Fixtures::execRaw(defaultPath, {"INSERT INTO Vellagons (Client) VALUES ('Kept, Log')"});
        gstrDatabasePath = databaseWithout("Payments");
        replaceByDefaultDatabase();
        // The existing default file is opened as it is, not recreated, so its log row survives.
        QCOMPARE(gstrDatabasePath, defaultPath);
        QCOMPARE(Database::open(defaultPath).scalar("SELECT Client FROM Vellagons").toString(),
                 "Kept, Log");
    }

    // The default file is junk, so it cannot stand in: the call throws and both files keep their
    // bytes.
    void theChosenFileStaysWhenNoReplacementCanStand() {
        Fixtures::writeFile(ProgramFolder::defaultDatabasePath(), "junk that is not a database");
        const QString chosen = databaseWithout("Rates");
        const QByteArray before = Fixtures::readFile(chosen);
        gstrDatabasePath = chosen;
        QVERIFY_THROWS_EXCEPTION(AppError, replaceByDefaultDatabase());
        QCOMPARE(Fixtures::readFile(chosen), before);
        QCOMPARE(Fixtures::readFile(ProgramFolder::defaultDatabasePath()),
                 QByteArray("junk that is not a database"));
    }

    // When the damaged file is the default itself, it is rebuilt in place with Employees back.
    // Because the unnumbered set-aside name is taken, the old default goes to the name with " 2"
    // and the earlier file stays as it was.
    void replacingTheDefaultFileItselfRebuildsItAndKeepsTheOldOneAside() {
        const QString defaultPath = Fixtures::newDatabase(ProgramFolder::defaultDatabasePath());
        Fixtures::execRaw(defaultPath, {"DROP TABLE Employees"});
        // An earlier file set aside keeps its name; the next one gets a number.
        const QString earlier = Fixtures::writeFile(
            ProgramFolder::filePath("VELLAGON (not a valid Vellagon file).MDB"), "earlier");
        const QByteArray before = Fixtures::readFile(defaultPath);
        gstrDatabasePath = defaultPath;
        const Replacement replacement = replaceByDefaultDatabase();
        QVERIFY(Database::open(defaultPath).hasTable("Employees"));
        QCOMPARE(Fixtures::readFile(earlier), QByteArray("earlier"));
        const QString aside = ProgramFolder::filePath("VELLAGON (not a valid Vellagon file 2).MDB");
        QCOMPARE(Fixtures::readFile(aside), before);
        QCOMPARE(replacement.aside, aside);
    }

    // Every schema index is dropped first. Opening must create them all again, so the count of
    // indexes not named sqlite* equals Schema::indexes().size().
    void openingAnOlderFileAddsTheIndexesThatServeTheSearches() {
        gstrDatabasePath = Fixtures::newDatabase(m_folder + "/older.mdb");
        QStringList drops;
        for (const Schema::Index& index : Schema::indexes())
            drops << QStringLiteral("DROP INDEX [%1]").arg(index.name);
        Fixtures::execRaw(gstrDatabasePath, drops);
        OpenDatabaseAndFillLists();
        const Database db = Database::open(gstrDatabasePath);
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE type = "
                           "'index' AND name NOT LIKE 'sqlite%'")
                     .toInt(),
                 int(Schema::indexes().size()));
        // A search by client, as typed (any case), is served by its index.
        const auto plan = [&](const QString& sql) {
            QStringList steps;
            QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (q.next())
                steps << q.value(3).toString();
            return steps.join(QLatin1Char('|'));
        };
        // A lower-case LIKE pattern is still answered from the client index as a covering index.
        QVERIFY(plan("SELECT rowid FROM Vellagons WHERE Client LIKE 'smith, jo'")
                    .contains("USING COVERING INDEX Vellagons by Client"));
        QVERIFY(plan("SELECT rowid FROM Vellagons ORDER BY [Beginning Time]")
                    .contains("Vellagons by Beginning Time"));
    }

    // Clients come out sorted as "Last, First", with an empty first name giving "Baker, ".
    // Employees keep table order, and a NULL first name shows as empty.
    void clientsAreSortedOthersKeepTableOrder() {
        gstrDatabasePath = Fixtures::newDatabase(m_folder + "/lists.mdb");
        Fixtures::execRaw(
            gstrDatabasePath,
            {"INSERT INTO [Active Clients] ([Client Last Name], [Client First Name]) VALUES "
             "('smith', 'Jo'), ('Adams', 'Al'), ('Baker', ''), ('O''Neil', 'Pat')",
             "INSERT INTO Employees ([Employee Last Name], [Employee First Name]) VALUES "
             "('Zed', 'Zoe'), ('Able', NULL)",
             "INSERT INTO Projects (Projects) VALUES (NULL), ('alpha')"});
        OpenDatabaseAndFillLists();
        QCOMPARE(list(MainLists::Clients),
                 QStringList({"Adams, Al", "Baker, ", "O'Neil, Pat", "smith, Jo"}));
        QCOMPARE(list(MainLists::Employees), QStringList({"Zed, Zoe", "Able, "}));
        QCOMPARE(list(MainLists::Projects).last(), "alpha");
        // The six default projects plus "alpha" make seven, with alpha last.
        QCOMPARE(list(MainLists::Projects).size(), 7); // the null row is left out
        QVERIFY(!gblnNoClients);
        QVERIFY(!gblnNoEmployees);
    }

    // A path with no file yet: opening creates the file, fills Projects with the defaults and
    // finds no clients or employees.
    void aFreshFileFillsTheListsAndAFailureKeepsWhatWasRead() {
        // A fresh file fills the lists with its default rows and creates the file if need be.
        gstrDatabasePath = m_folder + "/first start.mdb";
        OpenDatabaseAndFillLists();
        const QStringList projects = list(MainLists::Projects);
        QCOMPARE(projects, Schema::defaultProjects());
        QVERIFY(gblnNoClients && gblnNoEmployees);
        gstrDatabasePath = Fixtures::writeFile(m_folder + "/x.mdb", "text");
        // A text file throws and is left with its bytes.
        QVERIFY_THROWS_EXCEPTION(AppError, OpenDatabaseAndFillLists());
        QCOMPARE(Fixtures::readFile(gstrDatabasePath), QByteArray("text"));
        gstrDatabasePath = databaseWithout("Active Clients");
        try {
            OpenDatabaseAndFillLists();
            QFAIL("filled the lists from a file without clients");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), "The file \"" + gstrDatabasePath +
                                          "\" is not a valid Vellagon file: it has no table "
                                          "\"Active Clients\".");
        }
        // The failed open keeps the Projects list read before, and gblnNoClients stays set.
        QCOMPARE(list(MainLists::Projects), projects);
        QVERIFY(gblnNoClients);

        // A failure later on leaves what was read and empties the rest.
        gstrDatabasePath = databaseWithout("Rates");
        // The table's first column holds the first name, so the row appears as "Smith, Jo".
        Fixtures::execRaw(gstrDatabasePath, {"INSERT INTO Employees VALUES ('Jo', 'Smith')"});
        // This file fails only at the missing Rates table, after Employees and Projects are read.
        // Those keep the new contents, and Rates and Activities are emptied.
        QVERIFY_THROWS_EXCEPTION(AppError, OpenDatabaseAndFillLists());
        QCOMPARE(list(MainLists::Employees), QStringList({"Smith, Jo"}));
        QCOMPARE(list(MainLists::Projects), Schema::defaultProjects());
        QVERIFY(list(MainLists::Rates).isEmpty());
        QVERIFY(list(MainLists::Activities).isEmpty());
    }
};

VELLAGON_TEST_MAIN(TestDatabaseFile)
#include "test_database_file.moc"
