#pragma once

#include <QString>

class DataControl;

// What the client record windows do alike after a move and before Save's question.
namespace RecordRules {

// The message of a move or a Save on an empty set.
QString noRecords();

// Where a move left the control.
struct Arrival {
    enum Kind {
        OnRow,       // on a row: `client` names its client
        NoRecords,   // the set is empty: the user is told noRecords()
        BeforeFirst, // past an end: a beep, then backToEnd
        AfterLast,
        NoRow, // on no row (a row deleted): nothing to do
    };
    Kind kind = NoRow;
    QString client; // last name first, from the two name fields
};
Arrival arrival(const DataControl& control, const QString& lastField, const QString& firstField);

// After a move past an end: back to the row at that end (which reports a move of its own).
// Throws AppError.
void backToEnd(DataControl& control, const Arrival& arrival);

// Names a record in the messages of writes refused because another window or program changed or
// deleted it: "The record of " and its client's name, last name first.
void nameRecords(DataControl& control, const QString& lastField, const QString& firstField);

// Writes the pending edit for Save. True only when the write stood; a refused write has said
// why and keeps what was typed; on a row that another window deleted meanwhile (the control
// reported an error: `errors` counts them) the control goes on to the row that followed it.
bool writePending(DataControl& control, const int& errors);

} // namespace RecordRules
