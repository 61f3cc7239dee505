/*
 * Tests how LogCompletion turns a time entry into a stored log. It checks that the duration rounds
 * up to started tenths of an hour and that the fee is the rate times that duration, kept in
 * ten-thousandths. It also covers trimming, length limits counted in characters, the summary
 * falling back to the notes, and refusals that name the field at fault and write nothing. init
 * gives every test a fresh program state and a new database file. complete writes to that file,
 * and the tests read it back with the sqlite3 tool; prepare takes no file, and the tests read the
 * log in its outcome.
 */
#include "Fixtures.h"
#include "TestSupport.h"
#include "core/logic/SharedState.h"
#include "core/logic/StartupSettings.h"
#include "platform/database/Database.h"
#include "timelog/logic/LogCompletion.h"

#include <QFile>

using namespace LogCompletion;

namespace {

// Fixed start shared by every entry, so that stored times and durations can be compared as exact
// text.
const QDateTime Nine(QDate(2024, 3, 5), QTime(9, 0));

// Default entry lasts 20 minutes, 1200 s, which is 3.33 tenths and is stored as 0.4; tests that
// need another span overwrite ending.
Entry entryFor(const QString& client, const QString& project = {}) {
    Entry e;
    e.client = client;
    e.project = project;
    e.beginning = Nine;
    e.ending = Nine.addSecs(20 * 60);
    return e;
}

} // namespace

class TestLogCompletion : public QObject {
    Q_OBJECT

    QString m_file;

private Q_SLOTS:
    // Runs before each test, so the log counts start at zero and captions changed by one test do
    // not leak into the next.
    void init() {
        TestSupport::freshProgram();
        StartupSettings::readFontsCaptionsAndEmployee(); // a first start's captions and fonts
        m_file = Fixtures::newDatabase(TestSupport::newFolder() + "/LOG.MDB");
    }

    // The duration stored, in started tenths of an hour: one hour is 1.0 whatever the time of
    // day, across midnight too.
    void theStoredDurationCountsEveryStartedTenth_data() {
        // Rows are a start time, the seconds that follow it and the expected Duration text. For
        // example, 361 s is 1.003 tenths and becomes 0.2, 0 s still counts as 0.1, and 44280 s is
        // exactly 123 tenths, so 12.3.
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("duration");
        const std::tuple<QTime, int, const char*> rows[] = {
            {QTime(9, 0), 0, "0.1"},         {QTime(9, 0), 1, "0.1"},
            {QTime(9, 0), 360, "0.1"},       {QTime(9, 0), 361, "0.2"},
            {QTime(9, 0), 1200, "0.4"},      {QTime(9, 0), 3660, "1.1"},
            {QTime(0, 0), 44280, "12.3"},    {QTime(0, 0), 3600, "1.0"},
            {QTime(9, 17, 23), 3600, "1.0"}, {QTime(23, 30), 3600, "1.0"},
            {QTime(15, 59, 59), 3600, "1.0"}};
        // Row names combine start and seconds so that a failing case can be told apart.
        for (const auto& [start, seconds, text] : rows)
            QTest::addRow("%s + %d s", qPrintable(start.toString()), seconds)
                << start << seconds << QString(text);
    }
    void theStoredDurationCountsEveryStartedTenth() {
        QFETCH(QTime, start);
        QFETCH(int, seconds);
        QFETCH(QString, duration);
        Entry e = entryFor("Smith, Ann");
        e.beginning = QDateTime(QDate(2024, 3, 5), start);
        e.ending = e.beginning.addSecs(seconds);
        QVERIFY(complete(m_file, e).saved);
        // The column is read back as SQLite prints it, so 1.0 keeps its trailing zero.
        QCOMPARE(Fixtures::sqlite3Tool(m_file, "SELECT Duration FROM Vellagons"), duration);
    }

    // The times are local, as the pickers give them; the duration and the fee are the real
    // time elapsed.
    void aDaylightSavingChangeCountsTheRealTimeElapsed() {
        // Times are built as plain local QDateTimes; the Berlin zone check guards data the program
        // relies on to see the clock change.
        if (!TestSupport::berlinKnown())
            QSKIP("no time zone data on this machine");
        const TestSupport::TimeZone berlin("Europe/Berlin");
        // On 31 March the clocks skip from 2 to 3, so 01:30 to 03:30 is one real hour: 1.0 and a
        // fee of 100. On 27 October they fall back from 3 to 2, so the same span is three hours:
        // 3.0 and 300. The stored times remain the local ones as entered.
        for (const QDate day : {QDate(2024, 3, 31), QDate(2024, 10, 27)}) {
            Entry e = entryFor("Smith, Ann");
            e.rate = "100";
            e.beginning = QDateTime(day, QTime(1, 30));
            e.ending = QDateTime(day, QTime(3, 30));
            QVERIFY(complete(m_file, e).saved);
        }
        QCOMPARE(Fixtures::sqlite3Tool(m_file, "SELECT [Beginning Time], [Ending Time], Duration, "
                                               "Fee FROM Vellagons ORDER BY [Indexing Field]"),
                 "2024-03-31 01:30:00|2024-03-31 03:30:00|1.0|100.0\n"
                 "2024-10-27 01:30:00|2024-10-27 03:30:00|3.0|300.0");
    }

