#include "Fixtures.h"
#include "KillMoments.h"
#include "TestSupport.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

// A log that the program reported saved is in the file afterwards, whatever happens to the
// program or beside it: killed at any moment, another process compacting the file it writes,
// a commit killed at any one of its writes.
namespace {

// What a writer reported: the numbers of the logs it saved, and its failures.
struct Reported {
    QList<int> saved;
    QStringList failures;
};

Reported parse(const QByteArray& output) {
    Reported reported;
    static const QRegularExpression line(QStringLiteral("^(saved|failed) (\\d+)(.*)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == QLatin1String("saved"))
            reported.saved << m.captured(2).toInt();
        else
            reported.failures << m.captured(0);
    }
    return reported;
}

// The summaries of the logs in a file; the file must open as the program opens it.
QSet<QString> storedSummaries(const QString& path) {
    const Database db = Database::open(path);
    QSet<QString> summaries;
    QSqlQuery q = db.exec(QStringLiteral("SELECT [Log Summary] FROM Vellagons"));
    while (q.next())
        summaries << q.value(0).toString();
    return summaries;
}

// The logs reported saved by a run that are not in the file.
int lost(const QString& path, const QString& run, const Reported& reported) {
    const QSet<QString> stored = storedSummaries(path);
    int missing = 0;
    for (int n : reported.saved)
        if (!stored.contains(run + QLatin1Char(' ') + QString::number(n)))
            ++missing;
    return missing;
}

// The writer's arguments: see log_writer_helper.
QStringList writer(const QString& file, int pause, int logs, int notes, const QString& run) {
    return {file, QString::number(pause), QString::number(logs), QString::number(notes), run};
}

const QString Writer = QStringLiteral(LOG_WRITER_HELPER);

// Whether the file's header claims more pages than the file holds (what an interrupted commit
// that grew the file leaves until its journal is rolled back).
bool headerClaimsMorePages(const QString& path) {
    const QByteArray bytes = Fixtures::readFile(path);
    if (bytes.size() < 100)
        return false;
    const auto number = [&](int offset, int size) {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint8(bytes[offset + i]);
        return value;
    };
    return qint64(number(28, 4)) * number(16, 2) > bytes.size();
}

} // namespace

class TestLogKill : public QObject {
    Q_OBJECT

    QString m_folder;

private Q_SLOTS:
    void init() { m_folder = TestSupport::newFolder(); }

    void logsReportedSavedSurviveAKillAtAnyMoment() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        const QString file = Fixtures::newDatabase(m_folder + "/killed.mdb");
        // The kills take their moments from the calls that change the file in a run of 15 logs;
        // the killed writers would go on without end.
        KillMoments::Run full;
        const QList<KillMoments::FileCall> calls =
            KillMoments::fileCalls(Writer, writer(file, 0, 15, 3000, "measured"), &full);
        QCOMPARE(parse(full.output).saved.size(), 15);

