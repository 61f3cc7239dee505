// What the removal of leftover work files costs at start-up, where it runs on the program's
// folder and on the folder of the file it opens (here a folder of the user's documents). Every
// start pays it without leftovers: against the bare listing of both folders, which is all it
// may cost then. After killed transfers it finds a few leftovers, checks their content and
// looks through the descriptors of every process for them: timed with the processes running
// here, then with 300 more, each holding descriptors as the programs of a busy desktop do.
//   bench_work_files [documents]
// The documents folder holds that many files (1,000 without an argument).
#include "BenchTools.h"
#include "core/logic/ProgramFolder.h"
#include "platform/files/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace BenchTools;

namespace {

constexpr int RoundCount = 200;
constexpr int Leftovers = 3;
constexpr int BusyProcesses = 300;
constexpr int DescriptorsEach = 20;

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The start-up's clean-up.
void cleanUp(const QString& programFolder, const QString& documents) {
    FileOps::removeStaleWorkFiles(programFolder);
    FileOps::removeStaleWorkFiles(documents);
}

// Raw: the listing of both folders, every name read.
void listOnly(const QString& programFolder, const QString& documents) {
    for (const QString& folder : {programFolder, documents}) {
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            qFatal("cannot list %s", qPrintable(folder));
        size_t names = 0;
        while (const dirent* entry = ::readdir(dir))
            names += entry->d_name[0] != 0;
        ::closedir(dir);
        if (names == 0)
            qFatal("nothing listed");
    }
}

// What transfers killed halfway leave: a 1 MB copy whose first page is not written yet and its
// hot journal, in each folder; a user's letter under a work name stays whatever happens.
void leaveLeftovers(const QString& programFolder, const QString& documents) {
    QByteArray journal = QByteArray::fromHex("d9d505f920a163d7000000005eed5eed0000000000000200"
                                             "00001000");
    journal.resize(1024, '\0');
    const QByteArray halfBuilt = QByteArray(4096, '\0') + QByteArray(1 << 20, 'p');
    for (int i = 0; i < Leftovers; ++i) {
        const QString folder = i == 0 ? programFolder : documents;
        const QString work = folder + QStringLiteral("/.Practice %1.mdb.tmp-0000beef").arg(i);
        write(work, halfBuilt);
        write(work + QStringLiteral("-journal"), journal);
    }
    write(documents + QStringLiteral("/.report.txt.tmp-0123abcd"), "Dear Mr. Smith,\n");
}

int processCount() {
    return QDir(QStringLiteral("/proc"))
        .entryList({QStringLiteral("[1-9]*")}, QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// Other programs at work: each sleeps with descriptors of its own open on files of the
// documents folder. They are running once spawned (the spawn returns after their exec).
class BusyDesktop {
public:
    explicit BusyDesktop(const QString& documents) {
        QList<int> fds;
        const QStringList names = QDir(documents).entryList(QDir::Files);
        for (int i = 0; i < DescriptorsEach; ++i) {
            const int fd =
                ::open(QFile::encodeName(documents + '/' + names.value(i)).constData(), O_RDONLY);
            if (fd < 0)
                qFatal("cannot open a document");
            fds << fd;
        }
        char sleep[] = "sleep";
        char hour[] = "3600";
        char* args[] = {sleep, hour, nullptr};
        for (int i = 0; i < BusyProcesses; ++i) {
            pid_t pid = 0;
            if (::posix_spawnp(&pid, sleep, nullptr, nullptr, args, environ) != 0)
                qFatal("cannot start a process");
            m_pids << pid;
        }
        for (int fd : fds)
            ::close(fd);
    }
    ~BusyDesktop() {
        for (pid_t pid : m_pids)
            ::kill(pid, SIGKILL);
        for (pid_t pid : m_pids)
            ::waitpid(pid, nullptr, 0);
    }

private:
    QList<pid_t> m_pids;
};

// The clean-up timed, with leftovers put back untimed before each round.
QList<double> withLeftovers(const QString& programFolder, const QString& documents) {
    QList<double> times;
    for (int round = 0; round <= RoundCount / 4; ++round) {
        leaveLeftovers(programFolder, documents);
        timed(times, round > 0, [&] { cleanUp(programFolder, documents); });
        if (!QDir(documents)
                 .entryList({QStringLiteral("*-journal")}, QDir::Hidden | QDir::Files)
                 .isEmpty())
            qFatal("a leftover stayed");
    }
    return times;
}

} // namespace

int main(int argc, char* argv[]) {
    const QString folder = workFolder(QStringLiteral("work-files"));
    QCoreApplication app(argc, argv);
    nameApplication();
    const int count = countArgument(argc, argv, 1000);

    const QString programFolder = ProgramFolder::path();
    QDir().mkpath(programFolder);
    for (const char* name : {"VELLAGON.MDB", "JUNK.MDB", "Backup.MDB", "TIPOFDAY.TXT"})
        write(programFolder + '/' + QLatin1String(name), QByteArray(4096, 'v'));
    const QString documents = folder + QStringLiteral("/documents");
    QDir().mkpath(documents);
    for (int i = 0; i < count; ++i)
        write(documents + QStringLiteral("/Letter %1.odt").arg(i, 4, 10, QLatin1Char('0')),
              "letter");
    write(documents + QStringLiteral("/.~lock.Letter 0001.odt#"), "lock");
    std::printf("program's folder: 4 files; documents: %d files; %d processes running\n", count + 1,
                processCount());

    bool met = true;
    const auto program = [&] {
        cleanUp(programFolder, documents);
    };
    const auto raw = [&] {
        listOnly(programFolder, documents);
    };
    met &= report(QStringLiteral("start-up, no leftovers"), Cache::Warm,
                  alternate(RoundCount, Cache::Warm, documents, program, raw), 0, 5);
    reportProgram(QStringLiteral("start-up, 3 leftovers"), Cache::Warm,
                  withLeftovers(programFolder, documents));
    {
        const BusyDesktop busy(documents);
        std::printf("%d processes running\n", processCount());
        met &= report(QStringLiteral("start-up, no leftovers, busy"), Cache::Warm,
                      alternate(RoundCount, Cache::Warm, documents, program, raw), 0, 5);
        reportProgram(QStringLiteral("start-up, 3 leftovers, busy"), Cache::Warm,
                      withLeftovers(programFolder, documents));
    }
    if (!QFile::exists(documents + QStringLiteral("/.report.txt.tmp-0123abcd")))
        qFatal("the user's letter was removed");
    return targets(met);
}
