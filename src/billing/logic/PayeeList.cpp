/*
 * Reads the distinct payees of the Disbursements table. Each payee appears once, at the place of
 * its first row when rows are sorted by client last and first name, date and rowid.
 */
#include "PayeeList.h"

#include "platform/database/Database.h"

#include <QByteArray>
#include <QSet>

namespace PayeeList {

const QString Statement =
    QStringLiteral("SELECT [Disbursement Payee] FROM Disbursements ORDER BY [Disbursement Client "
                   "Last Name], [Disbursement Client First Name], [Disbursement Date], rowid");

QStringList read(const Database& db) {
    // The rows arrive as their bytes: a payee is made a text once, not once a row.
    QStringList payees;
    // Duplicates are judged by their UTF-8 bytes, so payees that differ only in case or in
    // trailing blanks both stay in the list.
    QSet<QByteArray> seen;
    db.readRows(
        Statement, {},
        [&](QVariantList& row) {
            const QVariant& value = row.constFirst();
            // With TextAsUtf8 the text arrives as bytes. Any other value is converted to UTF-8 so
            // that the same set can compare it.
            const QByteArray payee = value.typeId() == QMetaType::QByteArray
                                         ? value.toByteArray()
                                         : value.toString().toUtf8();
            if (!seen.contains(payee)) {
                seen.insert(payee);
                payees << QString::fromUtf8(payee);
            }
            return true;
        },
        Database::TextAsUtf8);
    return payees;
}

} // namespace PayeeList
