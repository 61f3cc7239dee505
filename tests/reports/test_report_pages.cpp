// The pages of two reports of a few hundred logs, compared text for text and place for place
// with their recording (pages/*.txt): the log report, read from a statement and from a Display
// window's data control (notes of many lines, blocks split between pages), and an invoice
// ("Page n of N" at every foot). A change of the layout that moves anything shows here.
//
// To record the pages again on purpose, run the test with VELLAGON_RECORD_PAGES=1: it writes
// the files and fails, so that a recording never passes unseen.

#include "Fixtures.h"
#include "PrintRecorder.h"
#include "TestSupport.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "platform/reporting/DataControlRecords.h"
#include "platform/reporting/ReportData.h"
#include "platform/reporting/ReportDocument.h"
#include "reports/DataReport1.h"
#include "reports/DataReport3.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

const QString AllLogs = QStringLiteral("Select * From Vellagons ORDER BY [Beginning Time]");
constexpr int Logs = 200;
constexpr double Tolerance = 0.01; // twips: far below anything a reader could see

const QString& pagesFolder() {
    static const QString folder = QStringLiteral(VELLAGON_REPORT_PAGES);
    return folder;
}

// Notes as people write them: words of every length, line breaks of both kinds, an empty
// line, now and then a word too long for a line; a few so long that their block is split
// between pages, one longer than a page.
QString notesOf(int log, QRandomGenerator& random) {
    static const QStringList words{
        "Telephone", "conference", "with", "client",      "re:",       "deposition", "schedule;",
        "motion",    "reviewed",   "and",  "drafted",     "a",         "reply.",     "Court",
        "W.",        "statute",    "of",   "limitations", "$1,250.00", "Ωμέγα",      "2–3"};
    int length = random.bounded(400);
    if (log % 37 == 5)
        length = 6000 + random.bounded(3000);
    if (log == 101)
        length = 16000;
    if (log % 11 == 3)
        length = 0;
    QString notes;
    while (notes.size() < length) {
        const int pick = random.bounded(40);
        if (pick == 0)
            notes += QStringLiteral("Supercalifragilistic").repeated(4 + random.bounded(4));
        else if (pick < 8)
            notes += QString(2 + random.bounded(9), QChar(u'a' + random.bounded(26)));
        else
            notes += words[random.bounded(int(words.size()))];
        const int gap = random.bounded(60);
        notes += gap == 0   ? QStringLiteral("\r\n")
                 : gap == 1 ? QStringLiteral("\n\n")
                            : QStringLiteral(" ");
    }
    notes.truncate(length);
    return notes;
}

void addLogs(const Database& db, int logs = Logs, quint32 seed = 20260315) {
    QRandomGenerator random(seed);
    QDateTime begins(QDate(2025, 1, 6), QTime(8, 30));
    db.transaction([&] {
        for (int i = 0; i < logs; ++i) {
            const int tenths = 1 + random.bounded(80);
            const QDateTime ends = begins.addSecs(tenths * 360);
            db.write(
                "INSERT INTO Vellagons (Client, Project, Employee, Rate, Vellagon, [Log "
                "Summary], [Beginning Time], [Ending Time], Duration, Fee) VALUES (?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?)",
                {i % 2 ? QStringLiteral("Smith, John") : QStringLiteral("Client %1").arg(i % 9),
                 i % 5 ? QStringLiteral("MARKETING") : QStringLiteral("Appeal of the county"),
                 QStringLiteral("Doe, Jane"), QString::number(100 + 25 * (i % 4)),
                 notesOf(i, random),
                 i % 7 ? QStringLiteral("Research")
                       : QStringLiteral("Court appearance re: "
                                        "the hearing of the "
                                        "motion to dismiss"),
                 begins.toString("yyyy-MM-dd HH:mm:ss"), ends.toString("yyyy-MM-dd HH:mm:ss"),
                 tenths / 10.0, tenths * (100 + 25 * (i % 4)) / 10.0});
            begins = ends.addSecs(600 + 3600 * random.bounded(20));
        }
    });
}

QString number(double v) {
    return QString::number(v, 'g', 10);
}

