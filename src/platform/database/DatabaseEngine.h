#pragma once

#include "Database.h"

#include "platform/base/AppError.h"
#include "platform/files/FileOps.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <optional>
#include <sqlite3.h>
#include <vector>

// What the files of Database share behind its interface: the engine's result codes, the words
// of its failures, the connection that the handles of a file share, and the statements run
// through the engine's own calls. Only those files include it.
namespace DatabaseEngine {

// How long a statement waits for another program's lock before the file is said to be in use.
constexpr int BusyWaitMs = 5000;

// The sync of every connection that writes a file. A practice file keeps a rollback journal,
// deleted at each commit, and the engine syncs the folder after that deletion only at the
// EXTRA level: below it, a power cut just after a commit can bring the journal back, and the
// next open rolls back a write that was reported done.
constexpr char CommitSync[] = "PRAGMA synchronous=EXTRA";

// The engine's primary result codes that the program tells apart.
enum EngineCode {
    Busy = 5,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    NotADatabase = 26
};

[[noreturn]] void fail(const QString& description, int number = AppError::FileError);
// The refusal of a handle that holds no file.
[[noreturn]] void failNoDatabase();
int engineCode(const QSqlError& error);
QString engineText(const QSqlError& error);
QString damagedMessage(const QString& path, const QString& reason);
QString inUseMessage(const QString& path, const QString& engineReason);

// The files found damaged in this run, with what the file was then: a file that changed since
// (a backup copy put in its place) is judged afresh.
void recordDamage(const QString& path, const QString& reason);
void refuseKnownDamage(const QString& path);
// Tells the connection that writes a file, when one has it open, of damage met in it by another.
void learnDamage(const QString& path, const QString& reason, const Database::Connection* from);

// The name of a file as the engine takes it in a URI ("file:/path" with its special characters
// escaped), so that options can follow it.
QString fileUri(const QString& canonical);

// The row changes the engine reports on one connection, oldest first. The oldest are
// forgotten once there are many, so that a bulk write costs no memory; whoever asks about a
// forgotten stretch reads again instead.
class ChangeJournal {
public:
    void note(const char* table, qint64 row);

    quint64 reported() const { return m_first + m_changes.size(); }

    std::optional<QList<qint64>> rowsSince(quint64 since, const QString& table) const;

private:
    struct Change {
        int table;
        qint64 row;
    };
    static constexpr size_t Capacity = size_t(1) << 14;
    std::vector<Change> m_changes;
    quint64 m_first = 0; // the number of m_changes[0] in the connection's history
    QList<QByteArray> m_tables;
    int m_lastTable = -1;
};

// The engine's update hook: notes a row changed in the connection's journal.
void noteRowChange(void* journal, int, const char* database, const char* table, sqlite3_int64 row);

} // namespace DatabaseEngine

struct Database::Connection {
    QString path;
    QString name;
    sqlite3* handle = nullptr;               // the engine's connection under db, while it is open
    std::optional<FileOps::FileId> identity; // the file opened
    QSqlDatabase db;
    int savepointDepth = 0;
    // Why the file is damaged, once the engine met damage in it ("" while it is whole).
    QString damage;
    // The other files attached for reading (Attachment), by schema name.
    QMap<QString, QString> attached;
    // Statements run through the engine's own calls, prepared once; never left open.
    QHash<QString, sqlite3_stmt*> statements;
    // The statement that holds a read open (Database::read), kept apart from the cache above so
    // that the cache, emptied when full, never finalizes it while it runs.
    sqlite3_stmt* readMark = nullptr;
    // The schema's version as last read, and the engine's count of the file's changes then:
    // while that count stands, nothing was committed to the file, so the version stands too.
    unsigned int fileChangesAtSchema = 0;
    qint64 schemaVersion = -1;
    // The names of the file's tables as of a committed schema version: every command that
    // opens a window checks them, and they change only with the schema.
    QStringList tables;
    qint64 tablesAtSchema = -1;
    DatabaseEngine::ChangeJournal journal;

    ~Connection() {
        sqlite3_finalize(readMark);
        for (sqlite3_stmt* statement : std::as_const(statements))
            sqlite3_finalize(statement);
        statements.clear();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // From now on the engine itself refuses every write on this connection.
    void markDamaged(const QString& reason);

    // Raises the engine's refusal of a statement in words that name the file and its cause.
    [[noreturn]] void fail(const QSqlError& error);
    // The same for a statement run through the engine's own calls, from its last error.
    [[noreturn]] void failOnEngine(sqlite3* handle);
    [[noreturn]] void fail(int code, const QString& text);
};

namespace DatabaseEngine {

// Resets a statement of the cache when its use ends, so that no read stays open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// A statement of the connection's cache with its parameters bound, reset when its use ends so
// that no read stays open.
class BoundStatement {
public:
    // Throws AppError when no database is open, or the engine refuses the statement or a value.
    BoundStatement(const std::shared_ptr<Database::Connection>& conn, sqlite3* db,
                   const QString& sql, const QVariantList& params);
    sqlite3_stmt* get() const { return m_statement; }
    int step() const { return sqlite3_step(m_statement); }
    // Steps to the first row: false when there is none.
    bool firstRow() const {
        const int rc = step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            failed();
        return rc == SQLITE_ROW;
    }
    [[noreturn]] void failed() const { m_conn.failOnEngine(m_db); }

private:
    Database::Connection& m_conn;
    sqlite3* m_db;
    sqlite3_stmt* m_statement;
    StatementUse m_use;
};

} // namespace DatabaseEngine
