/*
 * Checks the Jet-to-SQLite statement translator and the quoting helpers, each test against a fresh
 * database. The data-driven cases compare the text from JetSql::translate, including the
 * remembered result on a second request and the errors raised for bad literals. The other tests
 * seed tables through insert, run Jet statements through Fixtures::execJet, and compare the
 * returned text using row, column or logs. init opens a new database before every test and cleanup
 * closes it, so no test sees rows that another left behind. The last test feeds randomized user
 * text through quoting and Like escaping and checks that a literal never changes the statement
 * around it.
 */
#include "Fixtures.h"
#include "TestSupport.h"
#include "core/logic/SqlQuoting.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/database/JetSql.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Doubles each single quote and drops NUL characters, as quotingDoublesQuotesAndDropsNul shows.
// The caller adds the surrounding quotes.
QString q(const QString& text) {
    return FixSQLQuotes(text);
}

} // namespace

// Each private slot is one test. m_db is replaced by init before every slot, so the helpers may
// write to it freely.
class TestJetSql : public QObject {
    Q_OBJECT

    Database m_db;

    // Names every key in brackets, so names with spaces such as "Beginning Time" work, and binds
    // every value as a parameter. keys() and values() of a QVariantMap come in the same key order,
    // which keeps each ? aligned with its column.
    void insert(const QString& table, const QVariantMap& row) {
        QStringList names;
        for (const QString& name : row.keys())
            names << '[' + name + ']';
        m_db.write(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                       .arg(table, names.join(", "), QStringList(row.size(), "?").join(',')),
                   row.values());
    }

    // One column of every row that the Jet statement returns, as text.
    QStringList column(const QString& jetSql, const QString& name) {
        QSqlQuery query = Fixtures::execJet(m_db, jetSql);
        QStringList values;
        while (query.next())
            values << query.value(name).toString();
        return values;
    }

    // Client names of the logs the statement returns, in the statement's order.
    QStringList logs(const QString& jetSql) { return column(jetSql, "Client"); }

    // The values of the first row that the Jet statement returns, run on one log, as text
    // ("<null>" for Null).
    QStringList row(const QString& jetSql, const QVariantList& params = {}) {
        // Client holds text shaped like a date but with month 13, and Rate holds the text '100'.
        // This lets the tests tell a stored date from text that only resembles one. Project is
        // left unset.
        m_db.write("INSERT INTO Vellagons (Client, Rate, [Beginning Time], Duration, Fee) "
                   "VALUES ('2005-13-05 00:00:00', '100', '2005-01-05 14:30:00', 1.5, 150)");
        QSqlQuery query = Fixtures::execJet(m_db, jetSql, params);
        QStringList values;
        // Only the first row is read. With no row the list is empty.
        if (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.value(i).isNull() ? "<null>" : query.value(i).toString());
        return values;
    }

    // Five logs covering the search edge cases: a quote in a client name, wildcard and bracket
    // characters in text, an empty text, a Null text, and the same employee spelled in lower case.
    void seedLogs() {
        const auto log = [&](const char* client, const char* project, const char* employee,
                             const QVariant& text, const char* begin) {
            insert("Vellagons", {{"Client", client},
                                 {"Project", project},
                                 {"Employee", employee},
                                 {"Vellagon", text},
                                 {"Beginning Time", begin}});
        };
        log("O'Neil, Pat", "PAY BILLS", "Smith, Jo", "Drafted the lease", "2005-07-30 10:00:00");
        log("Acme, Inc", "LITIGATION", "Doe, Ann", "Called 50% of [witnesses]",
            "2005-08-24 09:00:00");
        // The empty text sits at midnight on July 24, exactly on a date bound that
        // runsTheLogSearches uses.
        log("Acme, Inc", "PAY BILLS", "Smith, Jo", "", "2005-07-24 00:00:00");
        // Null text and a lower-case employee. June 1 makes this log the earliest.
        log("Brown, Al", "LITIGATION", "smith, jo", QVariant(), "2005-06-01 08:00:00");
        // The client name itself contains % and _, so only an escaped pattern can match it alone.
        log("100%_Corp", "PAY BILLS", "Doe, Ann", "x_y", "2005-08-01 12:00:00");
    }

private Q_SLOTS:
    // A new folder each time gives every test its own database file.
    void init() {
        const QString path = Fixtures::newDatabase(TestSupport::newFolder() + "/jet.mdb");
        m_db = Database::open(path);
    }
    void cleanup() { m_db.close(); }

