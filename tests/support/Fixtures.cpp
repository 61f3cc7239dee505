#include "Fixtures.h"

#include "core/logic/DatabaseSchema.h"
#include "core/logic/SqlQuoting.h"
#include "platform/database/Database.h"
#include "platform/database/JetSql.h"
#include "platform/files/FileSystems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <unistd.h>

namespace Fixtures {

// Missing parent folders are created first. Truncate makes rewriting an existing path replace all
// of it, with no old trailing bytes left behind.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

QByteArray halfBuiltDatabase() {
    // Two 4096-byte pages give 8192 bytes: a zeroed first page followed by a page of 'p' bytes.
    return QByteArray(4096, '\0') + QByteArray(4096, 'p');
}

namespace {
// A journal's header, as long as a sector: magic, record count, checksum seed, the file's
// pages before the transaction (none for a file being built), sector size, page size.
QByteArray journalHeader(const QByteArray& magic) {
    // Each field after the 8-byte magic is 4 bytes, big-endian as written, so the header is 28
    // bytes before padding.
    QByteArray header = magic + QByteArray::fromHex("00000000"
                                                    "5eed5eed"
                                                    "00000000"
                                                    "00000200"
                                                    "00001000");
    // Zero padding brings the header to 512 bytes, the sector size given in its own field.
    header.resize(512, '\0');
    return header;
}
} // namespace

QByteArray unsyncedJournal() {
    return journalHeader(QByteArray(8, '\0'));
}

QByteArray hotJournal() {
    return journalHeader(QByteArray::fromHex("d9d505f920a163d7"));
}

QString hardLink(const QString& file, const QString& link) {
    // link fails if the link name already exists or lies on another file system, and either
    // failure stops the run.
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()) != 0)
        qFatal("cannot link %s", qPrintable(link));
    return link;
}

QStringList workFiles(const QString& folder) {
    // A name matches only if it has a leading dot, some name, ".tmp-", exactly eight lowercase hex
    // digits and an optional "-journal". So ".a.mdb.tmp-0a1b2c3d-journal" matches, but
    // ".a.mdb.tmp-0A1B2C3D" does not.
    static const QRegularExpression work(QStringLiteral("^\\..+\\.tmp-[0-9a-f]{8}(-journal)?$"));
    // Hidden is needed because work names start with a dot. Sorting by name lets tests compare the
    // list directly.
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name)
        .filter(work);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString newDatabase(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    createDatabaseFile(path);
    return path;
}

QString freshCopy(const QString& source, const QString& target) {
    // Both the old target and its journal are removed first, because QFile::copy will not
    // overwrite an existing file, and a leftover journal would otherwise sit beside the new copy.
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    if (!QFile::copy(source, target))
        qFatal("cannot copy %s", qPrintable(source));
    return target;
}

QString truncatedCopy(const QString& source, const QString& target, qint64 bytes) {
    // left returns the whole file when the count is at least its size.
    return writeFile(target, readFile(source).left(bytes));
}

QString corruptedCopy(const QString& source, const QString& target) {
    QByteArray bytes = readFile(source);
    const qint64 pageSize = 4096;
    // Overwrite the second page (a table's root) with junk; the header stays intact.
    for (qint64 i = pageSize; i < qMin<qint64>(bytes.size(), 2 * pageSize); ++i)
        bytes[i] = char(0xA5 ^ (i & 0xFF));
    return writeFile(target, bytes);
}

QString damagedCopy(const QString& source, const QString& target, int page) {
    QByteArray bytes = readFile(source);
    const qint64 pageSize = 4096;
    // Pages count from 1, so page 3 covers bytes 8192 to 12287. The whole page must lie inside the
    // file.
    for (qint64 i = 0; i < pageSize; ++i)
        bytes[(page - 1) * pageSize + i] = char(0x5A ^ (i & 0x3F));
    return writeFile(target, bytes);
}

