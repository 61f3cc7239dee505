/*
 * Tests of the log report, DataReport1, laid out from a database of logs. Each slot starts from a
 * fresh program and a new database, then adds rows to Vellagons through addLogs or a direct write.
 * It binds an SqlRecordSource to the report and checks the placed texts of the pages, or what a
 * ReportRecorder, a PrintRecorder or a saved PDF captures from show, printOut and saveAsPdf.
 * cleanup closes the database after every slot.
 */
#include "Fixtures.h"
#include "PrintRecorder.h"
#include "TestSupport.h"
#include "WholeFigures.h"
#include "platform/database/Database.h"
#include "platform/reporting/ReportData.h"
#include "platform/text/VbFormat.h"
#include "reports/DataReport1.h"
#include "reports/DataReport2.h"
#include "reports/DataReport3.h"
#include "reports/DataReport4.h"
#include "reports/DataReport5.h"

namespace {

// Ordering by the beginning time makes the record order that of the minutes addLogs gives, so
// blocks come out in the order of the list passed in.
const QString AllLogs = QStringLiteral("Select * From Vellagons ORDER BY [Beginning Time]");

// The duration is a QVariant so that a data row can pass an invalid QVariant() for a log without a
// duration.
struct Log {
    QString client;
    QVariant duration;
    QString notes;
};

// Builds count numbered words joined by single spaces, e.g. 3 gives "word0 word1 word2"; trimmed
// drops the trailing space.
QString words(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text.trimmed();
}

// Turns line breaks into spaces and collapses runs of white space, so a text wrapped over several
// lines compares with its one-line source wherever the lines broke.
QString oneLine(const QString& text) {
    return QString(text).replace('\n', ' ').simplified();
}

} // namespace

class TestLogReport : public QObject {
    Q_OBJECT

    Database m_db;

    // Logs a minute apart from 8/24/2005 10:00 AM, all ending at 11:00 PM.
    void addLogs(const QList<Log>& logs) {
        // All rows go in one transaction. The minute is zero-padded to two digits, so the sixth
        // log begins at 10:05:00; the largest list here, 60 logs, ends at 10:59:00.
        m_db.transaction([&] {
            int minute = 0;
            for (const Log& log : logs)
                m_db.write("INSERT INTO Vellagons (Client, Project, Employee, Rate, Vellagon, [Log "
                           "Summary], [Beginning Time], [Ending Time], Duration, Fee) VALUES (?, "
                           "'MARKETING', 'Doe, Jane', '150', ?, 'Legal research', ?, "
                           "'2005-08-24 23:00:00', ?, 0)",
                           {log.client, log.notes,
                            QStringLiteral("2005-08-24 10:%1:00").arg(minute++, 2, 10, QChar('0')),
                            log.duration});
        });
    }

    // Each call installs a new source over sql, so the document reflects the rows as they are now.
    // The reference returned belongs to report and lives only as long as it does.
    ReportDocument& laidOut(DataReport1& report, const QString& sql = AllLogs) {
        report.setDataSource(std::make_shared<SqlRecordSource>(m_db, sql));
        return report.document();
    }

private Q_SLOTS:
    // Runs before every slot, so no slot sees another's rows: each gets a new database file in a
    // new folder.
    void init() {
        TestSupport::freshProgram();
        m_db = Database::open(Fixtures::newDatabase(TestSupport::newFolder() + "/logs.mdb"));
    }

    void cleanup() { m_db.close(); }

