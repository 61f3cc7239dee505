/*
 * Tests the LetterHeading functions that build an invoice or statement letter from a client. It
 * covers splitting a "Last, First" display name and composing the address, Re, greeting and
 * closing parts from a client row. It also covers finding that row in a database and putting the
 * parts and fonts on a DataReport3's controls. Most rows are built in memory from smith(); only
 * the lookup test uses a fixture database file. Every expected part breaks its lines with CR LF.
 */
#include "Fixtures.h"
#include "TestSupport.h"
#include "billing/logic/LetterHeading.h"
#include "core/logic/SharedState.h"
#include "platform/database/Database.h"
#include "reports/DataReport3.h"

using namespace LetterHeading;

namespace {

// Expected texts are joined with this, so a part that broke lines with a bare LF would fail the
// comparisons.
const QString CrLf = QStringLiteral("\r\n");
// A null QVariant of string type, standing for a column never set. The tests rely on it acting
// differently from an empty string: rePart gives one CR LF for null but nothing for empty.
const QVariant Null = QVariant(QMetaType::fromType<QString>());

// A row with the address of most cases: 12 Main St, Albany, NY 122071234.
ClientFields smith() {
    ClientFields row;
    row.firstAddress = QStringLiteral("12 Main St");
    // An empty second address and a null third one are both left out of the address block, as the
    // first expectation in composesTheAddressBlock shows.
    row.secondAddress = QStringLiteral("");
    row.thirdAddress = Null;
    row.city = QStringLiteral("Albany");
    row.state = QStringLiteral("NY");
    // Nine digits with no dash; zipText prints them as 12207-1234.
    row.zipCode = QStringLiteral("122071234");
    row.reLine = Null;
    row.greeting = Null;
    row.closing = Null;
    return row;
}

// Built last name first, as splitName returns it; addressPart prints the first name first, giving
// "John Smith".
const ClientName JohnSmith{QStringLiteral("Smith"), QStringLiteral("John")};

// The reference points into report, so it is valid only while that report lives.
const ReportControl& control(DataReport3& report, const char* section, const char* name) {
    return report.section(QLatin1String(section)).control(QLatin1String(name));
}

} // namespace

