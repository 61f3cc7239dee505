#include "Database.h"

#include "DatabaseEngine.h"

#include <algorithm>

// Where a file's history stands, one read of the file, the rows this connection changed, and
// the names of the tables as of the schema's version.

using namespace DatabaseEngine;

namespace DatabaseEngine {

void ChangeJournal::note(const char* table, qint64 row) {
    if (m_lastTable < 0 || m_tables[m_lastTable] != table) {
        m_lastTable = int(m_tables.indexOf(QByteArray(table)));
        if (m_lastTable < 0) {
            m_tables.append(QByteArray(table));
            m_lastTable = int(m_tables.size()) - 1;
        }
    }
    if (m_changes.size() == Capacity) {
        m_changes.erase(m_changes.begin(), m_changes.begin() + Capacity / 2);
        m_first += Capacity / 2;
    }
    m_changes.push_back({m_lastTable, row});
}

std::optional<QList<qint64>> ChangeJournal::rowsSince(quint64 since, const QString& table) const {
    if (since < m_first || since > reported())
        return std::nullopt;
    QList<int> wanted;
    for (int i = 0; i < m_tables.size(); ++i)
        if (QString::fromUtf8(m_tables[i]).compare(table, Qt::CaseInsensitive) == 0)
            wanted << i;
    QList<qint64> rows;
    for (auto it = m_changes.begin() + qsizetype(since - m_first); it != m_changes.end(); ++it)
        if (wanted.contains(it->table))
            rows.append(it->row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void noteRowChange(void* journal, int, const char* database, const char* table, sqlite3_int64 row) {
    // Changes to attached or temporary tables are not noted: the engine counts them all the
    // same, so a list asking about that stretch is read again.
    if (qstrcmp(database, "main") == 0)
        static_cast<ChangeJournal*>(journal)->note(table, row);
}

} // namespace DatabaseEngine

Database::ChangeMark Database::changeMark() const {
    ChangeMark mark;
    mark.dataVersion = rowIds(QStringLiteral("PRAGMA data_version")).value(0, -1);
    mark.schemaVersion = rowIds(QStringLiteral("PRAGMA schema_version")).value(0, -1);
    mark.reported = m_conn->journal.reported();
    mark.counted = sqlite3_total_changes64(handle());
    return mark;
}

void Database::read(const std::function<void(const ChangeMark& now)>& fn) const {
    if (!m_conn)
        failNoDatabase();
    sqlite3* db = handle();
    // Inside a transaction its reads are one already, and its own uncommitted changes to the
    // schema are seen by no count of the file's changes.
    if (sqlite3_get_autocommit(db) == 0) {
        fn(changeMark());
        return;
    }
    Connection& conn = *m_conn;
    if (!conn.readMark &&
        sqlite3_prepare_v3(db, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &conn.readMark,
                           nullptr) != SQLITE_OK)
        conn.failOnEngine(db);
    // Its first row begins the read; its reset at the end of this scope ends it.
    const StatementUse open(conn.readMark);
    if (sqlite3_step(conn.readMark) != SQLITE_ROW)
        conn.failOnEngine(db);
    ChangeMark now;
    now.dataVersion = sqlite3_column_int64(conn.readMark, 0);
    // The engine's count of the file's changes, by this connection or any other, as of this
    // read: the schema cannot have changed while it stands.
    unsigned int fileChanges = 0;
    const bool counted =
        sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &fileChanges) == SQLITE_OK;
    if (!counted || conn.schemaVersion < 0 || fileChanges != conn.fileChangesAtSchema) {
        now.schemaVersion = rowIds(QStringLiteral("PRAGMA schema_version")).value(0, -1);
        conn.schemaVersion = counted ? now.schemaVersion : -1;
        conn.fileChangesAtSchema = fileChanges;
    } else {
        now.schemaVersion = conn.schemaVersion;
    }
    now.reported = conn.journal.reported();
    now.counted = sqlite3_total_changes64(db);
    fn(now);
}

std::optional<QList<qint64>> Database::rowsChangedSince(const ChangeMark& mark,
                                                        const ChangeMark& now,
                                                        const QString& table) const {
    if (now.dataVersion != mark.dataVersion || now.schemaVersion != mark.schemaVersion)
        return std::nullopt;
    // The engine counts every change it makes; fewer reports than that mean some went
    // unreported (a table emptied at once, a table without row ids).
    if (now.counted - mark.counted > qint64(now.reported - mark.reported))
        return std::nullopt;
    return m_conn->journal.rowsSince(mark.reported, table);
}

QStringList Database::tableNames() const {
    QStringList names;
    read([&](const ChangeMark& now) {
        Connection& conn = *m_conn;
        // Inside a transaction the schema may still be rolled back to a version of the same
        // number: only what stands committed is kept.
        const bool committed = sqlite3_get_autocommit(handle()) != 0;
        if (committed && now.schemaVersion >= 0 && now.schemaVersion == conn.tablesAtSchema) {
            names = conn.tables;
            return;
        }
        readRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                 {}, [&](QVariantList& row) {
                     names << row.at(0).toString();
                     return true;
                 });
        if (committed) {
            conn.tables = names;
            conn.tablesAtSchema = now.schemaVersion;
        }
    });
    return names;
}

bool Database::hasTable(const QString& name) const {
    return tableNames().contains(name, Qt::CaseInsensitive);
}
