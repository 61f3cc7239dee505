#include "Fixtures.h"
#include "KillMoments.h"
#include "TestSupport.h"

// A write that the program reports done survives a power cut: every commit ends by deleting
// its journal, and the program syncs the journal's folder after that deletion before it says
// that the write is done (or ends), whichever connection did the write. Each way of writing
// runs as a program instance of its own, under strace, to its end.
class TestCommitSync : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { TestSupport::freshProgram(); }

    void everyJournalDeletedIsFollowedByASyncOfItsFolder_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("done"); // in its output once it has ended well
        const QString folder = TestSupport::newFolder();
        const QString clients = Fixtures::toDoPractice(folder + "/clients.mdb", 3, 6);
        const QString logs = Fixtures::practiceFile(folder + "/logs.mdb", 20);
        const QString existing = Fixtures::newDatabase(folder + "/existing.mdb");
        QTest::newRow("log completion")
            << LOG_WRITER_HELPER << QStringList{logs, "0", "3", "40", "run"} << "saved 3";
        QTest::newRow("client deactivation")
            << DEACTIVATION_HELPER << QStringList{clients} << "moved Client 0003";
        QTest::newRow("to-do Done") << TO_DO_SAVER_HELPER << QStringList{clients, "A"} << "saved A";
        QTest::newRow("compaction") << COMPACT_HELPER << QStringList{logs} << "successfully";
        QTest::newRow("Save As over a file")
            << TRANSFER_HELPER << QStringList{"save", logs, existing} << "successfully";
    }

    void everyJournalDeletedIsFollowedByASyncOfItsFolder() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        QFETCH(QString, helper);
        QFETCH(QStringList, args);
        QFETCH(QString, done);
        KillMoments::Run run;
        const QList<KillMoments::JournalDeletion> deletions =
            KillMoments::journalDeletions(helper, args, &run);
        QVERIFY2(QString::fromUtf8(run.output).contains(done), run.output.constData());
        QVERIFY(!deletions.isEmpty());
        for (const KillMoments::JournalDeletion& deletion : deletions)
            QVERIFY2(deletion.folderSynced, qPrintable(deletion.journal));
    }
};

VELLAGON_TEST_MAIN(TestCommitSync)
#include "test_commit_sync.moc"
