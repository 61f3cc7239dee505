/*
 * Tests PaymentEntry's two checks, disbursement and payment. Each check takes what was typed on a
 * tab and gives an Outcome: a refusal, a row of column values to write, and a confirmation text. A
 * check that passes also sets shared values (gstrClient, gstrLastName, gstrDescription), and the
 * tests read these back, so init resets the program state before each test. Several tests fill one
 * entry field by field to see the order in which refusals come.
 */
#include "TestSupport.h"
#include "billing/logic/PaymentEntry.h"
#include "core/logic/SharedState.h"
#include "platform/money/Currency.h"

namespace {

// The confirmation joins its lines with CR LF. Splitting on this puts the client at index 2, after
// the heading and a blank line.
const QString CrLf = QStringLiteral("\r\n");
// The row stores this day as "2026-03-04 00:00:00", and the confirmation shows it as 3/4/2026.
const QDate Day(2026, 3, 4);

} // namespace

class TestPaymentEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clears the shared values a previous test's saved entry would leave behind.
    void init() { TestSupport::freshProgram(); }

    // Each empty entry is told in the order of the tab, then the mended refusals; nothing is
    // to be written while any holds.
    void disbursementChecksInOrder() {
        // All text fields are empty and the date is null, so the first refusal is about the
        // client.
        PaymentEntry::Disbursement e;
        const QStringList expected = {
            "Please select or enter the name of a client before saving this disbursement record.",
            "Please select or enter the name of a disbursement vendor before saving this "
            "disbursement record.",
            "Please enter a description for the disbursment before saving this disbursement "
            "record.",
            "Please enter the amount of the disbursment before saving this disbursement record.",
            "Please select the date the disbursement was made before saving this disbursement "
            "record."};
        QStringList told;
        // Each field filled moves the refusal on to the next empty one. The five refusals are
        // collected and compared in order at the end.
        told << PaymentEntry::disbursement(e).refusal;
        e.client = "Smith, John";
        told << PaymentEntry::disbursement(e).refusal;
        e.payee = "Court Clerk";
        told << PaymentEntry::disbursement(e).refusal;
        e.description = "Filing fee";
        told << PaymentEntry::disbursement(e).refusal;
        e.amount = "abc";
        told << PaymentEntry::disbursement(e).refusal;
        QCOMPARE(told, expected);
        // "abc" is not empty, so it passes the amount's emptiness check. It is refused as money
        // only once the date is set too: the emptiness checks all come before the parsing.
        e.date = Day;
        PaymentEntry::Outcome out = PaymentEntry::disbursement(e);
        QVERIFY(out.refusal.startsWith("\"abc\" is not an amount of money."));
        // A refused entry has no row, so the caller has nothing to write.
        QVERIFY(out.row.isEmpty());
        e.amount = "$1,250.75";
        // The amount is now valid, so the client's form is checked next; a name without a comma is
        // refused.
        e.client = "John Smith";
        QVERIFY(PaymentEntry::disbursement(e).refusal.startsWith(
            "Please enter the client as last name, comma and blank, first name"));
        e.client = "Smith, John";
        // This is one character over the 100 allowed. The message names both the limit and the
        // present length.
        e.payee = QString(101, 'p');
        QCOMPARE(PaymentEntry::disbursement(e).refusal,
                 "The Vendor box can hold at most 100 characters; it holds 101 now. Shorten "
                 "it, then save or move on.");
    }

    // Either tab takes an amount to four decimals as typed, as the display tabs and the file
    // do. An amount written as money but more than a money column keeps to the ten-thousandth
    // is told as too large, naming the largest taken, and nothing is to be written.
    void takesAmountsUpToWhatTheFileKeeps() {
        // %1 is the amount as typed. The bound given is the largest magnitude taken, at four
        // decimals.
        const QString tooLarge = "\"%1\" is too large an amount of money. An amount can be at "
                                 "most 549,755,813,888.0002 dollars either way.";
        // These build entries that are valid apart from the amount, so only the amount decides the
        // outcome.
        const auto disbursement = [](const QString& amount) {
            return PaymentEntry::disbursement(
                {"Smith, John", "Court Clerk", "Filing fee", amount, Day});
        };
        const auto payment = [](const QString& amount) {
            return PaymentEntry::payment({"Smith, John", true, amount, Day});
        };
        // Pairs of typed and kept text. "$" and group commas are dropped, up to four decimals are
        // kept, and both bounds pass.
        for (const auto& [amount, kept] : {std::pair{"12.345", "12.345"},
                                           {"$1,250.7505", "1250.7505"},
                                           {"$549,755,813,888.0002", "549755813888.0002"},
                                           {"-549755813888.0002", "-549755813888.0002"}}) {
            // The same amount goes through both checks and must give the same result.
            for (const PaymentEntry::Outcome& out : {disbursement(amount), payment(amount)}) {
                QVERIFY2(out.refusal.isEmpty(), qPrintable(out.refusal));
                const QVariant stored =
                    out.row.value("Disbursement Amount", out.row.value("Payment Amount"));
                QCOMPARE(Currency::fromSqlValue(stored)->toString(), kept);
            }
            // The confirmation shows the amount as typed, on its own line between CR LFs, not as
            // it is kept.
            QVERIFY(payment(amount).confirmation.contains("\r\n" + QString(amount) + "\r\n"));
        }
        // These are refused as too large: one ten-thousandth past the bound, a cent past the
        // negative bound, and far beyond it.
        for (const char* amount : {"99999999999999999", "549,755,813,888.0003", "-$549755813888.01",
                                   "$922,337,203,685,477.58"})
            for (const PaymentEntry::Outcome& out : {disbursement(amount), payment(amount)}) {
                QCOMPARE(out.refusal, tooLarge.arg(amount));
                QVERIFY(out.row.isEmpty());
            }
        // A comma not placed as a thousands group makes the text unreadable as money. It is not
        // treated as too large.
        QCOMPARE(payment("12,34").refusal, "\"12,34\" is not an amount of money. Enter dollars "
                                           "and cents, such as 1250.75 or $1,250.75.");
    }

    // Blanks typed around either name are not stored (tabs are not blanks); the confirmation
    // and the shared client show the client as stored.
    void theNamesAreStoredWithoutSurroundingBlanks() {
        // Each case holds the typed client and the stored last and first names. A tab is kept
        // because only blanks are trimmed, and "Acme, " stores an empty first name.
        for (const auto& [typed, last, first] : {std::tuple{"Smith, John  ", "Smith", "John"},
                                                 {"  Smith  ,   John", "Smith", "John"},
                                                 {"Smith, John\t", "Smith", "John\t"},
                                                 {"Acme, ", "Acme", ""}}) {
            const PaymentEntry::Outcome payment = PaymentEntry::payment({typed, true, "150", Day});
            QCOMPARE(payment.row.value("Payment Client Last Name").toString(), last);
            QCOMPARE(payment.row.value("Payment Client First Name").toString(), first);
            QCOMPARE(payment.confirmation.split(CrLf).at(2), QString(last) + ", " + first);
            // After a passing payment, the shared client holds the trimmed name.
            QCOMPARE(gstrClient, QString(last) + ", " + first);
            const PaymentEntry::Outcome disbursement =
                PaymentEntry::disbursement({typed, "Court Clerk", "Filing fee", "150", Day});
            QCOMPARE(disbursement.row.value("Disbursement Client Last Name").toString(), last);
            QCOMPARE(disbursement.row.value("Disbursement Client First Name").toString(), first);
        }
    }

    // The row as stored and the confirmation with the amount as typed, the date as M/d/yyyy
    // and no line break after it.
    void disbursementRowAndConfirmation() {
        // The last name contains blanks. It is split off at the comma, not at the first blank.
        const PaymentEntry::Outcome out = PaymentEntry::disbursement(
            {"de la Cruz, Ana Maria", "Court Clerk", "Filing fee", "$1,250.75", Day});
        QVERIFY(out.refusal.isEmpty());
        QCOMPARE(out.row.value("Disbursement Client Last Name").toString(), "de la Cruz");
        QCOMPARE(out.row.value("Disbursement Client First Name").toString(), "Ana Maria");
        QCOMPARE(out.row.value("Disbursement Amount").toDouble(), 1250.75);
        QCOMPARE(out.row.value("Disbursement Date").toString(), "2026-03-04 00:00:00");
        // The last line is the date, with no CR LF after it.
        QCOMPARE(out.confirmation, "This record has been saved:" + CrLf + CrLf +
                                       "de la Cruz, Ana Maria" + CrLf + "Court Clerk" + CrLf +
                                       "Filing fee" + CrLf + "$1,250.75" + CrLf + "3/4/2026");
        QCOMPARE(gstrClient, "de la Cruz, Ana Maria");
        QCOMPARE(gstrLastName, "de la Cruz");
    }

    void paymentChecksRowAndConfirmation() {
        // A default Payment has an empty client and amount and a null date.
        PaymentEntry::Payment p;
        QCOMPARE(PaymentEntry::payment(p).refusal,
                 "Please select or enter the name of a client before saving this payment record.");
        p.client = "Smith, John";
        QCOMPARE(PaymentEntry::payment(p).refusal,
                 "Please enter the amount of the payment before saving this payment record.");
        // Non-empty text passes the emptiness check, so the date's refusal comes next.
        p.amount = "1e5";
        QCOMPARE(PaymentEntry::payment(p).refusal,
                 "Please select the date the payment was made before saving this payment record.");
        p.date = Day;
        // With the date set, "1e5" is not accepted as an amount, and no row is made.
        QVERIFY(PaymentEntry::payment(p).row.isEmpty());
        p.amount = "150";
        PaymentEntry::Outcome out = PaymentEntry::payment(p);
        // fee was never set here, so its default gives the description "Legal fee".
        QCOMPARE(out.row.value("Payment Description").toString(), "Legal fee");
        QCOMPARE(out.confirmation, "This record has been saved:" + CrLf + CrLf + "Smith, John" +
                                       CrLf + "Legal fee" + CrLf + "150" + CrLf + "3/4/2026");
        // Turning fee off stores "Disbursement" instead, and the shared description follows.
        p.fee = false;
        out = PaymentEntry::payment(p);
        QCOMPARE(out.row.value("Payment Description").toString(), "Disbursement");
        QCOMPARE(gstrDescription, "Disbursement");
    }
};

VELLAGON_TEST_MAIN(TestPaymentEntry)
#include "test_payment_entry.moc"
