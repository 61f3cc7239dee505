#include "KillMoments.h"

#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <signal.h>

namespace KillMoments {

namespace {

// The calls by which the engine and the program change files: every moment at which a file
// on disk takes a step, up to the commit (the journal's deletion) or a rename into place.
const QString Changes =
    QStringLiteral("pwrite64,fsync,fdatasync,ftruncate,unlink,unlinkat,rename,renameat,renameat2");

// strace counts a call for injection per thread, and from 1 up to this number only.
const int LastCountable = 65535;

QString strace() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

} // namespace

Helper::Helper(const QString& program, const QStringList& args, const QStringList& tracer) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt seeds its hashes at random in each process, and a save that walks one writes its rows
    // in another order, and so other pages: the runs of a helper make the same calls with one
    // seed.
    environment.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
    if (!tracer.isEmpty()) {
        // The leak check stops the threads with ptrace, which a traced program cannot.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    }
    m_process.setProcessEnvironment(environment);
    if (tracer.isEmpty())
        m_process.start(program, args);
    else
        m_process.start(tracer.first(), tracer.mid(1) + QStringList{program} + args);
    if (!m_process.waitForStarted(-1))
        qFatal("cannot start %s", qPrintable(program));
}

Helper::~Helper() {
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

bool Helper::waitForLines(int count) {
    while (m_output.count('\n') < count) {
        if (!m_process.waitForReadyRead(-1) && m_process.state() == QProcess::NotRunning) {
            m_output += m_process.readAllStandardOutput();
            return m_output.count('\n') >= count;
        }
        m_output += m_process.readAllStandardOutput();
    }
    return true;
}

Run Helper::kill() {
    m_process.kill(); // SIGKILL
    return ended();
}

Run Helper::finish() {
    return ended();
}

Run Helper::ended() {
    m_process.waitForFinished(-1);
    m_output += m_process.readAllStandardOutput();
    // strace ends by the signal that ended the program it ran.
    return Run{m_output, m_process.exitStatus() == QProcess::CrashExit};
}

Run toEnd(const QString& program, const QStringList& args) {
    return Helper(program, args).finish();
}

bool canTrace() {
    return !strace().isEmpty();
}

QList<FileCall> fileCalls(const QString& program, const QStringList& args, Run* run,
                          const QByteArray& after) {
    QTemporaryFile trace;
    if (!trace.open())
        qFatal("cannot make a file for the trace");
    // Its lines are its writes to standard output.
    const QString traced = Changes + (after.isEmpty() ? "" : ",write");
    Helper helper(
        program, args,
        {strace(), "--seccomp-bpf", "-f", "-qq", "-o", trace.fileName(), "-e", "trace=" + traced});
    const Run ended = helper.finish();
    if (run)
        *run = ended;
    static const QRegularExpression call(QStringLiteral("^(\\d+) +(\\w+)\\((.*)$"),
                                         QRegularExpression::MultilineOption);
    const QString line = QStringLiteral("1, \"") + QString::fromUtf8(after);
    bool begun = after.isEmpty();
    QList<FileCall> calls;
    QHash<QString, int> counted; // by thread and name
    for (auto it = call.globalMatch(QString::fromUtf8(trace.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) == QLatin1String("write")) {
            begun = begun || m.captured(3).startsWith(line);
            continue;
        }
        const int ordinal = ++counted[m.captured(1) + ' ' + m.captured(2)];
        if (ordinal > LastCountable)
            qFatal("%s makes more calls than strace counts", qPrintable(program));
        if (begun)
            calls << FileCall{m.captured(2), ordinal};
    }
    return calls;
}

QList<JournalDeletion> journalDeletions(const QString& program, const QStringList& args, Run* run) {
    QTemporaryFile trace;
    if (!trace.open())
        qFatal("cannot make a file for the trace");
    // -y names the file behind each descriptor: a sync shows which file or folder it was of.
    Helper helper(program, args,
                  {strace(), "--seccomp-bpf", "-f", "-qq", "-y", "-o", trace.fileName(), "-e",
                   "trace=unlink,unlinkat,fsync,fdatasync,write"});
    const Run ended = helper.finish();
    if (run)
        *run = ended;
    // The deletions that took place, by path; the syncs by the descriptor's file and the lines
    // out as they enter (a line cut by another thread's call ends in "<unfinished ...>").
    static const QRegularExpression call(
        QStringLiteral("^\\d+ +(?:unlink\\(|unlinkat\\([^,]*, )\"([^\"]*-journal)\""
                       "(?:, \\d+)?\\) += 0$|"
                       "^\\d+ +f(?:data)?sync\\(\\d+<([^>]*)>|^\\d+ +write\\(1<"),
        QRegularExpression::MultilineOption);
    QList<JournalDeletion> deletions;
    QList<qsizetype> awaited; // deletions whose folder is not synced yet, nor a line out since
    for (auto it = call.globalMatch(QString::fromUtf8(trace.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            awaited << deletions.size();
            deletions << JournalDeletion{m.captured(1), false};
        } else if (!m.captured(2).isEmpty()) {
            awaited.removeIf([&](qsizetype i) {
                JournalDeletion& deletion = deletions[i];
                const QString folder = QFileInfo(deletion.journal).absolutePath();
                deletion.folderSynced = QFileInfo(folder).canonicalFilePath() == m.captured(2);
                return deletion.folderSynced;
            });
        } else {
            awaited.clear();
        }
    }
    return deletions;
}

Run atCall(const QString& program, const QStringList& args, const FileCall& call) {
    QTemporaryFile trace;
    if (!trace.open())
        qFatal("cannot make a file for the trace");
    // strace 6.1 injects no signal under --seccomp-bpf, and without it the helper stops at
    // every call of its own: the call is held at its entry instead, its line in the trace, and
    // the helper killed there. The delay is only how long strace would hold it.
    Helper helper(
        program, args,
        {strace(), "--seccomp-bpf", "-f", "-qq", "-s", "0", "-o", trace.fileName(), "-e",
         "trace=" + call.name, "-e",
         QStringLiteral("inject=%1:delay_enter=3600s:when=%2").arg(call.name).arg(call.ordinal)});
    const QRegularExpression entry(QStringLiteral("^(\\d+) +%1\\(").arg(call.name));
    QHash<QString, int> entered; // by thread
    QByteArray pending;          // a line not yet whole
    while (true) {
        const bool ran = helper.running();
        pending += trace.readAll();
        const QList<QByteArray> lines = pending.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = entry.match(QString::fromUtf8(lines[i]));
            if (!m.hasMatch())
                continue;
            // A line is written as a call enters: the call held is the one whose line makes the
            // count of its thread, whether its line is whole yet or not.
            const int count = entered.value(m.captured(1)) + 1;
            if (i + 1 < lines.size())
                entered[m.captured(1)] = count;
            if (count == call.ordinal) {
                ::kill(pid_t(m.captured(1).toLongLong()), SIGKILL);
                Run run = helper.kill();
                run.killed = true;
                return run;
            }
        }
        pending = lines.last();
        if (!ran)
            return helper.finish();
        QThread::msleep(1);
    }
}

Pause::Pause(const QString& program, const QStringList& args, const FileCall& call) {
    if (!m_trace.open())
        qFatal("cannot make a file for the trace");
    // Not with --seccomp-bpf: strace 6.1 then injects no signal.
    m_helper = std::make_unique<Helper>(
        program, args,
        QStringList{
            strace(), "-f", "-qq", "-o", m_trace.fileName(), "-e", "trace=" + call.name, "-e",
            QStringLiteral("inject=%1:signal=STOP:when=%2").arg(call.name).arg(call.ordinal)});
}

Pause::~Pause() {
    // strace would leave it stopped for good.
    if (m_stopped != 0 && m_helper->running())
        ::kill(pid_t(m_stopped), SIGKILL);
}

bool Pause::reached() {
    // strace writes the line once the helper has stopped.
    static const QRegularExpression stopped(QStringLiteral("^(\\d+) +--- stopped by SIGSTOP ---"),
                                            QRegularExpression::MultilineOption);
    while (m_stopped == 0) {
        const bool ran = m_helper->running();
        m_trace.seek(0);
        const QRegularExpressionMatch m = stopped.match(QString::fromUtf8(m_trace.readAll()));
        if (m.hasMatch())
            m_stopped = m.captured(1).toLongLong();
        else if (!ran)
            return false;
        else
            QThread::msleep(5);
    }
    return true;
}

Run Pause::resume() {
    ::kill(pid_t(m_stopped), SIGCONT);
    return m_helper->finish();
}

Draw::Draw(const QList<FileCall>& calls, int rounds)
    : m_calls(calls), m_seed(QRandomGenerator::global()->generate()) {
    QRandomGenerator random(m_seed);
    const qint64 count = calls.size();
    for (int i = 0; i < rounds; ++i) {
        const int from = int(count * i / rounds);
        const int to = qMax(from + 1, int(count * (i + 1) / rounds));
        m_positions << qMin(int(count) - 1, from + int(random.bounded(to - from)));
    }
}

QString Draw::where(int round) const {
    return QStringLiteral("round %1, call %2 of %3, seed %4")
        .arg(round)
        .arg(m_positions.at(round) + 1)
        .arg(m_calls.size())
        .arg(m_seed);
}

} // namespace KillMoments
