/*
 * Builds Jet-style SQL text for searching and reporting on Vellagons. search puts one condition
 * for the chosen search type onto an optional seed WHERE clause and returns both the clause and
 * the statement. finish then adds an optional whole-day range on Beginning Time and the ordering.
 * report builds a standalone statement for printing. Every value goes through likeValue before
 * being placed inside single quotes.
 */
#include "SearchStatements.h"

#include "core/logic/SqlQuoting.h"
#include "platform/database/JetSql.h"
#include "platform/database/StoredDate.h"
#include "platform/text/VbFormat.h"

namespace SearchStatements {

namespace {

const QString Select = QStringLiteral("SELECT * FROM Vellagons ");

// "Client Like '<value>' ": one field equal to a value, without regard to case.
QString condition(const QString& field, const QString& value) {
    // The trailing blank lets the next clause be appended directly.
    return field + QStringLiteral(" Like '") + likeValue(value) + QStringLiteral("' ");
}

QString textCondition(const QString& text) {
    return QStringLiteral("Vellagon Like '%") + likeValue(text) + QStringLiteral("%' ");
}

QString refined(const QString& seed, const QString& condition) {
    // An empty seed starts a new WHERE; otherwise the condition is ANDed onto the seed clause.
    return seed.isEmpty() ? QStringLiteral("WHERE ") + condition
                          : seed + QStringLiteral(" AND ") + condition;
}

// The engine refuses an expression nested deeper than 1000 levels, and each OR of a chain is
// one level: a long list is split into parenthesised groups of this many conditions.
constexpr qsizetype ClientsPerGroup = 500;

// "Client Like 'A'  OR Client Like 'B' "
QString anyClient(const QStringList& clients) {
    QStringList groups;
    // 1200 clients make groups of 500, 500 and 200, joined as "(...) OR (...) OR (...)". A single
    // group is returned without parentheses.
    for (qsizetype start = 0; start < clients.size(); start += ClientsPerGroup) {
        QStringList conditions;
        for (const QString& client : clients.mid(start, ClientsPerGroup))
            conditions << condition(QStringLiteral("Client"), client);
        groups << conditions.join(QStringLiteral(" OR "));
    }
    if (groups.size() == 1)
        return groups.first();
    return QLatin1Char('(') + groups.join(QStringLiteral(") OR (")) + QLatin1Char(')');
}

// The range of Beginning Time, in whole days.
QString between(const DateRange& range) {
    // The two ends of the range are widened to whole days by StoredDate::wholeDays before being
    // written as #date# literals.
    const StoredDate::WholeDays days = StoredDate::wholeDays(range.begin, range.end);
    return QStringLiteral("[Beginning Time] BETWEEN #") + VbFormat::dateText(days.first) +
           QStringLiteral("# AND #") + VbFormat::dateText(days.last) + QStringLiteral("# ");
}

} // namespace

std::optional<DateRange> recentRange(int timeFrame, const QDate& today) {
    // Counts days back from today: 31, 183 or 366. Any other timeFrame means no range.
    switch (timeFrame) {
    case LastMonth:
        return DateRange{today.addDays(-31), today};
    case LastSixMonths:
        return DateRange{today.addDays(-183), today};
    case LastYear:
        return DateRange{today.addDays(-366), today};
    default:
        return std::nullopt;
    }
}

QString likeValue(const QString& value) {
    return JetSql::likeEscape(FixSQLQuotes(value));
}

std::optional<Search> search(int searchType, const QString& seed, const Sought& sought) {
    const auto by = [&](const QString& field, const QString& value) {
        const QString where = refined(seed, condition(field, value));
        return Search{where, Select + where};
    };
    switch (searchType) {
    // CurrentClient and AnotherClient build the same condition and differ only in which client the
    // caller passes.
    case CurrentClient:
    case AnotherClient:
        return by(QStringLiteral("Client"), sought.client);
    case Employee:
        return by(QStringLiteral("Employee"), sought.employee);
    case Project:
        return by(QStringLiteral("Project"), sought.project);
    case LogText: {
        const QString where = refined(seed, textCondition(sought.text));
        return Search{where, Select + where};
    }
    case ClientOrProject:
        // The client wins when both are given. With both empty, the switch breaks and the seed is
        // returned as it stands.
        if (!sought.client.isEmpty())
            return by(QStringLiteral("Client"), sought.client);
        if (!sought.project.isEmpty())
            return by(QStringLiteral("Project"), sought.project);
        break;
    case AllActiveClients: {
        // An empty client list gives no search at all rather than one that matches every row.
        if (sought.clients.isEmpty())
            return std::nullopt;
        const QString list = anyClient(sought.clients);
        if (seed.isEmpty()) {
            // The client list is parenthesised, so a range that finish appends with AND applies to
            // the whole OR chain.
            const QString where = QStringLiteral("WHERE (") + list + QStringLiteral(") ");
            return Search{where, Select + QLatin1Char(' ') + where};
        }
        // A refined search keeps its clause and requires one of the clients besides.
        const QString where = seed + QStringLiteral(" AND (") + list + QStringLiteral(") ");
        return Search{where, Select + where};
    }
    default:
        break;
    }
    // Other types, and ClientOrProject with nothing sought, keep the seed unchanged; an empty seed
    // selects every row.
    return Search{seed, Select + seed};
}

QString finish(const Search& search, int searchType, const std::optional<DateRange>& range) {
    QString statement = search.statement;
    // where is empty only when no condition was built, so the range then starts the WHERE;
    // otherwise it is ANDed on.
    if (range)
        statement += (search.where.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) +
                     between(*range);
    // The all-active-clients search groups rows by client before time.
    statement += searchType == AllActiveClients
                     ? QStringLiteral(" ORDER BY Client, [Beginning Time]")
                     : QStringLiteral(" ORDER BY [Beginning Time]");
    return statement;
}

std::optional<QString> report(int searchType, const Sought& sought,
                              const std::optional<DateRange>& range) {
    // A report always has a condition, so it starts its WHERE at once. A type with no condition,
    // or no clients, gives nothing.
    QString statement = QStringLiteral("SELECT * FROM Vellagons WHERE ");
    QString order = QStringLiteral("ORDER BY [Beginning Time]");
    switch (searchType) {
    case CurrentClient:
    case AnotherClient:
        statement += condition(QStringLiteral("Client"), sought.client);
        break;
    case Employee:
        statement += condition(QStringLiteral("Employee"), sought.employee);
        break;
    case Project:
    // ProjectReport is accepted here but not by search, where it would fall to the default.
    case ProjectReport:
        statement += condition(QStringLiteral("Project"), sought.project);
        break;
    case LogText:
        statement +=
            QStringLiteral("Vellagon LIKE '%") + likeValue(sought.text) + QStringLiteral("%' ");
        break;
    case AllActiveClients:
        if (sought.clients.isEmpty())
            return std::nullopt;
        statement += QLatin1Char('(') + anyClient(sought.clients) + QStringLiteral(") ");
        order = QStringLiteral("ORDER BY Client, [Beginning Time]");
        break;
    default:
        return std::nullopt;
    }
    if (range)
        statement += QStringLiteral("AND ") + between(*range);
    return statement + order;
}

} // namespace SearchStatements