// A page, a row for each text (with its first line) and each line drawn; the further lines of
// a text follow it, indented.
QStringList pageText(const ReportPage& page) {
    QStringList out{QStringLiteral("page\t%1").arg(page.number)};
    for (const PlacedText& t : page.texts) {
        QStringList row{t.section,
                        t.control,
                        QString::number(t.row),
                        number(t.rect.left()),
                        number(t.rect.top()),
                        number(t.rect.width()),
                        number(t.rect.height()),
                        t.font.name,
                        number(t.font.size),
                        QStringLiteral("%1%2%3")
                            .arg(int(t.font.bold))
                            .arg(int(t.font.italic))
                            .arg(int(t.font.underline)),
                        QString::number(int(t.alignment)),
                        number(t.lineHeight),
                        number(t.textTop),
                        QString::number(t.lines.size())};
        for (qsizetype k = 0; k < t.lines.size(); ++k) {
            row << number(t.lineX.value(k)) << t.lines[k];
            out << row.join('\t');
            row = QStringList{QString()};
        }
        if (t.lines.isEmpty())
            out << row.join('\t');
    }
    for (const PlacedLine& l : page.lines)
        out << QStringList{QStringLiteral("line"),
                           l.section,
                           l.control,
                           number(l.twips.x1()),
                           number(l.twips.y1()),
                           number(l.twips.x2()),
                           number(l.twips.y2())}
                   .join('\t');
    return out;
}

QStringList pagesText(const ReportRecorder::Shown& shown) {
    QStringList out;
    out << QStringLiteral("report\t%1\tpaper\t%2\t%3\tpages\t%4")
               .arg(shown.caption, number(shown.paper.width()), number(shown.paper.height()))
               .arg(shown.pages.size());
    for (const ReportPage& page : shown.pages)
        out << pageText(page);
    return out;
}

// Whether two rows agree: the same fields, numbers within the tolerance.
bool sameRow(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const QStringList x = a.split('\t');
    const QStringList y = b.split('\t');
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        bool xNumber = false;
        bool yNumber = false;
        const double xv = x[i].trimmed().toDouble(&xNumber);
        const double yv = y[i].trimmed().toDouble(&yNumber);
        if (x[i] != y[i] && !(xNumber && yNumber && std::abs(xv - yv) <= Tolerance))
            return false;
    }
    return true;
}

// Empty when the pages are those recorded under name, else where they first differ.
QString compareWithRecording(const ReportRecorder::Shown& shown, const QString& name) {
    const QStringList actual = pagesText(shown);
    const QString path = pagesFolder() + '/' + name;
    if (qEnvironmentVariableIsSet("VELLAGON_RECORD_PAGES")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return "cannot write " + path;
        file.write((actual.join('\n') + '\n').toUtf8());
        return "recorded " + path;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "no recording " + path;
    QStringList expected = QString::fromUtf8(file.readAll()).split('\n');
    if (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    QString page;
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString a = actual.value(i);
        const QString e = expected.value(i);
        if (e.startsWith(QLatin1String("page\t")))
            page = e;
        if (!sameRow(a, e))
            return QStringLiteral("%1, row %2 (%3):\nexpected %4\nactual   %5")
                .arg(name)
                .arg(i + 1)
                .arg(page, e, a);
    }
    return {};
}

} // namespace

class TestReportPages : public QObject {
    Q_OBJECT

