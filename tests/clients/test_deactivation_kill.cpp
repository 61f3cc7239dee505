/*
 * Kills a deactivation helper at many moments of its work and checks that no client is lost or
 * doubled. It first fills a prepared file with ten active clients and traces one full run of the
 * helper on a copy, which yields the calls that change the file. Then, for each of forty rounds,
 * it restores a fresh copy, kills the helper at a drawn call, and checks the file's integrity and
 * where each client stands. At the end the helper runs to completion on the file the last round
 * left, and every client must then be inactive.
 */
#include "Fixtures.h"
#include "KillMoments.h"
#include "TestSupport.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>

// A client killed in the middle of its move stands afterwards in exactly one of the two
// tables, whatever the moment of the kill, and the file is sound.
namespace {

// The number of clients the helper must move; a full run must print "moved " exactly this many
// times.
const int Clients = 10;
// The number of kills; the Draw picks one traced call for each round.
const int Rounds = 40;

// The number is padded to three digits, so 7 gives "Client 007" and every name is distinct.
QString lastName(int n) {
    return QStringLiteral("Client %1").arg(n, 3, 10, QChar('0'));
}

// How often each client's last name stands in the two tables together.
QMap<QString, int> standing(const Database& db) {
    // Keyed by last name. A client in both tables counts 2, and a client in neither is absent from
    // the map, so the caller checks both the values and the size.
    QMap<QString, int> seen;
    for (const QString& sql :
         {QStringLiteral("SELECT [Client Last Name] FROM [Active Clients]"),
          QStringLiteral("SELECT [Inactive Client Last Name] FROM [Inactive Clients]")}) {
        QSqlQuery q = db.exec(sql);
        while (db.next(q))
            ++seen[q.value(0).toString()];
    }
    return seen;
}

} // namespace

class TestDeactivationKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Kill moments come from tracing the helper, so without the tracer the test cannot run.
    void eachClientStandsOnceWhateverTheMomentOfAKill() {
        if (!KillMoments::canTrace())
            QSKIP("strace is not installed");
        const QString folder = TestSupport::newFolder();
        const QString prepared = Fixtures::newDatabase(folder + "/prepared.mdb");
        QStringList rows;
        // Each row carries a 2000-character history of one letter chosen by n % 26, so n = 3 fills
        // it with 'd'.
        for (int n = 1; n <= Clients; ++n)
            rows << QStringLiteral("INSERT INTO [Active Clients] ([Client Last Name], "
                                   "[Client First Name], [Active Client City], "
                                   "[Active Client History]) VALUES ('%1', 'Ann', 'Albany', '%2')")
                        .arg(lastName(n), QString(2000, QChar('a' + n % 26)));
        // The prepared file is never handed to the helper; every run works on a fresh copy of it.
        Fixtures::execRaw(prepared, rows);
        const QString file = folder + "/killed.mdb";

        // The kills take their moments from the calls of a full run that change the file.
        Fixtures::freshCopy(prepared, file);
        KillMoments::Run full;
        // The full run shows the untouched output and the list of file-changing calls the kills
        // are drawn from.
        const QList<KillMoments::FileCall> calls =
            KillMoments::fileCalls(QStringLiteral(DEACTIVATION_HELPER), {file}, &full);
        QCOMPARE(full.output.count("moved "), Clients);

        // where(round) names the drawn moment and goes into every failure message; the seed is
        // printed in the summary.
        const KillMoments::Draw draw(calls, Rounds);
        int journals = 0;
        int mostMoved = 0;
        for (int round = 0; round < Rounds; ++round) {
            // Each round starts again from ten active clients.
            Fixtures::freshCopy(prepared, file);
            const QString where = draw.where(round);
            const KillMoments::Run run =
                KillMoments::atCall(QStringLiteral(DEACTIVATION_HELPER), {file}, draw.call(round));
            // The kill must land before the helper ends, or the round proves nothing.
            QVERIFY2(run.killed, qPrintable(where));
            QVERIFY2(!run.output.contains("failed") && !run.output.contains("missing"),
                     run.output.constData());
            // A journal left beside the file marks a round whose transaction was cut off; the bool
            // adds as 0 or 1.
            journals += QFileInfo::exists(file + "-journal");
            // Any AppError from opening or querying the killed file fails the test and names the
            // round.
            try {
                const Database db = Database::open(file);
                QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QString("ok"));
                const QMap<QString, int> seen = standing(db);
                // Ten names, each seen once, means no client was lost by the kill or left in both
                // tables.
                QCOMPARE(seen.size(), Clients);
                for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                    QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 stands %2 times (%3)")
                                                             .arg(it.key())
                                                             .arg(it.value())
                                                             .arg(where)));
                // Every client reported moved stands moved.
                const int moved = db.scalar("SELECT count(*) FROM [Inactive Clients]").toInt();
                // A move can be written before its line is printed, so the table may hold more
                // moves than the output reports, but never fewer.
                QVERIFY2(moved >= run.output.count("moved "), qPrintable(where));
                mostMoved = qMax(mostMoved, moved);
            } catch (const AppError& e) {
                QFAIL(qPrintable(where + ": " + e.description()));
            }
        }
        qInfo("%d kills over %d deactivations (%lld calls that change the file), %d with a "
              "transaction unfinished; up to %d moved (seed %u)",
              Rounds, Clients, qlonglong(calls.size()), journals, mostMoved, draw.seed());
        // At least one kill must land after some client was moved.
        QVERIFY(mostMoved > 0);
        // What the last kill left is moved to the end.
        QVERIFY(!KillMoments::toEnd(QStringLiteral(DEACTIVATION_HELPER), {file}).killed);
        const Database db = Database::open(file);
        QCOMPARE(db.scalar("SELECT count(*) FROM [Active Clients]").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(DISTINCT [Inactive Client Last Name]) FROM "
                           "[Inactive Clients]")
                     .toInt(),
                 Clients);
    }
};

VELLAGON_TEST_MAIN(TestDeactivationKill)
#include "test_deactivation_kill.moc"
