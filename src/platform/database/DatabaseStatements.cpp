#include "Database.h"

#include "DatabaseEngine.h"
#include "RecordSource.h"

// Statements and their parameters, writes and transactions.

using namespace DatabaseEngine;

QVariant Database::asWritten(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
        return QString(value.toString()).remove(QChar(0));
    return value;
}

QString Database::holds(const QString& column, const QVariant& value, QVariantList& params) {
    if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) {
        // A write would drop the NUL characters of the text: its bytes are compared instead.
        params << value.toString().toUtf8();
        return QStringLiteral("CAST(%1 AS BLOB) IS ?").arg(column);
    }
    params << value;
    return column + QStringLiteral(" IS ? COLLATE BINARY");
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) const {
    if (!m_conn)
        failNoDatabase();
    QSqlQuery query(m_conn->db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        m_conn->fail(query.lastError());
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
    if (!query.exec())
        m_conn->fail(query.lastError());
    return query;
}

bool Database::next(QSqlQuery& query) const {
    if (query.next())
        return true;
    if (m_conn && query.lastError().type() != QSqlError::NoError)
        m_conn->fail(query.lastError());
    return false;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const {
    QSqlQuery query = exec(sql, params);
    if (!next(query))
        return {};
    return query.value(0);
}

namespace {

void bind(Database::Connection& conn, sqlite3* handle, sqlite3_stmt* statement,
          const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params.at(i);
        int rc = SQLITE_OK;
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(statement, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            conn.failOnEngine(handle);
    }
}

// The connection's prepared statement of a text, made on first use.
sqlite3_stmt* cachedStatement(Database::Connection& conn, sqlite3* db, const QString& sql) {
    QHash<QString, sqlite3_stmt*>& cache = conn.statements;
    if (sqlite3_stmt* statement = cache.value(sql))
        return statement;
    if (cache.size() >= 64) {
        // Statements made from changing texts are not kept for ever.
        for (sqlite3_stmt* statement : std::as_const(cache))
            sqlite3_finalize(statement);
        cache.clear();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        const int code = sqlite3_errcode(db) & 0xff;
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        conn.fail(code, message);
    }
    cache.insert(sql, statement);
    return statement;
}

// Runs a statement without results through the connection's prepared statements (those that
// begin and end a transaction).
bool run(Database::Connection& conn, sqlite3* handle, const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    try {
        statement = cachedStatement(conn, handle, sql);
    } catch (const AppError&) {
        return false; // the engine's error stays for the caller to report
    }
    const StatementUse use(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
}

Database::Connection& opened(const std::shared_ptr<Database::Connection>& conn) {
    if (!conn)
        failNoDatabase();
    return *conn;
}

} // namespace

namespace DatabaseEngine {

BoundStatement::BoundStatement(const std::shared_ptr<Database::Connection>& conn, sqlite3* db,
                               const QString& sql, const QVariantList& params)
    : m_conn(opened(conn)), m_db(db), m_statement(cachedStatement(m_conn, db, sql)),
      m_use(m_statement) {
    bind(m_conn, db, m_statement, params);
}

} // namespace DatabaseEngine

void Database::transaction(const std::function<void()>& fn) const {
    if (!m_conn)
        failNoDatabase();
    const auto run = [this](const QString& sql) {
        return ::run(*m_conn, handle(), sql);
    };
    const QString name = QStringLiteral("vellagon_sp%1").arg(m_conn->savepointDepth);
    const bool outermost = sqlite3_get_autocommit(handle()) != 0;
    // The outermost one takes the write lock as it begins, so that it waits for another
    // program's lock as every write does: begun deferred, one that read first would be refused
    // at once when it came to write (the engine does not wait to turn a read into a write).
    // Nested ones are savepoints inside it. Undoing the whole of an outermost one needs no
    // lock that another program could hold.
    const auto undo = [&] {
        if (outermost) {
            run(QStringLiteral("ROLLBACK"));
        } else {
            run(QStringLiteral("ROLLBACK TO ") + name);
            run(QStringLiteral("RELEASE ") + name);
        }
    };
    if (!run(outermost ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + name))
        m_conn->failOnEngine(handle());
    ++m_conn->savepointDepth;
    try {
        fn();
    } catch (...) {
        --m_conn->savepointDepth;
        undo();
        throw;
    }
    --m_conn->savepointDepth;
    if (!run(outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + name)) {
        // The commit failed: nothing of it stands, and the transaction is not left open.
        const int code = sqlite3_errcode(handle()) & 0xff;
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle()));
        undo();
        m_conn->fail(code, message);
    }
}

namespace {
// A parameter of a write as the Qt layer binds it: a null text or null bytes are NULL, a time
// is written as Qt writes it; a text loses its NUL characters.
QVariant boundAsQtBinds(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull() ? QVariant() : Database::asWritten(value);
    case QMetaType::QByteArray:
        return value.toByteArray().isNull() ? QVariant() : value;
    case QMetaType::QDateTime:
        if (value.toDateTime().isNull())
            return {};
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return value.toDate().isNull() ? QVariant() : value;
    case QMetaType::QTime:
        if (value.toTime().isNull())
            return {};
        return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    default:
        return value;
    }
}

} // namespace

qint64 Database::write(const QString& sql, const QVariantList& params) const {
    QVariantList written;
    written.reserve(params.size());
    for (const QVariant& value : params)
        written << boundAsQtBinds(value);
    const BoundStatement statement(m_conn, handle(), sql, written);
    if (statement.step() != SQLITE_DONE)
        statement.failed();
    return sqlite3_changes64(handle());
}

qint64 Database::insertRow(const QString& sql, const QVariantList& params) const {
    write(sql, params);
    return sqlite3_last_insert_rowid(handle());
}

std::optional<qint64> Database::rowHolding(const QString& table, const QStringList& columns,
                                           const QVariantList& values) const {
    QStringList conditions;
    QVariantList params;
    for (qsizetype i = 0; i < columns.size(); ++i)
        conditions << holds(RecordSource::quoteName(columns.at(i)), values.value(i), params);
    const QString sql =
        QStringLiteral("SELECT rowid FROM %1%2 LIMIT 2")
            .arg(RecordSource::quoteName(table),
                 conditions.isEmpty()
                     ? QString()
                     : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")));
    const QList<qint64> found = rowIds(sql, params);
    if (found.size() != 1)
        return std::nullopt;
    return found.first();
}
