#include "Fixtures.h"
#include "TestSupport.h"
#include "platform/base/AppError.h"
#include "platform/database/ChunkedArray.h"
#include "platform/database/Database.h"
#include "platform/files/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <malloc.h>
#include <sqlite3.h>

class TestDatabase : public QObject {
    Q_OBJECT

    QString m_folder;
    QString m_good;

    // Opening must fail with an AppError whose description contains the expected words, of
    // the kind that says whether the file's contents or its place are at fault.
    static void expectRefused(const QString& path, const QString& words,
                              int kind = AppError::FileError) {
        const QByteArray before = Fixtures::readFile(path);
        try {
            Database::open(path);
            QFAIL(qPrintable(QStringLiteral("opened %1").arg(path)));
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains(words, Qt::CaseInsensitive),
                     qPrintable(e.description()));
            QCOMPARE(e.number(), kind);
        }
        QCOMPARE(Fixtures::readFile(path), before);
        QVERIFY(!Database::isOpen(path));
    }

private Q_SLOTS:
    void init() {
        m_folder = TestSupport::newFolder();
        m_good = Fixtures::newDatabase(m_folder + "/good.mdb");
    }

    void refusesBadFilesWithoutTouchingThem() {
        expectRefused(Fixtures::writeFile(m_folder + "/notes.txt", "Dear client,\nthis is text.\n"),
                      "not a Vellagon database");
        expectRefused(Fixtures::writeFile(m_folder + "/empty.mdb", {}), "empty");
        expectRefused(Fixtures::truncatedCopy(m_good, m_folder + "/cut.mdb", 5000),
                      "shorter than its contents");
        expectRefused(Fixtures::truncatedCopy(m_good, m_folder + "/stub.mdb", 60),
                      "not a Vellagon database");
        expectRefused(Fixtures::corruptedCopy(m_good, m_folder + "/bad.mdb"), "damaged");
        expectRefused(m_folder, "folder", AppError::AccessError);
    }

    void createRefusesAnExistingPath() {
        const QByteArray before = Fixtures::readFile(m_good);
        QVERIFY_THROWS_EXCEPTION(AppError, Database::create(m_good));
        QCOMPARE(Fixtures::readFile(m_good), before);
    }

    void neverCreatesAMissingFile() {
        const QString missing = m_folder + "/missing.mdb";
        try {
            Database::open(missing);
            QFAIL("opened a missing file");
        } catch (const AppError& e) {
            QVERIFY(e.description().contains("does not exist"));
        }
        QVERIFY(!QFileInfo::exists(missing));
    }

    void refusesFilesItCannotWrite() {
        if (geteuid() == 0)
            QSKIP("root reads and writes every file");
        QFile::setPermissions(m_good, QFile::ReadOwner);
        expectRefused(m_good, "read-only", AppError::AccessError);
        QFile::setPermissions(m_good, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(m_good, QFileDevice::Permissions());
        expectRefused(m_good, "cannot be read", AppError::AccessError);
        QFile::setPermissions(m_good, QFile::ReadOwner | QFile::WriteOwner);
    }

    void sharesOneConnectionPerFile() {
        Database a = Database::open(m_good);
        Database b = Database::open(m_folder + QStringLiteral("/../") +
                                    QFileInfo(m_folder).fileName() + "/good.mdb");
        QCOMPARE(a.connectionName(), b.connectionName());
        QVERIFY(FileOps::sameFile(a.path(), b.path()));
        a.close();
        QVERIFY(Database::isOpen(m_good));
        b.close();
        QVERIFY(!Database::isOpen(m_good));
    }

    // A second name of the file (a hard link) is the file: its connection, never a second one
    // whose checks would read the file under the first one's locks.
    void aHardLinkIsTheOpenFileItself() {
        const Database a = Database::open(m_good);
        const QString link = Fixtures::hardLink(m_good, m_folder + "/link.mdb");
        QVERIFY(Database::isOpen(link));
        const Database b = Database::open(link);
        QCOMPARE(b.connectionName(), a.connectionName());
        QVERIFY(!Database::isOpen(Fixtures::newDatabase(m_folder + "/other.mdb")));
    }

    // Text that reaches the file loses its NUL characters, as the quoting of a text in a
    // statement drops them: a name stored is found by a search for it.
    void textWrittenLosesItsNulCharacters() {
        const Database db = Database::open(m_good);
        const QString typed = QStringLiteral("Nu") + QChar(0) + QStringLiteral("ll, Ann");
        db.write("INSERT INTO Vellagons (Client, [Log Summary]) VALUES (?, ?)", {typed, "kept"});
        db.write("UPDATE Vellagons SET [Log Summary] = ? WHERE Client = ?",
                 {QString(typed).append(QChar(0)), typed});
        QCOMPARE(db.scalar("SELECT Client || '|' || [Log Summary] FROM Vellagons").toString(),
                 "Null, Ann|Null, Ann");
        QCOMPARE(db.scalar("SELECT count(*) FROM Vellagons WHERE Client = 'Null, Ann'").toInt(), 1);
        // Nothing else about a value changes: an empty text stays one, and Null stays Null.
        db.write("INSERT INTO Vellagons (Client, Project) VALUES (?, ?)",
                 {QString(QChar(0)), QVariant(QMetaType::fromType<QString>())});
        QCOMPARE(db.scalar("SELECT count(*) FROM Vellagons WHERE Client = '' AND Project IS NULL")
                     .toInt(),
                 1);
    }

    // A write through the engine's own calls stores what the Qt layer (exec) stores of the
    // value as written, counts the rows it changed, finds a row by a text with NUL characters,
    // and is refused in the same words.
    void writeStoresWhatExecStores() {
        const Database db = Database::open(m_good);
        const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        const QVariantList values{QString(),
                                  QStringLiteral(""),
                                  nul,
                                  QVariant(QMetaType::fromType<QString>()),
                                  QVariant(),
                                  qint64(1) << 40,
                                  2.5,
                                  true,
                                  QByteArray("by\0tes", 7),
                                  QByteArray(),
                                  QDateTime(QDate(2025, 3, 1), QTime(9, 5, 7, 250)),
                                  QDate(2025, 3, 1),
                                  QTime(9, 5)};
        const QString insert = "INSERT INTO Vellagons (Client, Project) VALUES (?, ?)";
        for (const QVariant& value : values) {
            db.exec(insert, {"exec", Database::asWritten(value)});
            QCOMPARE(db.write(insert, {"write", value}), 1);
        }
        const QString stored = "SELECT group_concat(typeof(Project) || ':' || "
                               "ifnull(hex(Project), ''), ',') FROM (SELECT Project FROM "
                               "Vellagons WHERE Client = ? ORDER BY rowid)";
        QCOMPARE(db.scalar(stored, {"write"}).toString(), db.scalar(stored, {"exec"}).toString());

        // Another program's text with a NUL is found by its bytes.
        db.write("INSERT INTO Vellagons (Client) VALUES (CAST(X'610062' AS TEXT))");
        const QVariant read = db.scalar("SELECT Client FROM Vellagons WHERE length(Client) = 1");
        QCOMPARE(read.toString(), nul);
        QVariantList params{"found"};
        const QString update =
            "UPDATE Vellagons SET Project = ? WHERE " + Database::holds("Client", read, params);
        QCOMPARE(db.write(update, params), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM Vellagons WHERE Project = 'found'").toInt(), 1);

        const QString tooLong = "INSERT INTO Rates (Rates) VALUES (?)";
        const QVariantList longRate{QString(500, 'x')};
        QString execMessage;
        try {
            db.exec(tooLong, longRate);
        } catch (const AppError& e) {
            execMessage = e.description();
        }
        try {
            db.write(tooLong, longRate);
            QFAIL("a text too long for its field was written");
        } catch (const AppError& e) {
            QVERIFY(!execMessage.isEmpty());
            QCOMPARE(e.description(), execMessage);
        }
    }

    void usesRollbackJournalAndExtraSync() {
        Database db = Database::open(m_good);
        QCOMPARE(db.scalar("PRAGMA journal_mode").toString(), "delete");
        QCOMPARE(db.scalar("PRAGMA synchronous").toInt(), 3);
    }

    void transactionKeepsAllOrNothing() {
        Database db = Database::open(m_good);
        const auto count = [&] {
            return db.scalar("SELECT count(*) FROM Projects").toInt();
        };
        const int before = count();
        try {
            db.transaction([&] {
                db.write("INSERT INTO Projects (Projects) VALUES (?)", {"ONE"});
                db.transaction(
                    [&] { db.write("INSERT INTO Projects (Projects) VALUES (?)", {"TWO"}); });
                db.write("INSERT INTO Nowhere VALUES (1)");
            });
            QFAIL("the failing statement passed");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), int(AppError::EngineError));
        }
        QCOMPARE(count(), before);
        db.transaction([&] { db.write("INSERT INTO Projects (Projects) VALUES (?)", {"THREE"}); });
        QCOMPARE(count(), before + 1);
    }

    // A read's mark is the file's as of that read, though the schema's version is kept between
    // reads: every change to the schema or the rows, by this connection or another program,
    // moves it, and a read holds the file still until it ends.
    void aReadSeesEveryChangeAndHoldsTheFileStill() {
        const Database db = Database::open(m_good);
        bool agrees = true; // with the mark read by the engine's statements alone
        const auto mark = [&] {
            Database::ChangeMark now;
            db.read([&](const Database::ChangeMark& m) { now = m; });
            agrees = agrees && now == db.changeMark();
            return now;
        };
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(m_good);
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY(other.open());
        {
            QSqlQuery elsewhere(other);
            Database::ChangeMark before = mark();
            QCOMPARE(mark(), before);
            db.write("CREATE INDEX ByRate ON Vellagons (Rate)");
            QVERIFY(mark().schemaVersion != before.schemaVersion);
            before = mark();
            QVERIFY(elsewhere.exec("DROP INDEX ByRate"));
            QVERIFY(mark().schemaVersion != before.schemaVersion);
            before = mark();
            QVERIFY(elsewhere.exec("INSERT INTO Projects (Projects) VALUES ('OTHER')"));
            const Database::ChangeMark after = mark();
            QVERIFY(after.dataVersion != before.dataVersion);
            QCOMPARE(after.schemaVersion, before.schemaVersion);
            db.read([&](const Database::ChangeMark&) {
                QVERIFY(!elsewhere.exec("INSERT INTO Projects (Projects) VALUES ('LATE')"));
            });
            QVERIFY(elsewhere.exec("INSERT INTO Projects (Projects) VALUES ('LATE')"));
            QVERIFY(agrees);
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other-program");
    }

    // The tables are known again without a query while the schema stands, and never past a
    // change to it: another program's or this connection's. A change rolled back leaves the
    // schema's version as it was, which the next change, elsewhere, takes again.
    void theTablesFollowEveryChangeOfTheSchema() {
        const Database db = Database::open(m_good);
        QVERIFY(db.hasTable("invoices"));
        Fixtures::execRaw(m_good, {"DROP TABLE Invoices"});
        QVERIFY(!db.hasTable("Invoices"));
        db.write("CREATE TABLE Invoices ([Invoice Header] TEXT)");
        QVERIFY(db.hasTable("Invoices"));
        QVERIFY_THROWS_EXCEPTION(AppError, db.transaction([&] {
            db.write("CREATE TABLE Notes (x)");
            QVERIFY(db.hasTable("Notes"));
            throw AppError(AppError::EngineError, "undone");
        }));
        Fixtures::execRaw(m_good, {"DROP TABLE Payments"});
        QVERIFY(!db.hasTable("Notes"));
        QVERIFY(!db.hasTable("Payments"));
        QCOMPARE(db.tableNames().last(), "Invoices");
    }

    void aCommitThatFailsLeavesNothingOpen() {
        // Another program reading the file keeps a commit from finishing: the transaction ends
        // with nothing of it written, instead of staying open and taking later writes with it.
        Database db = Database::open(m_good);
        db.exec("PRAGMA busy_timeout = 50");
        {
            QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
            reader.setDatabaseName(m_good);
            QVERIFY(reader.open());
            QSqlQuery reading(reader);
            QVERIFY(reading.exec("SELECT Projects FROM Projects") && reading.next());
            try {
                db.transaction(
                    [&] { db.write("INSERT INTO Projects (Projects) VALUES ('LOST')"); });
                QFAIL("the commit passed while another program read the file");
            } catch (const AppError& e) {
                QVERIFY2(e.description().contains("in use"), qPrintable(e.description()));
            }
        }
        QSqlDatabase::removeDatabase("reader");
        db.write("INSERT INTO Projects (Projects) VALUES ('KEPT')");
        QCOMPARE(Fixtures::sqlite3Tool(m_good, "SELECT group_concat(Projects) FROM Projects WHERE "
                                               "Projects IN ('LOST', 'KEPT')"),
                 "KEPT");
    }

    // Another file read beside this one: nothing is written to it, through no way.
    void aFileOpenedToReadIsNeverWritten() {
        const QString other = Fixtures::practiceFile(m_folder + "/other.mdb", 20);
        const QByteArray before = Fixtures::readFile(other);
        {
            const Database source = Database::openReadOnly(other);
            QVERIFY(!Database::isOpen(other)); // not the connection that open() hands out
            QVERIFY_THROWS_EXCEPTION(AppError, source.write("DELETE FROM Projects"));
            const Database db = Database::open(m_good);
            {
                const Database::Attachment attached = db.attachReadOnly(source, "other");
                QCOMPARE(db.scalar("SELECT count(*) FROM other.Vellagons").toInt(), 10);
                QVERIFY_THROWS_EXCEPTION(AppError, db.write("DELETE FROM other.Vellagons"));
            }
            QVERIFY_THROWS_EXCEPTION(AppError, db.scalar("SELECT count(*) FROM other.Vellagons"));
        }
        QCOMPARE(Fixtures::readFile(other), before);

        // A write that a program left unfinished can only be undone by writing: refused.
        const QString hot = m_folder + "/hot.mdb";
        {
            sqlite3* raw = nullptr;
            sqlite3_open(QFile::encodeName(other).constData(), &raw);
            sqlite3_exec(raw,
                         "PRAGMA cache_size=1; BEGIN; UPDATE Vellagons SET Vellagon = "
                         "upper(Vellagon);",
                         nullptr, nullptr, nullptr);
            // A copy taken now is what a program killed mid-write leaves.
            QVERIFY(QFile::copy(other, hot));
            QVERIFY(QFile::copy(other + "-journal", hot + "-journal"));
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        }
        const QByteArray hotBytes = Fixtures::readFile(hot);
        try {
            Database::openReadOnly(hot);
            QFAIL("opened a file with an unfinished write");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), "The file \"" + hot +
                                          "\" holds a write that a program did not finish.  Open "
                                          "it in Vellagon once, which completes its repair, then "
                                          "try again.");
        }
        QCOMPARE(Fixtures::readFile(hot), hotBytes);
        QCOMPARE(Fixtures::contents(hot), Fixtures::contents(other));
    }

    // A row is found by its values only where exactly one row holds them, Null and letter case
    // counting: two equal rows, or none, give nothing.
    void aRowIsFoundAgainByItsValues() {
        const Database db = Database::open(m_good);
        db.write("CREATE TABLE t (a TEXT, b TEXT)");
        db.write("INSERT INTO t VALUES ('one', NULL), ('Two', 'x'), ('two', 'x'), ('dup', 'd'), "
                 "('dup', 'd')");
        const QStringList columns{"a", "b"};
        QCOMPARE(db.rowHolding("t", columns, {"one", QVariant()}), std::optional<qint64>(1));
        QCOMPARE(db.rowHolding("t", columns, {"two", "x"}), std::optional<qint64>(3));
        QCOMPARE(db.rowHolding("t", columns, {"one", ""}), std::nullopt);
        QCOMPARE(db.rowHolding("t", columns, {"dup", "d"}), std::nullopt);
        QCOMPARE(db.rowHolding("t", columns, {"none", "x"}), std::nullopt);
    }

    // The rows of a statement come back value for value as the engine holds them, wherever
    // their bytes fall among the chunks they are kept in: on a border, across one, larger than
    // a chunk, a character's bytes split by one; Null, empty text and empty bytes apart.
    void rowsReadKeepEveryValue() {
        const Database db = Database::open(m_good);
        db.write("CREATE TABLE t (n INTEGER PRIMARY KEY, v)");
        const qsizetype chunk = ChunkedArray<char>::ChunkBytes;
        // A text long enough to show a misplaced piece: no two of its stretches alike.
        const auto varied = [](qsizetype size, int seed) {
            QString text;
            text.reserve(size);
            for (qsizetype i = 0; i < size; ++i)
                text += QChar(char16_t(u'!' + (i * 7 + i / 91 + seed) % 90));
            return text;
        };
        const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QVariantList expected{
            QVariant(QMetaType::fromType<QString>()), // Null
            QString(""),
            QByteArray(),
            qint64(1) << 40,
            2.5,
            nul,
            QByteArray("\0\xff\0", 3),
        };
        db.write("INSERT INTO t (v) VALUES (NULL), (''), (X''), (1099511627776), (2.5), "
                 "(CAST(X'610062' AS TEXT)), (X'00FF00')");
        qsizetype used = 6;
        const auto add = [&](const QString& text) {
            db.write("INSERT INTO t (v) VALUES (?)", {text});
            expected << text;
            used += text.toUtf8().size();
        };
        add(varied(chunk - used - 1, 1)); // ends one byte before the border
        add(QStringLiteral("\u00e9"));    // its one character split by the border
        add(varied(2 * chunk - used, 2)); // ends on the next border
        add(QStringLiteral("starts on a border"));
        add(varied(3 * chunk + 7, 3)); // larger than a chunk
        add(QStringLiteral("after"));
        db.write("INSERT INTO t (v) VALUES (NULL), ('')");
        expected << QVariant(QMetaType::fromType<QString>()) << QString("");
        Database::Rows rows;
        QList<qint64> ids;
        QCOMPARE(db.readRows("SELECT n, v FROM t ORDER BY n", {}, rows, &ids), QStringList{"v"});
        QCOMPARE(rows.count(), expected.size());
        QCOMPARE(rows.columns(), 1);
        for (int i = 0; i < rows.count(); ++i) {
            const QVariant value = rows.value(i, 0);
            QCOMPARE(ids.at(i), i + 1);
            QCOMPARE(value.typeId(), expected.at(i).typeId());
            QCOMPARE(value.isNull(), expected.at(i).isNull());
            QCOMPARE(value, expected.at(i));
            Database::Row row;
            QVERIFY(db.readRow("SELECT v FROM t WHERE n = ?", {i + 1}, row));
            QCOMPARE(row.value(0).isNull(), value.isNull());
            QCOMPARE(row.value(0), value);
        }
        QVERIFY(!rows.value(-1, 0).isValid());
        QVERIFY(!rows.value(rows.count(), 0).isValid());
        QVERIFY(!rows.value(0, 1).isValid());
    }

    // Many rows of several columns, their values crossing the borders of the chunks that
    // hold them, each found again in its row and column.
    void manyRowsOfSeveralColumns() {
        const Database db = Database::open(m_good);
        db.write("CREATE TABLE t (n INTEGER PRIMARY KEY, a TEXT, b REAL)");
        constexpr int Count = 20000;
        db.write("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?) "
                 "INSERT INTO t SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE printf('%.*c|%d', "
                 "1 + i % 300, 'x', i) END, i / 4.0 FROM c",
                 {Count});
        Database::Rows rows;
        QCOMPARE(db.readRows("SELECT n, a, b FROM t ORDER BY n DESC", {}, rows),
                 (QStringList{"n", "a", "b"}));
        QCOMPARE(rows.count(), Count);
        QCOMPARE(rows.columns(), 3);
        for (int row = 0; row < Count; ++row) {
            const int i = Count - row;
            QCOMPARE(rows.value(row, 0), QVariant(qint64(i)));
            const QVariant a = rows.value(row, 1);
            if (i % 7 == 0)
                QVERIFY(a.isNull());
            else
                QCOMPARE(a.toString(), QString(1 + i % 300, 'x') + '|' + QString::number(i));
            QCOMPARE(rows.value(row, 2).toDouble(), i / 4.0);
        }
    }

    // Rows read are kept where the allocator serves them again once freed, not in a block
    // that it maps afresh (and the kernel fills with zeros page by page) at every read.
    void aReadOfManyRowsMapsNoBlockOfItsOwn() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator keeps no count of mapped blocks");
