/*
 * Tests the Create invoice command of Data entry window 1 on the fixture's new file. A test queues
 * answers for the client pick list and the date range window, triggers the command, and reads the
 * recorded report by control name, or reads the recorded messages when no report is made. The
 * cases cover the letter's parts and blank lines, rounding of fees and totals, which logs match a
 * client and a range, totals beyond the money type, figures at every font size, page numbering, a
 * missing letterhead, the pick rules, reuse of the last range, an unreadable file, and the
 * statement's parameters and index use.
 */
#include "BillingFixture.h"
#include "WholeFigures.h"
#include "WindowTestSupport.h"
#include "billing/logic/Invoice.h"
#include "billing/windows/frmLetterhead.h"
#include "platform/database/Database.h"
#include "platform/database/JetSql.h"
#include "platform/reporting/ReportData.h"
#include "platform/widgets/DateBox.h"
#include "timelog/windows/frmSearchDatePicker.h"
#include "timelog/windows/frmSearchList.h"

#include <QListWidget>
#include <QPlainTextEdit>

using BillingRows::Log;
using LetterFixture::texts;

namespace {

// gstrLetterhead keeps its lines joined by CR LF; the report shows the same lines joined by "\n".
const QString CrLf = QStringLiteral("\r\n");
const QString NoPick =
    QStringLiteral("Please make a selection from the pull-down list and try again.");
const QString Question = QStringLiteral("There is no letterhead set for this invoice, would you "
                                        "like to create a letterhead for your invoice?");

} // namespace

class TestInvoice : public BillingFixture {
    Q_OBJECT

    // The client list picks that entry.
    void pick(const QString& client) {
        // Queues the answer; it is used when createInvoice shows the "Select Client" window.
        LetterFixture::pick(*m_windows, QStringLiteral("Select Client"), client);
    }
    // The date range dialog continues with that range.
    void range(const QDate& begin, const QDate& end) {
        // Queued after the pick, because the date window is shown only after a client is picked;
        // answers are used in the order the windows appear.
        m_windows->answer<frmSearchDatePicker>([begin, end](frmSearchDatePicker& p) {
            p.DTPicker1->setDate(begin);
            p.DTPicker2->setDate(end);
            p.mnuContinue_Click();
        });
    }
    // Create invoice, chosen in Data entry form 1.
    void createInvoice() { entry()->mnuCreateInvoice->trigger(); }

    // One invoice of a client over a range: the report shown.
    ReportRecorder::Shown invoice(const QString& client, const QDate& begin, const QDate& end) {
        pick(client);
        range(begin, end);
        createInvoice();
        // No report was made, as when the range has no logs: an empty Shown comes back for the
        // caller to check.
        if (m_reports->shown().isEmpty())
            return {};
        return m_reports->shown().last();
    }

private Q_SLOTS:
    void initTestCase() { registerSubsystems(); }
    void init() {
        // The list holds names with the LIKE wildcards % and _, a name those wildcards would
        // match, a name with an apostrophe, and "Gone, Al" for the test of a client without its
        // row.
        start("invoice.mdb",
              {"Smith, John", "O'Brien, Pat", "100%_Corp, Ann", "100 Corp, Ann", "Gone, Al"});
    }
    // A nonzero count means a queued window never appeared, so the test's flow differed from what
    // it scripted.
    void cleanup() { QCOMPARE(finish(), 0); }

    void theCommandsAreOffered() {
        for (QAction* item : {entry()->mnuLetterhead, entry()->mnuCreateInvoice})
            QVERIFY(item->isEnabled());
    }