    QString m_path;
    Database m_db;

private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshProgram();
        m_path = Fixtures::newDatabase(TestSupport::newFolder() + "/logs.mdb");
        m_db = Database::open(m_path);
        addLogs(m_db);
    }

    void cleanupTestCase() { m_db.close(); }

    // A report of a few thousand logs: each page laid out again, in any order, before or after
    // the count has gone past it, and with its records read in chunks of any size, is the page
    // laid out first in order; and the pages (their totals too) are those of the same records
    // read whole at once.
    void pagesLaidOutAgainAreThoseLaidOutFirst() {
        const Database db =
            Database::open(Fixtures::newDatabase(TestSupport::newFolder() + "/many.mdb"));
        addLogs(db, 3000, 19990101);
        const std::optional<DataControl::TableSet> set = DataControl::tableSet(db, AllLogs);
        QVERIFY(set);
        const auto chunked = [&](int chunkRows) {
            return std::make_shared<TableRecords>(db, set->table, set->fields, set->ids, chunkRows);
        };
        ReportDocument first(DataReport1::makeLayout(), chunked(TableRecords::DefaultChunkRows));
        const int pages = first.pageCount();
        QVERIFY2(pages > 600, qPrintable(QString::number(pages)));
        QList<QStringList> inOrder;
        for (int i = 0; i < pages; ++i)
            inOrder << pageText(first.page(i));

        auto whole = std::make_shared<StoredRecords>();
        Database::Rows rows;
        const QStringList columns =
            db.readRows("SELECT * FROM Vellagons ORDER BY [Beginning Time], rowid", {}, rows);
        whole->setRows(columns, std::move(rows));
        ReportDocument read(DataReport1::makeLayout(), whole);
        QCOMPARE(read.pageCount(), pages);
        for (int i = 0; i < pages; ++i)
            QCOMPARE(pageText(read.page(i)), inOrder[i]);

        for (const int chunkRows : {1, 7, 4000}) {
            ReportDocument again(DataReport1::makeLayout(), chunked(chunkRows));
            QRandomGenerator random(chunkRows);
            for (int k = 0; k < 50; ++k) {
                const int i = random.bounded(pages);
                QCOMPARE(pageText(again.page(i)), inOrder[i]);
            }
            QCOMPARE(again.pageCount(), pages);
            QCOMPARE(pageText(again.page(pages - 1)), inOrder.last());
        }

        // In a font too large for the figures' rows, where a figure shown smaller changes
        // its row's height, the count measures them as the pages lay them out.
        ReportLayout large = DataReport1::makeLayout();
        large.detail().setFontSize(15);
        ReportDocument inLarge(large, chunked(TableRecords::DefaultChunkRows));
        const int largePages = inLarge.pageCount();
        QVERIFY(largePages > pages);
        QList<QStringList> largeInOrder;
        for (int i = 0; i < largePages; ++i)
            largeInOrder << pageText(inLarge.page(i));
        ReportDocument largeAgain(large, chunked(7));
        QRandomGenerator random(15);
        for (int k = 0; k < 50; ++k) {
            const int i = random.bounded(largePages);
            QCOMPARE(pageText(largeAgain.page(i)), largeInOrder[i]);
        }
        QCOMPARE(largeAgain.pageCount(), largePages);
    }

    void theLogReportKeepsItsPages() {
        ReportRecorder recorder;
        DataReport1 report;
        report.setDataSource(std::make_shared<SqlRecordSource>(m_db, AllLogs, QVariantList(),
                                                               report.layout().boundColumns()));
        report.show();

        // The Display window's road: the rows of its data control, in its order.
        DataControl control;
        control.setDatabasePath(m_path);
        control.setRecordSource(AllLogs);
        QVERIFY(control.Refresh());
        QVERIFY(control.MoveLast()); // the control keeps its row
        report.setDataSource(
            std::make_shared<DataControlRecords>(control, report.layout().boundColumns()));
        report.show();
        QCOMPARE(control.AbsolutePosition(), Logs);

        QCOMPARE(recorder.shown().size(), 2);
        for (const ReportRecorder::Shown& shown : recorder.shown()) {
            const QString fault = compareWithRecording(shown, "log_report.txt");
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void anInvoiceKeepsItsPagesAndItsPageNumbers() {
        ReportRecorder recorder;
        DataReport3 report;
        report.section("Section4").control("Label1").caption = "Marrow & Ives\r\nAttorneys at Law";
        report.section("Section4").control("Label2").caption = "March 15, 2026";
        report.section("Section4").control("Label3").caption = "John Smith\r\n1 Main Street";
        report.section("Section4").control("Label4").caption = "Re: Services rendered";
        report.section("Section4").control("Label5").caption = "Dear Mr. Smith:";
        report.section("Section5").control("Label6").caption = "Sincerely,\r\n\r\nJane Doe";
        report.setDataSource(std::make_shared<SqlRecordSource>(
            m_db,
            "SELECT Client, Employee, Rate, [Beginning Time], Duration, Fee, [Log Summary] FROM "
            "Vellagons WHERE Client = ? ORDER BY [Beginning Time]",
            QVariantList{"Smith, John"}));
        report.show();
        QCOMPARE(recorder.shown().size(), 1);
        const QString fault = compareWithRecording(recorder.shown()[0], "invoice.txt");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

VELLAGON_TEST_MAIN(TestReportPages)
#include "test_report_pages.moc"
