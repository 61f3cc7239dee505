/*
 * Reads the five main lookup lists from their tables in a database file. columnsOf gives each
 * list's table and columns. read checks that the table exists and turns each row into a ListItem
 * through itemOf, which joins last and first names for the two name lists.
 */
#include "ListTables.h"

#include "LookupLists.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"

#include <array>

namespace ListTables {

const Columns& columnsOf(int list) {
    static const std::array<Columns, 5> columns{{
        {QStringLiteral("Active Clients"), QStringLiteral("Client Last Name"),
         QStringLiteral("Client First Name")},
        {QStringLiteral("Employees"), QStringLiteral("Employee Last Name"),
         QStringLiteral("Employee First Name")},
        {QStringLiteral("Projects"), QStringLiteral("Projects"), QString()},
        {QStringLiteral("Rates"), QStringLiteral("Rates"), QString()},
        {QStringLiteral("Activities"), QStringLiteral("Activities"), QString()},
    }};
    // The list number indexes five entries; at() throws std::out_of_range for any other number.
    return columns.at(std::size_t(list));
}

bool hasNames(int list) {
    return list == MainLists::Clients || list == MainLists::Employees;
}

ListItem itemOf(int list, const QString& last, const QString& first) {
    if (!hasNames(list))
        return {last, last, QString()};
    // For example, last "X" and first "Y" give "X, Y". Other lists use the one value twice and
    // leave the first name empty.
    return {last + QStringLiteral(", ") + first, last, first};
}

void requireTable(const Database& db, const QString& table) {
    if (!db.hasTable(table))
        throw AppError(AppError::FileError,
                       QStringLiteral("The file \"%1\" is not a valid Vellagon file: it has no "
                                      "table \"%2\".")
                           .arg(db.path(), table));
}

QList<ListItem> read(const Database& db, int list) {
    const Columns& c = columnsOf(list);
    requireTable(db, c.table);
    QList<ListItem> items;
    if (hasNames(list)) {
        db.readRows(QStringLiteral("SELECT [%1], [%2] FROM [%3] ORDER BY rowid")
                        .arg(c.last, c.first, c.table),
                    {}, [&](QVariantList& row) {
                        items << itemOf(list, row.at(0).toString(), row.at(1).toString());
                        return true;
                    });
    } else {
        db.readRows(QStringLiteral("SELECT [%1] FROM [%2] ORDER BY rowid").arg(c.last, c.table), {},
                    [&](QVariantList& row) {
                        // Here a null cell is skipped. In the name lists, toString turns a null
                        // into an empty name and the row is still kept.
                        if (!row.at(0).isNull())
                            items << itemOf(list, row.at(0).toString());
                        return true;
                    });
    }
    return items;
}

} // namespace ListTables
