#include "Fixtures.h"
#include "KillMoments.h"
#include "TransferTest.h"
#include "WindowTestSupport.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/files/StaleWorkFiles.h"

#include <QDir>
#include <QFile>

// A transfer killed at any moment leaves the window's file with every row it had (and, after
// an import, either none or all of the imported rows), and never a half-written file under the
// name the user chose.
namespace {

// What a file holds, cheaply enough to ask after every run: its integrity, the number of rows
// of every table, sums over the logs, and the clients by city.
QString allRows(const QString& path) {
    QStringList cities;
    for (const QVariantList& row : TransferTest::rows(
             path, "SELECT [Active Client City], count(*) FROM [Active Clients] GROUP BY 1"))
        cities << row.value(0).toString() + '=' + row.value(1).toString();
    return Fixtures::contents(path) + ' ' + cities.join(' ');
}

const QString Helper = QStringLiteral(TRANSFER_HELPER);

// The last message of a run ("" for none): the helper prints "started" before the command.
QString message(const KillMoments::Run& run) {
    return QString::fromUtf8(run.output).section('\n', 1).trimmed();
}

// Starts the program on the file, as a user would the next morning; returns its last message
// ("" for none).
QString startProgram(const QString& file) {
    return message(KillMoments::toEnd(Helper, {QStringLiteral("start"), file, file}));
}

} // namespace

class TestTransferKill : public QObject {
    Q_OBJECT

    QString m_folder;
    QString m_pristine; // the window's file before any run
    QString m_own;

    void restoreOwn() { Fixtures::freshCopy(m_pristine, m_own); }

    // Runs the command to its end; its files stay for the caller.
    void fullRun(const QString& command, const QString& other) {
        restoreOwn();
        const QString last = message(KillMoments::toEnd(Helper, {command, m_own, other}));
        if (!last.contains("successfully"))
            qFatal("%s", qPrintable(last));
    }

    // Runs the command to its end as fullRun does; returns the calls that change a file
    // between the beginning of the command and its end.
    QList<KillMoments::FileCall> countedRun(const QString& command, const QString& other) {
        restoreOwn();
        KillMoments::Run run;
        const QList<KillMoments::FileCall> calls =
            KillMoments::fileCalls(Helper, {command, m_own, other}, &run, "started");
        if (!message(run).contains("successfully") || calls.isEmpty())
            qFatal("%s", qPrintable(message(run)));
        return calls;
    }

    // Kills the command at calls drawn all over it, each time on the window's file as it was
    // first, after `prepare`; `check` judges the files each time. The work files that killed
    // runs leave beside the files are gone once the next transfer into the folder has run.
    void killRounds(const QString& command, const QString& other,
                    const QList<KillMoments::FileCall>& calls, int rounds,
                    const std::function<void()>& prepare, const std::function<void()>& check) {
        const KillMoments::Draw draw(calls, rounds);
        int left = 0;
        for (int round = 0; round < rounds; ++round) {
            restoreOwn();
            prepare();
            const QString where = command + ": " + draw.where(round);
            QVERIFY2(KillMoments::atCall(Helper, {command, m_own, other}, draw.call(round)).killed,
                     qPrintable(where));
            try {
                check();
            } catch (const AppError& e) {
                QFAIL(qPrintable(where + ": " + e.description()));
            }
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(where));
            left += !Fixtures::workFiles(m_folder).isEmpty();
        }
        qInfo("%s: %d runs killed (of %lld calls that change a file), %d leaving work files "
              "(seed %u)",
              qPrintable(command), rounds, qlonglong(calls.size()), left, draw.seed());
        prepare();
        fullRun(command, other);
        QCOMPARE(Fixtures::workFiles(m_folder), QStringList());
    }

    // Kills the command halfway through its calls, where it builds its work file.
    void leaveWorkFile(const QString& command, const QString& other,
                       const QList<KillMoments::FileCall>& calls) {
        restoreOwn();
        QVERIFY(
            KillMoments::atCall(Helper, {command, m_own, other}, calls[calls.size() / 2]).killed);
        QVERIFY(!Fixtures::workFiles(m_folder).isEmpty());
    }