    void translatesTokens_data() {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        const auto row = [](const char* name, const QString& jet, const QString& sqlite) {
            QTest::newRow(name) << jet << sqlite;
        };
        // Spacing, Like patterns without bracket classes, and doubled quotes inside strings are
        // copied unchanged.
        row("plain passes byte for byte",
            "SELECT * FROM Vellagons  WHERE (Client Like 'A%'  OR x <> 'it''s' ) ",
            "SELECT * FROM Vellagons  WHERE (Client Like 'A%'  OR x <> 'it''s' ) ");
        // Each ! between names becomes a dot, both between bracketed names and between bare ones.
        row("bang", "[Active Clients]![Client Last Name], T!F",
            "[Active Clients].[Client Last Name], T.F");
        // A double-quoted string becomes single-quoted: an inner ' is doubled and each "" becomes
        // one ".
        row("double quotes", "SELECT \"it's \"\"so\"\"\" AS v", "SELECT 'it''s \"so\"' AS v");
        // Each m/d/y date, with an optional time, becomes quoted date-time text. The year 05 gives
        // 2005, 12:00:00 am gives midnight, and 1:05 PM gives 13:05.
        row("dates", "#7/24/2005# #8/4/2005 1:05 PM# #12/31/05 12:00:00 am# #1/2/2006 23:59:59#",
            "'2005-07-24 00:00:00' '2005-08-04 13:05:00' '2005-12-31 00:00:00' "
            "'2006-01-02 23:59:59'");
        // 12:30 pm stays 12:30; only the hours 1 to 11 gain 12 with PM.
        row("noon", "#7/24/2005 12:30 pm#", "'2005-07-24 12:30:00'");
        // Only the bare words True and False become 1 and 0. A quoted 'True', a bracketed [False]
        // and a longer name such as TrueValue stay as written.
        row("true false", "True AND NOT false OR 'True' = [False] OR TrueValue",
            "1 AND NOT 0 OR 'True' = [False] OR TrueValue");
        // + becomes left-nested jet_plus calls, so at run time the operand types decide between
        // adding and joining text.
        row("plus chain", "SELECT a + 'b' + [c] AS x",
            "SELECT jet_plus(jet_plus(a, 'b'), [c]) AS x");
        // * and / bind tighter than +, so whole products and quotients become operands.
        row("products stay inside", "a * b + c / d", "jet_plus(a * b, c / d)");
        // In a - b + c - d, a - b is the first operand and + c makes jet_plus(a - b, c). The final
        // - d stays outside because - is not rewritten.
        row("minus in chain", "a - b + c - d", "jet_plus(a - b, c) - d");
        row("minus alone", "a - b", "a - b");
        // Unary signs stay attached to their operands.
        row("unary", "-a + +b * -c", "jet_plus(-a, +b * -c)");
        // The signs inside number exponents are part of the literal, not operators.
        row("exponent", "1e+5 + 2.5E-1", "jet_plus(1e+5, 2.5E-1)");
        // Each call argument is translated on its own, and the call is then an operand of the
        // outer chain.
        row("nested calls", "f(a + b, c) + 1", "jet_plus(f(jet_plus(a, b), c), 1)");
        // A chain ends at its closing parenthesis.
        row("parentheses", "(a + b) * c", "(jet_plus(a, b)) * c");
        // Comparisons and AND end a chain, so each side gets its own jet_plus.
        row("comparison ends chain", "x = a + b AND y<>c+d",
            "x = jet_plus(a, b) AND y<>jet_plus(c, d)");
        // The AND of BETWEEN separates the two bounds, and each bound is translated separately.
        row("between", "t BETWEEN a + 1 AND #1/1/2005# + 2",
            "t BETWEEN jet_plus(a, 1) AND jet_plus('2005-01-01 00:00:00', 2)");
        // An IsNull call is bracketed in any letter case, even with a space before the
        // parenthesis.
        row("isnull call", "IsNull(x) OR isnull (y)", "[IsNull](x) OR [isnull] (y)");
        row("parameters", "? + ?", "jet_plus(?, ?)");
        // & becomes SQLite's || text join.
        row("ampersand", "a & b", "a || b");
        // Each operand of || that contains an operator is parenthesised, because SQLite's || binds
        // tighter than * and +.
        row("ampersand binds loosest", "a * 2 & b + c & -d", "(a * 2) || (jet_plus(b, c)) || (-d)");
        // The classes [%], [_] and [[] become backslash escapes with an ESCAPE clause, and a
        // one-character class such as [e] becomes the bare character.
        row("like escapes", "x Like 'a[%]b[_]c[[]d[e]%'", "x Like 'a\\%b\\_c[de%' ESCAPE '\\'");
        row("like backslash", "x LIKE 'C:\\[_]_'", "x LIKE 'C:\\\\\\__' ESCAPE '\\'");
        // Without bracket classes no ESCAPE clause is added, so the backslash stays literal.
        row("like plain", "x Like 'C:\\%_' AND y", "x Like 'C:\\%_' AND y");
        // A class of several characters is left as written.
        row("like list", "x Like '[ab]%'", "x Like '[ab]%'");
        row("not like quotes", "x NOT LIKE \"it's[%]%\")", "x NOT LIKE 'it''s\\%%' ESCAPE '\\')");
        // A pattern followed by + becomes an argument of jet_plus and is not rewritten.
        row("like with chain", "x Like '[%]' + y", "x Like jet_plus('[%]', y)");
        // A pattern without wildcards is an equality that an index on the field can serve.
        row("like exact", "(Client Like 'Smith, Ann' AND [E] LIKE '')",
            "(Client = 'Smith, Ann' COLLATE NOCASE AND [E] = '' COLLATE NOCASE)");
        // Classes that leave no wildcard also yield an equality, with the escaped characters
        // written plainly.
        row("like exact with classes", "x Like 'a[%]b[_]c[[]d[e]'",
            "x = 'a%b_c[de' COLLATE NOCASE");
        // NOT LIKE without wildcards becomes <>. The double space before <> is part of the exact
        // expected output.
        row("not like exact", "x NOT LIKE \"it's\" OR y", "x  <> 'it''s' COLLATE NOCASE OR y");
    }
    void translatesTokens() {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        // The first call translates the text.
        QCOMPARE(JetSql::translate(jet), sqlite);
        // Asked again, the remembered translation is the same.
        QCOMPARE(JetSql::translate(jet), sqlite);
    }

