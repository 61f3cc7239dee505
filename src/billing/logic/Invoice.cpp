/*
 * Builds the invoice's query and its parameters, wraps them in a PrintedRecords source that reads
 * fees as cents and durations as single precision, totals the Fee column, and words the refusal
 * used when that total overflows. records calls statement and parameters together, so the
 * parameter list always lines up with the statement's placeholders.
 */
#include "Invoice.h"

#include "PrintedRecords.h"

#include "platform/database/StoredDate.h"
#include "platform/text/VbFormat.h"

namespace Invoice {

QString statement() {
    // Only what the invoice shows: the notes and their formatting (pictures included) may be
    // long, and no line prints them.
    return QStringLiteral("SELECT Client, Employee, Rate, [Beginning Time], Duration, Fee, "
                          "[Log Summary] FROM Vellagons WHERE Client = ? AND [Beginning Time] "
                          "BETWEEN ? AND ? ORDER BY [Beginning Time]");
}

QVariantList parameters(const QString& client, const QDate& begin, const QDate& end) {
    // The order client, first instant, last instant matches the placeholders of statement():
    // Client = ? comes before BETWEEN ? AND ?.
    const StoredDate::WholeDays days = StoredDate::wholeDays(begin, end);
    return {client, StoredDate::toSqlValue(days.first), StoredDate::toSqlValue(days.last)};
}

std::shared_ptr<const ReportRecordSource> records(const Database& db, const QString& client,
                                                  const QDate& begin, const QDate& end) {
    using As = PrintedRecords::As;
    return std::make_shared<PrintedRecords>(
        db, statement(), parameters(client, begin, end),
        QList<std::pair<QString, As>>{{QStringLiteral("Fee"), As::Cents},
                                      {QStringLiteral("Duration"), As::Single}});
}

std::optional<Currency> total(const ReportRecordSource& rows) {
    // The Fee column is looked up by name in the rows, so it follows whatever column list
    // statement() selects rather than a fixed position.
    return columnTotal(rows, rows.columnIndex(QStringLiteral("Fee")));
}

QString totalTooLarge(const QString& client, const QDate& begin, const QDate& end) {
    const auto day = [](const QDate& d) {
        // Each date is formatted from its first instant through VbFormat. This gives month, day
        // and four-digit year with no leading zeros.
        return VbFormat::format(QVariant(d.startOfDay()), QStringLiteral("M/d/yyyy"));
    };
    return ::totalTooLarge(
        QStringLiteral("the fees of %1 from %2 to %3").arg(client, day(begin), day(end)),
        QStringLiteral("invoice"));
}

} // namespace Invoice
