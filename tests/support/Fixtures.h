#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Files for the tests: good database files and the bad ones a user may pick by mistake.
namespace Fixtures {

// Writes bytes to a file (creating its folder); returns the path.
QString writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// Makes a hard link (a second name of the same file); returns its path.
QString hardLink(const QString& file, const QString& link);
// The names of the work files of transfers (".<name>.tmp-<8 hex digits>" and their journals)
// in a folder.
QStringList workFiles(const QString& folder);
// What a transfer killed halfway leaves under a work name, as the engine writes it: a database
// whose first page is not written yet (the engine writes it last), and the journal beside it,
// before its header is on disk (magic still zero) or after (hot: the next open rolls back).
QByteArray halfBuiltDatabase();
QByteArray unsyncedJournal();
QByteArray hotJournal();
// A new database file with the full schema and the default rows.
QString newDatabase(const QString& path);
// A copy of a database file under `target`, in place of the file and journal that stood there;
// returns target.
QString freshCopy(const QString& source, const QString& target);
// A copy of a database file cut short to the given number of bytes.
QString truncatedCopy(const QString& source, const QString& target, qint64 bytes);
// A copy of a database file with a page in its middle overwritten with junk.
QString corruptedCopy(const QString& source, const QString& target);
// A practice file larger than the 32 MB that are checked page by page at open, so that damage
// in it shows only where the engine meets it: 17,000 logs of long notes, one a minute from
// 1/1/2024 on, and two active clients.
QString largeFile(const QString& path);
// The page of a table (or an index) that holds its first row ("first"), a row in its middle
// ("middle", the 21st page of rows) or its last row ("last"), where a read or a write of that
// row meets it.
int pageOf(const QString& path, const QString& table, const QString& which);
// A copy of a database file with one page (numbered from 1) overwritten with junk.
QString damagedCopy(const QString& source, const QString& target, int page);
// Runs statements on a file through the engine directly (bypassing the program's checks).
void execRaw(const QString& path, const QStringList& statements);
// Runs one statement on a file as execRaw does, once for each list of values (bound to its
// '?' in order; an invalid QVariant is NULL), all in one transaction.
void execRaw(const QString& path, const QString& statement, const QList<QVariantList>& rows);
// Translates a statement written in the Jet dialect, then runs it on an open file, as the
// program's data controls and reports run theirs.
QSqlQuery execJet(const Database& db, const QString& jetSql, const QVariantList& params = {});
// A text as an SQL string literal, quoted by the program's own quoting, for such statements.
QString sqlText(const QString& text);
// The number of logs in a file.
int logCount(const QString& path);
// A practice file: logs with long notes, two clients, and every other log deleted so that a
// compaction has free pages to reclaim.
QString practiceFile(const QString& path, int logs = 600);
// What a file holds, to compare before and after: its integrity, the rows of every table and
// a sum over the logs.
QString contents(const QString& path);
// A file with that many active clients ("Client 0001", "Ann" ...) and to-do items, every
// third for a project, the others each for a client, with start dates and deadlines.
QString toDoPractice(const QString& path, int clients, int items);
// What a save of the to-do list writes: the integrity check, every row of `Things To Do` in
// table order and every active client's to-do text.
QString toDoContents(const QString& path);
// The output of the sqlite3 command-line tool for one statement on a file.
QString sqlite3Tool(const QString& path, const QString& statement);

// What a command says of a file that is no Vellagon file when the user declines to overwrite
// it: the question, the cancellation, the refusal.
QStringList declinedFileMessages();

// While it lives, the files under a folder lie on NFS as far as the program can tell, and every
// other file on the local disk (ext4): a network share where none can be mounted.
class NetworkFolder {
public:
    explicit NetworkFolder(const QString& folder);
    ~NetworkFolder();
    NetworkFolder(const NetworkFolder&) = delete;
    NetworkFolder& operator=(const NetworkFolder&) = delete;
};

} // namespace Fixtures
