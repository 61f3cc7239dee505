/*
 * Wraps a SqlRecordSource so that chosen columns read as the report prints them, and words the
 * message given when a letter's total is beyond the money range.
 */
#include "PrintedRecords.h"

#include "platform/database/StoredDate.h"
#include "platform/money/Currency.h"

#include <limits>

PrintedRecords::PrintedRecords(const Database& db, const QString& jetSql,
                               const QVariantList& params,
                               const QList<std::pair<QString, As>>& columns)
    : m_rows(db, jetSql, params) {
    // Names become column indices once, here, so value compares only integers.
    for (const auto& [name, as] : columns)
        m_columns.append({m_rows.columnIndex(name), as});
}

QVariant PrintedRecords::value(int row, int column) const {
    const QVariant value = m_rows.value(row, column);
    // A null stays null, whatever conversion its column has.
    if (value.isNull())
        return value;
    // Only the first listed entry for a column applies; a conversion that fails falls through, and
    // the stored value is returned as read.
    for (const auto& [index, as] : m_columns) {
        if (index != column)
            continue;
        switch (as) {
        case As::Cents:
            if (const std::optional<Currency> money = Currency::fromSqlValue(value))
                return QVariant::fromValue(money->roundedToCents());
            break;
        case As::Single:
            if (value.typeId() == QMetaType::Double)
                return QVariant::fromValue(float(value.toDouble()));
            break;
        case As::DateTime:
            if (const QDateTime date = StoredDate::fromStored(value); date.isValid())
                return date;
            break;
        }
        break;
    }
    return value;
}

QString totalTooLarge(const QString& what, const QString& letter) {
    return QStringLiteral("The total of %1 is too large to be shown (beyond %2 either way), so "
                          "no %3 was made.")
        .arg(what, Currency(std::numeric_limits<qint64>::max()).format(), letter);
}
