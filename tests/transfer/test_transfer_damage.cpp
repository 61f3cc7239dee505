#include "Fixtures.h"
#include "ScriptedDialogs.h"
#include "TransferTest.h"
#include "WindowTestSupport.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "timelog/windows/frmDisplay.h"

#include <QDir>
#include <QFile>

// Damage that a transfer meets is named for the file that has it, whichever of the two files
// the engine met it in: that file is written no more (nor by its window), and the other file of
// the transfer stays as it was and takes writes. The damaged files are larger than the files
// checked page by page at open, so that the transfer is the first to meet their damage.
namespace {

using enum TransferTest::Command;
using TransferTest::errorPrefix;
using TransferTest::itemOf;

const QString Malformed = "database disk image is malformed";

} // namespace

class TestTransferDamage : public TransferTest::Fixture {
    Q_OBJECT

    QString m_large; // healthy; each test damages a copy of it

private Q_SLOTS:
    void initTestCase() {
        TransferTest::registerCommands();
        m_large = Fixtures::largeFile(TestSupport::newFolder() + "/large.mdb");
    }
    void init() { start(); }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    void damageIsNamedForTheFileThatHasIt_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("sourceDamaged");
        QTest::addColumn<bool>("targetDamaged");
        QTest::newRow("save as, source") << int(SaveAs) << true << false;
        QTest::newRow("export logs, source") << int(ExportLogs) << true << false;
        QTest::newRow("import logs, source") << int(ImportLogs) << true << false;
        QTest::newRow("import logs, target") << int(ImportLogs) << false << true;
        QTest::newRow("import logs, both") << int(ImportLogs) << true << true;
        QTest::newRow("export clients, source") << int(ExportClients) << true << false;
        QTest::newRow("export clients, target") << int(ExportClients) << false << true;
        QTest::newRow("import clients, source") << int(ImportClients) << true << false;
        QTest::newRow("import clients, target") << int(ImportClients) << false << true;
    }
    void damageIsNamedForTheFileThatHasIt() {
        QFETCH(int, command);
        QFETCH(bool, sourceDamaged);
        QFETCH(bool, targetDamaged);
        const bool exports = command == SaveAs || command == ExportLogs || command == ExportClients;
        const bool logs = command == SaveAs || command == ExportLogs || command == ImportLogs;
        const QString chosen = m_folder + "/other.mdb";
        const QString& source = exports ? m_own : chosen;
        const QString& target = exports ? chosen : m_own;
        const auto isDamaged = [&](const QString& path) {
            return (path == source && sourceDamaged) || (path == target && targetDamaged);
        };

        // Pages the window does not read when it opens (it reads the logs' order, the first and
        // the last log): logs in the middle of the source, the place of the imported client's
        // log among the target's logs by client; a transfer of clients reads them all.
        const QString clients = "Active Clients";
        if (sourceDamaged)
            Fixtures::damagedCopy(m_large, source,
                                  logs ? Fixtures::pageOf(m_large, "Vellagons", "middle")
                                       : Fixtures::pageOf(m_large, clients, "first"));
        if (targetDamaged)
            Fixtures::damagedCopy(m_large, target,
                                  Fixtures::pageOf(m_large,
                                                   logs ? "Vellagons by Client and Time" : clients,
                                                   "first"));
        // A healthy file holds a log and a client to move; the new file of an export of logs is
        // not there yet.
        for (const QString& path : {source, target}) {
            if (isDamaged(path) || (path == chosen && exports && logs))
                continue;
            if (!QFile::exists(path))
                Fixtures::newDatabase(path);
            TransferTest::addLog(
                path, {"Abel, Ann", {}, {}, {}, {}, {}, {}, "2025-01-01 09:00:00", {}, {}, {}});
            TransferTest::addClient(path, "Abel", "Ann");
        }
        ScriptedDialogs dialogs;
        frmDisplay* display = TransferTest::startDisplay(m_own);
        QCOMPARE(dialogs.messages(), QStringList());
        const QStringList files =
            QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QByteArray sourceBytes = Fixtures::readFile(source);
        const QByteArray targetBytes = Fixtures::readFile(target);

        dialogs.answerFile(chosen);
        itemOf(display, command)->trigger();

        QStringList damaged;
        for (const QString& path : {m_own, chosen})
            if (isDamaged(path))
                damaged << path;
        const QString named =
            damaged.size() == 1
                ? QString("The file \"%1\" is damaged: %2.  Open a backup copy of it instead; "
                          "Vellagon does not write into a damaged file.")
                      .arg(damaged.first(), Malformed)
                : QString("The files \"%1\" and \"%2\" are damaged: %3.  Open backup copies of "
                          "them instead; Vellagon does not write into a damaged file.")
                      .arg(damaged.first(), damaged.last(), Malformed);
        QCOMPARE(dialogs.messages(), QStringList{errorPrefix(command) + named});

        // Nothing is written anywhere: both files as they were, no new file, no journal.
        QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 files);
        QCOMPARE(Fixtures::readFile(source), sourceBytes);
        QCOMPARE(Fixtures::readFile(target), targetBytes);

        // The window's file takes a log's change, or refuses it for its damage.
        DataControl* control = display->dataControl();
        QVERIFY(control->hasCurrentRow());
        QVERIFY(control->setValue("Log Summary", "written after"));
        dialogs.clear();
        QCOMPARE(control->Update(), !damaged.contains(m_own));
        if (damaged.contains(m_own)) {
            QVERIFY(dialogs.lastMessage().startsWith(
                QString("The file \"%1\" is damaged: %2.").arg(m_own, Malformed)));
            control->CancelUpdate();
        } else {
            QVERIFY(dialogs.messages().isEmpty());
        }
        // The other file is refused from now on when damaged, and takes writes when not.
        if (QFile::exists(chosen)) {
            const QString refused = TestSupport::errorOf(
                [&] { Database::open(chosen).write("INSERT INTO Rates (Rates) VALUES ('9')"); });
            if (damaged.contains(chosen))
                QVERIFY2(refused.startsWith(QString("The file \"%1\" is damaged").arg(chosen)),
                         qPrintable(refused));
            else
                QVERIFY2(refused.isEmpty(), qPrintable(refused));
        }
    }

    // A damaged file chosen as the place of a new one is no source: Save File As replaces it
    // whole by the copy (which the engine writes over it without reading its pages), Export
    // Vellagons refuses it as a file that exists.
    void aDamagedFileChosenForANewFile() {
        const QString chosen = m_folder + "/other.mdb";
        TransferTest::addLog(
            m_own, {"Abel, Ann", {}, {}, {}, {}, {}, {}, "2025-01-01 09:00:00", {}, {}, {}});
        ScriptedDialogs opening;
        frmDisplay* display = TransferTest::startDisplay(m_own);
        for (const int command : {ExportLogs, SaveAs}) {
            Fixtures::damagedCopy(m_large, chosen,
                                  Fixtures::pageOf(m_large, "Vellagons", "middle"));
            const QByteArray before = Fixtures::readFile(chosen);
            ScriptedDialogs dialogs;
            dialogs.answerFile(chosen);
            dialogs.answer(Dialogs::vbYes);
            itemOf(display, command)->trigger();
            if (command == ExportLogs) {
                QCOMPARE(dialogs.messages(),
                         QStringList{errorPrefix(command) + "The file \"" + chosen +
                                     "\" already exists; a new database file needs a new name."});
                QCOMPARE(Fixtures::readFile(chosen), before);
            } else {
                QCOMPARE(dialogs.messages().last(), chosen + " has successfully been saved");
                QCOMPARE(Database::open(chosen).scalar("PRAGMA quick_check").toString(), "ok");
                QCOMPARE(TransferTest::rows(chosen, "SELECT Client FROM Vellagons"),
                         QList<QVariantList>{{"Abel, Ann"}});
            }
            // The window's own file takes writes still.
            TransferTest::addLog(m_own, {"Baker, Bo", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        }
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestTransferDamage)
#include "test_transfer_damage.moc"