    // Texts that differ only in a value each keep their own translation, also once more
    // texts were translated than are remembered.
    void manyTextsKeepTheirOwnTranslations() {
        // The day cycles through 1 to 28 so every date is valid. For example, i = 9 gives 'C9' and
        // #1/10/2005# + 9.
        const auto jet = [](int i) {
            return QStringLiteral("SELECT * FROM Vellagons WHERE Client Like 'C%1' AND "
                                  "[Beginning Time] >= #1/%2/2005# + %1")
                .arg(i)
                .arg(i % 28 + 1);
        };
        // The expected day is zero-padded to two digits. For example, i = 0 gives 2005-01-01.
        const auto sqlite = [](int i) {
            return QStringLiteral("SELECT * FROM Vellagons WHERE Client = 'C%1' COLLATE NOCASE "
                                  "AND [Beginning Time] >= jet_plus('2005-01-%2 00:00:00', %1)")
                .arg(i)
                .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        };
        // Two rounds over 1000 distinct texts, so the second round asks again for texts translated
        // long before.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 1000; ++i)
                QCOMPARE(JetSql::translate(jet(i)), sqlite(i));
        // The first text, asked after all the others, still gets its own translation. One trailing
        // space makes a distinct text whose translation keeps that space.
        QCOMPARE(JetSql::translate(jet(0)), sqlite(0));
        QCOMPARE(JetSql::translate(jet(0) + ' '), sqlite(0) + ' ');
        // A search of many clients, longer than the texts kept.
        QStringList jetClients;
        QStringList sqliteClients;
        // 400 conditions joined with OR make a text far longer than those above.
        for (int i = 0; i < 400; ++i) {
            jetClients << QStringLiteral("Client Like 'C%1'").arg(i);
            sqliteClients << QStringLiteral("Client = 'C%1' COLLATE NOCASE").arg(i);
        }
        for (int time = 0; time < 2; ++time)
            QCOMPARE(JetSql::translate(jetClients.join(" OR ")), sqliteClients.join(" OR "));
    }