class TestLetterHeading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function, so each one starts from
    // TestSupport::freshProgram's state, including gintScratch.
    void init() { TestSupport::freshProgram(); }

    void splitsTheDisplayName() {
        const ClientName name = splitName(QStringLiteral("Smith, John"));
        QCOMPARE(name.last, QStringLiteral("Smith"));
        QCOMPARE(name.first, QStringLiteral("John"));
        // splitName leaves a position in the shared gintScratch; 6 matches the one-based position
        // of the comma in "Smith, John".
        QCOMPARE(gintScratch, 6);
        // Only the first ", " splits: the rest belongs to the first name.
        const ClientName firm = splitName(QStringLiteral("Acme, Inc, Legal Dept"));
        QCOMPARE(firm.last, QStringLiteral("Acme"));
        QCOMPARE(firm.first, QStringLiteral("Inc, Legal Dept"));
        // With no ", " at all, the whole text becomes the last name.
        QCOMPARE(splitName(QStringLiteral("Acme")).last, QStringLiteral("Acme"));
    }

    void composesTheAddressBlock() {
        ClientFields row = smith();
        // The name line comes first, then the nonblank address lines, then "city, state" followed
        // by two blanks and the formatted zip.
        QCOMPARE(addressPart(JohnSmith, row),
                 "John Smith" + CrLf + "12 Main St" + CrLf + "Albany, NY  12207-1234");
        // Without a city the zip stands alone after the two blanks.
        row.city = QStringLiteral("");
        QCOMPARE(addressPart(JohnSmith, row),
                 "John Smith" + CrLf + "12 Main St" + CrLf + "  12207-1234");
        // A line of blanks only is left out; leading blanks are kept; the city is trimmed.
        row = smith();
        row.firstAddress = QStringLiteral("   ");
        row.secondAddress = QStringLiteral("  Suite 4 ");
        row.city = QStringLiteral(" Albany ");
        row.zipCode = Null;
        // The blank first address is dropped, and the null zip leaves only the two blanks after
        // the state.
        QCOMPARE(addressPart(JohnSmith, row),
                 "John Smith" + CrLf + "  Suite 4 " + CrLf + "Albany, NY  ");
    }

    void printsZipCodesAsTheContactWindowShowsThem() {
        QCOMPARE(zipText(QStringLiteral("12207")), QStringLiteral("12207"));
        // Fewer than nine digits are printed as given, with no dash.
        QCOMPARE(zipText(QStringLiteral("1220")), QStringLiteral("1220"));
        // The value is trimmed first, then a dash is put after the fifth digit.
        QCOMPARE(zipText(QStringLiteral(" 122071234 ")), QStringLiteral("12207-1234"));
        // The mask's own dash is not doubled, and a dash with nothing after it is dropped.
        QCOMPARE(zipText(QStringLiteral("12207-1234")), QStringLiteral("12207-1234"));
        QCOMPARE(zipText(QStringLiteral("12207-")), QStringLiteral("12207"));
        QCOMPARE(zipText(QStringLiteral("")), QString());
        QCOMPARE(zipText(Null), QString());
    }

    void composesReGreetingAndClosing() {
        ClientFields row = smith();
        // Re: never set gives one empty line, empty gives nothing.
        QCOMPARE(rePart(row), CrLf);
        row.reLine = QStringLiteral("");
        QCOMPARE(rePart(row), QString());
        row.reLine = QStringLiteral("Smith v. Jones");
        // A set Re text is followed by a single CR LF.
        QCOMPARE(rePart(row), "Smith v. Jones" + CrLf);

        const QString dear = "Dear Client:" + CrLf + CrLf;
        // "Dear Client:" and a blank line always lead. With no greeting set, the body that follows
        // depends on the letter type.
        QCOMPARE(greetingPart(row, Letter::Invoice),
                 dear + "This is your current statement for services rendered." + CrLf);
        // An empty greeting takes the default body just as a null one does.
        row.greeting = QStringLiteral("");
        QCOMPARE(greetingPart(row, Letter::DisbursementsStatement),
                 dear +
                     "This is your current statement for disbursements we have rendered on your "
                     "behalf." +
                     CrLf);
        QCOMPARE(greetingPart(row, Letter::PaymentsStatement),
                 dear + "This is your current statement of payments made by you." + CrLf);
        row.greeting = QStringLiteral("Thank you for your business.");
        // A set greeting replaces the default body for any letter type.
        QCOMPARE(greetingPart(row, Letter::PaymentsStatement),
                 dear + "Thank you for your business." + CrLf);

        // The default closing is followed by three line breaks, leaving room above the signature.
        const QString yours = "Very truly yours," + CrLf + CrLf + CrLf;
        QCOMPARE(closingPart(row, Letter::Invoice), yours);
        row.closing = QStringLiteral("");
        QCOMPARE(closingPart(row, Letter::PaymentsStatement), yours);
        row.closing = QStringLiteral("Payment is due in 30 days.");
        // For an invoice, a set closing replaces the default.
        QCOMPARE(closingPart(row, Letter::Invoice), "Payment is due in 30 days." + CrLf);
        // For a disbursements statement, the set closing is followed by three breaks, and then the
        // default closing is still added.
        QCOMPARE(closingPart(row, Letter::DisbursementsStatement),
                 "Payment is due in 30 days." + CrLf + CrLf + CrLf + yours);
    }

    void findsTheClientExactlyOrGivesTheNameLineAlone() {
        // The rows are written straight into a new fixture file. Their names hold a single quote
        // and the LIKE wildcards % and _, so the lookup must carry the quote through and compare
        // literally.
        const QString path = Fixtures::newDatabase(TestSupport::newFolder() + "/clients.mdb");
        Fixtures::execRaw(path,
                          {"INSERT INTO [Active Clients] ([Client Last Name], [Client First Name], "
                           "[Active Client First Address], [Active Client Greeting]) VALUES "
                           "('O''Brien', 'Pat', '1 Elm St', 'Hello.')",
                           "INSERT INTO [Active Clients] ([Client Last Name], [Client First Name]) "
                           "VALUES ('100%_Corp', 'Ann')"});
        const Database db = Database::open(path);
        // Finding this row shows the single quote in the last name reaches the query intact.
        const std::optional<ClientFields> obrien = findClient(db, {"O'Brien", "Pat"});
        QVERIFY(obrien);
        QCOMPARE(obrien->firstAddress.toString(), QStringLiteral("1 Elm St"));
        // The INSERT left the closing column out, so it reads back null.
        QVERIFY(obrien->closing.isNull());
        // A client added through the clients list has only its names.
        const std::optional<ClientFields> corp = findClient(db, {"100%_Corp", "Ann"});
        QVERIFY(corp);
        // With only the names set, the block is the name line and then the two blanks that stand
        // between the empty state and the empty zip.
        QCOMPARE(addressPart({"100%_Corp", "Ann"}, *corp), "Ann 100%_Corp" + CrLf + "  ");
        // Case and blanks count; wildcards are no wildcards.
        QVERIFY(!findClient(db, {"o'brien", "Pat"}));
        QVERIFY(!findClient(db, {"O'Brien", "Pat "}));
        // "100__Corp" would match "100%_Corp" if _ were read as a one-character wildcard.
        QVERIFY(!findClient(db, {"100__Corp", "Ann"}));

        // A client whose row is gone: the name line, nothing else, no error.
        const Parts gone = compose({"Gone", "Al"}, findClient(db, {"Gone", "Al"}), Letter::Invoice);
        QCOMPARE(gone.address, "Al Gone" + CrLf);
        QVERIFY(gone.re.isEmpty() && gone.greeting.isEmpty() && gone.closing.isEmpty());
    }

    void setsTheCaptionsWithTheirBlankLines() {
        DataReport3 report;
        // The parts are given in the order address, Re, greeting, closing, as the assertions below
        // map them to Label3, Label4, Label5 and Label6.
        const Parts parts{"John Smith", "Re", "Dear", "Yours"};
        setCaptions(report, letterheadPart("Law Office" + CrLf + "Albany"), parts,
                    QDate(2026, 12, 8));
        const QString blank = CrLf + CrLf;
        // Every caption ends with two CR LF; the letterhead gets one more.
        QCOMPARE(control(report, "Section4", "Label1").caption,
                 "Law Office" + CrLf + "Albany" + blank + CrLf);
        // The date is spelled with the full month name and an unpadded day.
        QCOMPARE(control(report, "Section4", "Label2").caption, "December 8, 2026" + blank);
        QCOMPARE(control(report, "Section4", "Label3").caption, "John Smith" + blank);
        QCOMPARE(control(report, "Section4", "Label4").caption, "Re" + blank);
        QCOMPARE(control(report, "Section4", "Label5").caption, "Dear" + blank);
        QCOMPARE(control(report, "Section5", "Label6").caption, "Yours" + blank);
    }

    void appliesTheLetterFonts() {
        // The sizes are given as text. By the assertions, Garamond 10.5 goes to the letterhead,
        // Courier New 11.5 to the parts and the closing, and Verdana 8.5 to Section1's body
        // fields.
        Fonts fonts{"Garamond", "10.5", "Courier New", "11.5", "Verdana", "8.5"};
        {
            DataReport3 report;
            applyFonts(report, fonts, Letter::Invoice);
            // The invoice rounds sizes half to even.
            QCOMPARE(control(report, "Section1", "Text5").font.name, QStringLiteral("Verdana"));
            // 8.5 rounds half to even, down to 8.
            QCOMPARE(control(report, "Section1", "Label8").font.size, 8.0);
            QCOMPARE(control(report, "Section4", "Label3").font.name,
                     QStringLiteral("Courier New"));
            // 11.5 rounds half to even, up to 12.
            QCOMPARE(control(report, "Section5", "Function1").font.size, 12.0);
            // The letterhead keeps its own font though its section took the report's.
            QCOMPARE(control(report, "Section4", "Label1").font.name, QStringLiteral("Garamond"));
            // 10.5 rounds half to even, down to 10.
            QCOMPARE(control(report, "Section4", "Label1").font.size, 10.0);
            // The page footer keeps the layout's.
            QCOMPARE(control(report, "Section3", "Label14").font.name, QStringLiteral("Arial"));
            QCOMPARE(control(report, "Section3", "Label14").font.size, 9.0);
        }
        {
            DataReport3 report;
            applyFonts(report, fonts, Letter::PaymentsStatement);
            // The statements keep the sizes as set.
            QCOMPARE(control(report, "Section4", "Label1").font.size, 10.5);
            QCOMPARE(control(report, "Section5", "Label6").font.size, 11.5);
            QCOMPARE(control(report, "Section1", "Text1").font.size, 8.5);
        }
        {
            // Fonts that are not set leave the layout's; the invoice sets a letterhead size
            // without a name, the statements do not.
            fonts = {"", "20", "", "", "", ""};
            DataReport3 invoice;
            applyFonts(invoice, fonts, Letter::Invoice);
            QCOMPARE(control(invoice, "Section4", "Label1").font.name, QStringLiteral("Arial"));
            // The invoice applies size 20 even though no font name is given, so the layout's Arial
            // stays.
            QCOMPARE(control(invoice, "Section4", "Label1").font.size, 20.0);
            // Label2 has no given size, so it keeps the layout's 8.25.
            QCOMPARE(control(invoice, "Section4", "Label2").font.size, 8.25);
            QCOMPARE(control(invoice, "Section1", "Text1").font.size, 9.0);
            DataReport3 statement;
            applyFonts(statement, fonts, Letter::DisbursementsStatement);
            // A statement ignores a size that has no name, so the layout's 14.25 stays.
            QCOMPARE(control(statement, "Section4", "Label1").font.size, 14.25);
        }
        {
            // A size that is no number keeps the layout's size.
            DataReport3 report;
            applyFonts(report, {"Garamond", "big", "", "", "", ""}, Letter::Invoice);
            QCOMPARE(control(report, "Section4", "Label1").font.name, QStringLiteral("Garamond"));
            // The name is still applied when the size text "big" cannot be read as a number.
            QCOMPARE(control(report, "Section4", "Label1").font.size, 14.25);
        }
    }
};

// VELLAGON_TEST_MAIN supplies main for this class; the moc include below is needed because a
// Q_OBJECT class is declared in a .cpp file.
VELLAGON_TEST_MAIN(TestLetterHeading)
#include "test_letter_heading.moc"
