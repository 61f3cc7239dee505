#include "Fixtures.h"
#include "TestSupport.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/money/Currency.h"
#include "platform/text/VbFormat.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace {

// Maps a refused amount to -1 so each case fits one QCOMPARE; no case expects raw -1.
qint64 rawOf(const std::optional<Currency>& c) {
    return c ? c->raw() : -1;
}

// Fails if f returns normally or throws an AppError of another number; other exceptions are not
// caught.
void expectOverflow(const std::function<void()>& f) {
    try {
        f();
        QFAIL("no overflow");
    } catch (const AppError& e) {
        QCOMPARE(e.number(), AppError::Overflow);
    }
}

} // namespace

class TestCurrency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void productIsExact() {
        // 33.33 × 1.1 = 36.663, raw 366630, with no float error.
        QCOMPARE(rawOf(Currency::product(u"33.33", u"1.1")), 366630);
        QCOMPARE(rawOf(Currency::product(u"150", u".4")), 600000);
        QCOMPARE(Currency::product(u"75", u"1.5")->toString(), "112.5");
        // "$", "," groups and surrounding spaces are accepted: 1000 × 2 = raw 20000000.
        QCOMPARE(rawOf(Currency::product(u"$1,000", u" 2 ")), 20000000);
        QCOMPARE(rawOf(Currency::product(u"-2.5", u"1.5")), -37500);
        QCOMPARE(rawOf(Currency::product(u"0.1", u"3")), 3000); // 0.30000000000000004 in float
        QCOMPARE(rawOf(Currency::product(u"125", u"1e-2")), 12500);
        // Half of the last place goes to the even neighbour, as CCur does.
        QCOMPARE(rawOf(Currency::product(u"0.0005", u"0.1")), 0);
        QCOMPARE(rawOf(Currency::product(u"0.0015", u"0.1")), 2);
        QCOMPARE(rawOf(Currency::product(u"-0.0015", u"0.1")), -2);
        // Just above half a unit rounds up to 1.
        QCOMPARE(rawOf(Currency::product(u"0.000050001", u"1")), 1);
        const QString tiny = QStringLiteral("0.") + QString(60, u'0') + u'1';
        // A factor with 61 decimals still multiplies and rounds to 0 instead of being refused.
        QCOMPARE(rawOf(Currency::product(tiny, u"5")), 0);
    }

    void productRefusesWhatIsNoAmount() {
        QVERIFY(!Currency::product(u"", u"1.5"));
        QVERIFY(!Currency::product(u"75", u""));
        QVERIFY(!Currency::product(u"abc", u"1.5"));
        QVERIFY(!Currency::product(u"75", u"1.5 hours"));
        // 999999999999999 × 1000 is raw 1e22, past the 64-bit range, so it is refused.
        QVERIFY(!Currency::product(u"999999999999999", u"1000"));
        const QString huge = QStringLiteral("1") + QString(40, u'0');
        QVERIFY(!Currency::product(huge, u"1"));
        QVERIFY(!Currency::product(huge, huge));
        // Exponent notation is taken (1e-2 above) but 1e30 is too large.
        QVERIFY(!Currency::product(u"1e30", u"1"));
    }

    void parse() {
        QCOMPARE(rawOf(Currency::parse(u"$1,234.50")), 12345000);
        QCOMPARE(rawOf(Currency::parse(u"-12.5")), -125000);
        QCOMPARE(rawOf(Currency::parse(u"12")), 120000);
        QCOMPARE(rawOf(Currency::parse(u" 7.25 ")), 72500);
        // 12345678.9 raw units round to 12345679.
        QCOMPARE(rawOf(Currency::parse(u"1234.56789")), 12345679);
        // Half a unit goes to even 0; 1.5 units go to 2.
        QCOMPARE(rawOf(Currency::parse(u"0.00005")), 0);
        QCOMPARE(rawOf(Currency::parse(u"0.00015")), 2);
        QCOMPARE(rawOf(Currency::parse(u"-$12.50")), -125000);
        // Both 64-bit limits parse exactly; one unit past the maximum is refused below.
        QCOMPARE(rawOf(Currency::parse(u"922337203685477.5807")),
                 std::numeric_limits<qint64>::max());
        QCOMPARE(Currency::parse(u"-922337203685477.5808")->raw(),
                 std::numeric_limits<qint64>::min());
        // Unlike product, parse refuses exponent notation such as "1e15".
        for (const char16_t* junk : {u"", u" ", u"$", u"-", u".", u"abc", u"12x", u"1.2.3", u"--1",
                                     u"922337203685477.5808", u"1e15"})
            QVERIFY2(!Currency::parse(junk), qPrintable(QString::fromUtf16(junk)));
    }

    void fromAndToDouble() {
        // fromDouble rounds to the nearest raw unit: 0.1 + 0.2 gives 3000, and the sign is
        // mirrored.
        QCOMPARE(Currency::fromDouble(36.663).raw(), 366630);
        QCOMPARE(Currency::fromDouble(0.1 + 0.2).raw(), 3000);
        QCOMPARE(Currency::fromDouble(1.00005).raw(), 10001);
        QCOMPARE(Currency::fromDouble(-1.00005).raw(), -10001);
        QCOMPARE(Currency::fromDouble(-0.0).raw(), 0);
        QCOMPARE(Currency::fromDouble(123456789012.3456).raw(), 1234567890123456LL);
        QCOMPARE(Currency(366630).toDouble(), 36.663);
        // Every amount written to a REAL column reads back as it was (up to 450 billion; the
        // bound is proved below).
        QRandomGenerator random(7);
        for (int i = 0; i < 100000; ++i) {
            // Magnitudes up to 2^52 are shifted right by 0 to 49 bits, so every size of amount,
            // negative too, is tried.
            const qint64 raw = random.bounded(-(qint64(1) << 52), qint64(1) << 52) >> (i % 50);
            QCOMPARE(Currency::fromDouble(Currency(raw).toDouble()).raw(), raw);
        }
        // 1e16 dollars is raw 1e20, past the 64-bit range; NaN is refused the same way.
        expectOverflow([] { Currency::fromDouble(1e16); });
        expectOverflow([] { Currency::fromDouble(std::nan("")); });
    }

    // The largest amounts a money column keeps, and their neighbours below, come back from a
    // real file as written, either way; one ten-thousandth further two amounts share a double,
    // so the bound cannot be higher.
    void aMoneyColumnKeepsEveryAmountUpToItsBound() {
        // This slot needs a fresh program and database of its own.
        TestSupport::freshProgram();
        const QString path = Fixtures::newDatabase(TestSupport::newFolder() + "/money.mdb");
        QList<qint64> amounts;
        // MaxStored and the 2000 amounts below it, each with its negative: 4002 values.
        for (qint64 below = 0; below <= 2000; ++below)
            amounts << Currency::MaxStored - below << -(Currency::MaxStored - below);
        for (qint64 raw : amounts)
            QVERIFY(Currency(raw).fitsColumn());
        const Database db = Database::open(path);
        db.transaction([&] {
            for (qint64 raw : amounts)
                db.write("INSERT INTO Payments ([Payment Amount]) VALUES (?)",
                         {Currency(raw).toSqlValue()});
        });
        QSqlQuery read = db.exec(
            "SELECT [Payment Amount], typeof([Payment Amount]) FROM Payments ORDER BY rowid");
        for (qint64 raw : amounts) {
            QVERIFY(read.next());
            // Checks the amount was stored as a double, not an integer, so the REAL round trip is
            // what is tested.
            QCOMPARE(read.value(1).toString(), "real");
            QCOMPARE(Currency::fromSqlValue(read.value(0))->raw(), raw);
        }
        QVERIFY(!read.next());

        // One unit past the bound shares MaxStored's double, so it reads back as MaxStored.
        const Currency past(Currency::MaxStored + 1);
        QVERIFY(!past.fitsColumn());
        QVERIFY(!(-past).fitsColumn());
        QCOMPARE(past.toDouble(), Currency(Currency::MaxStored).toDouble());
        QCOMPARE(Currency::fromDouble(past.toDouble()).raw(), Currency::MaxStored);

        // Below the bound, everywhere: amounts spread over the whole range and every amount of
        // the last hundred dollars.
        QRandomGenerator random(11);
        for (int i = 0; i < 100000; ++i) {
            // The upper bound of bounded is exclusive, so + 1 lets MaxStored itself be drawn.
            const qint64 raw = random.bounded(-Currency::MaxStored, Currency::MaxStored + 1);
            QCOMPARE(Currency::fromDouble(Currency(raw).toDouble()).raw(), raw);
        }
        // All 1,000,000 raw units of the last hundred dollars. The plain if keeps the loop quiet,
        // and QFAIL names the first amount that fails.
        for (qint64 raw = Currency::MaxStored - 1'000'000; raw <= Currency::MaxStored; ++raw)
            if (Currency::fromDouble(Currency(raw).toDouble()).raw() != raw)
                QFAIL(qPrintable(Currency(raw).toString()));
    }

    // Every box of money takes one form of amount: an optional "-" and "$", dollars with or
    // without "," groups of three, and up to four decimals (more are rounded half to even);
    // anything else is refused rather than guessed at, and so is an amount past the largest a
    // money column keeps, which the message names as it is taken.
    void typedAmounts() {
        // tooLarge, when given, reports whether a refusal was for size rather than form.
        const auto typed = [](const char* text, bool* tooLarge = nullptr) {
            return rawOf(Currency::fromTyped(QString::fromLatin1(text), tooLarge));
        };
        QCOMPARE(typed("1250.75"), 12507500);
        QCOMPARE(typed("$1,250.75"), 12507500);
        QCOMPARE(typed("-$12.5"), -125000);
        QCOMPARE(typed(" 40 "), 400000);
        QCOMPARE(typed(".05"), 500);
        QCOMPARE(typed("12.345"), 123450);
        QCOMPARE(typed("$1,234.5678"), 12345678);
        QCOMPARE(typed("0.00015"), 2);
        // 2.5 units go to even 2, like 1.5 above.
        QCOMPARE(typed("0.00025"), 2);
        for (const char* junk : {"abc", "12x", "1,2,3", "-", "$", "1e5", "", ".", "12,34", "1 000",
                                 "$-5", "1,0000.5"}) {
            // Starts true to prove fromTyped clears it for text that is no amount.
            bool tooLarge = true;
            QVERIFY2(typed(junk, &tooLarge) == -1 && !tooLarge, junk);
        }
        QCOMPARE(typed("549,755,813,888.0002"), Currency::MaxStored);
        // .00024 rounds to .0002, so this is exactly -MaxStored.
        QCOMPARE(typed("-$549755813888.00024"), -Currency::MaxStored);
        for (const char* past : {"549755813888.0003", "-549,755,813,888.01", "99999999999999999",
                                 "922,337,203,685,477.5808"}) {
            bool tooLarge = false;
            QVERIFY2(typed(past, &tooLarge) == -1 && tooLarge, past);
        }
        QCOMPARE(Currency::tooLargeMessage("$1,000,000,000,000"),
                 "\"$1,000,000,000,000\" is too large an amount of money. An amount can be at "
                 "most 549,755,813,888.0002 dollars either way.");
    }

    void cstrText() {
        // Trailing zeros are dropped: raw 1125000 prints "112.5".
        QCOMPARE(Currency(1125000).toString(), "112.5");
        QCOMPARE(Currency(600000).toString(), "60");
        QCOMPARE(Currency(-2500).toString(), "-0.25");
        QCOMPARE(Currency(366630).toString(), "36.663");
        QCOMPARE(Currency(1).toString(), "0.0001");
        QCOMPARE(Currency(0).toString(), "0");
        QCOMPARE(Currency(12345678900000LL).toString(), "1234567890");
        // The minimum prints in full without overflowing.
        QCOMPARE(Currency(std::numeric_limits<qint64>::min()).toString(), "-922337203685477.5808");
    }

    void display() {
        // format rounds to cents: raw 50, 0.005, shows as "$0.01", and 366630 as "$36.66".
        QCOMPARE(Currency(-125000).format(), "-$12.50");
        QCOMPARE(Currency(50).format(), "$0.01");
        QCOMPARE(Currency(366630).format(), "$36.66");
        QCOMPARE(Currency(12345678918900LL).format(), "$1,234,567,891.89");
        // The same text as Format gives for the value read back from a REAL column.
        for (qint64 raw = -200000; raw <= 200000; raw += 37)
            QCOMPARE(Currency(raw).format(),
                     VbFormat::format(Currency(raw).toDouble(), "\"$\"#,##0.00"));
    }

    void arithmetic() {
        // A default Currency is zero.
        Currency sum;
        for (int i = 0; i < 10; ++i)
            sum += *Currency::parse(u"0.1");
        // Ten sums of 0.1 make exactly 1.0, raw 10000.
        QCOMPARE(sum, Currency(10000));
        QVERIFY((sum - Currency(10000)).isZero());
        QVERIFY(-sum < Currency());
        const Currency top(std::numeric_limits<qint64>::max());
        expectOverflow([&] { (void)(top + Currency(1)); });
        expectOverflow([&] { (void)(-top - Currency(2)); });
        // Negating the minimum has no positive counterpart, so it overflows like max + 1 and -max
        // - 2.
        expectOverflow([] { (void)-Currency(std::numeric_limits<qint64>::min()); });
    }
};

VELLAGON_TEST_MAIN(TestCurrency)
#include "test_currency.moc"
