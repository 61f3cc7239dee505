/*
 * Copies client rows of the Active Clients table between two databases, matching clients by last
 * and first name without regard to case. Each direction reads every source row in table order and
 * counts it, but keeps only rows that have both names. Export inserts just the clients the target
 * lacks. Import overwrites every column of a matching target row and inserts the rest. All writes
 * run in one transaction on the target.
 */
#include "ClientTransfer.h"

#include "core/logic/DatabaseSchema.h"
#include "platform/database/Database.h"

#include <QStringList>
#include <QVariantList>

namespace ClientTransfer {

namespace {

const QString Table = QStringLiteral("[Active Clients]");

// The table's fields in order, bracketed, and where the two names stand among them.
struct Columns {
    QStringList names;
    int last = -1;
    int first = -1;
};

const Columns& columns() {
    // Built once on first use. This column order is used by every SELECT, INSERT and UPDATE here,
    // so a row's values line up with the statement parameters.
    static const Columns all = [] {
        Columns c;
        for (const Schema::Field& field : Schema::table(QStringLiteral("Active Clients"))->fields)
            c.names << QLatin1Char('[') + field.name + QLatin1Char(']');
        c.last = int(c.names.indexOf(QStringLiteral("[Client Last Name]")));
        c.first = int(c.names.indexOf(QStringLiteral("[Client First Name]")));
        return c;
    }();
    return all;
}

// The key of a row, as a statement's last two parameters.
QVariantList keyOf(const QVariantList& row) {
    return {row.at(columns().last), row.at(columns().first)};
}

// The key columns compare without regard to case in every file the program makes; said here
// too, so that a file made otherwise matches the same way.
const QString KeyMatch = QStringLiteral("[Client Last Name] = ? COLLATE NOCASE AND "
                                        "[Client First Name] = ? COLLATE NOCASE");

struct Rows {
    int count = 0;
    QList<QVariantList> named; // the rows with both names, in table order
};

Rows readClients(const Database& source) {
    const QStringList& names = columns().names;
    Rows rows;
    source.readRows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                        .arg(names.join(QStringLiteral(", ")), Table),
                    {}, [&](QVariantList& row) {
                        ++rows.count;
                        const QVariantList key = keyOf(row);
                        // A row lacking either name is counted in clients but is never written.
                        if (!key.at(0).isNull() && !key.at(1).isNull())
                            rows.named << row;
                        return true;
                    });
    return rows;
}

QString insertSql() {
    const QStringList& names = columns().names;
    // One placeholder per column, so three columns give "(?, ?, ?)".
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Table, names.join(QStringLiteral(", ")),
             QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

} // namespace

Result exportClients(const Database& source, const Database& target) {
    const Rows rows = readClients(source);
    Result result;
    result.clients = rows.count;
    target.transaction([&] {
        const QString held =
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(Table, KeyMatch);
        for (const QVariantList& row : rows.named) {
            // Rows inserted earlier in this loop are seen here, so a second source row with the
            // same names is skipped rather than added twice.
            if (target.scalar(held, keyOf(row)).toInt() > 0)
                continue;
            target.write(insertSql(), row);
            ++result.added;
        }
    });
    return result;
}

Result importClients(const Database& source, const Database& target) {
    const Rows rows = readClients(source);
    QStringList assignments;
    for (const QString& name : columns().names)
        assignments << name + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                               .arg(Table, assignments.join(QStringLiteral(", ")), KeyMatch);
    Result result;
    result.clients = rows.count;
    target.transaction([&] {
        for (const QVariantList& row : rows.named) {
            // The parameters are every column followed by the two key names, so five columns give
            // seven values. A later source row with the same names updates the row just inserted
            // and counts as replaced.
            if (target.write(update, row + keyOf(row)) > 0) {
                ++result.replaced;
            } else {
                target.write(insertSql(), row);
                ++result.added;
            }
        }
    });
    return result;
}

} // namespace ClientTransfer
