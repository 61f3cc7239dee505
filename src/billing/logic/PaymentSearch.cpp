/*
 * Builds the Jet statements behind the search panel of the payments and disbursements window: the
 * full list of one table, and a search of it by a range of days and one term. The term becomes a
 * single contains-pattern. That pattern is matched against the amount as text, both client names,
 * the payee (disbursements only) and the description. The range of days comes from
 * StoredDate::wholeDays. The statement's conditions and its parameter list are built side by side,
 * so each placeholder meets its value in order.
 */
#include "PaymentSearch.h"

#include "platform/database/JetSql.h"
#include "platform/database/StoredDate.h"

namespace PaymentSearch {

// Told by the window when Continue is chosen with an empty term; the panel is then closed.
const QString NoTerm = QStringLiteral("A search cannot be made without a search term or amount "
                                      "being entered by you.  Please try again.");
const QString NothingFound = QStringLiteral("No records were found meeting your search criteria.");

namespace {

// The term as a pattern that finds it anywhere in a text, its own pattern characters taken
// literally (the statements name "\" as the escape).
QString containing(const QString& term) {
    return JetSql::boundLikePattern(QLatin1Char('%') + JetSql::likeEscape(term) + QLatin1Char('%'));
}

QString contains(const QString& field) {
    // For example "[Payment Description]" gives "[Payment Description] Like ? Escape '\'", one
    // placeholder that takes the pattern.
    return field + QStringLiteral(" Like ? Escape '\\'");
}

} // namespace

QString fullList(Kind kind) {
    return kind == Kind::Disbursements
               ? QStringLiteral("Select * from Disbursements Order By [Disbursement Client Last "
                                "Name], [Disbursement Client First Name], [Disbursement Date]")
               : QStringLiteral("Select * from Payments Order By [Payment Client Last Name], "
                                "[Payment Client First Name], [Payment Date]");
}

Statement search(Kind kind, const QString& term, QDate from, QDate to) {
    const bool disbursements = kind == Kind::Disbursements;
    const QString table =
        disbursements ? QStringLiteral("Disbursements") : QStringLiteral("Payments");
    const QString prefix =
        disbursements ? QStringLiteral("[Disbursement ") : QStringLiteral("[Payment ");
    const auto field = [&](const char* name) {
        return prefix + QLatin1String(name) + QLatin1Char(']');
    };

    const QString pattern = containing(term);
    // The amount is compared through CStr, so a term such as 125 finds an amount whose text
    // contains it. The parameters open with the two bounds of Between, then one pattern for each
    // condition, in the order the conditions are listed.
    QStringList matches{contains(QStringLiteral("CStr(") + field("Amount") + QLatin1Char(')')),
                        contains(field("Client Last Name")), contains(field("Client First Name"))};
    const StoredDate::WholeDays days = StoredDate::wholeDays(from, to);
    QVariantList parameters{StoredDate::toSqlValue(days.first), StoredDate::toSqlValue(days.last),
                            pattern, pattern, pattern};
    // Payee goes in ahead of Description in both lists, which keeps placeholders and values
    // aligned: a disbursement search binds seven values, a payment search six.
    if (disbursements) {
        matches << contains(field("Payee"));
        parameters << pattern;
    }
    matches << contains(field("Description"));
    parameters << pattern;

    // A date is stored with its time of day: the days count whole.
    const QString sql = QStringLiteral("Select * from ") + table + QStringLiteral(" where ") +
                        field("Date") + QStringLiteral(" Between ? and ? and (") +
                        matches.join(QStringLiteral(" or ")) + QStringLiteral(") Order By ") +
                        field("Client Last Name") + QStringLiteral(", ") +
                        field("Client First Name") + QStringLiteral(", ") + field("Date");
    return {sql, parameters};
}

} // namespace PaymentSearch