namespace {

// Runs fn on a connection of its own to the file, as another program would write.
void onRawConnection(const QString& path, const std::function<void(QSqlDatabase&)>& fn) {
    const QString name = QStringLiteral("fixture-raw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void execRaw(const QString& path, const QStringList& statements) {
    onRawConnection(path, [&](QSqlDatabase& db) {
        for (const QString& sql : statements) {
            // Each statement gets a fresh query. The first failure stops the run and names the
            // statement and the engine's error.
            QSqlQuery q(db);
            if (!q.exec(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
    });
}

void execRaw(const QString& path, const QString& statement, const QList<QVariantList>& rows) {
    onRawConnection(path, [&](QSqlDatabase& db) {
        // All rows go through one prepared statement and are committed once.
        db.transaction();
        QSqlQuery q(db);
        if (!q.prepare(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        for (const QVariantList& values : rows) {
            for (const QVariant& value : values)
                q.addBindValue(value);
            if (!q.exec())
                qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        }
        // finish releases the active statement before the commit.
        q.finish();
        if (!db.commit())
            qFatal("%s: %s", qPrintable(statement), qPrintable(db.lastError().text()));
    });
}

QSqlQuery execJet(const Database& db, const QString& jetSql, const QVariantList& params) {
    return db.exec(JetSql::translate(jetSql), params);
}

QString sqlText(const QString& text) {
    // The program's quoting is wrapped in single quotes, so the result can be pasted straight into
    // a statement.
    return QLatin1Char('\'') + FixSQLQuotes(text) + QLatin1Char('\'');
}

int logCount(const QString& path) {
    return Database::open(path).scalar(QStringLiteral("SELECT count(*) FROM Vellagons")).toInt();
}

QString practiceFile(const QString& path, int logs) {
    newDatabase(path);
    const Database db = Database::open(path);
    db.transaction([&] {
        // Each note is 2000 copies of letter i % 26 followed by the index. For i = 27 that is 2000
        // 'b' characters then "27", for "Client 6".
        for (int i = 0; i < logs; ++i)
            db.write(QStringLiteral("INSERT INTO Vellagons (Client, Vellagon, [Beginning Time]) "
                                    "VALUES (?, ?, '2024-01-02 09:00:00')"),
                     {QStringLiteral("Client %1").arg(i % 7),
                      QString(2000, QChar(u'a' + i % 26)) + QString::number(i)});
        db.write(QStringLiteral("INSERT INTO [Active Clients] ([Client Last Name], "
                                "[Client First Name]) VALUES ('Zeller', 'Ann'), ('Abbot', 'Ben')"));
        // The delete runs in the same transaction and removes every log whose [Indexing Field] is
        // even.
        db.write(QStringLiteral("DELETE FROM Vellagons WHERE [Indexing Field] % 2 = 0"));
    });
    return path;
}

QString largeFile(const QString& path) {
    newDatabase(path);
    // The recursive CTE counts i from 1 to 17000 inside one INSERT ... SELECT. printf('%.*c',
    // 2000, ...) repeats one letter 2000 times, and each row starts i minutes after the first.
    execRaw(path,
            {QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 17000) "
                 "INSERT INTO Vellagons (Client, Vellagon, [Beginning Time]) SELECT 'Client ' || "
                 "(i % 7), printf('%.*c', 2000, char(97 + i % 26)), datetime('2024-01-01', "
                 "printf('+%d minutes', i)) FROM n"),
             QStringLiteral("INSERT INTO [Active Clients] ([Client Last Name], [Client First "
                            "Name]) VALUES ('Zeller', 'Ann'), ('Abbot', 'Ben')")});
    // The file must exceed 33,554,432 bytes, or the tests that rely on it would not be testing a
    // file beyond the open-time check.
    if (QFileInfo(path).size() <= 32 * 1024 * 1024)
        qFatal("%s is not larger than 32 MB", qPrintable(path));
    return path;
}

int pageOf(const QString& path, const QString& table, const QString& which) {
    // The path of a page in its b-tree sorts as its rows do.
    const QString order =
        which == QLatin1String("last") ? QStringLiteral("path DESC") : QStringLiteral("path");
    const int offset = which == QLatin1String("middle") ? 20 : 0;
    const int page = Database::open(path)
                         .scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND "
                                                "pagetype = 'leaf' ORDER BY %1 LIMIT 1 OFFSET %2")
                                     .arg(order)
                                     .arg(offset),
                                 {table})
                         .toInt();
    // A page number of 0 or less means nothing usable was found, for example a table with too few
    // leaves for "middle".
    if (page <= 0)
        qFatal("no %s page of %s", qPrintable(which), qPrintable(table));
    return page;
}

QString contents(const QString& path) {
    const Database db = Database::open(path);
    // The integrity result comes first, so any damage changes the string.
    QStringList parts{db.scalar(QStringLiteral("PRAGMA integrity_check")).toString()};
    for (const QString& table : db.tableNames())
        parts << table + QLatin1Char('=') +
                     db.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toString();
    // Summing keys and note lengths catches edited or replaced logs. With no logs both sums are
    // NULL, and so is the concatenation.
    parts << db.scalar(QStringLiteral("SELECT sum([Indexing Field]) || ':' || "
                                      "sum(length(Vellagon)) FROM Vellagons"))
                 .toString();
    return parts.join(QLatin1Char(' '));
}

QString toDoPractice(const QString& path, int clients, int items) {
    newDatabase(path);
    const Database db = Database::open(path);
    db.transaction([&] {
        for (int i = 1; i <= clients; ++i)
            db.write(QStringLiteral("INSERT INTO [Active Clients] ([Client Last Name], "
                                    "[Client First Name]) VALUES (?, ?)"),
                     {QStringLiteral("Client %1").arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("Ann")});
        for (int i = 0; i < items; ++i) {
            // With no clients every item is a project; otherwise items 2, 5, 8 and so on are
            // projects.
            const bool project = i % 3 == 2 || clients == 0;
            const QString client =
                QStringLiteral("Client %1").arg(i % qMax(clients, 1) + 1, 4, 10, QLatin1Char('0'));
            db.write(
                QStringLiteral("INSERT INTO [Things To Do] ([ThingToDo], [TTD Client First "
                               "Name], [TTD Client Last Name], [TTD Project], [TTD Priority], "
                               "[Thing To Do Start Date], [Thing To Do Deadline]) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("Thing %1 to do").arg(i),
                 project ? QVariant() : QVariant(QStringLiteral("Ann")),
                 project ? QVariant() : QVariant(client),
                 project ? QVariant(QStringLiteral("Project %1").arg(i % 7)) : QVariant(),
                 QString::number(i % 5 + 1),
                 QStringLiteral("2025-%1-01 00:00:00").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                 QStringLiteral("2026-%1-15 00:00:00").arg(i % 12 + 1, 2, 10, QLatin1Char('0'))});
        }
    });
    return path;
}

QString toDoContents(const QString& path) {
    const Database db = Database::open(path);
    QStringList parts{db.scalar(QStringLiteral("PRAGMA integrity_check")).toString()};
    // Each row is appended with its columns joined by '|', and a NULL is written as "<null>" so it
    // differs from an empty string.
    const auto rows = [&](const QString& sql) {
        QSqlQuery q = db.exec(sql);
        while (db.next(q)) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            parts << values.join(QLatin1Char('|'));
        }
    };
    rows(QStringLiteral("SELECT * FROM [Things To Do] ORDER BY rowid"));
    rows(QStringLiteral("SELECT [Client Last Name], [Client First Name], "
                        "[Active Client Things To Do] FROM [Active Clients] ORDER BY rowid"));
    return parts.join(QLatin1Char('\n'));
}

QString sqlite3Tool(const QString& path, const QString& statement) {
    QProcess p;
    // The statement goes as a single argument with no shell. If sqlite3 is absent or runs past 30
    // seconds, whatever output was read, possibly none, is returned.
    p.start(QStringLiteral("sqlite3"), {path, statement});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList declinedFileMessages() {
    // These texts are compared against the program's own words, so their wording and double spaces
    // must stay exact.
    return {"Selected file is not a valid Vellagon file.  Do you want to overwrite it with a "
            "valid Vellagon.MDB file?",
            "The operation was cancelled by the user.  Your file was left exactly as it was; no "
            "bytes were harmed.",
            "The selected file is not a valid Vellagon file.  Please try again."};
}

NetworkFolder::NetworkFolder(const QString& folder) {
    // The trailing slash limits matches to entries beneath the folder. For "/tmp/share",
    // "/tmp/shared/x" counts as local, and so does the folder itself.
    const QString inside = QDir(folder).absolutePath() + u'/';
    FileSystems::setProbe([inside](const QString& path) {
        constexpr quint32 nfs = 0x6969;
        constexpr quint32 ext4 = 0xEF53;
        // The probe reports only a type; the second field of Type is left empty.
        return FileSystems::Type{QDir(path).absolutePath().startsWith(inside) ? nfs : ext4, {}};
    });
}

NetworkFolder::~NetworkFolder() {
    // Clearing the probe returns FileSystems to its own detection after this object ends.
    FileSystems::setProbe(nullptr);
}

} // namespace Fixtures
