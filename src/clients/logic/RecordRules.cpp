/*
 * Turns the state of a DataControl after a move into one kind of Arrival and, on a row, the
 * client's name. backToEnd undoes a move past an end, and nameRecords gives the control the text
 * it uses for refused writes. writePending wraps Update with the window's error count, so the
 * window's error handler must raise that count.
 */
#include "RecordRules.h"

#include "platform/database/DataControl.h"

#include <QSqlRecord>

namespace RecordRules {

QString noRecords() {
    return QStringLiteral("No records have been entered.  Use the Entry form to enter data.");
}

Arrival arrival(const DataControl& control, const QString& lastField, const QString& firstField) {
    // Both ends at once means an empty set, so this test must come first; otherwise an empty set
    // would read as BeforeFirst.
    if (control.isBOF() && control.isEOF())
        return {Arrival::NoRecords, {}};
    if (control.isBOF())
        return {Arrival::BeforeFirst, {}};
    if (control.isEOF())
        return {Arrival::AfterLast, {}};
    if (!control.hasCurrentRow())
        return {Arrival::NoRow, {}};
    return {Arrival::OnRow, control.value(lastField).toString() + QStringLiteral(", ") +
                                control.value(firstField).toString()};
}

void backToEnd(DataControl& control, const Arrival& arrival) {
    if (arrival.kind == Arrival::BeforeFirst)
        control.MoveFirst();
    else if (arrival.kind == Arrival::AfterLast)
        control.MoveLast();
}

void nameRecords(DataControl& control, const QString& lastField, const QString& firstField) {
    control.setRecordName([lastField, firstField](const QSqlRecord& row) {
        return QStringLiteral("The record of ") + row.value(lastField).toString() +
               QStringLiteral(", ") + row.value(firstField).toString();
    });
}

bool writePending(DataControl& control, const int& errors) {
    // errors is a reference, so a count raised by the error handler while Update runs shows here,
    // against the copy taken before.
    const int before = errors;
    if (!control.Update())
        return false;
    // If Update returned true but an error was reported meanwhile (for example, the row was
    // deleted elsewhere), the write did not stand.
    if (errors == before)
        return true;
    if (!control.hasCurrentRow() && control.RecordCount() > 0)
        control.MoveNext();
    return false;
}

} // namespace RecordRules
