#include "Database.h"

#include "DatabaseEngine.h"
#include "RecordSource.h"

#include <QFile>
#include <memory>

// Another file attached for reading, and a copy of the file written over another.

using FileOps::quotedPath;
using namespace DatabaseEngine;

Database::Attachment Database::attachReadOnly(const Database& other, const QString& schema) const {
    if (!m_conn || !other.m_conn)
        failNoDatabase();
    QSqlQuery attach(m_conn->db);
    if (!attach.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + RecordSource::quoteName(schema)))
        m_conn->fail(attach.lastError());
    attach.addBindValue(fileUri(other.path()) + QStringLiteral("?mode=ro"));
    if (!attach.exec()) {
        // Attaching reads the other file alone: damage met there is that file's, said in the
        // engine's words for it (the error's own text names the file's address).
        const QSqlError error = attach.lastError();
        if (const int code = engineCode(error); code == Corrupt || code == NotADatabase)
            other.m_conn->fail(code, QString::fromUtf8(sqlite3_errstr(code)));
        m_conn->fail(error);
    }
    m_conn->attached.insert(schema, other.path());
    Attachment attachment;
    attachment.m_conn = m_conn;
    attachment.m_schema = schema;
    return attachment;
}

void Database::Attachment::detach() {
    if (!m_conn)
        return;
    // Fails only while a statement still reads the file; the connection then keeps it until
    // it closes, which harms nothing.
    if (QSqlQuery(m_conn->db)
            .exec(QStringLiteral("DETACH DATABASE ") + RecordSource::quoteName(m_schema)))
        m_conn->attached.remove(m_schema);
    m_conn.reset();
}

Database::Attachment::~Attachment() {
    detach();
}

Database::Attachment& Database::Attachment::operator=(Attachment&& other) noexcept {
    if (this != &other) {
        detach();
        m_conn = std::move(other.m_conn);
        m_schema = std::move(other.m_schema);
    }
    return *this;
}

bool Database::copyOver(const QString& existingFile) const {
    if (!m_conn)
        failNoDatabase();
    const QString target = FileOps::canonicalPath(existingFile);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(target).constData(), &raw,
                                       SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> destination(raw, sqlite3_close);
    const auto refuse = [&](int code) {
        const QString text = QString::fromUtf8(sqlite3_errstr(code));
        if ((code & 0xff) == Busy)
            fail(inUseMessage(target, text), AppError::EngineError);
        fail(QStringLiteral("The file %1 cannot be overwritten: %2.").arg(quotedPath(target), text),
             AppError::EngineError);
    };
    if (opened != SQLITE_OK)
        refuse(opened);
    sqlite3_busy_timeout(raw, BusyWaitMs);
    sqlite3_exec(raw, CommitSync, nullptr, nullptr, nullptr);
    // One step copies every page in one write transaction on the target: all or nothing.
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", handle(), "main");
    const int stepped = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(raw);
    if (backup)
        sqlite3_backup_finish(backup);
    if (stepped == NotADatabase)
        return false;
    if (stepped != SQLITE_DONE)
        refuse(stepped);
    return true;
}