    void refusesBadLiterals_data() {
        QTest::addColumn<QString>("jet");
        // Covers an impossible day, month 13, an hour above 12 with PM, 24:00, 0:00 with AM, a
        // year-first date, and an unterminated #, quote, bracket and double quote.
        for (const char* bad : {"#2/30/2005#", "#13/1/2005#", "#7/24/2005 13:00 PM#",
                                "#7/24/2005 24:00#", "#7/24/2005 0:00 AM#", "#2005-07-24#",
                                "#7/24/2005", "WHERE x = 'open", "[open", "\"open"})
            QTest::newRow(bad) << QString::fromLatin1(bad);
    }
    void refusesBadLiterals() {
        QFETCH(QString, jet);
        // A refused text is refused again when it is asked for once more.
        for (int time = 0; time < 2; ++time) {
            try {
                JetSql::translate(QStringLiteral("SELECT * FROM Vellagons WHERE ") + jet);
                QFAIL("translated");
            } catch (const AppError& e) {
                QCOMPARE(e.number(), AppError::EngineError);
                QVERIFY(!e.description().isEmpty());
            }
        }
    }

    void quotingDoublesQuotesAndDropsNul_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "Smith, Jo"
                               << "Smith, Jo";
        // A null string quotes to a null string.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one") << "O'Neil, Pat"
                             << "O''Neil, Pat";
        QTest::newRow("adjacent") << "a''b"
                                  << "a''''b";
        QTest::newRow("ends") << "'x'"
                              << "''x''";
        // Every NUL is dropped wherever it appears, and the quote next to one is still doubled.
        QTest::newRow("nul") << QString("a") + QChar(0) + QChar(0) + "b'" + QChar(0) << "ab''";
    }
    void quotingDoublesQuotesAndDropsNul() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(q(text), quoted);
        // Quoting gives a copy: the same variable quoted for two statements gives one literal.
        QCOMPARE(q(text), quoted);
    }

    // jet_plus adds when both sides are numbers and joins as text otherwise, and Null on either
    // side gives Null. The integer sum past the 64-bit maximum comes back as a double, shown as
    // 9223372036854776000. The bound "x" and 2 join to "x2".
    void plusIsTypedAtRunTime() {
        QCOMPARE(row("SELECT 1 + 2, 1 + 2.5, 'a' + 1, 12.5 + 'x', NULL + 'a', 'a' + NULL, "
                     "'a' + 'b', 9223372036854775807 + 1, [Duration] + ' hours', Fee + Duration, "
                     "? + ? FROM Vellagons",
                     {"x", 2}),
                 (QStringList{"3", "3.5", "a1", "12.5x", "<null>", "<null>", "ab",
                              "9223372036854776000", "1.5 hours", "151.5", "x2"}));
        // An integer sum keeps an integer type rather than turning into a double.
        QSqlQuery sum = Fixtures::execJet(m_db, "SELECT 1 + 2");
        QVERIFY(sum.next());
        QCOMPARE(sum.value(0).typeId(), QMetaType::LongLong);
    }

    // Format of Null gives empty text while CStr of Null stays Null. The bound 1234.5 and the text
    // '100' are both formatted as numbers.
    void formatAndCStrReceiveValuesAsTheyAre() {
        // A stored date reaches the formatter as a date; a text that only looks alike does not.
        QCOMPARE(
            row("SELECT Format([Beginning Time], 'mmmm d, yyyy'), CStr([Beginning Time]), "
                "Cstr(Duration), CStr(Fee), CStr(Client), CStr(Rate), CStr(NULL), "
                "Format(NULL, '0'), Format(?, '#,###.0'), FORMAT(Rate, '0.00'), cstr(7) "
                "FROM Vellagons",
                {1234.5}),
            (QStringList{"January 5, 2005", "1/5/2005 2:30:00 PM", "1.5", "150",
                         "2005-13-05 00:00:00", "100", "<null>", "", "1,234.5", "100.00", "7"}));
    }

    // IIf is the engine's own iif: a Null condition takes the false branch.
    void isNullAndIIf() {
        // row() leaves Project unset, so Project <> '' does not hold and the second IIF takes 'b'.
        // Rate is the text '100', so 'a' + Rate joins to a100.
        const QStringList v =
            row("SELECT IsNull(NULL), IsNull(''), ISNULL(0), IIF(NULL, 'a', 'b'), "
                "IIF(Project <> '', 'a', 'b'), IIF(IsNull(Project) OR CStr(Project) = '', 'none', "
                "'some'), iif(Rate <> '', 'a' + Rate, '') FROM Vellagons");
        QCOMPARE(v, (QStringList{"1", "0", "0", "b", "b", "none", "a100"}));
    }

    // Both a newly created database and one reopened from its file must run the translated
    // functions: jet_plus on the first, CStr on the second.
    void everyConnectionHasTheFunctions() {
        const QString path = TestSupport::newFolder() + "/new.mdb";
        Database created = Database::create(path);
        QCOMPARE(created.scalar("SELECT jet_plus('a', 1)"), "a1");
        created.write("CREATE TABLE t (x)");
        created.close();
        QCOMPARE(Database::open(path).scalar("SELECT CStr(NULL) IS NULL"), 1);
    }

    void likeEscapeMatchesOnlyItself() {
        // likeEscape wraps %, _ and [ in brackets and leaves ], the quote and every other
        // character alone.
        QCOMPARE(JetSql::likeEscape("100%_[x] ']"), "100[%][_][[]x] ']");
        // A value to bind takes the engine's escapes in place of the classes, "\" escaped too.
        QCOMPARE(JetSql::boundLikePattern("%" + JetSql::likeEscape("1%_[x]]\\") + "%"),
                 "%1\\%\\_[x]]\\\\%");
        seedLogs();
        // The escaped and quoted name matches only the client whose name holds a literal % and _.
        QCOMPARE(logs("SELECT * FROM Vellagons WHERE Client Like '" +
                      q(JetSql::likeEscape("100%_Corp")) + "' "),
                 QStringList{"100%_Corp"});
        // '1[_]0%' needs a literal underscore right after 1. No client has one, so the bracketed _
        // is not acting as a wildcard.
        QCOMPARE(logs("SELECT * FROM Vellagons WHERE Client Like '1[_]0%'"), QStringList{});
    }

    void runsTheLogSearches() {
        seedLogs();
        const QString select = QStringLiteral("SELECT * FROM Vellagons ");
        const QString byTime = QStringLiteral(" ORDER BY [Beginning Time]");
        // Sorted by time: June 1, July 24, July 30, August 1, August 24.
        QCOMPARE(logs(select + byTime),
                 (QStringList{"Brown, Al", "Acme, Inc", "O'Neil, Pat", "100%_Corp", "Acme, Inc"}));
        QCOMPARE(logs(select + "WHERE Client Like '" + q("O'Neil, Pat") + "' " + byTime),
                 QStringList{"O'Neil, Pat"});
        // The employee with a month's range, matched without regard to case.
        QCOMPARE(column(select + "WHERE Employee Like 'Smith, Jo' AND [Beginning Time] BETWEEN " +
                            "#7/24/2005# AND #8/24/2005# " + byTime,
                        "Project"),
                 (QStringList{"PAY BILLS", "PAY BILLS"}));
        // Brackets in the sought text are escaped, so [witnesses] is matched as characters rather
        // than as a class.
        QCOMPARE(logs(select + "WHERE Vellagon LIKE '%" + q(JetSql::likeEscape("[witnesses]")) +
                      "%'" + byTime),
                 QStringList{"Acme, Inc"});
        // An empty text is not a missing one.
        QCOMPARE(logs(select + "WHERE Vellagon Like '' " + byTime), QStringList{"Acme, Inc"});
        // A cancelled text search matches every log that has a text, an empty one included.
        QCOMPARE(logs(select + "WHERE Vellagon Like '%%' " + byTime).size(), 4);
        // The bounds carry times, so the log at midnight on July 24 falls before 10:30 AM. The log
        // at exactly 9:00 AM on August 24 is kept because BETWEEN includes its end.
        QCOMPARE(logs(select + "WHERE Vellagon Like '%%' AND [Beginning Time] BETWEEN " +
                      "#7/24/2005 10:30:00 AM# AND #8/24/2005 9:00:00 AM# " + byTime),
                 (QStringList{"O'Neil, Pat", "100%_Corp", "Acme, Inc"}));
        // Acme's August log falls after July 31, so each client appears once, sorted by client
        // name.
        QCOMPARE(logs(select + " WHERE (Client Like 'Acme, Inc'  OR Client Like 'Brown, Al' ) " +
                      "AND [Beginning Time] BETWEEN #6/1/2005# AND #7/31/2005# " +
                      " ORDER BY Client, [Beginning Time]"),
                 (QStringList{"Acme, Inc", "Brown, Al"}));
    }

    void runsTheClientAndMoneyStatements() {
        // Three clients, two of them sharing the last name Brown, each with disbursements dated
        // July 2, July 31 and August 1.
        for (const auto& [first, last] :
             {std::pair{"Pat", "O'Neil"}, {"Al", "Brown"}, {"Zed", "Brown"}}) {
            insert("Active Clients", {{"Client First Name", first}, {"Client Last Name", last}});
            for (const auto& [date, amount, text] :
                 {std::tuple{"2005-07-31 00:00:00", 50.25, "Filing"},
                  {"2005-07-02 00:00:00", 12.0, "Copies"},
                  {"2005-08-01 00:00:00", 7.5, "Late"}})
                insert("Disbursements", {{"Disbursement Client First Name", first},
                                         {"Disbursement Client Last Name", last},
                                         {"Disbursement Date", date},
                                         {"Disbursement Amount", amount},
                                         {"Disbursement Payee", "Court clerk"},
                                         {"Disbursement Description", QString(first) + text}});
        }
        // ! is translated to a dot, and the sort runs by last name and then first name: Brown Al,
        // Brown Zed, O'Neil Pat.
        QCOMPARE(column("SELECT * FROM [Active Clients] ORDER BY [Active Clients]![Client Last "
                        "Name], [Active Clients]![Client First Name]",
                        "Client First Name"),
                 (QStringList{"Al", "Zed", "Pat"}));
        // The import's filter, as a condition: equal without regard to case.
        QCOMPARE(column("SELECT * FROM [Active Clients] WHERE [Client Last Name] = '" +
                            q("o'neil") + "' And [Client First Name] = '" + q("PAT") + "' ",
                        "Client First Name"),
                 QStringList{"Pat"});
        // The search of the disbursements: a text in any column, the amount read as text.
        const auto disbursements = [&](const QString& t) {
            // Both date bounds are inclusive, so July 2 and July 31 count and August 1 does not.
            // The amount is matched with Like, so '%50%' finds 50.25.
            return column("Select * from Disbursements where [Disbursement Date] >= #7/2/2005# " +
                              QStringLiteral("and [Disbursement Date] <= #7/31/2005# and ") +
                              "([Disbursement Amount] like '%" + t + "%' " +
                              "or [Disbursement Client Last Name] like '%" + t +
                              "%' or [Disbursement Client First Name] like '%" + t +
                              "%' or [Disbursement Payee] like '%" + t +
                              "%' or [Disbursement Description] like '%" + t + "%') " +
                              "Order By [Disbursement Client Last Name], " +
                              "[Disbursement Client First Name], [Disbursement Date]",
                          "Disbursement Description");
        };
        // Only 50.25 contains 50, giving one filing per client in name order.
        QCOMPARE(disbursements("50"), (QStringList{"AlFiling", "ZedFiling", "PatFiling"}));
        // The quoted lower-case name still matches O'Neil. Pat's July 2 copies come before the
        // July 31 filing.
        QCOMPARE(disbursements(q("o'neil")), (QStringList{"PatCopies", "PatFiling"}));
        // Every payee is Court clerk, so all six disbursements in range match.
        QCOMPARE(disbursements("clerk").size(), 6);
    }

    // The report of the active clients, assembled as the contact window does: text pieces
    // joined by + stay out when their field is Null or empty.
    void buildsTheActiveClientsReport() {
        const auto client = [&](const QVariantMap& fields) {
            insert("Active Clients", fields);
        };
        // Pat fills every field. The empty second address must not add a line.
        client({{"Client First Name", "Pat"},
                {"Client Last Name", "O'Neil"},
                {"Active Client First Address", "12 Main St"},
                {"Active Client Second Address", ""},
                {"Active Client City", "Springfield"},
                {"Active Client State", "IL"},
                {"Active Client Zip Code", "62701"},
                {"Active Client Home Telephone", "2175550123"},
                {"Active Client Email Address", "pat@example.com"},
                {"Active Client Retainer Date", "2005-01-05 00:00:00"},
                {"Active Client Referrer", "Jo"}});
        // Al has only a name, so each other condition fails and every IIF takes its empty branch.
        client({{"Client First Name", "Al"}, {"Client Last Name", "Brown"}});
        // Cy has a city but no state, so the whole city line is dropped, zip included.
        client({{"Client First Name", "Cy"},
                {"Client Last Name", "Able"},
                {"Active Client City", "Dover"},
                {"Active Client Zip Code", "19901"}});
        // Di has a city and state without a zip, giving "Reno, NV". The empty referrer adds
        // nothing.
        client({{"Client First Name", "Di"},
                {"Client Last Name", "Cole"},
                {"Active Client City", "Reno"},
                {"Active Client State", "NV"},
                {"Active Client Referrer", ""}});
        // Each IIF adds a \r-separated line only when its field is not empty. A Null field makes
        // the condition fail, so its empty branch is taken. The phone 2175550123 formats as (217)
        // 555-0123, and the retainer date passes through CStr before Format.
        const QString sql =
            "SELECT *, [Client First Name] + ' ' + [Client Last Name] + "
            "IIF([Active Client First Address]<>'','\r' + [Active Client First Address],'') + "
            "IIF([Active Client Second Address]<>'','\r' + [Active Client Second Address],'') + "
            "IIF([Active Client City]<>'' AND [Active Client State]<>'','\r' + [Active Client "
            "City] + ', ' + [Active Client State] + IIF([Active Client Zip Code]<>'','  ' + "
            "[Active Client Zip Code],''),'') + IIF([Active Client Home Telephone]<>'','\r' + "
            "'Home: ' + Format([Active Client Home Telephone],'(###) ###-####'),'') + "
            "IIF([Active Client Email Address]<>'','\r' + 'Email: ' + [Active Client Email "
            "Address] + '\r\r','') AS Client, IIF(IsNull([Active Client Retainer Date]) OR "
            "Cstr([Active Client Retainer Date])='','','Retainer Date: ' + Format(Cstr([Active "
            "Client Retainer Date]),'mmmm d, yyyy')) + IIF([Active Client Referrer]<>'','\r' + "
            "'Referrer: ' + ([Active Client Referrer]),'') AS CaseInfo FROM [Active Clients] "
            "ORDER BY [Client Last Name], [Client First Name]";
        QSqlQuery query = Fixtures::execJet(m_db, sql);
        QStringList rows;
        while (query.next())
            rows << query.value("Client").toString() + '|' + query.value("CaseInfo").toString();
        // Sorted by last name: Able, Brown, Cole, O'Neil. A client with no case details ends in a
        // bare |.
        QCOMPARE(rows, (QStringList{"Cy Able|", "Al Brown|", "Di Cole\rReno, NV|",
                                    "Pat O'Neil\r12 Main St\rSpringfield, IL  62701\rHome: (217) "
                                    "555-0123\rEmail: pat@example.com\r\r|Retainer Date: "
                                    "January 5, 2005\rReferrer: Jo"}));
    }

    // User text quoted into a literal never changes a statement's structure.
    void userTextStaysInsideItsLiteral() {
        // Fragments that mean something to Jet or SQLite, plus accented, composed, non-Latin and
        // emoji characters. NUL is appended after the split.
        QStringList pieces =
            QStringLiteral("a|Z|7| |'|''|\"|%|_|[|]|[%]|#|!|&|+|--|;|*|?|\\|\n|\r|\t|(|)|,|.|=|<>|"
                           "/*|é|É|ß|€|中|😀|e\u0301|True| Like |#1/1/2005#|[Client]|' OR '1'='1|"
                           "\u00a0")
                .split('|');
        pieces << QString(QChar(0));
        // A fixed seed yields the same 300 texts on every run.
        QRandomGenerator random(20050724);
        QStringList texts;
        QSet<QString> folded;
        QStringList raws;
        while (texts.size() < 300) {
            QString raw = QStringLiteral(""); // not a null text, which Qt binds as NULL
            // 0 to 11 pieces per text, so the empty text can occur.
            const int count = random.bounded(0, 12);
            for (int i = 0; i < count; ++i)
                raw += pieces[random.bounded(pieces.size())];
            // The expected text is the raw one without NUL, because quoting drops NUL.
            const QString text = QString(raw).remove(QChar(0));
            // Texts that are equal apart from case are kept only once, because Like matches
            // without regard to case and the exact search below must find a single row.
            if (!folded.contains(text.toLower())) {
                folded.insert(text.toLower());
                texts << text;
                raws << raw;
            }
        }

        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString& text = texts[i];
            // The raw text is quoted, NUL included.
            const QString literal = QLatin1Char('\'') + q(raws[i]) + QLatin1Char('\'');
            // Each literal appears alone and inside a + chain. Exactly three columns and one row
            // show the statement kept its shape.
            QSqlQuery query = Fixtures::execJet(m_db, "SELECT " + literal + " AS v, 'a' + " +
                                                          literal + " + 'b' AS w, 7 AS n");
            QVERIFY(query.next());
            QCOMPARE(query.record().count(), 3);
            QCOMPARE(query.value("v").toString(), text);
            QCOMPARE(query.value("w").toString(), "a" + text + "b");
            QCOMPARE(query.value("n").toInt(), 7);
            QVERIFY(!query.next());
            // Each text is stored through a bound parameter, ready for the searches below.
            insert("Vellagons", {{"Client", text}, {"Project", "P"}});
        }

        for (const QString& text : texts) {
            // Escaping and then quoting makes the text match only itself. The exact search returns
            // one row, and the containing search returns only texts that contain it.
            const QString sought = q(JetSql::likeEscape(text));
            QCOMPARE(column("SELECT * FROM Vellagons WHERE Client Like '" + sought +
                                "' AND Project Like 'P' ",
                            "Client"),
                     QStringList{text});
            const QStringList containing =
                column("SELECT * FROM Vellagons WHERE Client Like '%" + sought + "%' ", "Client");
            QVERIFY(containing.contains(text));
            for (const QString& found : containing)
                QVERIFY2(found.contains(text, Qt::CaseInsensitive), qPrintable(found));
        }
    }
};

// The .moc include that follows supplies the meta-object code that Q_OBJECT needs for a class
// declared in a .cpp file.
VELLAGON_TEST_MAIN(TestJetSql)
#include "test_jet_sql.moc"
