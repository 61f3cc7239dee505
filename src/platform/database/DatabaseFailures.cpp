#include "DatabaseEngine.h"

#include "RecordSource.h"
#include "TextLimits.h"

#include <QDateTime>
#include <QFileInfo>

// How the engine's refusals are told: a file in use, a damaged file (then written no more), a
// full disk, a text too long for its field.

using FileOps::quotedPath;
using namespace DatabaseEngine;

namespace DatabaseEngine {

void fail(const QString& description, int number) {
    throw AppError(number, description);
}

void failNoDatabase() {
    fail(QStringLiteral("No database is open."), AppError::EngineError);
}

int engineCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

QString engineText(const QSqlError& error) {
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

QString damagedMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The file %1 is damaged: %2.  Open a backup copy of it instead; "
                          "Vellagon does not write into a damaged file.")
        .arg(quotedPath(path), reason);
}

QString inUseMessage(const QString& path, const QString& engineReason) {
    return QStringLiteral("The file %1 is in use: another program holds it locked (%2).  Try "
                          "again when that program has finished with it.")
        .arg(quotedPath(path), engineReason);
}

namespace {

struct Damage {
    qint64 size;
    QDateTime modified;
    QString reason;
};

QHash<QString, Damage>& damagedFiles() {
    static QHash<QString, Damage> files;
    return files;
}

} // namespace

void recordDamage(const QString& path, const QString& reason) {
    const QFileInfo info(path);
    damagedFiles().insert(path, {info.size(), info.lastModified(), reason});
}

void refuseKnownDamage(const QString& path) {
    const auto known = damagedFiles().constFind(path);
    if (known == damagedFiles().constEnd())
        return;
    const QFileInfo info(path);
    if (info.size() == known->size && info.lastModified() == known->modified)
        fail(damagedMessage(path, known->reason));
    damagedFiles().erase(known);
}

} // namespace DatabaseEngine

namespace {

QString lengthOrEngineText(const QString& text) {
    if (const std::optional<TextLimits::TooLong> tooLong = TextLimits::fromEngine(text))
        return TextLimits::engineMessage(*tooLong);
    return text;
}

// The damage of one file or several, met by one statement.
QString damagedFilesMessage(const QStringList& paths, const QString& reason) {
    if (paths.size() == 1)
        return damagedMessage(paths.first(), reason);
    QStringList quoted;
    for (const QString& path : paths)
        quoted << quotedPath(path);
    return QStringLiteral("The files %1 are damaged: %2.  Open backup copies of them instead; "
                          "Vellagon does not write into a damaged file.")
        .arg(quoted.join(QStringLiteral(" and ")), reason);
}

// Whether the engine's check finds damage in one file of a connection: "main", or the schema
// of an attached one.
bool failsCheck(sqlite3* handle, const QString& schema) {
    const QByteArray sql =
        QStringLiteral("PRAGMA %1.quick_check(1)").arg(RecordSource::quoteName(schema)).toUtf8();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr);
    bool damaged = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        damaged =
            rc == SQLITE_ROW &&
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") != 0;
    }
    sqlite3_finalize(statement);
    return damaged || (rc & 0xff) == Corrupt || (rc & 0xff) == NotADatabase;
}

// Marks the damage that a statement met, and says where it is. A statement that also reads an
// attached file may have met it in either file, and the engine does not say in which: each is
// checked, and only those that fail the check are marked, so that a healthy file stays
// writable. When no check finds it, every file the statement read is taken as damaged.
QString damageMet(Database::Connection& conn, const QString& reason) {
    if (conn.attached.isEmpty()) {
        conn.markDamaged(reason);
        return damagedMessage(conn.path, conn.damage);
    }
    QList<std::pair<QString, QString>> files{{QStringLiteral("main"), conn.path}};
    for (auto it = conn.attached.cbegin(); it != conn.attached.cend(); ++it)
        files.append({it.key(), it.value()});
    QStringList damaged;
    for (const auto& [schema, file] : std::as_const(files))
        if (failsCheck(conn.handle, schema))
            damaged << file;
    if (damaged.isEmpty())
        for (const auto& file : std::as_const(files))
            damaged << file.second;
    for (const QString& file : std::as_const(damaged)) {
        if (file == conn.path) {
            conn.markDamaged(reason);
        } else {
            // Attached for reading only: nothing writes it on this connection.
            recordDamage(file, reason);
            learnDamage(file, reason, &conn);
        }
    }
    return damagedFilesMessage(damaged, reason);
}

} // namespace

void Database::Connection::markDamaged(const QString& reason) {
    if (!damage.isEmpty())
        return;
    damage = reason;
    recordDamage(path, reason);
    QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only=1"));
    // A file read on a connection of its own, or attached to another, may be the file of a
    // window: that window writes it no more either.
    learnDamage(path, reason, this);
}

void Database::Connection::fail(const QSqlError& error) {
    fail(engineCode(error), engineText(error));
}

void Database::Connection::failOnEngine(sqlite3* handle) {
    fail(sqlite3_errcode(handle) & 0xff, QString::fromUtf8(sqlite3_errmsg(handle)));
}

void Database::Connection::fail(int code, const QString& text) {
    switch (code) {
    case Busy:
        DatabaseEngine::fail(inUseMessage(path, text), AppError::EngineError);
    case Corrupt:
    case NotADatabase:
        DatabaseEngine::fail(damageMet(*this, text), AppError::EngineError);
    case ReadOnly:
        if (!damage.isEmpty())
            DatabaseEngine::fail(damagedMessage(path, damage), AppError::EngineError);
        break;
    case IoError:
    case Full:
        // The engine has undone the write it could not finish.
        DatabaseEngine::fail(
            QStringLiteral("The file %1 could not be written: %2.  The disk may be full; "
                           "make room on it and try again.")
                .arg(quotedPath(path), text),
            AppError::EngineError);
    default:
        break;
    }
    DatabaseEngine::fail(lengthOrEngineText(text), AppError::EngineError);
}
