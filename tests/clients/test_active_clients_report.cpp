/*
 * Checks the Active Clients report made from the [Active Clients] table: the text of its four
 * columns, how zip codes print, that telephones and dates stay whole on one line, and the page
 * layout. Before each test, init starts a fresh program and opens a new database file, and cleanup
 * closes it afterwards. Each test inserts rows through client(), then reads the report in one of
 * two ways: through columns(), which joins each record's four fields with '|', or by laying out a
 * DataReport2 and looking at the texts placed on its pages.
 */
#include "Fixtures.h"
#include "TestSupport.h"
#include "WholeFigures.h"
#include "clients/logic/ActiveClientsReport.h"
#include "platform/database/Database.h"
#include "platform/reporting/ReportData.h"
#include "reports/DataReport2.h"

namespace {

// The report ends each line within a column with a lone CR, so the expected strings are built with
// it.
const QString CR = "\r";
// Telephones and dates join their parts with non-breaking spaces, so the expected strings use this
// and not a plain space.
const QString NB = QString(QChar::Nbsp);

} // namespace

class TestActiveClientsReport : public QObject {
    Q_OBJECT

    Database m_db;

    // Inserts one row holding only the given fields. The three lists are filled in the same loop,
    // so each column name lines up with its mark and its value. Values are bound as parameters, so
    // a null QVariant stores Null.
    void client(const QVariantMap& fields) {
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            columns << "[" + it.key() + "]";
            marks << "?";
            values << it.value();
        }
        m_db.write("INSERT INTO [Active Clients] (" + columns.join(", ") + ") VALUES (" +
                       marks.join(", ") + ")",
                   values);
    }

    // The four columns of each client, in report order: Client | CaseInfo | Defendant | To do.
    QStringList columns() {
        // The records are read again on each call, so every row inserted before the call is in
        // them.
        const auto records = ActiveClientsReport::records(m_db);
        QStringList rows;
        for (int row = 0; row < records->rowCount(); ++row) {
            QStringList row4;
            for (const char* column : {"Client", "CaseInfo", "Defendant", "Things To Do"})
                row4 << records->value(row, QLatin1String(column)).toString();
            // An empty column leaves two bars side by side; a client with nothing but a name gives
            // "Cy Best|||".
            rows << row4.join('|');
        }
        return rows;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        // A new file for each test, so no test sees rows left by another.
        m_db = Database::open(Fixtures::newDatabase(TestSupport::newFolder() + "/report.mdb"));
    }
    void cleanup() { m_db.close(); }

    // Pieces stay out when their field is Null or empty; the city line needs city and state;
    // telephones go through the mask whichever form they are stored in; rows in name order.
    void theFourColumns() {
        // Zorn is inserted first but comes out last: the rows are sorted by name, and the
        // lowercase "cole" falls between Best and Zorn, so case plays no part in the order.
        client({{"Client Last Name", "Zorn"}, {"Client First Name", "Al"}});
        // There is a city but no state, so no city line is printed, and the empty Referrer adds
        // nothing either; the row is the name alone.
        client({{"Client Last Name", "Best"},
                {"Client First Name", "Cy"},
                {"Active Client City", "Dover"},
                {"Active Client Zip Code", "19901"},
                {"Active Client Referrer", ""}});
        // This row has an empty second address and an empty cell telephone, and neither leaves a
        // line. The home telephone is stored as bare digits and the work telephone already masked,
        // yet both print as "(775) 555-…".
        client({{"Client Last Name", "cole"},
                {"Client First Name", "Di"},
                {"Active Client First Address", "1 Elm St"},
                {"Active Client Second Address", ""},
                {"Active Client Third Address", "Suite 4"},
                {"Active Client City", "Reno"},
                {"Active Client State", "NV"},
                {"Active Client Home Telephone", "7755550100"},
                {"Active Client Work Telephone", "(775) 555-0101"},
                {"Active Client Cell Telephone", ""},
                {"Active Client Alternative Telephone", "(775) 555-0102"},
                {"Active Client Email Address", "di@example.com"},
                {"Active Client Retainer Date", "2005-01-05 00:00:00"},
                {"Active Client Referrer", "Jo"},
                {"Active Client Retainer Terms", "Hourly"},
                {"Active Client Claim Type", "Injury"},
                {"Active Client Forum", "Court"},
                {"Active Client Claim Number", "12-3"},
                {"Active Client Opposing Attorney", "Roe"},
                {"Active Client OPA Telephone", "7755550199"},
                {"Active Client Things To Do", "Call\r\nFile"}});
        // Besides the name, the cell telephone lands in the first column, the claim type in the
        // second and the defendant in the third.
        client({{"Client Last Name", "Ames"},
                {"Client First Name", "Bo"},
                {"Active Client Defendant", "Acme"},
                {"Active Client Cell Telephone", "0755550100"},
                {"Active Client Claim Type", "Contract"}});
        QCOMPARE(
            columns(),
            (QStringList{
                "Bo Ames" + CR + "Cell: (075)" + NB + "555-0100|" + CR + "Claim Type: Contract|" +
                    CR + "Defendant: Acme|",
                "Cy Best|||",
                "Di cole" + CR + "1 Elm St" + CR + "Suite 4" + CR + "Reno, NV" + CR +
                    "Home: (775)" + NB + "555-0100" + CR + "Work: (775)" + NB + "555-0101" + CR +
                    "Alternative: (775)" + NB + "555-0102" + CR + "Email: di@example.com" + CR +
                    CR + "|Retainer Date: January" + NB + "5," + NB + "2005" + CR + "Referrer: Jo" +
                    CR + "Retainer Terms: Hourly" + CR + "Claim Type: Injury" + CR +
                    "Forum: Court" + CR + "Claim Number: 12-3|" + CR + "Opposing Attorney: Roe" +
                    CR + "OPA Telephone: (775)" + NB + "555-0199|Call\r\nFile",
                "Al Zorn|||",
            }));
    }

    // A zip code prints as its box shows it, whichever form the file holds; two blanks stand
    // before it only when there is one.
    void zipCodesPrintAsTheBoxShowsThem() {
        // Each pair holds the stored zip and the text expected after "Albany, NY". Both Null and
        // "" print nothing and get no leading blanks.
        const QList<std::pair<QVariant, QString>> zips{{"12207", "  12207"},
                                                       {"12207-", "  12207"},
                                                       {"12207-    ", "  12207"},
                                                       {"122071234", "  12207-1234"},
                                                       {"12207-1234", "  12207-1234"},
                                                       {"", ""},
                                                       {QVariant(), ""},
                                                       {"K1A 0B1", "  K1A 0B1"}};
        // Last names C0 to C7 sort in the same order as the list, so row i checks pair i.
        int n = 0;
        for (const auto& [stored, printed] : zips)
            client({{"Client Last Name", QStringLiteral("C%1").arg(n++)},
                    {"Client First Name", "X"},
                    {"Active Client City", "Albany"},
                    {"Active Client State", "NY"},
                    {"Active Client Zip Code", stored}});
        QStringList expected;
        for (int i = 0; i < zips.size(); ++i)
            expected << QStringLiteral("X C%1\rAlbany, NY%2|||").arg(i).arg(zips[i].second);
        QCOMPARE(columns(), expected);
    }

    // A telephone number or a retainer date stays whole on one line of its column, also after
    // a caption long enough to wrap the line before it.
    void telephonesAndDatesStayWholeInTheirColumns() {
        // Every figure is put after a caption, so a long caption such as "OPA Telephone:" would
        // push the number onto a new line if it broke there.
        client({{"Client Last Name", "Roe"},
                {"Client First Name", "Al"},
                {"Active Client Alternative Telephone", "7755550102"},
                {"Active Client Retainer Date", "2026-09-30 00:00:00"},
                {"Active Client Opposing Attorney", "Moe"},
                {"Active Client OPA Telephone", "7755550199"}});
        DataReport2 report;
        report.setDataSource(ActiveClientsReport::records(m_db));
        const ReportPage& page = report.document().page(0);
        const QList<std::pair<QString, QString>> figures = {{"Text1", "(775) 555-0102"},
                                                            {"Text2", "(775) 555-0199"},
                                                            {"Text3", "September 30, 2026"}};
        for (const auto& [control, figure] : figures) {
            const PlacedText column = page.textsOf(control).value(0);
            const auto whole = std::find_if(
                column.lines.begin(), column.lines.end(), [&figure = figure](const QString& line) {
                    // Non-breaking spaces become plain ones before matching, since the expected
                    // figures are written with plain spaces.
                    return QString(line).replace(QChar::Nbsp, ' ').contains(figure);
                });
            QVERIFY2(whole != column.lines.end(), qPrintable(column.lines.join(" | ")));
            // The whole figure, measured in the column's own font, must fit within the column's
            // width, so it cannot have been wrapped.
            QVERIFY(WholeFigures::widthTwips(*whole, column.font.name, column.font.size) <=
                    column.rect.width());
        }
    }

    // The layout: the title once, four underlined headings on every page over their columns,
    // no page numbers; a band of a name alone keeps its height; the columns grow with their
    // lines, which break at CR, at LF and at CR LF alike.
    void theLayout() {
        // Sixty clients fill more than one page. The names are padded to two digits, so name order
        // matches i, and Name00 alone gets a to-do text that breaks at CR, LF and CR LF.
        for (int i = 0; i < 60; ++i)
            client({{"Client Last Name", QStringLiteral("Name%1").arg(i, 2, 10, QChar('0'))},
                    {"Client First Name", "A"},
                    {"Active Client Things To Do", i == 0 ? "one\rtwo\nthree\r\nfour" : ""}});
        DataReport2 report;
        report.setDataSource(ActiveClientsReport::records(m_db));
        ReportDocument& document = report.document();
        QVERIFY(document.pageCount() > 1);
        QCOMPARE(report.caption(), "Active Clients Report");

        const ReportPage& first = document.page(0);
        QCOMPARE(first.texts.first().text(), "Vellagon Active Clients Report");
        QCOMPARE(first.texts.first().font.size, 14.25);
        QCOMPARE(first.textsOf("Text4").first().lines,
                 (QStringList{"one", "two", "three", "four"}));
        // The name texts of the first page, in order; names[0] is Name00.
        const QList<PlacedText> names = first.textsOf("Text1");
        // A band is 480 twips unless a column needs more: the first has four lines.
        QCOMPARE(names[2].rect.top() - names[1].rect.top(), 480.0);
        // Name00's band is taller than 480 twips because its to-do column has four lines.
        QVERIFY(names[1].rect.top() - names[0].rect.top() > 480.0);

        // Every page, not just the first, must repeat the headings in Section2.
        for (int p = 0; p < document.pageCount(); ++p) {
            const ReportPage& page = document.page(p);
            QStringList headings;
            for (const PlacedText& t : page.texts)
                if (t.section == "Section2")
                    headings << t.text();
            QCOMPARE(headings, (QStringList{"Client Information", "Defendant", "Case Information",
                                            "Priority Things To Do"}));
            // Four lines per page, the same number as the four underlined headings.
            QCOMPARE(page.lines.size(), 4);
            for (const PlacedText& t : page.texts)
                QVERIFY(t.section != "Section3"); // no page footer, no page numbers
        }
    }
};

VELLAGON_TEST_MAIN(TestActiveClientsReport)
#include "test_active_clients_report.moc"
