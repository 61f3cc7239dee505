#include "Database.h"

#include "DatabaseEngine.h"
#include "JetFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUrl>

// Opening a file: what is checked before and after the engine has it, and the one connection
// that every handle on the file shares.

using FileOps::quotedPath;
using namespace DatabaseEngine;

namespace {

// Files up to this size get a full page check at open (a few hundredths of a second); a larger
// one would cost seconds from the cache and most of a minute from the disk on a large practice
// file, so there damage is named when the engine meets it.
constexpr qint64 QuickCheckLimit = 32 * 1024 * 1024;

quint32 bigEndian(const QByteArray& bytes, int offset, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[offset + i]);
    return value;
}

// Refuses a file found damaged, which is not opened again while it stays as it is.
[[noreturn]] void refuseDamaged(const QString& path, const QString& reason) {
    recordDamage(path, reason);
    fail(damagedMessage(path, reason));
}

// Checks what can be seen without the engine: the file is there, is a file, can be read (and
// written, for a file to write), and starts with an SQLite header. Whether its contents are
// whole is for the engine to say, once it has rolled back what a crash left unfinished.
void checkFileBeforeOpening(const QString& path, bool forWriting) {
    QFileInfo info(path);
    if (!info.exists())
        fail(QStringLiteral("The file %1 does not exist.").arg(quotedPath(path)));
    if (info.isDir())
        fail(QStringLiteral("%1 is a folder, not a Vellagon database file.").arg(quotedPath(path)),
             AppError::AccessError);
    if (!info.isFile())
        fail(QStringLiteral("%1 is not a regular file.").arg(quotedPath(path)),
             AppError::AccessError);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The file %1 cannot be read: %2.")
                 .arg(quotedPath(path), file.errorString()),
             AppError::AccessError);
    if (file.size() == 0)
        fail(QStringLiteral("The file %1 is empty; it is not a Vellagon database file.")
                 .arg(quotedPath(path)));
    const QByteArray header = file.read(100);
    file.close();
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        fail(QStringLiteral("The file %1 is not a Vellagon database file.").arg(quotedPath(path)));
    const quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize != 1 && (pageSize < 512 || (pageSize & (pageSize - 1)) != 0))
        refuseDamaged(path, QStringLiteral("its header is invalid"));

    if (!forWriting)
        return;
    if (!info.isWritable())
        fail(QStringLiteral(
                 "The file %1 is read-only; Vellagon needs to write to its database file.")
                 .arg(quotedPath(path)),
             AppError::AccessError);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isWritable())
        fail(QStringLiteral("The folder of %1 is read-only; Vellagon needs to write beside its "
                            "database file.")
                 .arg(quotedPath(path)),
             AppError::AccessError);
}

// Why the engine could not read a file at all. Reads the header itself, so no connection may
// be open on the file (closing this read would drop the engine's locks).
[[noreturn]] void refuseUnreadable(const QString& path, const QSqlError& error) {
    const QString text = engineText(error);
    switch (engineCode(error)) {
    case Busy:
        fail(inUseMessage(path, text), AppError::AccessError);
    case ReadOnly:
        // Read without writing, a file whose last write was cut off cannot be rolled back.
        fail(QStringLiteral("The file %1 holds a write that a program did not finish.  Open it "
                            "in Vellagon once, which completes its repair, then try again.")
                 .arg(quotedPath(path)));
    case Corrupt:
    case NotADatabase: {
        QString reason = text;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray header = file.read(100);
            quint32 pageSize = bigEndian(header, 16, 2);
            if (pageSize == 1)
                pageSize = 65536;
            const bool sizeValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
            if (sizeValid && file.size() < qint64(bigEndian(header, 28, 4)) * pageSize)
                reason = QStringLiteral("it is shorter than its contents require (it may have "
                                        "been copied incompletely)");
        }
        refuseDamaged(path, reason);
    }
    default:
        fail(QStringLiteral("The file %1 is not a Vellagon database file (%2).")
                 .arg(quotedPath(path), text));
    }
}

int connectionCounter = 0;

QHash<QString, std::weak_ptr<Database::Connection>>& registry() {
    static QHash<QString, std::weak_ptr<Database::Connection>> connections;
    return connections;
}

// The connections by the paths they were asked for as written: a path asked for again that
// still names the same file skips resolving every folder of it (each command opens its file).
QHash<QString, std::weak_ptr<Database::Connection>>& byGivenPath() {
    static QHash<QString, std::weak_ptr<Database::Connection>> connections;
    return connections;
}

// The open connection on a file: the one of its canonical path, else one opened under another
// name of the same file (a hard link).
std::shared_ptr<Database::Connection> connectionOn(const QString& canonical) {
    if (auto known = registry().value(canonical).lock())
        return known;
    const std::optional<FileOps::FileId> identity = FileOps::fileId(canonical);
    if (!identity)
        return {};
    for (const std::weak_ptr<Database::Connection>& entry : std::as_const(registry()))
        if (auto conn = entry.lock(); conn && conn->identity == identity)
            return conn;
    return {};
}

} // namespace

