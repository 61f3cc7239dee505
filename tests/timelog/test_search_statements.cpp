/*
 * Checks the SQL text that SearchStatements builds for each search type. That text is the WHERE
 * clause a search starts, or refines from a seed clause; the full SELECT that finish adds, with an
 * optional date range and the ORDER BY; and the statements report makes on its own. Expected
 * strings are compared character for character, so the doubled blanks before AND and ORDER BY are
 * part of what is checked. Some cases run the statements against a fresh database. They show that
 * quoting lets a value match only itself, that a long client list stays within the engine's
 * limits, and that each pick is served by one index.
 */
#include "Fixtures.h"
#include "TestSupport.h"
#include "platform/database/Database.h"
#include "timelog/logic/LogCompletion.h"
#include "timelog/logic/SearchStatements.h"

#include <QSqlQuery>

using namespace SearchStatements;

namespace {

// Builds the search and finishes it into a full statement. '(none)' stands for a search that makes
// no statement, so a comparison shows that case as text instead of dereferencing an empty
// optional.
QString searched(int type, const QString& seed, const Sought& sought,
                 const std::optional<DateRange>& range = std::nullopt) {
    const std::optional<Search> s = search(type, seed, sought);
    return s ? finish(*s, type, range) : QStringLiteral("(none)");
}

// Only the clause the search holds, before finish adds the table, the range and the order.
QString whereOf(int type, const QString& seed, const Sought& sought) {
    const std::optional<Search> s = search(type, seed, sought);
    return s ? s->where : QStringLiteral("(none)");
}

// A month back from 8/24/2005 to that day, the range theWorkedSearch gets from recentRange.
const DateRange August2005{QDate(2005, 7, 24), QDate(2005, 8, 24)};

} // namespace