    // The letter's parts follow one another with their blank lines, with a Re line of one line
    // or several.
    void theLetterKeepsItsBlankLinesWithAReLineOfAnyLength() {
        addLogs({{"Smith, John", "2026-12-02 09:00:00", 1.5, 165.0}});
        // A Re line of one, two and five lines; each pass sets the Re line again and makes a new
        // invoice on the same log.
        for (int count : {1, 2, 5}) {
            QStringList re;
            for (int line = 1; line <= count; ++line)
                re << QStringLiteral("Smith v. Jones, part %1").arg(line);
            LetterFixture::setReLine(m_path, re);
            const QString fault = LetterFixture::letterFault(
                invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8)), re);
            QVERIFY2(fault.isEmpty(),
                     qPrintable(QStringLiteral("%1 lines: %2").arg(count).arg(fault)));
        }
    }

    void composesTheLetterOfTheWindowsOwnFile() {
        addLogs({{"Smith, John", "2026-12-02 09:00:00", 1.5, 165.0, "Court appearance re"}});
        // Another file is current; the command takes the window's own.
        gstrDatabasePath = Fixtures::newDatabase(TestSupport::newFolder() + "/other.mdb");
        const ReportRecorder::Shown shown =
            invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8));
        QCOMPARE(shown.caption, QStringLiteral("DataReport3"));
        QCOMPARE(gstrDatabasePath, m_path);
        // Two letterhead lines followed by an empty one, each ended by CR LF; Label1 shows only
        // the two text lines.
        QCOMPARE(gstrLetterhead, "Law Office" + CrLf + "Albany" + CrLf + CrLf);
        QCOMPARE(gstrLastName, QStringLiteral("Smith"));
        QCOMPARE(gstrFirstName, QStringLiteral("John"));
        QCOMPARE(texts(shown, "Label1"), QStringList({"Law Office\nAlbany"}));
        QCOMPARE(texts(shown, "Label2"), QStringList({"December 8, 2026"}));
        QCOMPARE(texts(shown, "Label3"),
                 QStringList({"John Smith\n12 Main St\nAlbany, NY  12207-1234"}));
        QCOMPARE(texts(shown, "Label4"), QStringList({"Smith v. Jones"}));
        QCOMPARE(texts(shown, "Label5"),
                 QStringList({"Dear Client:\n\nThis is your current statement for services "
                              "rendered."}));
        QCOMPARE(texts(shown, "Label8"), QStringList({"Employee:"}));
        QCOMPARE(texts(shown, "Label10"), QStringList({"Time (in tenths of an hour):"}));
        QCOMPARE(texts(shown, "Text1"), QStringList({"Doe, Jane"}));
        // A short date with a two-digit year and a 12-hour time.
        QCOMPARE(texts(shown, "Text2"), QStringList({"12/2/26 9:00 AM"}));
        QCOMPARE(texts(shown, "Text3"), QStringList({"$110.00"}));
        QCOMPARE(texts(shown, "Text4"), QStringList({"1.5"}));
        QCOMPARE(texts(shown, "Text5"), QStringList({"$165.00"}));
        QCOMPARE(texts(shown, "Text6"), QStringList({"Court appearance re"}));
        QCOMPARE(texts(shown, "Label12"), QStringList({"Total:"}));
        QCOMPARE(texts(shown, "Function1"), QStringList({"$165.00"}));
        QCOMPARE(texts(shown, "Label6"), QStringList({"Regards"}));
        QCOMPARE(texts(shown, "Label14"), QStringList({"Page 1 of 1"}));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void theTotalIsTheSumOfThePrintedFees() {
        // 33.33 an hour for 1.1 hours: 36.663 each, printed 36.66; three make 109.98, not
        // the 109.99 of the unrounded fees.
        const float hours = 1.1f;
        // Each fee, 36.663, prints as $36.66. The total of the printed fees is 3 × 36.66 = 109.98,
        // whereas 3 × 36.663 = 109.989 would round to 109.99.
        addLogs({{"Smith, John", "2026-12-01 09:00:00", double(hours), 36.663},
                 {"Smith, John", "2026-12-01 10:00:00", double(hours), 36.663},
                 {"Smith, John", "2026-12-01 11:00:00", double(hours), 36.663}});
        const ReportRecorder::Shown shown =
            invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 1));
        QCOMPARE(texts(shown, "Text5"), QStringList({"$36.66", "$36.66", "$36.66"}));
        QCOMPARE(texts(shown, "Function1"), QStringList({"$109.98"}));
        // A single-precision duration prints as it was kept.
        QCOMPARE(texts(shown, "Text4"), QStringList({"1.1", "1.1", "1.1"}));
        // Halves of a cent go up, in the lines and in the total alike.
        const Database db = Database::open(m_path);
        // Clears the logs so the second invoice holds only the half-cent rows.
        db.write("DELETE FROM Vellagons");
        // Each 0.125 prints as $0.13 and the total is 0.13 + 0.13 = $0.26, not the $0.25 of the
        // raw sum. The null fee prints blank and adds nothing.
        addLogs({{"Smith, John", "2026-12-01 09:00:00", 1, 0.125},
                 {"Smith, John", "2026-12-01 10:00:00", 1, 0.125},
                 {"Smith, John", "2026-12-01 11:00:00", 1, QVariant()}});
        const ReportRecorder::Shown halves =
            invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 1));
        QCOMPARE(texts(halves, "Text5"), QStringList({"$0.13", "$0.13", ""}));
        QCOMPARE(texts(halves, "Function1"), QStringList({"$0.26"}));
    }

    void listsOnlyTheClientsOwnLogsOfWholeDaysInTimeOrder() {
        // A file without the indexes that keep the logs in time order.
        Fixtures::execRaw(m_path, {"DROP INDEX [Vellagons by Client and Time]",
                                   "DROP INDEX [Vellagons by Beginning Time]"});
        // The fees are powers of two, so the total names the rows billed. 2 + 64 + 1 = 67 means
        // the client match ignores case but not a trailing space or a longer name, and the range
        // takes whole days, from 00:00:00 of the first day to 23:59:59 of the last.
        addLogs({{"Smith, John", "2026-12-08 10:00:00", 1, 1.0, "last day"},
                 {"smith, JOHN", "2026-12-01 00:00:00", 1, 2.0, "first instant"},
                 {"Smith, John", "2026-11-30 23:59:59", 1, 4.0, "day before"},
                 {"Smith, John", "2026-12-09 00:00:00", 1, 8.0, "day after"},
                 {"Smith, John ", "2026-12-03 00:00:00", 1, 16.0, "other client"},
                 {"Smith, Johnny", "2026-12-03 00:00:00", 1, 32.0, "other client"},
                 {"Smith, John", "2026-12-04 23:59:59", 1, 64.0, "middle"}});
        const ReportRecorder::Shown shown =
            invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8));
        QCOMPARE(texts(shown, "Text6"), QStringList({"first instant", "middle", "last day"}));
        QCOMPARE(texts(shown, "Function1"), QStringList({"$67.00"}));
    }

    void namesWithWildcardsAndApostrophesBillOnlyThemselves() {
        // As a LIKE pattern, "100%_Corp, Ann" would also match "100 Corp, Ann" and "100xxCorp,
        // Ann", so a single "corp" line shows the name matched literally.
        addLogs({{"100%_Corp, Ann", "2026-12-02 09:00:00", 1, 1.0, "corp"},
                 {"100 Corp, Ann", "2026-12-02 09:00:00", 1, 2.0, "other"},
                 {"100xxCorp, Ann", "2026-12-02 09:00:00", 1, 4.0, "other"},
                 {"O'Brien, Pat", "2026-12-02 09:00:00", 1, 8.0, "obrien"}});
        QCOMPARE(texts(invoice("100%_Corp, Ann", QDate(2026, 12, 1), QDate(2026, 12, 8)), "Text6"),
                 QStringList({"corp"}));
        const ReportRecorder::Shown obrien =
            invoice("O'Brien, Pat", QDate(2026, 12, 1), QDate(2026, 12, 8));
        QCOMPARE(texts(obrien, "Text6"), QStringList({"obrien"}));
        // A client with only its names: address of the name line, the default greeting.
        QCOMPARE(texts(obrien, "Label3"), QStringList({"Pat O'Brien\n  "}));
        QCOMPARE(texts(obrien, "Label6"), QStringList({"Very truly yours,"}));
    }

    void aClientWithoutItsRowGetsTheNameLineAlone() {
        addLogs({{"Gone, Al", "2026-12-02 09:00:00", 1, 1.0}});
        const ReportRecorder::Shown shown =
            invoice("Gone, Al", QDate(2026, 12, 1), QDate(2026, 12, 8));
        QCOMPARE(texts(shown, "Label3"), QStringList({"Al Gone"}));
        // Without a client row, the salutation and the closing are both empty.
        QCOMPARE(texts(shown, "Label5"), QStringList({""}));
        QCOMPARE(texts(shown, "Label6"), QStringList({""}));
        QCOMPARE(texts(shown, "Function1"), QStringList({"$1.00"}));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void aRangeWithoutLogsIsToldNotInvoiced() {
        addLogs({{"Smith, John", "2026-11-02 09:00:00", 1, 1.0}});
        invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8));
        QVERIFY(m_reports->shown().isEmpty());
        // No report, and a message naming the client and both dates in month/day/year form.
        QCOMPARE(m_dialogs->messages(),
                 QStringList({"There are no logs of Smith, John from 12/1/2026 to 12/8/2026 to "
                              "invoice."}));
    }

    // Fees that other programs stored beyond what the money type holds have no total to print:
    // the invoice is not made, and the message says why, not the engine's "Overflow".
    void aTotalPastTheMoneyRangeIsToldNotInvoiced() {
        // The bound is the money type's limit of about 922,337,203,685,477.58.
        const QString tooLarge = "The total of the fees of Smith, John from 12/1/2026 to "
                                 "12/8/2026 is too large to be shown (beyond "
                                 "$922,337,203,685,477.58 either way), so no invoice was made.";
        // 9.0e14 + 9.0e14 = 1.8e15, past the bound although each fee alone is inside it.
        addLogs({{"Smith, John", "2026-12-02 09:00:00", 1, 9.0e14},
                 {"Smith, John", "2026-12-03 09:00:00", 1, 9.0e14}});
        invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8));
        QVERIFY(m_reports->shown().isEmpty());
        QCOMPARE(m_dialogs->messages(), QStringList({tooLarge}));
        // One fee alone beyond the range.
        Fixtures::execRaw(m_path, {"UPDATE Vellagons SET Fee = 1e300 WHERE Fee = 9.0e14 AND "
                                   "[Beginning Time] LIKE '2026-12-02%'",
                                   "UPDATE Vellagons SET Fee = -2 WHERE Fee = 9.0e14"});
        m_dialogs->clear();
        invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8));
        QVERIFY(m_reports->shown().isEmpty());
        QCOMPARE(m_dialogs->messages(), QStringList({tooLarge}));
        // Large fees whose total stays in range are invoiced.
        Fixtures::execRaw(m_path, {"UPDATE Vellagons SET Fee = 9.0e14 WHERE Fee = 1e300",
                                   "UPDATE Vellagons SET Fee = -899999999999999 WHERE Fee = -2"});
        m_dialogs->clear();
        QCOMPARE(texts(invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8)), "Function1"),
                 QStringList({"$1.00"}));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    // Every amount, date, time and caption stands whole on one line, inside its field and the
    // sheet, from $0.00 to the largest fee the file holds and the largest total the money type
    // holds, in the default fonts and in the largest size of the font dialog. The usual
    // amounts keep the size of their font.
    void everyFigureStandsWholeAtAnyFontSize_data() { WholeFigures::fontSizes(); }
    void everyFigureStandsWholeAtAnyFontSize() {
        QFETCH(QString, size);
        WholeFigures::setBillFonts("Times New Roman", size);
        // A duration of 1e38, a fee of 549,755,813,888 and O'Brien's 922,337,203,685,477.5 test
        // the widest figures.
        addLogs({{"Smith, John", "2026-12-03 10:00:00", 1, 10000.0},
                 {"Smith, John", "2026-12-28 22:58:00", 123.5, 123456.78},
                 {"Smith, John", "2026-12-29 08:00:00", 0.1, 0.0},
                 {"Smith, John", "2026-12-30 08:00:00", 1e38, 549755813888.0},
                 {"O'Brien, Pat", "2026-12-03 10:00:00", 1, 922337203685477.5}});
        // The rate is a text of up to ten characters.
        Fixtures::execRaw(m_path, {"UPDATE Vellagons SET Rate = '9999999999' WHERE Fee = 0"});
        const ReportRecorder::Shown smith =
            invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 31));
        const QList<std::pair<QString, QStringList>> figures = {
            {"Label2", {"December 8, 2026"}},
            {"Label8", {"Employee:"}},
            {"Label13", {"When:"}},
            {"Label9", {"Rate:"}},
            {"Label10", {"Time (in tenths of an hour):"}},
            {"Label11", {"Fee:"}},
            {"Label7", {"Service provided:"}},
            {"Text2",
             {"12/3/26 10:00 AM", "12/28/26 10:58 PM", "12/29/26 8:00 AM", "12/30/26 8:00 AM"}},
            {"Text3", {"$110.00", "$110.00", "$9,999,999,999.00", "$110.00"}},
            {"Text4", {"1", "123.5", "0.1", "1E+38"}},
            {"Text5", {"$10,000.00", "$123,456.78", "$0.00", "$549,755,813,888.00"}},
            {"Label12", {"Total:"}},
            {"Function1", {"$549,755,947,344.78"}},
        };
        for (const auto& [control, lines] : figures) {
            const QString fault = WholeFigures::inReport(smith, control, lines);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        // The fault text is empty when nothing extends past the sheet.
        const QString over = WholeFigures::overflow(smith);
        QVERIFY2(over.isEmpty(), qPrintable(over));
        const ReportRecorder::Shown obrien =
            invoice("O'Brien, Pat", QDate(2026, 12, 1), QDate(2026, 12, 31));
        for (const char* control : {"Text5", "Function1"}) {
            const QString fault =
                WholeFigures::inReport(obrien, control, {"$922,337,203,685,477.50"});
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        // At size 12 every fee except the widest must keep its font size; only that one may be
        // shrunk.
        if (size == "12") {
            for (const PlacedText& fee : smith.pages[0].textsOf("Text5"))
                if (fee.text() != "$549,755,813,888.00")
                    QCOMPARE(fee.font.size, 12.0);
        }
    }

    void aLongInvoiceNumbersItsPages() {
        QList<Log> logs;
        // Two logs a month over three years.
        for (int month = 0; month < 36; ++month)
            for (int day : {3, 17})
                logs << Log{"Smith, John",
                            QDate(2023, 1, day).addMonths(month).toString("yyyy-MM-dd") +
                                " 09:00:00",
                            0.5, 55.0};
        addLogs(logs);
        const ReportRecorder::Shown shown =
            invoice("Smith, John", QDate(2023, 1, 1), QDate(2025, 12, 31));
        QCOMPARE(texts(shown, "Text5").size(), 72);
        const int pages = int(shown.pages.size());
        // More than two pages, so some page is neither the first nor the last.
        QVERIFY(pages > 2);
        QStringList expected;
        for (int page = 1; page <= pages; ++page)
            expected << QStringLiteral("Page %1 of %2").arg(page).arg(pages);
        QCOMPARE(texts(shown, "Label14"), expected);
        QCOMPARE(texts(shown, "Function1"), QStringList({"$3,960.00"}));
        // The letter heads the first page only; the total and closing end the last.
        QCOMPARE(shown.pages.first().textsOf("Label3").size(), 1);
        QCOMPARE(shown.pages.last().textsOf("Label6").size(), 1);
    }

    void withoutALetterheadItOffersTheLetterheadWindowAndEnds() {
        // The deleted rows are where the letterhead lives for this command, as the question that
        // follows shows.
        Fixtures::execRaw(m_path, {"DELETE FROM Invoices"});
        addLogs({{"Smith, John", "2026-12-02 09:00:00", 1, 1.0}});
        // No ends the command after the question, with no window and no report.
        m_dialogs->answer(Dialogs::vbNo);
        createInvoice();
        QCOMPARE(m_dialogs->messages(), QStringList({Question}));
        QCOMPARE(m_dialogs->last()->style, int(Dialogs::vbYesNo));

        m_dialogs->answer(Dialogs::vbYes);
        m_windows->answer<frmLetterhead>([](frmLetterhead& w) {
            w.Text1->setPlainText("Law Office");
            w.mnuDone_Click();
        });
        createInvoice();
        // No pick list follows; the next invoice has its letterhead.
        QCOMPARE(m_windows->shown().size(), 1);
        QVERIFY(m_reports->shown().isEmpty());
        QCOMPARE(texts(invoice("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8)), "Label1"),
                 QStringList({"Law Office"}));
    }

    void onlyAnExplicitPickGoesOn() {
        addLogs({{"Smith, John", "2026-12-02 09:00:00", 1, 1.0}});
        // The contact window left a client in the shared state: it is not billed.
        gstrClient = "Smith, John";
        // The one window shown is the pick list, closed with no client picked. Despite the client
        // left in gstrClient, the NoPick message follows and no report is made.
        m_windows->leave();
        createInvoice();
        QCOMPARE(m_dialogs->messages(), QStringList({NoPick}));
        QCOMPARE(m_windows->shown().size(), 1);
        QVERIFY(m_reports->shown().isEmpty());
    }

    void returnFromTheDatesUsesTheLastRangeOrEndsQuietly() {
        addLogs({{"Smith, John", "2026-12-02 09:00:00", 1, 1.0},
                 {"Smith, John", "2026-11-02 09:00:00", 1, 2.0}});
        // At first use there is no range to take: nothing more happens.
        pick("Smith, John");
        // Return at first use has no earlier range to reuse, so the command ends with no report
        // and no message.
        m_windows->answer<frmSearchDatePicker>([](frmSearchDatePicker& p) { p.mnuReturn_Click(); });
        createInvoice();
        QVERIFY(m_reports->shown().isEmpty());
        QVERIFY(m_dialogs->shown().isEmpty());

        // Makes November the last range used; the Return that follows reuses it, and only the
        // $2.00 log of November is billed.
        invoice("Smith, John", QDate(2026, 11, 1), QDate(2026, 11, 30));
        pick("Smith, John");
        m_windows->answer<frmSearchDatePicker>([](frmSearchDatePicker& p) { p.mnuReturn_Click(); });
        createInvoice();
        QCOMPARE(m_reports->shown().size(), 2);
        QCOMPARE(texts(m_reports->shown().last(), "Function1"), QStringList({"$2.00"}));
    }

    void aFileThatCannotBeReadIsReported() {
        // Points the window at a file that does not exist. Only the error message appears,
        // starting with its number, and no window is shown.
        entry()->setPath(TestSupport::newFolder() + "/missing.mdb");
        createInvoice();
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->lastMessage().startsWith("Error:  3024  "));
        QCOMPARE(m_windows->shown().size(), 0);
    }

    void theStatementMatchesOneClientOverWholeDays() {
        // Whole days: the first date from 00:00:00 and the last date to 23:59:59.
        QCOMPARE(Invoice::parameters("Smith, John", QDate(2026, 12, 1), QDate(2026, 12, 8)),
                 QVariantList({"Smith, John", "2026-12-01 00:00:00", "2026-12-08 23:59:59"}));
        // The client and time index serves it.
        const Database db = Database::open(m_path);
        // Column 3 of SQLite's EXPLAIN QUERY PLAN holds the detail text, which names the index
        // used.
        QSqlQuery plan = db.exec("EXPLAIN QUERY PLAN " + JetSql::translate(Invoice::statement()),
                                 Invoice::parameters("x", QDate(2026, 1, 1), QDate(2026, 2, 1)));
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        QVERIFY2(steps.join('|').contains("Vellagons by Client and Time"),
                 qPrintable(steps.join('|')));
    }
};

// Builds the test program's main function for this class.
VELLAGON_WINDOW_TEST_MAIN(TestInvoice)
#include "test_invoice.moc"