namespace DatabaseEngine {

void learnDamage(const QString& path, const QString& reason, const Database::Connection* from) {
    if (auto conn = connectionOn(path); conn && conn.get() != from)
        conn->markDamaged(reason);
}

QString fileUri(const QString& canonical) {
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(canonical, "/"));
}

} // namespace DatabaseEngine

bool Database::isOpen(const QString& path) {
    return connectionOn(FileOps::canonicalPath(path)) != nullptr;
}

Database Database::open(const QString& path) {
    if (path.trimmed().isEmpty())
        fail(QStringLiteral("No database file was named."));
    Database db;
    if (auto known = byGivenPath().value(path).lock();
        known && known->identity && FileOps::fileId(path) == known->identity) {
        db.m_conn = known;
        return db;
    }
    const QString canonical = FileOps::canonicalPath(path);
    if (auto existing = connectionOn(canonical)) {
        db.m_conn = existing;
    } else {
        checkFileBeforeOpening(canonical, true);
        refuseKnownDamage(canonical);
        db = attach(canonical, Mode::ReadWrite);
    }
    byGivenPath().removeIf([](const auto& entry) { return entry.value().expired(); });
    byGivenPath().insert(path, db.m_conn);
    return db;
}

Database Database::openReadOnly(const QString& path) {
    if (path.trimmed().isEmpty())
        fail(QStringLiteral("No database file was named."));
    const QString canonical = FileOps::canonicalPath(path);
    // A file open for writing passed the checks then; reading its header again here would
    // drop that connection's locks when the read ends.
    if (!isOpen(canonical))
        checkFileBeforeOpening(canonical, false);
    refuseKnownDamage(canonical);
    return attach(canonical, Mode::ReadOnly);
}

Database Database::create(const QString& path) {
    if (path.trimmed().isEmpty())
        fail(QStringLiteral("No database file was named."));
    const QString canonical = FileOps::canonicalPath(path);
    if (FileOps::exists(canonical))
        fail(QStringLiteral("The file %1 already exists.").arg(quotedPath(path)));
    const QFileInfo folder(QFileInfo(canonical).absolutePath());
    if (!folder.isDir())
        fail(QStringLiteral("The folder of %1 does not exist.").arg(quotedPath(path)),
             AppError::AccessError);
    return attach(canonical, Mode::Create);
}

Database Database::createIn(const QString& emptyFile) {
    const QString canonical = FileOps::canonicalPath(emptyFile);
    const QFileInfo info(canonical);
    if (!info.isFile() || info.isSymLink() || info.size() != 0)
        fail(QStringLiteral("The file %1 is not a new, empty file.").arg(quotedPath(emptyFile)));
    return attach(canonical, Mode::Create);
}

Database Database::attach(const QString& canonical, Mode mode) {
    const bool create = mode == Mode::Create;
    auto conn = std::make_shared<Connection>();
    conn->path = canonical;
    conn->name = QStringLiteral("vellagon-%1").arg(++connectionCounter);
    conn->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn->name);
    // A URI with mode=rw never creates a missing file; mode=rwc is asked for only on purpose.
    static const char* const modes[] = {"?mode=rw", "?mode=ro", "?mode=rwc"};
    const QString uri = fileUri(canonical) + QLatin1String(modes[int(mode)]);
    conn->db.setDatabaseName(uri);
    conn->db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs));
    if (!conn->db.open())
        fail(QStringLiteral("The file %1 cannot be opened: %2")
                 .arg(quotedPath(canonical), engineText(conn->db.lastError())),
             AppError::AccessError);

    conn->identity = FileOps::fileId(canonical);
    const QVariant driverHandle = conn->db.driver()->handle();
    if (driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0)
        conn->handle = *static_cast<sqlite3* const*>(driverHandle.constData());
    Database db;
    db.m_conn = conn;

    if (!create) {
        // The engine reads lazily: only a query shows whether the file is a database at all.
        // That first read also rolls back a commit that a crash left unfinished, so the file
        // is judged only after it.
        QSqlQuery probe(conn->db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError error = probe.lastError();
            probe = QSqlQuery();
            db.close();
            conn.reset();
            refuseUnreadable(canonical, error);
        }
        probe.finish();
        if (QFileInfo(canonical).size() <= QuickCheckLimit &&
            db.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString() != QLatin1String("ok"))
            refuseDamaged(canonical, QStringLiteral("its pages fail the engine's check"));
    }

    registerJetFunctions(db.handle());
    // A file only read is left exactly as it is, and is not the one that open() hands out.
    if (mode == Mode::ReadOnly)
        return db;
    // A practice file stays one file that users copy: a rollback journal, deleted at each
    // commit, and synced as CommitSync says.
    db.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db.scalar(QLatin1String(CommitSync));
    sqlite3_update_hook(db.handle(), noteRowChange, &conn->journal);

    registry().insert(canonical, conn);
    return db;
}

QString Database::path() const {
    return m_conn ? m_conn->path : QString();
}

QString Database::connectionName() const {
    return m_conn ? m_conn->name : QString();
}

sqlite3* Database::handle() const {
    return m_conn ? m_conn->handle : nullptr;
}
