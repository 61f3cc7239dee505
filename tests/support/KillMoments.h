#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <memory>

// The kill tests run a helper program and kill it at a moment of its own progress, never at a
// time: after its Nth line on standard output, or at its Nth call that changes a file (under
// strace). A slow machine then changes how long a test runs, never where its kills land.
namespace KillMoments {

// What a run of a helper wrote on standard output, and whether a kill ended it.
struct Run {
    QByteArray output;
    bool killed = false;
};

// A running helper, its output read as it comes; `tracer` is a command line run before it.
class Helper {
public:
    Helper(const QString& program, const QStringList& args, const QStringList& tracer = {});
    // Kills it if it still runs.
    ~Helper();
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Waits until its output holds `count` lines: false when it ended before.
    bool waitForLines(int count);
    // Kills it (SIGKILL) if it still runs, and waits for its end.
    Run kill();
    // Waits for its own end.
    Run finish();
    const QByteArray& output() const { return m_output; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

private:
    Run ended();

    QProcess m_process;
    QByteArray m_output;
};

// Runs a helper to its end.
Run toEnd(const QString& program, const QStringList& args);

// A call of the helper that changes a file (a write, a sync, a truncation, a rename or a
// deletion): its name and which of its calls of that name it is, counted from 1.
struct FileCall {
    QString name;
    int ordinal = 0;
};

// Whether strace, which counts the calls and kills at one, is installed.
bool canTrace();
// Runs a helper to its end under strace; returns its calls that change a file, in order (those
// after its line `after` when one is given), and its output in `run`.
QList<FileCall> fileCalls(const QString& program, const QStringList& args, Run* run = nullptr,
                          const QByteArray& after = {});
// A journal that a helper run under strace deleted (a commit's end), and whether it then synced
// the journal's folder before it wrote its next line on standard output or ended: without that
// sync a power cut can bring the journal back, and the next open undoes the commit.
struct JournalDeletion {
    QString journal;
    bool folderSynced = false;
};
QList<JournalDeletion> journalDeletions(const QString& program, const QStringList& args,
                                        Run* run = nullptr);

// Runs a helper under strace, killed as it makes that call (which is not carried out).
Run atCall(const QString& program, const QStringList& args, const FileCall& call);

// A helper run under strace that stops (SIGSTOP) as it makes a call, and goes on when told.
class Pause {
public:
    Pause(const QString& program, const QStringList& args, const FileCall& call);
    // Kills it if it still runs.
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

    // Waits until it has stopped at the call: false when it ended before.
    bool reached();
    // Lets it go on, and waits for its end.
    Run resume();

private:
    QTemporaryFile m_trace;
    std::unique_ptr<Helper> m_helper;
    qint64 m_stopped = 0; // the process id of the stopped helper
};

// Where a test's kills land: one of a full run's calls drawn from each of `rounds` equal slices
// of them, so that the kills fall all over a run, the last ones near its end. The seed of the
// draw is kept for the messages.
class Draw {
public:
    Draw(const QList<FileCall>& calls, int rounds);
    int rounds() const { return int(m_positions.size()); }
    const FileCall& call(int round) const { return m_calls.at(m_positions.at(round)); }
    quint32 seed() const { return m_seed; }
    // Where a round's kill landed, for the message of a failure.
    QString where(int round) const;

private:
    QList<FileCall> m_calls;
    quint32 m_seed;
    QList<int> m_positions;
};

} // namespace KillMoments