private Q_SLOTS:
    void initTestCase() {
        m_folder = TestSupport::newFolder();
        // About 2 MB of logs and a few thousand clients.
        m_pristine = Fixtures::practiceFile(TestSupport::newFolder() + "/pristine.mdb", 2000);
        Fixtures::execRaw(m_pristine,
                          {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 3000) INSERT INTO [Active Clients] ([Client Last Name], [Client "
                           "First Name], [Active Client City]) SELECT 'Client ' || i, 'First', "
                           "'Old town' FROM n"});
        m_own = m_folder + "/own.mdb";
    }

    void saveAsKilledLeavesNoHalfWrittenCopy() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        restoreOwn();
        const QString ownRows = allRows(m_own);
        // Into a new name, and over an existing practice file.
        const QString copy = m_folder + "/copy.mdb";
        const QList<KillMoments::FileCall> calls = countedRun("save", copy);
        const QString saved = allRows(copy);
        const QString existing = m_folder + "/existing.mdb";
        const QString old = allRows(Fixtures::newDatabase(existing));
        killRounds(
            "save", copy, calls, 15, [&] { QFile::remove(copy); },
            [&] {
                QCOMPARE(allRows(m_own), ownRows);
                if (QFileInfo::exists(copy))
                    QCOMPARE(allRows(copy), saved);
            });
        const QList<KillMoments::FileCall> over = countedRun("save", existing);
        QCOMPARE(allRows(existing), saved);
        QVERIFY(QFile::remove(existing));
        QCOMPARE(allRows(Fixtures::newDatabase(existing)), old);
        killRounds(
            "save", existing, over, 15, [] {},
            [&] {
                QCOMPARE(allRows(m_own), ownRows);
                const QString now = allRows(existing);
                QVERIFY(now == old || now == saved);
            });

        // The start of the program removes them beside its file as well.
        QFile::remove(copy);
        leaveWorkFile("save", copy, calls);
        restoreOwn();
        QCOMPARE(startProgram(m_own), "Started");
        QCOMPARE(Fixtures::workFiles(m_folder), QStringList());
    }

    // A transfer of another program instance at work is never taken for a leftover, at whatever
    // moment of it the clean-up of the folder runs.
    void aTransferAtWorkKeepsItsWorkFile() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        const QString copy = m_folder + "/busy.mdb";
        const QList<KillMoments::FileCall> calls = countedRun("save", copy);
        const QString saved = allRows(copy);
        const int moments = 3;
        int seen = 0;
        for (int i = 1; i <= moments; ++i) {
            QFile::remove(copy);
            restoreOwn();
            KillMoments::Pause paused(Helper, {"save", m_own, copy},
                                      calls[calls.size() * i / (moments + 1)]);
            QVERIFY(paused.reached());
            const QStringList working = Fixtures::workFiles(m_folder);
            seen += !working.isEmpty();
            for (int again = 0; again < 3; ++again)
                FileOps::removeStaleWorkFiles(m_folder);
            QCOMPARE(Fixtures::workFiles(m_folder), working);
            QVERIFY(message(paused.resume()).contains("successfully"));
            QCOMPARE(allRows(copy), saved);
            QCOMPARE(Fixtures::workFiles(m_folder), QStringList());
        }
        qInfo("the transfer stopped at %d moments, %d of them with its work file", moments, seen);
        QVERIFY(seen > 0);
    }

    void importOfLogsKilledAddsNoneOrAll() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        const QString source = Fixtures::practiceFile(m_folder + "/source.mdb", 3000);
        const QString sourceRows = allRows(source);
        restoreOwn();
        const QString before = allRows(m_own);
        const QList<KillMoments::FileCall> calls = countedRun("import-logs", source);
        const QString after = allRows(m_own);
        killRounds(
            "import-logs", source, calls, 30, [] {},
            [&] {
                const QString now = allRows(m_own);
                QVERIFY(now == before || now == after);
                QCOMPARE(allRows(source), sourceRows);
            });
    }

    void importOfClientsKilledReplacesNoneOrAll() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        const QString source = m_folder + "/clients.mdb";
        QFile::remove(source);
        QVERIFY(QFile::copy(m_pristine, source));
        Fixtures::execRaw(source, {"UPDATE [Active Clients] SET [Active Client City] = 'New town'",
                                   "INSERT INTO [Active Clients] ([Client Last Name], [Client "
                                   "First Name]) VALUES ('Added', 'Ada')"});
        restoreOwn();
        const QString before = allRows(m_own);
        const QList<KillMoments::FileCall> calls = countedRun("import-clients", source);
        const QString after = allRows(m_own);
        QVERIFY(after != before);
        killRounds(
            "import-clients", source, calls, 30, [] {},
            [&] {
                const QString now = allRows(m_own);
                QVERIFY(now == before || now == after);
            });
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestTransferKill)
#include "test_transfer_kill.moc"
