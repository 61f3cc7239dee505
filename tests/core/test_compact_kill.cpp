#include "Fixtures.h"
#include "KillMoments.h"
#include "TestSupport.h"
#include "core/logic/ProgramFolder.h"
#include "platform/base/AppError.h"

#include <QFileInfo>

// A compaction killed at any moment leaves the file whole: either as it was or compacted.
class TestCompactKill : public QObject {
    Q_OBJECT

    QString m_original; // never compacted
    QString m_file;
    QString m_expected;

    // Runs a compaction of the file to its end; checks its message and the file.
    void compactToEnd() {
        const KillMoments::Run run = KillMoments::toEnd(QStringLiteral(COMPACT_HELPER), {m_file});
        QCOMPARE(QString::fromUtf8(run.output).trimmed(),
                 m_file + " has been successfully compacted");
        QCOMPARE(Fixtures::contents(m_file), m_expected);
    }

private Q_SLOTS:
    void initTestCase() {
        // About 2 MB of logs, half of them deleted so that compaction has work to do; each
        // kill stops the helper at every write before its own.
        const QString folder = TestSupport::newFolder();
        m_original = Fixtures::practiceFile(folder + "/original.mdb", 2000);
        m_file = folder + "/large.mdb";
        m_expected = Fixtures::contents(m_original);
        QVERIFY(m_expected.startsWith("ok "));
    }

    // Two halves of 50 kills, which the test run starts side by side.
    void killedAtRandomMomentsTheFileStaysWhole_data() {
        QTest::addColumn<int>("rounds");
        QTest::newRow("first half") << 25;
        QTest::newRow("second half") << 25;
    }

    void killedAtRandomMomentsTheFileStaysWhole() {
        QFETCH(const int, rounds);
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        // The kills take their moments from the calls that change the file in a compaction of
        // it. Each compaction meets it not compacted yet: a compacted file compacts to the same
        // bytes, which no kill could mix up.
        Fixtures::freshCopy(m_original, m_file);
        KillMoments::Run full;
        const QList<KillMoments::FileCall> calls =
            KillMoments::fileCalls(QStringLiteral(COMPACT_HELPER), {m_file}, &full);
        QCOMPARE(QString::fromUtf8(full.output).trimmed(),
                 m_file + " has been successfully compacted");

        const KillMoments::Draw draw(calls, rounds);
        int journals = 0;
        for (int round = 0; round < rounds; ++round) {
            const QString where = draw.where(round);
            Fixtures::freshCopy(m_original, m_file);
            QVERIFY2(KillMoments::atCall(QStringLiteral(COMPACT_HELPER), {m_file}, draw.call(round))
                         .killed,
                     qPrintable(where));
            journals += QFileInfo::exists(m_file + "-journal");
            try {
                QVERIFY2(Fixtures::contents(m_file) == m_expected, qPrintable(where));
            } catch (const AppError& e) {
                QFAIL(qPrintable(where + ": " + e.description()));
            }
        }
        qInfo("%d compactions killed (of %lld calls that change the file), %d with a journal "
              "left (seed %u)",
              rounds, qlonglong(calls.size()), journals, draw.seed());

        // The leftovers of the last killed run do not stand in the way of the next compaction.
        compactToEnd();
        QVERIFY(!QFileInfo::exists(ProgramFolder::filePath("JUNK.MDB")));
    }
};

VELLAGON_TEST_MAIN(TestCompactKill)
#include "test_compact_kill.moc"