class TestSearchStatements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWorkedSearch() {
        // An employee within the last month on 8/24/2005, from a window without a clause. The
        // range now takes in the whole of its last day.
        const std::optional<DateRange> range = recentRange(LastMonth, QDate(2005, 8, 24));
        QCOMPARE(range, std::optional<DateRange>(August2005));
        Sought sought;
        sought.employee = QStringLiteral("Smith, Jo");
        // The range becomes a BETWEEN on [Beginning Time], joined by AND to the employee
        // condition. Its end carries 11:59:59 PM, so a log later on 8/24 still falls inside.
        QCOMPARE(searched(Employee, QString(), sought, range),
                 QStringLiteral("SELECT * FROM Vellagons WHERE Employee Like 'Smith, Jo' AND "
                                "[Beginning Time] BETWEEN #7/24/2005# AND #8/24/2005 11:59:59 PM#  "
                                "ORDER BY [Beginning Time]"));
        // Only finish adds the range, so the clause alone holds just the employee.
        QCOMPARE(whereOf(Employee, QString(), sought),
                 QStringLiteral("WHERE Employee Like 'Smith, Jo' "));
    }

    void timeFrames() {
        const QDate today(2024, 3, 1);
        QCOMPARE(recentRange(AllTime, today), std::nullopt);
        // Six months back is 183 days and a year is 366, both counted from today, which is also
        // the end of the range.
        QCOMPARE(recentRange(LastSixMonths, today)->begin, today.addDays(-183));
        QCOMPARE(recentRange(LastYear, today)->begin, today.addDays(-366));
        QCOMPARE(recentRange(LastYear, today)->end, today);
        QCOMPARE(recentRange(CustomRange, today), std::nullopt);
    }

    void eachTypeStartsAndRefinesTheClause() {
        Sought s;
        s.client = QStringLiteral("A");
        s.employee = QStringLiteral("E");
        s.project = QStringLiteral("P");
        s.text = QStringLiteral("call");
        // With no seed, each type opens the clause with WHERE and its own field only, whatever
        // else is sought.
        QCOMPARE(whereOf(CurrentClient, QString(), s), QStringLiteral("WHERE Client Like 'A' "));
        QCOMPARE(whereOf(AnotherClient, QString(), s), QStringLiteral("WHERE Client Like 'A' "));
        // The typed text may stand anywhere in the notes, so it is wrapped in %.
        QCOMPARE(whereOf(LogText, QString(), s), QStringLiteral("WHERE Vellagon Like '%call%' "));
        // A window that shows a search result refines it: two blanks before AND.
        const QString seed = QStringLiteral("WHERE Client Like 'A' ");
        // The seed is kept as given and the new condition is appended, so a refined search narrows
        // the earlier result instead of replacing it.
        QCOMPARE(whereOf(Project, seed, s),
                 QStringLiteral("WHERE Client Like 'A'  AND Project Like 'P' "));
        QCOMPARE(searched(LogText, seed, s),
                 QStringLiteral("SELECT * FROM Vellagons WHERE Client Like 'A'  AND Vellagon Like "
                                "'%call%'  ORDER BY [Beginning Time]"));
        // The quick search takes the client, else the project, else adds nothing.
        QCOMPARE(whereOf(ClientOrProject, QString(), s), QStringLiteral("WHERE Client Like 'A' "));
        s.client.clear();
        QCOMPARE(whereOf(ClientOrProject, QString(), s), QStringLiteral("WHERE Project Like 'P' "));
        s.project.clear();
        // With neither client nor project and no seed there is no WHERE at all, which leaves two
        // blanks between the table and ORDER BY.
        QCOMPARE(searched(ClientOrProject, QString(), s),
                 QStringLiteral("SELECT * FROM Vellagons  ORDER BY [Beginning Time]"));
        // With a seed and nothing to add, the seed comes back unchanged.
        QCOMPARE(whereOf(ClientOrProject, seed, s), seed);
    }

    void aRangeWithoutAClauseStartsOne() {
        // Nothing sought but a time frame: the range opens the WHERE clause itself.
        QCOMPARE(
            searched(ClientOrProject, QString(), Sought(), August2005),
            QStringLiteral("SELECT * FROM Vellagons WHERE [Beginning Time] BETWEEN #7/24/2005# "
                           "AND #8/24/2005 11:59:59 PM#  ORDER BY [Beginning Time]"));
        // An empty string, not '(none)': the search exists but has no clause.
        QCOMPARE(whereOf(ClientOrProject, QString(), Sought()), QString());
    }

    void valuesAreQuotedAndMatchOnlyThemselves() {
        Sought s;
        s.client = QStringLiteral("O'Neil, Pat");
        // A quote inside a value is doubled to stay inside the string literal.
        QCOMPARE(whereOf(AnotherClient, QString(), s),
                 QStringLiteral("WHERE Client Like 'O''Neil, Pat' "));
        s.project = QStringLiteral("100%_[x]'s");
        // The LIKE wildcards % and _ and an opening bracket are each put in brackets so they match
        // literally; a closing bracket stays as is. 100%_[x]'s becomes 100[%][_][[]x]''s.
        QCOMPARE(whereOf(Project, QString(), s),
                 QStringLiteral("WHERE Project Like '100[%][_][[]x]''s' "));
        // The typed text keeps the pattern's own % on both sides.
        s.text = QStringLiteral("50%");
        // 50% becomes 50[%] and is then wrapped, giving '%50[%]%'.
        QCOMPARE(whereOf(LogText, QString(), s), QStringLiteral("WHERE Vellagon Like '%50[%]%' "));
        // A cancelled input box used to give '%%'; the text "" still gives it.
        s.text.clear();
        // '%%' matches every log, so an empty text narrows nothing.
        QCOMPARE(whereOf(LogText, QString(), s), QStringLiteral("WHERE Vellagon Like '%%' "));
    }

    // The quoting drops a NUL from a picked name; a completed log has dropped it too, so the
    // search finds the log.
    void aNameWithANulCharacterIsFound() {
        const QString path = Fixtures::newDatabase(TestSupport::newFolder() + "/nul.mdb");
        LogCompletion::Log log;
        log.client = QStringLiteral("Nu") + QChar(0) + QStringLiteral("ll, Ann");
        log.beginning = QDateTime(QDate(2025, 3, 3), QTime(9, 0));
        log.ending = log.beginning.addSecs(3600);
        log.duration = QStringLiteral("1.0");
        LogCompletion::append(path, log);
        Sought s;
        s.client = log.client;
        const Database db = Database::open(path);
        QSqlQuery found = Fixtures::execJet(db, searched(AnotherClient, QString(), s));
        // The row must be found: the picked client matches the stored name only because both lost
        // the NUL.
        QVERIFY(db.next(found));
        QCOMPARE(found.value("Client").toString(), "Null, Ann");
    }

    void allActiveClients() {
        Sought s;
        s.clients = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // Each client adds one condition, and the conditions are ORed inside parentheses. The
        // order is by client first, so each client's logs come together.
        QCOMPARE(searched(AllActiveClients, QString(), s),
                 QStringLiteral("SELECT * FROM Vellagons  WHERE (Client Like 'A'  OR Client Like "
                                "'B' )  ORDER BY Client, [Beginning Time]"));
        QCOMPARE(whereOf(AllActiveClients, QString(), s),
                 QStringLiteral("WHERE (Client Like 'A'  OR Client Like 'B' ) "));
        // A refined search keeps its clause and requires one of the clients besides.
        const QString seed = QStringLiteral("WHERE Project Like 'P' ");
        // With a seed, the client group is ANDed after it and the range after that. The
        // parentheses keep the OR from taking in the seed's condition.
        QCOMPARE(
            searched(AllActiveClients, seed, s, August2005),
            QStringLiteral("SELECT * FROM Vellagons WHERE Project Like 'P'  AND (Client Like "
                           "'A'  OR Client Like 'B' ) AND [Beginning Time] BETWEEN #7/24/2005# "
                           "AND #8/24/2005 11:59:59 PM#  ORDER BY Client, [Beginning Time]"));
        // Without any client nothing can match, and no statement is made.
        s.clients.clear();
        // No client would leave an empty OR group, so neither search nor report makes a statement.
        QCOMPARE(search(AllActiveClients, QString(), s), std::nullopt);
        QCOMPARE(report(AllActiveClients, s, std::nullopt), std::nullopt);
    }

    void manyClientsStayWithinTheEngineLimits() {
        // The engine refuses an OR chain of a thousand conditions; the list is grouped instead.
        Sought s;
        // 1200 names with four zero-padded digits: Client 0000 is the first in the list and Client
        // 1199 the last.
        for (int i = 0; i < 1200; ++i)
            s.clients << QStringLiteral("Client %1").arg(i, 4, 10, QLatin1Char('0'));
        const QString path =
            Fixtures::newDatabase(TestSupport::newFolder() + QStringLiteral("/many.mdb"));
        // Two rows from the two ends of the list and one row outside it.
        Fixtures::execRaw(path, {QStringLiteral("INSERT INTO Vellagons (Client) VALUES ('Client "
                                                "1199'), ('Client 0000'), ('Other')")});
        const Database db = Database::open(path);
        // Counts the rows a statement gives by stepping through all of them.
        const auto count = [&](const QString& statement) {
            QSqlQuery q = Fixtures::execJet(db, statement);
            int rows = 0;
            while (q.next())
                ++rows;
            return rows;
        };
        // The seed '%' lets any client through. A count of 2 therefore shows that the grouped
        // condition passes exactly the two listed clients, at both ends of all 1200.
        QCOMPARE(count(searched(AllActiveClients, QStringLiteral("WHERE Client Like '%' "), s)), 2);
        // Neither matching row lies in the August 2005 range, so the range removes both.
        QCOMPARE(count(*report(AllActiveClients, s, August2005)), 0);
        // Without a range the report finds the same two rows.
        QCOMPARE(count(*report(AllActiveClients, s, std::nullopt)), 2);
    }

    void aPickIsServedByTheIndexOfItsField() {
        // A walk of the whole time index for one client's logs is the slow plan the equality
        // avoids: the index of the field sought gives the rows in time order at once.
        const QString path =
            Fixtures::newDatabase(TestSupport::newFolder() + QStringLiteral("/plans.mdb"));
        const Database db = Database::open(path);
        Sought s;
        s.client = QStringLiteral("O'Neil, Pat");
        s.employee = QStringLiteral("Smith, Jo");
        s.project = QStringLiteral("PAY BILLS");
        // Each pick type, with the field whose index should serve it.
        const std::pair<int, const char*> picks[] = {
            {AnotherClient, "Client"}, {Employee, "Employee"}, {Project, "Project"}};
        for (const auto& [type, field] : picks) {
            for (const std::optional<DateRange>& range :
                 {std::optional<DateRange>(), std::optional<DateRange>(August2005)}) {
                // Both the finished search and the report are checked, each with and without the
                // range.
                for (const QString& statement :
                     {searched(type, QString(), s, range), *report(type, s, range)}) {
                    QSqlQuery plan =
                        Fixtures::execJet(db, QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
                    QStringList steps;
                    // Column 3 of a plan row is its detail text. A single step means the index
                    // alone serves the query, with no separate sort.
                    while (plan.next())
                        steps << plan.value(3).toString();
                    // One SEARCH on the field-and-time index: equality on the field and, with a
                    // range, both bounds on Beginning Time.
                    QCOMPARE(steps, QStringList(
                                        QStringLiteral("SEARCH Vellagons USING INDEX "
                                                       "Vellagons by %1 and Time (%1=?%2)")
                                            .arg(QLatin1String(field),
                                                 range ? QStringLiteral(" AND Beginning Time>? AND "
                                                                        "Beginning Time<?")
                                                       : QString())));
                }
            }
        }
    }

    void reports() {
        Sought s;
        s.client = QStringLiteral("O'Neil, Pat");
        s.employee = QStringLiteral("Smith, Jo");
        s.project = QStringLiteral("PAY BILLS");
        s.text = QStringLiteral("a_b");
        s.clients = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // A report uses the single sought value of its type and leaves one blank before ORDER BY,
        // unlike the two a finished search leaves.
        QCOMPARE(*report(ProjectReport, s, std::nullopt),
                 QStringLiteral("SELECT * FROM Vellagons WHERE Project Like 'PAY BILLS' ORDER BY "
                                "[Beginning Time]"));
        // CurrentClient's report quotes the picked client just as a search does.
        QCOMPARE(*report(CurrentClient, s, std::nullopt),
                 QStringLiteral("SELECT * FROM Vellagons WHERE Client Like 'O''Neil, Pat' ORDER BY "
                                "[Beginning Time]"));
        // In a report the range is joined with single blanks on both sides.
        QCOMPARE(*report(Employee, s, August2005),
                 QStringLiteral("SELECT * FROM Vellagons WHERE Employee Like 'Smith, Jo' AND "
                                "[Beginning Time] BETWEEN #7/24/2005# AND #8/24/2005 11:59:59 PM# "
                                "ORDER BY [Beginning Time]"));
        // The text condition here is written with LIKE in capitals, and its underscore is
        // bracketed so a_b matches only itself.
        QCOMPARE(
            *report(LogText, s, std::nullopt),
            QStringLiteral(
                "SELECT * FROM Vellagons WHERE Vellagon LIKE '%a[_]b%' ORDER BY [Beginning Time]"));
        // This report takes the client list, not the single picked client, and keeps the
        // client-first order.
        QCOMPARE(
            *report(AllActiveClients, s, std::nullopt),
            QStringLiteral("SELECT * FROM Vellagons WHERE (Client Like 'A'  OR Client Like 'B' ) "
                           "ORDER BY Client, [Beginning Time]"));
        // ClientOrProject makes no report, even with a client and a project sought.
        QCOMPARE(report(ClientOrProject, s, std::nullopt), std::nullopt);
    }
};

VELLAGON_TEST_MAIN(TestSearchStatements)
#include "test_search_statements.moc"
