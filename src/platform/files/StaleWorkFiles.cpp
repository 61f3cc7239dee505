#include "StaleWorkFiles.h"

#include "FileOps.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

// A transfer killed while it builds a file leaves its work file (and the engine's journal of
// it) behind. A name is no proof of ownership: a leftover goes only when its name is exactly a
// work file's, its content is what the engine writes, and no process holds it.
namespace {

using Identity = FileOps::FileId;

const QByteArray Journal = QByteArrayLiteral("-journal");

// What the first bytes of a file say it is.
enum class Content {
    Other,
    // Nothing written: a user's empty file looks the same...
    Empty,
    // ...unless the file carries the mark a work file is made with.
    EmptyWorkFile,
    Database,
    // A rollback journal the engine has made valid (hot): the next open rolls the file back
    // to the size it had before the transaction...
    HotJournal,
    // ...which is nothing for a file being built.
    HotJournalOfNewFile,
    // A journal whose header is written but whose magic is not yet set: the engine sets it
    // only once the journal is on disk, before it writes a page of the file, so a program
    // killed in between leaves this.
    UnsyncedJournal,
};

bool nothingWritten(Content content) {
    return content == Content::Empty || content == Content::EmptyWorkFile;
}

bool isContentOfJournal(Content content) {
    return content == Content::HotJournal || content == Content::HotJournalOfNewFile ||
           content == Content::UnsyncedJournal;
}

quint32 bigEndian32(const unsigned char* bytes) {
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 |
           quint32(bytes[3]);
}

bool powerOfTwoWithin(quint32 value, quint32 low, quint32 high) {
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

Content contentOf(int fd) {
    static const char databaseMagic[16] = "SQLite format 3"; // its final zero included
    static const unsigned char journalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    // A journal's header: magic, record count, checksum seed, the file's pages before the
    // transaction, sector size, page size.
    unsigned char head[28] = {};
    const ssize_t read = ::pread(fd, head, sizeof head, 0);
    if (read == 0)
        return ::fgetxattr(fd, FileOps::WorkMark, nullptr, 0) >= 0 ? Content::EmptyWorkFile
                                                                   : Content::Empty;
    if (read >= 16 && std::memcmp(head, databaseMagic, 16) == 0)
        return Content::Database;
    if (read >= 8 && std::memcmp(head, journalMagic, 8) == 0)
        return read >= 20 && bigEndian32(head + 16) == 0 ? Content::HotJournalOfNewFile
                                                         : Content::HotJournal;
    static const unsigned char zeros[12] = {};
    if (read == sizeof head && std::memcmp(head, zeros, sizeof zeros) == 0 &&
        powerOfTwoWithin(bigEndian32(head + 20), 32, 65536) &&
        powerOfTwoWithin(bigEndian32(head + 24), 512, 65536))
        return Content::UnsyncedJournal;
    return Content::Other;
}

std::optional<Identity> identityOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return Identity(info.st_dev, info.st_ino);
}

// What stands under a name, links not followed.
struct Entry {
    QByteArray path;
    bool stands = false;
    std::optional<Identity> plainFile; // set for a plain file only
};

Entry entryAt(const QByteArray& path) {
    Entry entry;
    entry.path = path;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return entry;
    entry.stands = true;
    if (S_ISREG(info.st_mode))
        entry.plainFile = Identity(info.st_dev, info.st_ino);
    return entry;
}

// What a plain file holds; Other where it cannot be read or is no longer the file looked at.
Content contentAt(const Entry& entry) {
    const int fd = ::open(entry.path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Content::Other;
    const Content content = identityOf(fd) == entry.plainFile ? contentOf(fd) : Content::Other;
    ::close(fd);
    return content;
}

// Adds to `held` each of `wanted` that a descriptor in a /proc/<pid>/fd folder leads to. Takes
// the folder's descriptor.
void collectHeld(int fdFolder, const QList<Identity>& wanted, QList<Identity>& held) {
    DIR* folder = ::fdopendir(fdFolder);
    if (!folder) {
        ::close(fdFolder);
        return;
    }
    while (const dirent* fd = ::readdir(folder)) {
        if (fd->d_name[0] == '.')
            continue;
        struct statx info {};
        // Device and inode are known without asking a network file system's server.
        if (::statx(::dirfd(folder), fd->d_name, AT_STATX_DONT_SYNC, STATX_INO, &info) != 0)
            continue;
        const Identity file(makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino);
        if (wanted.contains(file) && !held.contains(file))
            held << file;
    }
    ::closedir(folder);
}

// Which of the files this process has open; nothing when it cannot tell.
std::optional<QList<Identity>> openHere(const QList<Identity>& wanted) {
    const int fds = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds < 0)
        return std::nullopt;
    QList<Identity> held;
    collectHeld(fds, wanted, held);
    return held;
}

// Which of the files any process has open, of the processes whose descriptors this user may
// read (this one included).
QList<Identity> openAnywhere(const QList<Identity>& wanted) {
    QList<Identity> held;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return held;
    while (const dirent* process = ::readdir(processes)) {
        if (process->d_name[0] < '1' || process->d_name[0] > '9')
            continue;
        const QByteArray fds = QByteArray(process->d_name) + "/fd";
        const int folder =
            ::openat(::dirfd(processes), fds.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0)
            collectHeld(folder, wanted, held);
    }
    ::closedir(processes);
    return held;
}

// The work file's name a name belongs to: the name itself (".<name>.tmp-<8 hex digits>") or
// that of the journal of one; empty for any other name.
QByteArray workNameOf(const QByteArray& name) {
    static const QByteArray tmp = QByteArrayLiteral(".tmp-");
    constexpr qsizetype digits = 8;
    const QByteArray work = name.endsWith(Journal) ? name.chopped(Journal.size()) : name;
    // A dot, at least one character, ".tmp-", the digits.
    if (work.size() < 2 + tmp.size() + digits || work[0] != '.' ||
        work.mid(work.size() - digits - tmp.size(), tmp.size()) != tmp)
        return {};
    for (const char c : work.right(digits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
    return work;
}

// A work file and its journal that may go, as they were found.
struct Leftover {
    std::optional<Entry> work;
    std::optional<Entry> journal;
};

// What of a work name's files may go, judged by their names, content and this process's
// descriptors: nothing where this process has one of them open (a probe is never opened on
// such a file: closing it would drop the process's engine locks on it).
Leftover judge(const QByteArray& workPath, const QList<Identity>& openHere) {
    const Entry work = entryAt(workPath);
    const Entry journal = entryAt(workPath + Journal);
    for (const Entry* entry : {&work, &journal})
        if (entry->plainFile && openHere.contains(*entry->plainFile))
            return {};
    const Content journalContent = journal.plainFile ? contentAt(journal) : Content::Other;
    if (!work.stands) {
        // A journal whose file is gone belongs to nothing.
        if (isContentOfJournal(journalContent))
            return {std::nullopt, journal};
        return {};
    }
    if (!work.plainFile)
        return {};
    const Content workContent = contentAt(work);
    // A file with nothing written is ours only by its mark, or beside a journal the engine
    // began on it; a user's empty file of the name stays. Beside a hot journal that takes it
    // back to nothing, a file whose first page is not written yet is a database halfway built:
    // the engine writes that page last.
    const bool ours =
        workContent == Content::Database || workContent == Content::EmptyWorkFile ||
        (workContent == Content::Empty && journalContent == Content::UnsyncedJournal) ||
        journalContent == Content::HotJournalOfNewFile;
    if (!ours)
        return {};
    // An empty journal beside such a file: made by the engine, killed before its header.
    if (isContentOfJournal(journalContent) || nothingWritten(journalContent))
        return {work, journal};
    return {work, std::nullopt};
}

bool stillThere(const Entry& entry) {
    return entryAt(entry.path).plainFile == entry.plainFile;
}

// Removes a leftover. The work file goes under its lock (another program instance's transfer
// holds its work file locked), and only if its name still leads to the file locked.
void remove(const Leftover& leftover) {
    if (const std::optional<Entry>& work = leftover.work) {
        const int fd =
            ::open(work->path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        const bool removed = identityOf(fd) == work->plainFile &&
                             ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillThere(*work) &&
                             ::unlink(work->path.constData()) == 0;
        ::close(fd);
        if (!removed)
            return;
    }
    if (const std::optional<Entry>& journal = leftover.journal; journal && stillThere(*journal))
        ::unlink(journal->path.constData());
}

} // namespace

namespace FileOps {

void removeStaleWorkFiles(const QString& folder) {
    const QByteArray folderPath = QFile::encodeName(folder);
    QList<QByteArray> workPaths;
    if (DIR* dir = ::opendir(folderPath.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray work = workNameOf(QByteArray(entry->d_name));
            if (!work.isEmpty() && !workPaths.contains(folderPath + '/' + work))
                workPaths << folderPath + '/' + work;
        }
        ::closedir(dir);
    }
    // A folder without leftovers costs its listing alone.
    if (workPaths.isEmpty())
        return;

    QList<Identity> files;
    for (const QByteArray& work : std::as_const(workPaths))
        for (const QByteArray& path : {work, work + Journal})
            if (const std::optional<Identity> file = entryAt(path).plainFile)
                files << *file;
    const std::optional<QList<Identity>> here = openHere(files);
    if (!here)
        return; // without knowing what this process holds, nothing is probed
    QList<Leftover> leftovers;
    QList<Identity> candidates;
    for (const QByteArray& work : std::as_const(workPaths)) {
        const Leftover leftover = judge(work, *here);
        for (const std::optional<Entry>& entry : {leftover.work, leftover.journal})
            if (entry)
                candidates << *entry->plainFile;
        if (leftover.work || leftover.journal)
            leftovers << leftover;
    }
    if (leftovers.isEmpty())
        return;

    const QList<Identity> held = openAnywhere(candidates);
    for (const Leftover& leftover : std::as_const(leftovers)) {
        const bool open = (leftover.work && held.contains(*leftover.work->plainFile)) ||
                          (leftover.journal && held.contains(*leftover.journal->plainFile));
        if (!open)
            remove(leftover);
    }
}

} // namespace FileOps