    void feeIsRateTimesTheDurationTextExactly_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("minutes");
        // The fee is compared through raw(), in ten-thousandths. For example, 150 times 0.4 (20
        // minutes) is 60, so 600000; 0 minutes still bills 0.1, so 100 times 0.1 gives 100000.
        QTest::addColumn<qint64>("fee"); // ten-thousandths
        QTest::newRow("150 for 20 min") << "150" << 20 << qint64(600000);
        QTest::newRow("100 for no time") << "100" << 0 << qint64(100000);
        // Blanks around the rate are ignored: 75 times 1.0 is 75, stored as 750000.
        QTest::newRow("blanks around") << "  75 " << 60 << qint64(750000);
        QTest::newRow("empty rate") << "" << 45 << qint64(0);
    }
    void feeIsRateTimesTheDurationTextExactly() {
        QFETCH(QString, rate);
        QFETCH(int, minutes);
        QFETCH(qint64, fee);
        Entry e = entryFor("Smith, Ann");
        e.rate = rate;
        e.ending = e.beginning.addSecs(minutes * 60);
        const Outcome outcome = prepare(e);
        QVERIFY(outcome.saved);
        QCOMPARE(outcome.log.fee.raw(), fee);
    }

    void theRowHoldsEveryFieldInItsStoredForm() {
        // Every text field carries blanks, which the row must show trimmed.
        Entry e = entryFor("  Smith, Ann ", " Appeal ");
        e.employee = " Doe, Jim ";
        e.rate = " 33.33 ";
        e.summary = "  Court appearance re motion  ";
        e.notesText = "  Argued the motion.\tWon. ";
        e.notesHtml = "<p>formatted</p>";
        // 3719 s is 10.33 tenths, which rounds up to 1.1. At a rate of 33.33, the fee is 36.663.
        e.ending = e.beginning.addSecs(61 * 60 + 59);
        const Outcome outcome = complete(m_file, e);
        QVERIFY(outcome.saved);

        const QString row = Fixtures::sqlite3Tool(
            m_file, "SELECT Client, Employee, Project, Rate, [Log Summary], "
                    "Vellagon, VellaGraphic, [Beginning Time], [Ending Time], "
                    "typeof([Beginning Time]), Duration, typeof(Duration), Fee, "
                    "typeof(Fee) FROM Vellagons");
        // The typeof results show that the times are stored as text while the duration and the fee
        // are stored as real.
        QCOMPARE(row, "Smith, Ann|Doe, Jim|Appeal|33.33|Court appearance re motion|"
                      "Argued the motion.\tWon.|<p>formatted</p>|"
                      "2024-03-05 09:00:00|2024-03-05 10:01:59|text|"
                      "1.1|real|36.663|real");
    }

    void anEmptyRateStoresAnEmptyRateAndNoFee() {
        Entry e = entryFor(QString(), "Appeal");
        QVERIFY(complete(m_file, e).saved);
        // quote() tells an empty string apart from NULL. Without a rate the fee is 0.0, and the
        // default 20 minutes still stores 0.4.
        QCOMPARE(Fixtures::sqlite3Tool(m_file, "SELECT quote(Rate), Fee, Duration "
                                               "FROM Vellagons"),
                 "''|0.0|0.4");
    }

    void theSummaryFallsBackToTheStartOfTheNotes() {
        // Two blanks, a line break and "First line" make 13 characters; 241 x's and 2 trailing
        // blanks bring the total to 256.
        const QString notes =
            QStringLiteral("  \nFirst line") + QString(241, QLatin1Char('x')) + "  ";
        QCOMPARE(notes.size(), 256);
        Entry e = entryFor("Smith, Ann");
        e.summary = "   ";
        e.notesText = notes;
        const Outcome outcome = prepare(e);
        QVERIFY(outcome.saved);
        // Untrimmed: the leading blanks and the line break stay in the summary; the notes lose
        // their blanks only.
        QCOMPARE(outcome.log.logSummary, notes.left(100));
        // Only the outer spaces are trimmed from the notes, so the 252 characters kept start with
        // the line break.
        QCOMPARE(outcome.log.vellagon, notes.mid(2, 252));

        // 250 characters of notes are stored whole, while the summary drawn from them stops at
        // 100.
        e.notesText = QString(250, QLatin1Char('n'));
        const Outcome long250 = prepare(e);
        QCOMPARE(long250.log.logSummary, QString(100, QLatin1Char('n')));
        QCOMPARE(long250.log.vellagon.size(), 250);

        // A typed summary loses its trailing blank but keeps the leading tab.
        e.summary = "\tTyped ";
        QCOMPARE(prepare(e).log.logSummary, "\tTyped");
    }

    void aClientOrAProjectIsNeeded() {
        // A project made only of blanks counts as no project, so the refusal points at the client
        // field.
        const Outcome none = complete(m_file, entryFor(QString(), "   "));
        QVERIFY(!none.saved);
        QCOMPARE(none.message, "You did not enter a client or a project.");
        QCOMPARE(none.field, Field::Client);
        QCOMPARE(Fixtures::logCount(m_file), 0);

        // Either a client or a project on its own is enough to save the entry.
        QVERIFY(complete(m_file, entryFor("x", QString())).saved);
        QVERIFY(complete(m_file, entryFor(QString(), "Appeal")).saved);
        QCOMPARE(Fixtures::logCount(m_file), 2);
    }

    void anEndingTimeBeforeTheBeginningIsRefused() {
        Entry e = entryFor("Smith, Ann");
        e.rate = "100";
        e.ending = e.beginning.addSecs(-1);
        const Outcome outcome = complete(m_file, e);
        QVERIFY(!outcome.saved);
        QCOMPARE(outcome.field, Field::EndingTime);
        QVERIFY(outcome.message.contains("ending time is earlier"));
        QCOMPARE(Fixtures::logCount(m_file), 0);

        // The log's own duration text has no leading zero, even though the column reads back as
        // 0.1.
        e.ending = e.beginning; // equal times are a tenth of an hour
        QCOMPARE(complete(m_file, e).log.duration, ".1");
    }

    void whatCannotBeStoredIsRefusedByName_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("named");
        // Each field is accepted at its limit and refused one character over it: 200 for client
        // and employee, 100 for project and summary, 10 for rate.
        QTest::newRow("client 200") << "client" << 200 << true << "";
        QTest::newRow("client 201") << "client" << 201 << false << "The Patient field";
        QTest::newRow("employee 201") << "employee" << 201 << false << "The Employee (or user)";
        QTest::newRow("project 100") << "project" << 100 << true << "";
        QTest::newRow("project 101") << "project" << 101 << false << "The Project field";
        QTest::newRow("rate 10") << "rate" << 10 << true << "";
        QTest::newRow("rate 11") << "rate" << 11 << false << "The Rate (hourly) field";
        QTest::newRow("summary 100") << "summary" << 100 << true << "";
        QTest::newRow("summary 101") << "summary" << 101 << false << "The Log Summary field";
    }
    void whatCannotBeStoredIsRefusedByName() {
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(bool, stored);
        QFETCH(QString, named);
        // The client's message uses the caption, as in "The Patient field". A blank caption falls
        // back to the column's name, as the project rows expect.
        gstrFrame1Caption = "Patient";
        gstrFrame5Caption = "  "; // a blank caption: the column's name
        Entry e = entryFor("Smith, Ann", "Appeal");
        // The rate is filled with digits, so only its length can cause a refusal.
        const QString text(length, field == "rate" ? '1' : 'a');
        // The pointer array follows the order of the name list, so indexOf picks the field to
        // overwrite.
        QString* fields[] = {&e.client, &e.employee, &e.project, &e.rate, &e.summary};
        *fields[QStringList{"client", "employee", "project", "rate", "summary"}.indexOf(field)] =
            "  " + text + "  "; // blanks do not count
        const Outcome outcome = complete(m_file, e);
        QCOMPARE(outcome.saved, stored);
        QCOMPARE(Fixtures::logCount(m_file), stored ? 1 : 0);
        if (!stored)
            QVERIFY2(outcome.message.startsWith(named), qPrintable(outcome.message));
    }

    void lengthsAreCountedInCharactersAsTheFileCountsThem() {
        // A character outside the basic plane is two UTF-16 units but one character, for the
        // file's own limits as for these checks.
        const QString face = QString::fromUcs4(U"\U0001F600");
        // Each face is one character but two UTF-16 units. A client of 200 faces and a project of
        // 100 faces sit exactly at their limits.
        Entry e = entryFor(face.repeated(200), face.repeated(100));
        e.notesText = face.repeated(150);
        const Outcome outcome = complete(m_file, e);
        QVERIFY2(outcome.saved, qPrintable(outcome.message));
        // The summary is cut to 100 characters, which is 200 UTF-16 units, and never between the
        // two halves of a face.
        QCOMPARE(outcome.log.logSummary, face.repeated(100)); // never half a character
        QCOMPARE(Fixtures::sqlite3Tool(m_file, "SELECT length(Client), length([Log Summary]) "
                                               "FROM Vellagons"),
                 "200|100");

        // The 201st face goes over the client limit, even though 402 units would pass a check that
        // counted units.
        e.client = face.repeated(201);
        const Outcome refused = complete(m_file, e);
        QVERIFY(!refused.saved);
        QCOMPARE(refused.field, Field::Client);
        QCOMPARE(Fixtures::logCount(m_file), 1);
    }

    void aRateThatIsNoNumberIsRefused() {
        Entry e = entryFor("Smith, Ann");
        e.rate = "abc";
        const Outcome outcome = complete(m_file, e);
        QVERIFY(!outcome.saved);
        QCOMPARE(outcome.field, Field::Rate);
        QCOMPARE(outcome.message, "The Rate (hourly) \"abc\" is not a number. "
                                  "Correct it and choose Log completed again.");
        QCOMPARE(Fixtures::logCount(m_file), 0);

        // Two hundred years is about 1.75 million hours, and at this rate the fee overflows what
        // the file can hold; the refusal names the rate.
        e.rate = "9999999999"; // a fee beyond what the file can hold
        e.ending = e.beginning.addYears(200);
        const Outcome tooLarge = complete(m_file, e);
        QVERIFY(!tooLarge.saved);
        QCOMPARE(tooLarge.field, Field::Rate);
        QCOMPARE(Fixtures::logCount(m_file), 0);
    }

    // A fee the Fee column would not keep to the ten-thousandth is refused; one just below is
    // stored and reads back as it was.
    void aFeeIsStoredOnlyWhereTheFileKeepsItExactly() {
        Entry e = entryFor("Smith, Ann");
        // 1000 hours store a duration of 1000.0, so the fee is the rate times 1000.
        e.ending = e.beginning.addSecs(1000 * 3600); // "1000.0" hours
        e.rate = "549755814";
        const Outcome tooLarge = complete(m_file, e);
        QVERIFY(!tooLarge.saved);
        QCOMPARE(tooLarge.field, Field::Rate);
        // The message quotes the duration text and the rate exactly as they were entered.
        QCOMPARE(tooLarge.message, "The fee, 1000.0 hours at the Rate (hourly) 549755814, is too "
                                   "large to store. Check the rate and the times.");
        QCOMPARE(Fixtures::logCount(m_file), 0);
        e.rate = "549755813";
        QVERIFY(complete(m_file, e).saved);
        // The stored fee is read through Currency, so the value that comes back is compared
        // without rounding.
        QCOMPARE(Currency::fromSqlValue(Database::open(m_file).scalar("SELECT Fee FROM Vellagons"))
                     ->toString(),
                 "549755813000");
    }

    void aFileThatCannotBeWrittenIsReported() {
        const QString missing = TestSupport::newFolder() + "/GONE.MDB";
        // A path whose file does not exist has to fail; the entry is kept so the user can try
        // again.
        const Outcome outcome = complete(missing, entryFor("Smith, Ann"));
        QVERIFY(!outcome.saved);
        QVERIFY(outcome.message.startsWith("Error in Log completed function: "));
        QVERIFY(outcome.message.contains("Your entry has been kept"));
        // Opening the path must not create a new database in place of the missing one.
        QVERIFY(!QFile::exists(missing)); // nothing made in its place

        const QString junk =
            Fixtures::writeFile(TestSupport::newFolder() + "/J.MDB", QByteArray(4096, 'j'));
        // A file that is not a database is refused and is left byte for byte as it was.
        QVERIFY(!complete(junk, entryFor("Smith, Ann")).saved);
        QCOMPARE(Fixtures::readFile(junk), QByteArray(4096, 'j'));
        // Neither failure writes anything into the test's own database.
        QCOMPARE(Fixtures::logCount(m_file), 0);
    }
};

VELLAGON_TEST_MAIN(TestLogCompletion)
#include "test_log_completion.moc"
