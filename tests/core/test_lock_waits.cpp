#include "Fixtures.h"
#include "LockHolder.h"
#include "WindowTestSupport.h"
#include "clients/logic/ClientDeactivation.h"
#include "core/logic/LookupLists.h"
#include "core/windows/FileCommands.h"
#include "platform/base/AppError.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "thingstodo/logic/ToDoItems.h"
#include "timelog/logic/ListEditing.h"
#include "timelog/logic/LogCompletion.h"
#include "transfer/logic/ClientTransfer.h"

#include <functional>

// Every write waits its turn: while another program holds the file's write lock, a write waits
// for it as long as the program waits anywhere (5 seconds), whether or not it reads first, and
// goes through once the lock is let go; a lock held longer refuses the write with a message
// that says the file is in use, and nothing is written.
namespace {

// A way the program writes, on a file of three active clients and three things to do: what it
// does, and what stands in the file once it has done it.
struct Road {
    const char* name;
    std::function<void(const QString& path)> write;
    std::function<int(const Database& db)> written; // 1 once the write stands
};

int count(const Database& db, const QString& sql) {
    return db.scalar(sql).toInt();
}

ListItem client(const QString& last) {
    return ListTables::itemOf(MainLists::Clients, last, QStringLiteral("Ann"));
}

const QList<Road>& roads() {
    static const QList<Road> all{
        {"client deactivation",
         [](const QString& path) {
             ClientDeactivation::deactivate(Database::open(path), client("Client 0001"),
                                            QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
         },
         [](const Database& db) {
             return count(db, "SELECT count(*) FROM [Inactive Clients]");
         }},
        {"to-do Done",
         [](const QString& path) {
             const Database db = Database::open(path);
             QList<ToDoItem> items = ToDoItems::load(db);
             const ToDoItem removed = items.takeFirst();
             ToDoItems::save(db, items, {removed});
         },
         [](const Database& db) {
             return 3 - count(db, "SELECT count(*) FROM [Things To Do]");
         }},
        {"compaction", [](const QString& path) { compactDatabaseFile(path); },
         [](const Database& db) {
             return count(db, "SELECT count(*) FROM [Active Clients]") / 3;
         }},
        {"an edit on move",
         [](const QString& path) {
             QString failure; // outlives the control, which writes what is pending as it goes
             DataControl dc;
             QObject::connect(&dc, &DataControl::error,
                              [&](int, const QString& description) { failure = description; });
             dc.setDatabasePath(path);
             dc.setRecordSource("Select * from [Active Clients]");
             if (!dc.Refresh() || !dc.setValue("Active Client City", "Salem") || !dc.MoveNext())
                 throw AppError(AppError::EngineError, failure);
         },
         [](const Database& db) {
             return count(db, "SELECT count(*) FROM [Active Clients] WHERE [Active Client City] "
                              "= 'Salem'");
         }},
        {"log completion",
         [](const QString& path) {
             LogCompletion::Entry entry;
             entry.client = "Client 0002, Ann";
             entry.beginning = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
             entry.ending = entry.beginning.addSecs(600);
             const LogCompletion::Outcome outcome = LogCompletion::complete(path, entry);
             if (!outcome.saved)
                 throw AppError(AppError::EngineError, outcome.message);
         },
         [](const Database& db) {
             return count(db, "SELECT count(*) FROM Vellagons");
         }},
        {"a client added to the list",
         [](const QString& path) { ListEditing::add(path, MainLists::Clients, client("Newman")); },
         [](const Database& db) {
             return count(db, "SELECT count(*) FROM [Active Clients] WHERE [Client Last Name] = "
                              "'Newman'");
         }},
        {"clients imported",
         [](const QString& path) {
             const QString other = QFileInfo(path).absolutePath() + "/other.mdb";
             Fixtures::toDoPractice(other, 4, 0);
             ClientTransfer::importClients(Database::openReadOnly(other), Database::open(path));
         },
         [](const Database& db) {
             return count(db, "SELECT count(*) FROM [Active Clients]") - 3;
         }},
        {"Save As over a file",
         [](const QString& path) {
             const QString other = QFileInfo(path).absolutePath() + "/other.mdb";
             Fixtures::toDoPractice(other, 5, 0);
             Database::open(other).copyOver(path);
         },
         [](const Database& db) {
             return count(db, "SELECT count(*) FROM [Active Clients]") - 4;
         }},
    };
    return all;
}

} // namespace

class TestLockWaits : public QObject {
    Q_OBJECT

    QString m_path;

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        LockHolder::countWaits();
        m_path = Fixtures::toDoPractice(TestSupport::newFolder() + "/practice.mdb", 3, 3);
    }

    void everyWriteWaitsOutAShortLock_data() {
        QTest::addColumn<int>("road");
        for (int i = 0; i < roads().size(); ++i)
            QTest::newRow(roads().at(i).name) << i;
    }

    void everyWriteWaitsOutAShortLock() {
        QFETCH(int, road);
        LockHolder other(m_path, 1000);
        try {
            roads().at(road).write(m_path);
        } catch (const AppError& e) {
            QFAIL(qPrintable(
                QStringLiteral("after %1 ms: %2").arg(other.waitedMs()).arg(e.description())));
        }
        QVERIFY(other.waitedMs() >= 1000);
        other.release();
        QCOMPARE(roads().at(road).written(Database::open(m_path)), 1);
    }

    // The real wait, to its end: the file as it was, and a message that says why.
    void aLockHeldPastTheWaitRefusesTheWrite() {
        const QByteArray before = Fixtures::readFile(m_path);
        {
            LockHolder other(m_path, -1);
            try {
                roads().first().write(m_path);
                QFAIL("written under another program's lock");
            } catch (const AppError& e) {
                QVERIFY2(e.description().contains("is in use: another program holds it locked"),
                         qPrintable(e.description()));
            }
            QVERIFY(other.waitedMs() >= 5000);
        }
        QCOMPARE(Fixtures::readFile(m_path), before);
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestLockWaits)
#include "test_lock_waits.moc"
