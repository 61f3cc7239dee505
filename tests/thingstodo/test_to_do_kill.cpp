#include "Fixtures.h"
#include "KillMoments.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

// Done killed at any moment leaves the file whole, with the old list and client texts or the
// new ones, never a mixture.
class TestToDoKill : public QObject {
    Q_OBJECT

    QString runHelper(const QString& file, const QString& mode) {
        const KillMoments::Run run =
            KillMoments::toEnd(QStringLiteral(TO_DO_SAVER_HELPER), {file, mode});
        if (run.killed)
            qFatal("the saver failed");
        return QString::fromUtf8(run.output).trimmed();
    }

private Q_SLOTS:
    void killedAtRandomMomentsTheFileHoldsOneWholeList() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        const QString folder = TestSupport::newFolder();
        const QString initial = Fixtures::toDoPractice(folder + "/initial.mdb", 3000, 1000);
        const QString file = folder + "/kill.mdb";
        // What the first content and each of the two lists leave, saved to its end.
        Fixtures::freshCopy(initial, file);
        QStringList whole{Fixtures::toDoContents(file)};
        QVERIFY(whole[0].startsWith("ok\n"));
        for (const QString mode : {"A", "B"}) {
            QCOMPARE(runHelper(file, mode), "saved " + mode);
            whole << Fixtures::toDoContents(file);
        }
        QVERIFY(whole[1] != whole[0] && whole[2] != whole[1]);

        // The kills take their moments from the calls that change the file in a window that
        // saves list A over the first content, then list B over A.
        Fixtures::freshCopy(initial, file);
        KillMoments::Run full;
        const QList<KillMoments::FileCall> calls =
            KillMoments::fileCalls(QStringLiteral(TO_DO_SAVER_HELPER), {file, "AB"}, &full);
        QCOMPARE(QString::fromUtf8(full.output), "saved A\nsaved B\n");
        QCOMPARE(Fixtures::toDoContents(file), whole[2]);

        const int rounds = 30;
        const KillMoments::Draw draw(calls, rounds);
        int journals = 0;
        QList<int> seen(3, 0);
        for (int round = 0; round < rounds; ++round) {
            Fixtures::freshCopy(initial, file);
            const QString where = draw.where(round);
            const KillMoments::Run run = KillMoments::atCall(QStringLiteral(TO_DO_SAVER_HELPER),
                                                             {file, "AB"}, draw.call(round));
            QVERIFY2(run.killed, qPrintable(where));
            journals += QFileInfo::exists(file + "-journal");
            const int which = int(whole.indexOf(Fixtures::toDoContents(file)));
            QVERIFY2(which >= 0, qPrintable(where + ": a mixture"));
            // A list reported saved stays saved.
            QVERIFY2(which >= run.output.count("saved"), qPrintable(where));
            ++seen[which];
        }
        qInfo("%d saves killed (of %lld calls that change the file), %d with a commit "
              "unfinished; the file held the first content %d times, list A %d (seed %u)",
              rounds, qlonglong(calls.size()), journals, seen[0], seen[1], draw.seed());
        QVERIFY(seen[0] > 0 && seen[1] > 0);
    }
};

VELLAGON_TEST_MAIN(TestToDoKill)
#include "test_to_do_kill.moc"