        const int rounds = 25;
        const KillMoments::Draw draw(calls, rounds);
        int reported = 0;
        int missing = 0;
        int journals = 0;
        for (int round = 0; round < rounds; ++round) {
            const QString run = QStringLiteral("run%1").arg(round);
            const QString where = draw.where(round);
            const KillMoments::Run killed =
                KillMoments::atCall(Writer, writer(file, 0, 0, 3000, run), draw.call(round));
            QVERIFY2(killed.killed, qPrintable(where));
            journals += QFileInfo::exists(file + "-journal");
            const Reported r = parse(killed.output);
            QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join('\n')));
            reported += int(r.saved.size());
            try {
                missing += lost(file, run, r);
            } catch (const AppError& e) {
                QFAIL(qPrintable(where + ": " + e.description()));
            }
            QVERIFY2(Fixtures::contents(file).startsWith("ok "), qPrintable(where));
        }
        qInfo("%d writers killed (of %lld calls that change the file in 15 logs), %d with a "
              "commit unfinished; %d logs reported saved, %d lost (seed %u)",
              rounds, qlonglong(calls.size()), journals, reported, missing, draw.seed());
        QCOMPARE(missing, 0);
        QVERIFY(reported > 0);
    }

    void aFileWrittenByOneProcessWhileAnotherCompactsItLosesNothing() {
        // Another instance has the file open and completes a log every 20 ms; this one
        // compacts it again and again meanwhile.
        const QString file = Fixtures::practiceFile(m_folder + "/shared.mdb", 2000);
        KillMoments::Helper writing(Writer, writer(file, 20, 0, 500, "shared"));
        QVERIFY(writing.waitForLines(5));
        const int compactions = 4;
        for (int i = 0; i < compactions; ++i)
            QCOMPARE(
                QString::fromUtf8(KillMoments::toEnd(QStringLiteral(COMPACT_HELPER), {file}).output)
                    .trimmed(),
                file + " has been successfully compacted");
        // Its writes go on landing after the last compaction.
        QVERIFY(writing.waitForLines(int(writing.output().count('\n')) + 5));
        const Reported r = parse(writing.kill().output);
        const int missing = lost(file, "shared", r);
        qInfo("%d compactions beside %lld logs reported saved, %lld refused, %d lost", compactions,
              qlonglong(r.saved.size()), qlonglong(r.failures.size()), missing);
        QCOMPARE(missing, 0);
        QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join('\n')));
        QVERIFY(Fixtures::contents(file).startsWith("ok "));
    }

    void aCommitKilledAtAnyOfItsWritesIsRolledBackAtTheNextOpen() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        // A file with three logs; the commit under test adds one whose notes need new pages.
        const QString base = Fixtures::newDatabase(m_folder + "/base.mdb");
        QVERIFY(!KillMoments::toEnd(Writer, writer(base, 0, 3, 300, "kept")).killed);
        const QString copy = m_folder + "/copy.mdb";
        const QStringList grown = writer(copy, 0, 1, 64 * 1024, "grown");

        // The calls of that commit that change the file, counted on a run that is not killed.
        Fixtures::freshCopy(base, copy);
        KillMoments::Run full;
        const QList<KillMoments::FileCall> calls = KillMoments::fileCalls(Writer, grown, &full);
        QCOMPARE(parse(full.output).saved, QList<int>{1});
        QVERIFY(calls.size() > 3);
        // The commit ends with the journal's deletion; the folder's sync after it follows.
        qsizetype journalDeleted = -1;
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].name.startsWith("unlink"))
                journalDeleted = i;
        QVERIFY(journalDeleted > 0 && journalDeleted < calls.size() - 1);

        int grownHeaders = 0;
        int survived = 0;
        for (int n = 0; n < calls.size(); ++n) {
            Fixtures::freshCopy(base, copy);
            const KillMoments::Run killed = KillMoments::atCall(Writer, grown, calls[n]);
            const QString where =
                QStringLiteral("killed at %1 %2").arg(calls[n].name).arg(calls[n].ordinal);
            QVERIFY2(killed.killed, qPrintable(where));
            const Reported r = parse(killed.output);
            grownHeaders += headerClaimsMorePages(copy);
            try {
                const QSet<QString> stored = storedSummaries(copy);
                QVERIFY(stored.contains("kept 1") && stored.contains("kept 2") &&
                        stored.contains("kept 3"));
                // Killed after the deletion, the log stands, though it was not reported yet.
                const bool standing = !r.saved.isEmpty() || n > journalDeleted;
                QCOMPARE(stored.contains("grown 1"), standing);
                QCOMPARE(stored.size(), 3 + int(standing));
            } catch (const AppError& e) {
                QFAIL(qPrintable(where + ": " + e.description()));
            }
            QVERIFY2(Fixtures::contents(copy).startsWith("ok "), qPrintable(where));
            ++survived;
        }
        qInfo("a commit of %lld calls that change the file killed at each: %d files opened "
              "whole, %d of them with a header that claimed more pages than the file had",
              qlonglong(calls.size()), survived, grownHeaders);
        QVERIFY(grownHeaders > 0);
    }
};

VELLAGON_TEST_MAIN(TestLogKill)
#include "test_log_kill.moc"