    // Three logs, one without notes and one with a 150-word log, must all fit on one page after
    // the title, in record order.
    void blocksFollowTheTitleInRecordOrder() {
        addLogs({{"Smith, John", 1.5, "Called the court."},
                 {"Doe, Jane", 2.5, QString()},
                 {"O'Brien, Pat", 0.1, words(150)}});
        DataReport1 report;
        ReportDocument& document = laidOut(report);
        QCOMPARE(document.pageCount(), 1);
        const ReportPage& page = document.page(0);
        QCOMPARE(page.texts[0].text(), "Vellagon Report");
        QStringList clients;
        for (const PlacedText& t : page.textsOf("Text1"))
            clients << t.text();
        QCOMPARE(clients, (QStringList{"Smith, John", "Doe, Jane", "O'Brien, Pat"}));

        // The block of the first log: each label with its value, dates and durations as they
        // convert to text.
        QStringList block;
        // Row 0 collects the first record's texts in placement order, each label followed by its
        // value.
        for (const PlacedText& t : page.texts)
            if (t.row == 0)
                block << t.text();
        QCOMPARE(block, (QStringList{"Client:", "Smith, John", "Project:", "MARKETING",
                                     "Employee:", "Doe, Jane", "Rate:", "150",
                                     "Log summary:", "Legal research", "Log:", "Called the court.",
                                     "Beginning Time:", "8/24/2005 10:00:00 AM",
                                     "Ending Time:", "8/24/2005 11:00:00 PM", "Duration:", "1.5"}));
        // A long log is shown whole; the total follows the last block.
        QCOMPARE(oneLine(page.textsOf("Text6")[2].text()), words(150));
        QCOMPARE(page.textsOf("Label11")[0].text(), "Total time spent:");
        // The total's label must start below the third block's duration, Text9, so it does not
        // overlap the last block.
        QVERIFY(page.textsOf("Label11")[0].rect.top() > page.textsOf("Text9")[2].rect.bottom());
    }

    // The log whose ending is half past midnight shows its AM.
    void aTimeIsShownWhole() {
        // Only a few columns are written; a 00:30 beginning must read 12:30 AM and a 12:30 ending
        // 12:30 PM.
        m_db.write("INSERT INTO Vellagons (Client, [Beginning Time], [Ending Time], Duration) "
                   "VALUES ('Smith, John', '2026-11-18 00:30:00', '2026-12-31 12:30:00', 0.1)");
        DataReport1 report;
        const ReportPage& page = laidOut(report).page(0);
        // value(0) gives an empty PlacedText when the control placed nothing, so a missing field
        // fails the compare instead of indexing out of range.
        QCOMPARE(page.textsOf("Text7").value(0).text(), "11/18/2026 12:30:00 AM");
        QCOMPARE(page.textsOf("Text8").value(0).text(), "12/31/2026 12:30:00 PM");
    }

    // Every date field of every report that does not grow holds the longest date or time of
    // its format on its one line.
    void everyDateFieldHoldsItsLongestValue() {
        // 72 values: every month on the 28th at minute and second 58. Hours 10 to 12 and 22 to 23
        // give two-digit hours, and hour 0 gives 12 AM.
        QList<QDateTime> values;
        for (int month = 1; month <= 12; ++month)
            for (const int hour : {0, 10, 11, 12, 22, 23})
                values << QDateTime(QDate(2026, month, 28), QTime(hour, 58, 58));
        const QList<ReportLayout> layouts{DataReport1::makeLayout(), DataReport2::makeLayout(),
                                          DataReport3::makeLayout(), DataReport4::makeLayout(),
                                          DataReport5::makeLayout()};
        for (const ReportLayout& layout : layouts) {
            // A document with no record source, used here only to measure wrapping in each
            // control's font and width.
            ReportDocument document(layout, nullptr);
            for (const char* name :
                 {ReportLayout::ReportHeader, ReportLayout::PageHeader, ReportLayout::Detail,
                  ReportLayout::PageFooter, ReportLayout::ReportFooter})
                for (const ReportControl& c : layout.section(name).controls()) {
                    // Only fixed-height fields are checked, and only those bound to a date column
                    // or to a data field whose name contains "Time".
                    if (c.kind != ReportControl::Kind::Field || c.canGrow ||
                        !(c.dateColumn || c.dataField.contains("Time")))
                        continue;
                    for (const QDateTime& value : values) {
                        // An unformatted field is shown as VbFormat::cstr converts the value; a
                        // formatted one through its format string.
                        const QString text = c.format.isEmpty() ? VbFormat::cstr(value)
                                                                : VbFormat::format(value, c.format);
                        // Wrapping must return exactly one line, equal to the whole text.
                        QCOMPARE(document.wrap(text, c.font, c.width), QStringList{text});
                    }
                }
        }
    }

