#include "Fixtures.h"
#include "TestSupport.h"
#include "platform/database/Database.h"
#include "platform/files/FileOps.h"
#include "platform/files/FileSystems.h"
#include "platform/files/StaleWorkFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Another program instance at work on a file: it holds the file locked as a transfer holds its
// work file, until it is stopped.
class LockHolder {
public:
    explicit LockHolder(const QString& path) {
        m_process.start(QStringLiteral("flock"), {QStringLiteral("-x"), path, QStringLiteral("-c"),
                                                  QStringLiteral("echo locked; exec sleep 60")});
        if (!m_process.waitForReadyRead(10000))
            qFatal("flock did not start");
    }
    ~LockHolder() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// Another program that has a file open without a lock (a viewer, a copy under way), until it
// is let go.
class OpenHolder {
public:
    explicit OpenHolder(const QString& path) {
        m_process.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("exec 3<\"$1\" && echo open && read x"),
                         QStringLiteral("sh"), path});
        if (!m_process.waitForReadyRead(10000))
            qFatal("the holder did not open %s", qPrintable(path));
    }
    ~OpenHolder() { release(); }
    void release() {
        m_process.closeWriteChannel();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// A database file as the engine writes it. Written as bytes: a database made in the folder
// would clean the folder up first.
QByteArray databaseBytes() {
    static const QByteArray bytes =
        Fixtures::readFile(Fixtures::newDatabase(TestSupport::newFolder() + "/made.mdb"));
    return bytes;
}

QString databaseAt(const QString& path) {
    return Fixtures::writeFile(path, databaseBytes());
}

bool marked(const QString& path) {
    return ::getxattr(QFile::encodeName(path).constData(), FileOps::WorkMark, nullptr, 0) >= 0;
}

// Whether the file system of a folder keeps extended attributes of the user's.
bool attributesKept(const QString& folder) {
    const QByteArray probe = QFile::encodeName(Fixtures::writeFile(folder + "/probe", ""));
    const bool kept = ::setxattr(probe.constData(), "user.probe", "", 0, 0) == 0;
    ::unlink(probe.constData());
    return kept;
}

// What a transfer killed before the engine wrote a byte leaves: its work file, empty, no
// longer locked. Made in a folder of its own by a process that ends without cleaning up.
QString killedAtOnce() {
    const QString folder = TestSupport::newFolder();
    const pid_t child = ::fork();
    if (child == 0) {
        new FileOps::WorkFile(folder + "/killed.mdb"); // never destroyed
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || status != 0)
        qFatal("the transfer to kill did not run");
    const QStringList left = Fixtures::workFiles(folder);
    if (left.size() != 1)
        qFatal("no work file was left in %s", qPrintable(folder));
    return folder + '/' + left.first();
}

// What stands under a work name for the content cases: nothing, these bytes, or the work file
// of a transfer killed at once.
const QByteArray None = "(nothing)";
const QByteArray Text = "Dear Mr. Smith,\n";
const QByteArray KilledAtOnce = "(killed at once)";

void put(const QString& path, const QByteArray& bytes) {
    if (bytes != None)
        Fixtures::writeFile(path, bytes);
}

// Runs the clean-up of a folder as a user who may not read `unreadable` (root reads every
// file, so a child process drops to nobody for it, in the folder that nobody may write).
void cleanUpUnableToRead(const QString& folder, const QString& unreadable) {
    QVERIFY(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
    if (::geteuid() != 0) {
        FileOps::removeStaleWorkFiles(folder);
        return;
    }
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t nobody = 65534;
        const bool dropped = ::chdir(QFile::encodeName(folder).constData()) == 0 &&
                             ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 &&
                             ::setuid(nobody) == 0;
        if (dropped)
            FileOps::removeStaleWorkFiles(QStringLiteral("."));
        ::_exit(dropped ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Whether a lock on the file can be taken now, through a descriptor of its own.
bool lockable(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return taken;
}

} // namespace

class TestFileOps : public QObject {
    Q_OBJECT

    QString m_folder;

private Q_SLOTS:
    void init() { m_folder = TestSupport::newFolder(); }

    void aFileIsKnownByWhatItIsNotByItsName() {
        const QString file = Fixtures::writeFile(m_folder + "/a.mdb", "A");
        const QString other = Fixtures::writeFile(m_folder + "/b.mdb", "A");
        QVERIFY(QDir().mkpath(m_folder + "/sub"));
        const QString hard = Fixtures::hardLink(file, m_folder + "/sub/hard.mdb");
        const QString soft = m_folder + "/soft.mdb";
        QVERIFY(QFile::link(file, soft));
        QVERIFY(FileOps::sameFile(file, hard));
        QVERIFY(FileOps::sameFile(soft, hard));
        QVERIFY(FileOps::sameFile(file, m_folder + "/sub/../a.mdb"));
        QVERIFY(!FileOps::sameFile(file, other)); // the same bytes, another file
        // A file that does not exist is only itself, by its resolved path.
        const QString missing = m_folder + "/missing.mdb";
        QVERIFY(FileOps::sameFile(missing, m_folder + "/sub/../missing.mdb"));
        QVERIFY(!FileOps::sameFile(missing, file));
        QVERIFY(!FileOps::sameFile(QString(), QString()));
    }

    // A file system is known by statfs's type; one in user space by its mount's type too, as
    // the same number serves sshfs and a local NTFS disk.
    void networkFileSystemsAreKnownByTheirType_data() {
        QTest::addColumn<quint32>("magic");
        QTest::addColumn<QByteArray>("mountType");
        QTest::addColumn<bool>("network");
        const quint32 fuse = 0x65735546;
        QTest::newRow("NFS") << 0x6969u << QByteArray("nfs4") << true;
        QTest::newRow("SMB") << 0x517Bu << QByteArray() << true;
        QTest::newRow("CIFS") << 0xFF534D42u << QByteArray("cifs") << true;
        QTest::newRow("SMB2") << 0xFE534D42u << QByteArray("smb3") << true;
        QTest::newRow("9P") << 0x01021997u << QByteArray("9p") << true;
        QTest::newRow("sshfs") << fuse << QByteArray("fuse.sshfs") << true;
        QTest::newRow("GNOME's shares") << fuse << QByteArray("fuse.gvfsd-fuse") << true;
        QTest::newRow("NTFS disk") << fuse << QByteArray("fuseblk") << false;
        QTest::newRow("sshfs by name alone") << 0xEF53u << QByteArray("fuse.sshfs") << false;
        QTest::newRow("ext4") << 0xEF53u << QByteArray("ext4") << false;
        QTest::newRow("tmpfs") << 0x01021994u << QByteArray("tmpfs") << false;
        QTest::newRow("overlay") << 0x794C7630u << QByteArray("overlay") << false;
        QTest::newRow("btrfs") << 0x9123683Eu << QByteArray("btrfs") << false;
    }
    void networkFileSystemsAreKnownByTheirType() {
        QFETCH(quint32, magic);
        QFETCH(QByteArray, mountType);
        QFETCH(bool, network);
        QCOMPARE(FileSystems::isNetwork({magic, mountType}), network);
    }

    // The tests' own folders lie on a local disk; a file yet to be made is judged by its folder.
    void aLocalFolderIsNoNetworkFolder() {
        const QString file = Fixtures::newDatabase(m_folder + "/a.mdb");
        for (const QString& path : {file, m_folder + "/new.mdb"}) {
            const std::optional<FileSystems::Type> type = FileSystems::typeOf(path);
            QVERIFY(type && type->magic != 0);
            QVERIFY(!FileSystems::onNetwork(path));
        }
        QVERIFY(!FileSystems::typeOf(m_folder + "/gone/new.mdb"));
        QVERIFY(!FileSystems::onNetwork(m_folder + "/gone/new.mdb"));
    }

    // A work file is made empty beside its target under the work name, locked against other
    // instances while it lives, and gone afterwards unless it reached its place.
    void aWorkFileIsLockedWhileItLives() {
        const QString target = m_folder + "/Practice 2025.mdb";
        QString left;
        {
            const FileOps::WorkFile work(target);
            left = work.path();
            QCOMPARE(QFileInfo(left).absolutePath(), m_folder);
            QVERIFY2(QFileInfo(left).fileName().contains(
                         QRegularExpression("^\\.Practice 2025\\.mdb\\.tmp-[0-9a-f]{8}$")),
                     qPrintable(left));
            QCOMPARE(QFileInfo(left).size(), 0);
            QVERIFY(!lockable(left));
            Fixtures::writeFile(left + "-journal", "journal");
        }
        QCOMPARE(Fixtures::workFiles(m_folder), QStringList());
        {
            const FileOps::WorkFile work(target);
            FileOps::renameNoReplace(work.path(), target);
        }
        QVERIFY(QFileInfo::exists(target));
        // In its place it is the user's file: emptied later, it is no work file of ours.
        QVERIFY(!marked(target));
    }

    // What a killed program left goes; a work file that a process holds, and everything that is
    // not exactly a work file, stays. The names are written out here: a wrong name rule must not
    // agree with the test.
    void onlyWorkFilesThatNoProcessHoldsAreRemoved() {
        const QStringList stale{".a.mdb.tmp-0000beef", ".Practice 2025.mdb.tmp-9abcdef1",
                                ".x.tmp-12345678"};
        for (const QString& name : stale) {
            databaseAt(m_folder + '/' + name);
            Fixtures::writeFile(m_folder + '/' + name + "-journal", Fixtures::hotJournal());
        }
        const QString orphan =
            Fixtures::writeFile(m_folder + "/.b.mdb.tmp-12345678-journal", Fixtures::hotJournal());
        const QString elsewhere = databaseAt(m_folder + "/.c.mdb.tmp-0badcafe");
        Fixtures::writeFile(elsewhere + "-journal", Fixtures::hotJournal());
        const LockHolder otherInstance(elsewhere);
        // A file this process has open is never probed: closing the probe would drop the
        // engine's locks on it.
        const QString here = databaseAt(m_folder + "/.d.mdb.tmp-00c0ffee");
        const Database open = Database::open(here);
        // The engine's content under names that are not quite a work file's: only the name
        // keeps them.
        const QStringList notOurs{
            ".a.mdb.tmp-0000BEEF",  "a.mdb.tmp-0000beef",   ".a.mdb.tmp-0000bee",
            ".a.mdb.tmp-0000beef0", ".a.mdb.tmp-0000beeg",  ".a.mdb.tmp_0000beef",
            ".a.mdb-tmp-0000beef",  ".a.mdb.tmp-0000beef~", "a.mdb",
            ".tmp-0000beef"};
        const QByteArray database = databaseBytes();
        for (const QString& name : notOurs) {
            Fixtures::writeFile(m_folder + '/' + name, database);
            Fixtures::writeFile(m_folder + '/' + name + "-journal", Fixtures::hotJournal());
        }
        // A folder or a link under a work name is no work file either; a link's file stays.
        QVERIFY(QDir().mkpath(m_folder + "/.e.mdb.tmp-0000abcd"));
        QVERIFY(QFile::link(m_folder + "/a.mdb", m_folder + "/.f.mdb.tmp-0000abcd"));
        // Nor is a pipe, which a read would wait on for ever, under either name.
        const QString pipe = m_folder + "/.g.mdb.tmp-0000abcd";
        const QString pipedJournal = databaseAt(m_folder + "/.h.mdb.tmp-0000abcd") + "-journal";
        for (const QString& name : {pipe, pipedJournal})
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0644), 0);

        FileOps::removeStaleWorkFiles(m_folder);

        for (const QString& name : stale) {
            QVERIFY2(!QFileInfo::exists(m_folder + '/' + name), qPrintable(name));
            QVERIFY2(!QFileInfo::exists(m_folder + '/' + name + "-journal"), qPrintable(name));
        }
        QVERIFY(!QFileInfo::exists(orphan));
        QVERIFY(Fixtures::readFile(elsewhere).startsWith("SQLite format 3"));
        QCOMPARE(Fixtures::readFile(elsewhere + "-journal"), Fixtures::hotJournal());
        QVERIFY(QFileInfo::exists(here));
        QVERIFY(open.hasTable("Projects"));
        for (const QString& name : notOurs) {
            QVERIFY2(Fixtures::readFile(m_folder + '/' + name) == database, qPrintable(name));
            QVERIFY2(Fixtures::readFile(m_folder + '/' + name + "-journal") ==
                         Fixtures::hotJournal(),
                     qPrintable(name));
        }
        QVERIFY(QFileInfo(m_folder + "/.e.mdb.tmp-0000abcd").isDir());
        QVERIFY(QFileInfo(m_folder + "/.f.mdb.tmp-0000abcd").isSymLink());
        QVERIFY(!QFileInfo::exists(m_folder + "/.h.mdb.tmp-0000abcd"));
        for (const QString& name : {pipe, pipedJournal})
            QVERIFY(QFileInfo(name).exists() && !QFileInfo(name).isFile());
    }

    // A name is no proof: a leftover goes only with the content that a killed transfer leaves,
    // and its journal only when that is the engine's too.
    void leftoversAreKnownByTheirContent_data() {
        QTest::addColumn<QByteArray>("work");
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<bool>("workGoes");
        QTest::addColumn<bool>("journalGoes");
        const QByteArray database = databaseBytes();
        const QByteArray halfBuilt = Fixtures::halfBuiltDatabase();
        const QByteArray hot = Fixtures::hotJournal();
        const QByteArray unsynced = Fixtures::unsyncedJournal();
        // The file had 3 pages before: rolled back, it would not be empty.
        const QByteArray hotOfOlderFile = QByteArray(hot).replace(16, 4, QByteArray("\0\0\0\3", 4));
        QTest::newRow("database, hot journal") << database << hot << true << true;
        QTest::newRow("database alone") << database << None << true << false;
        QTest::newRow("database, unsynced journal") << database << unsynced << true << true;
        QTest::newRow("database, a text as journal") << database << Text << true << false;
        // Empty: ours by the work mark, or by a journal the engine began on it; a user's empty
        // file has neither.
        QTest::newRow("killed at once") << KilledAtOnce << None << true << false;
        QTest::newRow("killed at once, journal just made")
            << KilledAtOnce << QByteArray("") << true << true;
        QTest::newRow("killed at once, unsynced journal")
            << KilledAtOnce << unsynced << true << true;
        QTest::newRow("empty, unsynced journal") << QByteArray("") << unsynced << true << true;
        QTest::newRow("empty, hot journal") << QByteArray("") << hot << true << true;
        QTest::newRow("a user's empty file") << QByteArray("") << None << false << false;
        QTest::newRow("a user's empty file, empty journal")
            << QByteArray("") << QByteArray("") << false << false;
        QTest::newRow("a user's empty file, journal of an older file")
            << QByteArray("") << hotOfOlderFile << false << false;
        QTest::newRow("first page unwritten, hot journal") << halfBuilt << hot << true << true;
        QTest::newRow("first page unwritten, unsynced journal")
            << halfBuilt << unsynced << false << false;
        QTest::newRow("first page unwritten alone") << halfBuilt << None << false << false;
        QTest::newRow("first page unwritten, journal of an older file")
            << halfBuilt << hotOfOlderFile << false << false;
        QTest::newRow("a user's text") << Text << None << false << false;
        QTest::newRow("a user's text, empty journal") << Text << QByteArray("") << false << false;
        QTest::newRow("hot journal alone") << None << hot << false << true;
        QTest::newRow("unsynced journal alone") << None << unsynced << false << true;
        QTest::newRow("empty journal alone") << None << QByteArray("") << false << false;
        QTest::newRow("a text as journal alone") << None << Text << false << false;
    }
    void leftoversAreKnownByTheirContent() {
        QFETCH(QByteArray, work);
        QFETCH(QByteArray, journal);
        QFETCH(bool, workGoes);
        QFETCH(bool, journalGoes);
        const QString path = m_folder + "/.report.txt.tmp-0123abcd";
        if (work == KilledAtOnce) {
            if (!attributesKept(m_folder))
                QSKIP("this file system keeps no extended attributes");
            const QString left = killedAtOnce();
            QCOMPARE(
                ::rename(QFile::encodeName(left).constData(), QFile::encodeName(path).constData()),
                0);
        } else {
            put(path, work);
        }
        put(path + "-journal", journal);

        FileOps::removeStaleWorkFiles(m_folder);

        QCOMPARE(QFileInfo::exists(path), work != None && !workGoes);
        QCOMPARE(QFileInfo::exists(path + "-journal"), journal != None && !journalGoes);
        if (QFileInfo::exists(path))
            QCOMPARE(Fixtures::readFile(path), work == KilledAtOnce ? QByteArray("") : work);
        if (QFileInfo::exists(path + "-journal"))
            QCOMPARE(Fixtures::readFile(path + "-journal"), journal);
    }

    // A file that another program has open, with no lock, stays with its partner; once let go,
    // both go.
    void leftoversThatAProcessHasOpenStay() {
        const QString work = databaseAt(m_folder + "/.a.mdb.tmp-0000beef");
        Fixtures::writeFile(work + "-journal", Fixtures::hotJournal());
        const QString partner = databaseAt(m_folder + "/.b.mdb.tmp-0000cafe");
        const QString journal = Fixtures::writeFile(partner + "-journal", Fixtures::hotJournal());
        const QString orphan =
            Fixtures::writeFile(m_folder + "/.c.mdb.tmp-12345678-journal", Fixtures::hotJournal());
        const QStringList all = Fixtures::workFiles(m_folder);
        {
            OpenHolder holders[] = {OpenHolder(work), OpenHolder(journal), OpenHolder(orphan)};
            FileOps::removeStaleWorkFiles(m_folder);
            QCOMPARE(Fixtures::workFiles(m_folder), all);
            holders[0].release();
            FileOps::removeStaleWorkFiles(m_folder);
            QCOMPARE(Fixtures::workFiles(m_folder), all.mid(2));
        }
        FileOps::removeStaleWorkFiles(m_folder);
        QCOMPARE(Fixtures::workFiles(m_folder), QStringList());
    }

    // What cannot be read cannot be shown to be ours.
    void anUnreadableLeftoverStays() {
        const QString unreadable = databaseAt(m_folder + "/.a.mdb.tmp-0000beef");
        const QString readable = databaseAt(m_folder + "/.b.mdb.tmp-0000cafe");
        cleanUpUnableToRead(m_folder, unreadable);
        QVERIFY(QFileInfo::exists(unreadable));
        QVERIFY(!QFileInfo::exists(readable));
    }
};

VELLAGON_TEST_MAIN(TestFileOps)
#include "test_file_ops.moc"