#endif
        const Database db = Database::open(m_good);
        db.write("CREATE TABLE t (v TEXT)");
        // 40 MB: more than the largest block the allocator ever takes from its heap (32 MiB).
        db.write("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20000) "
                 "INSERT INTO t SELECT hex(zeroblob(1000)) FROM c");
        const qint64 before = qint64(mallinfo2().hblkhd);
        Database::Rows rows;
        db.readRows("SELECT v FROM t", {}, rows);
        QCOMPARE(rows.count(), 20000);
        const qint64 mapped = qint64(mallinfo2().hblkhd) - before;
        QVERIFY2(mapped < 1024 * 1024, qPrintable(QString::number(mapped)));
    }

    void functionsOfTheProgramRunInStatements() {
        const Database db = Database::open(m_good);
        db.defineFunction("twice", 1, [](const QVariantList& a) -> QVariant {
            if (a.at(0).typeId() == QMetaType::QString)
                throw AppError(AppError::TypeMismatch, "Not a number: " + a.at(0).toString());
            return a.at(0).isValid() ? QVariant(a.at(0).toDouble() * 2) : QVariant();
        });
        QCOMPARE(db.scalar("SELECT twice(21)").toDouble(), 42.0);
        QVERIFY(db.scalar("SELECT twice(NULL) IS NULL").toBool());
        try {
            db.scalar("SELECT twice('ten')");
            QFAIL("the function's failure passed");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains("Not a number: ten"), qPrintable(e.description()));
        }
    }
};

VELLAGON_TEST_MAIN(TestDatabase)
#include "test_database.moc"