    // Each duration becomes one log of Smith, John; total is the expected text of Function1. E.g.
    // 0.5 alone shows ".5 hours" with no leading zero, and the six tenths sum to exactly "1.0
    // hours".
    void theTotalTimeFollowsItsFormat_data() {
        QTest::addColumn<QVariantList>("durations");
        QTest::addColumn<QString>("total");
        QTest::newRow("1.5 + 2.5") << QVariantList{1.5, 2.5} << "4.0 hours";
        QTest::newRow("half an hour") << QVariantList{0.5} << ".5 hours";
        QTest::newRow("thousands") << QVariantList{1000.0, 234.5} << "1,234.5 hours";
        QTest::newRow("tenths add up exactly")
            << QVariantList{0.1, 0.1, 0.1, 0.2, 0.3, 0.2} << "1.0 hours";
        // A log with an invalid duration adds nothing, so the total is that of 0.7 alone.
        QTest::newRow("a log without duration") << QVariantList{QVariant(), 0.7} << ".7 hours";
    }
    void theTotalTimeFollowsItsFormat() {
        QFETCH(QVariantList, durations);
        QFETCH(QString, total);
        QList<Log> logs;
        for (const QVariant& d : durations)
            logs << Log{"Smith, John", d, QString()};
        addLogs(logs);
        DataReport1 report;
        ReportDocument& document = laidOut(report);
        // The total is sought on the last page, where the report ends.
        const ReportPage& last = document.page(document.pageCount() - 1);
        QCOMPARE(last.textsOf("Function1").value(0).text(), total);
    }

    void theSorryTitleStandsInPlaceOfTheTitle() {
        const QString sorry = "Sorry, no records were found meeting your search criteria.  "
                              "Closing this report window will return you to your Vellagon "
                              "display window.";
        addLogs({{"Smith, John", 1.5, QString()}});
        DataReport1 report;
        // The caption is changed on the report before laidOut binds the source, so the layout uses
        // it in place of the title.
        report.section("Section4").control("Label1").caption = sorry;
        // A WHERE clause matching no row leaves the report with no records.
        ReportDocument& document =
            laidOut(report, "SELECT * FROM Vellagons WHERE Client = 'Nobody'");
        QCOMPARE(document.pageCount(), 1);
        const ReportPage& page = document.page(0);
        // The long caption must wrap to more than one line.
        QVERIFY(page.texts[0].lines.size() > 1);
        QCOMPARE(oneLine(page.texts[0].text()), oneLine(sorry));
        // No record gives no client field, yet exactly one total is still placed.
        QVERIFY(page.textsOf("Text1").isEmpty());
        QCOMPARE(page.textsOf("Function1").size(), 1);
        // The grown title pushes the total down.
        QVERIFY(page.textsOf("Label11")[0].rect.top() > page.texts[0].rect.bottom());
    }

