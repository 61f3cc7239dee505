/*
 * Checks, adds and removes entries of the lookup lists in the database at a path. Single-column
 * lists (rates, projects, activities) and named lists, which have last and first columns, are told
 * apart by ListTables::hasNames, and table and column names come from ListTables::columnsOf.
 * Named-list adds and all removals run in one transaction. Clients get extra handling: an add is
 * refused when a row already matches the last and first name by the key's comparison, and a
 * removal narrows by the key columns before comparing exactly.
 */
#include "ListEditing.h"

#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/text/VbString.h"

namespace ListEditing {

namespace {

// A column compared as the key compares it (without regard to case, so its index serves)
// and one compared exactly; a null name reads as "", as the lists show it.
QString keyMatch(const QString& column) {
    return QStringLiteral("[%1] = ?").arg(column);
}
QString exactMatch(const QString& column, bool nullable) {
    // IFNULL lets a null stored name match the '' that text() binds. COLLATE BINARY makes "smith"
    // and "Smith" differ, so only the exact spelling matches.
    return (nullable ? QStringLiteral("IFNULL([%1], '')") : QStringLiteral("[%1]")).arg(column) +
           QStringLiteral(" = ? COLLATE BINARY");
}

// A text column's value: an empty text stays '' (a null QString would be bound as NULL).
QVariant text(const QString& value) {
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

// Runs inside add's transaction, before the INSERT. The throw leaves the lambda, so the INSERT
// never runs. The message names the typed item and the stored one it clashed with.
void refuseTakenName(const Database& db, const ListItem& item) {
    const ListTables::Columns& c = ListTables::columnsOf(MainLists::Clients);
    QVariantList row;
    // readRow returning false means no row matched, so the name is free.
    if (!db.readRow(QStringLiteral("SELECT [%1], [%2] FROM [%3] WHERE %4 AND %5 LIMIT 1")
                        .arg(c.last, c.first, c.table, keyMatch(c.last), keyMatch(c.first)),
                    {text(item.last), text(item.first)}, row))
        return;
    const ListItem taken =
        ListTables::itemOf(MainLists::Clients, row.at(0).toString(), row.at(1).toString());
    throw AppError(AppError::EngineError,
                   QStringLiteral("\"%1\" is already in the list as \"%2\". No two may have the "
                                  "same last and first name (capital and small letters count "
                                  "as the same).")
                       .arg(item.text, taken.text));
}

} // namespace

// Returns an empty string when the typed text is acceptable; any other result is the message to
// show. The default case (the named lists) needs both the first name (typed) and the last name
// (typedLast) non-blank after trimming.
QString refusal(int list, const QString& typed, const QString& typedLast) {
    switch (list) {
    case MainLists::Rates:
        if (vbTrim(typed).isEmpty())
            return QStringLiteral("You did not enter a rate.");
        break;
    case MainLists::Projects:
        if (vbTrim(typed).isEmpty())
            return QStringLiteral("You did not enter a ") + gstrFrame3Caption + QStringLiteral(".");
        // Only a comma followed by a space is refused, because it marks the client format; "A,B"
        // passes.
        if (typed.contains(QLatin1String(", ")))
            return QStringLiteral("Do not use a comma followed by a space when entering a ") +
                   gstrFrame3Caption + QStringLiteral(".  This is reserved for the format of a ") +
                   gstrFrame1Caption + QStringLiteral(".  Please try again.");
        break;
    case MainLists::Activities:
        if (vbTrim(typed).isEmpty())
            return QStringLiteral("You did not enter an activity.");
        break;
    default:
        if (vbTrim(typed).isEmpty() || vbTrim(typedLast).isEmpty())
            return QStringLiteral("You forgot to enter a first name or last name, please try "
                                  "again.");
        break;
    }
    return {};
}

ListItem entryOf(int list, const QString& typed, const QString& typedLast) {
    // Named lists take typedLast as the last name and typed as the first; other lists use typed
    // alone. Both are trimmed.
    if (ListTables::hasNames(list))
        return ListTables::itemOf(list, vbTrim(typedLast), vbTrim(typed));
    return ListTables::itemOf(list, vbTrim(typed));
}

QList<ListItem> load(const QString& path, int list) {
    return ListTables::read(Database::open(path), list);
}

void add(const QString& path, int list, const ListItem& item) {
    const Database db = Database::open(path);
    const ListTables::Columns& c = ListTables::columnsOf(list);
    ListTables::requireTable(db, c.table);
    // Single-column lists write one INSERT, with no transaction and no duplicate check.
    if (!ListTables::hasNames(list)) {
        db.write(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(c.table, c.last),
                 {text(item.last)});
        return;
    }
    // The Clients duplicate check and the INSERT share one transaction, so no other write can slip
    // between them.
    db.transaction([&] {
        if (list == MainLists::Clients)
            refuseTakenName(db, item);
        db.write(QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (?, ?)")
                     .arg(c.table, c.first, c.last),
                 {text(item.first), text(item.last)});
    });
}

void remove(const QString& path, int list, const QList<ListItem>& items) {
    const Database db = Database::open(path);
    const ListTables::Columns& c = ListTables::columnsOf(list);
    ListTables::requireTable(db, c.table);
    QString where;
    // Single-column lists compare their one column exactly. Clients add the two key matches ahead
    // of the exact ones. Other named lists compare both names exactly, with a null treated as ''.
    if (!ListTables::hasNames(list))
        where = exactMatch(c.last, false);
    else if (list == MainLists::Clients) // the key's index finds the rows to compare exactly
        where = keyMatch(c.last) + QStringLiteral(" AND ") + keyMatch(c.first) +
                QStringLiteral(" AND ") + exactMatch(c.last, false) + QStringLiteral(" AND ") +
                exactMatch(c.first, false);
    else
        where = exactMatch(c.last, true) + QStringLiteral(" AND ") + exactMatch(c.first, true);
    // Each item deletes at most one row, the lowest matching rowid, so removing one of two
    // identical entries leaves the other in place.
    const QString sql = QStringLiteral("DELETE FROM [%1] WHERE rowid = (SELECT rowid FROM [%1] "
                                       "WHERE %2 ORDER BY rowid LIMIT 1)")
                            .arg(c.table, where);
    db.transaction([&] {
        for (const ListItem& item : items) {
            QVariantList params;
            // Parameters follow the placeholders in order. For Clients they are last, first, last,
            // first; for other named lists last, first; for single-column lists last alone.
            if (list == MainLists::Clients)
                params << text(item.last) << text(item.first);
            params << text(item.last);
            if (ListTables::hasNames(list))
                params << text(item.first);
            db.write(sql, params);
        }
    });
}

QString insertionText(const QStringList& selected) {
    // Each item is put in front of the text so far, so {"a", "b"} gives "b a " in reverse order
    // with one trailing blank, and an empty list gives " ".
    QString text;
    for (const QString& item : selected)
        text = item + QLatin1Char(' ') + text;
    return text + QLatin1Char(' ');
}

} // namespace ListEditing