    // Every figure, time and caption of a log's block and the total stands whole on one line
    // inside its field and the sheet, up to the widest the file holds: a rate of ten
    // characters, durations up to the largest total the money type holds.
    void everyFigureStandsWhole() {
        // Two rows: one with the widest rate, the widest beginning time and a duration of 9.2e14;
        // one with a rate and a duration of 0.
        m_db.write(
            "INSERT INTO Vellagons (Client, Rate, [Beginning Time], [Ending Time], Duration) "
            "VALUES ('Smith, John', '9999999999', '2026-12-28 22:58:58', "
            "'2026-12-31 12:30:00', 9.2e14), ('Smith, John', '0', '2026-11-18 00:30:00', "
            "'2026-11-18 00:30:00', 0)");
        DataReport1 report;
        ReportRecorder recorder;
        report.setDataSource(std::make_shared<SqlRecordSource>(m_db, AllLogs));
        report.show();
        // The last report shown is the one of these two rows.
        const ReportRecorder::Shown logs = recorder.shown().last();
        const QList<std::pair<QString, QStringList>> figures = {
            {"Label2", {"Client:"}},
            {"Label3", {"Project:"}},
            {"Label4", {"Employee:"}},
            {"Label5", {"Rate:"}},
            {"Label6", {"Log summary:"}},
            {"Label7", {"Log:"}},
            {"Label8", {"Beginning Time:"}},
            {"Label9", {"Ending Time:"}},
            {"Label10", {"Duration:"}},
            {"Text4", {"0", "9999999999"}},
            {"Text7", {"11/18/2026 12:30:00 AM", "12/28/2026 10:58:58 PM"}},
            {"Text8", {"11/18/2026 12:30:00 AM", "12/31/2026 12:30:00 PM"}},
            {"Text9", {"0", "920000000000000"}},
            {"Label11", {"Total time spent:"}},
        };
        for (const auto& [control, lines] : figures) {
            // An empty fault means every listed line stood whole in the control; otherwise it is
            // printed as the failure message.
            const QString fault = WholeFigures::inReport(logs, control, lines);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        // Both rows get this duration, so the total is 2 × 461168601842738.75 = 922337203685477.5,
        // shown as "922,337,203,685,477.5 hours".
        m_db.write("UPDATE Vellagons SET Duration = 461168601842738.75");
        // A new source is bound so that show reads the updated rows.
        report.setDataSource(std::make_shared<SqlRecordSource>(m_db, AllLogs));
        report.show();
        const QString fault = WholeFigures::inReport(recorder.shown().last(), "Function1",
                                                     {"922,337,203,685,477.5 hours"});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // With a default printer of A4 paper the report is laid out on A4: each page is filled
    // down to its foot less the margin, so that the report takes the fewer pages of A4, and a
    // PDF file of it is A4. Printed on a printer of Letter paper, it is laid out on Letter.
    void theReportIsLaidOutOnThePaperOfItsPrinter() {
        QList<Log> logs;
        // Sixty half-hour logs, enough to fill several pages.
        for (int i = 0; i < 60; ++i)
            logs << Log{QStringLiteral("Client %1").arg(i), 0.5, QString()};
        addLogs(logs);
        const QSizeF a4 = paperTwipsOf(QPageSize(QPageSize::A4));
        ReportRecorder recorder;
        PrintRecorder jobs;
        DataReport1 report;
        report.setDataSource(std::make_shared<SqlRecordSource>(m_db, AllLogs));
        report.printOut();
        // The page count of this first print job is kept, and a later print to Letter must match
        // it.
        const int letterPages = jobs.lastJob().pageCount;

        // While printer lives, the default printer's paper is A4, and show lays the report out on
        // it.
        DefaultPrinter printer(a4);
        report.show();
        const ReportRecorder::Shown& shown = recorder.shown().last();
        QCOMPARE(shown.paper, a4);
        QVERIFY(shown.pages.size() < letterPages);
        const double blockHeight = 1875;
        const double bodyBottom = a4.height() - 1440 - 45;
        // Every page but the last, which ends wherever the records run out, must have its lowest
        // detail text at or above the body's bottom and less than one block's height above it, so
        // no further block would have fitted.
        for (int p = 0; p + 1 < shown.pages.size(); ++p) {
            double bottom = 0;
            for (const PlacedText& t : shown.pages[p].texts)
                if (t.section == ReportLayout::Detail)
                    bottom = std::max(bottom, t.rect.bottom());
            QVERIFY2(bottom <= bodyBottom && bottom > bodyBottom - blockHeight,
                     qPrintable(QStringLiteral("page %1 ends at %2").arg(p + 1).arg(bottom)));
        }
        const QString path = TestSupport::newFolder() + "/Vellagons.pdf";
        report.saveAsPdf(path);
        // The PDF's media box, in points, must be the A4 size.
        QVERIFY(Fixtures::readFile(path).contains("/MediaBox [0 0 595.000000 842.000000]"));

        report.printOut(); // to a printer of Letter paper, chosen in the dialog
        QCOMPARE(jobs.lastJob().pageCount, letterPages);
        // Choosing A4 in the print options makes the next job the same number of pages as the A4
        // report shown.
        jobs.options().pageSize = QPageSize(QPageSize::A4);
        report.printOut();
        QCOMPARE(jobs.lastJob().pageCount, int(shown.pages.size()));
    }

    void aLongReportShowsAndSavesAsPdf() {
        QList<Log> logs;
        for (int i = 0; i < 25; ++i)
            logs << Log{QStringLiteral("Client %1").arg(i), 0.5, words(i * 10)};
        addLogs(logs);
        ReportRecorder recorder;
        DataReport1 report;
        report.setDataSource(std::make_shared<SqlRecordSource>(m_db, AllLogs));
        report.show();
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.shown()[0].caption, "Vellagons");
        const QList<ReportPage>& pages = recorder.shown()[0].pages;
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages[1].textsOf("Label1").isEmpty()); // the title on the first page only
        QCOMPARE(pages.last().textsOf("Function1").value(0).text(), "12.5 hours");
        const QString path = TestSupport::newFolder() + "/Vellagons.pdf";
        report.saveAsPdf(path);
        // The saved PDF must hold as many pages as the report shown.
        QCOMPARE(pdfPageCount(Fixtures::readFile(path)), pages.size());
    }
};

VELLAGON_TEST_MAIN(TestLogReport)
#include "test_log_report.moc"
