/*
 * Builds the texts behind the Data entry window's typing aids: the summary line once a notes
 * selection is added, the string a pick list inserts, and the prompt that renames a field caption.
 * Each function works only on the values it is given.
 */
#include "EntryAids.h"

namespace EntryAids {

QString summaryWithSelection(const QString& summary, const QString& selection) {
    // An empty summary takes the selection with no leading blank. "Call" with "client" gives "Call
    // client", and so does "Call ".
    if (summary.isEmpty())
        return selection;
    if (summary.endsWith(QLatin1Char(' ')))
        return summary + selection;
    return summary + QLatin1Char(' ') + selection;
}

QString pickListText(const QStringList& selected) {
    // Selected {"a", "b"} yields " a b"; an empty list yields an empty string.
    QString text;
    for (const QString& item : selected)
        text += QLatin1Char(' ') + item;
    return text;
}

QString renamePrompt(FieldCaptions::Field field) {
    // "desciption" is the program's own spelling.
    const QString start =
        QStringLiteral("Type in the caption that you want for this field.   Possible options are ");
    switch (field) {
    case FieldCaptions::Client:
        return start + QStringLiteral("Client, Customer, Patient, Contractor, or any other "
                                      "desciption of the person or entity on behalf of whom you "
                                      "are performing this activity");
    case FieldCaptions::Employee:
        return start + QStringLiteral("Co-worker, Employee, Sales Agent, User or any other "
                                      "desciption of the person who is performing this activity");
    case FieldCaptions::Project:
        return start + QStringLiteral("Project, Type of Activity or any other desciption of the "
                                      "activity that is being performed");
    case FieldCaptions::Summary:
        // Summary breaks out of the switch, so its prompt also serves any value the switch does
        // not list.
        break;
    }
    return start + QStringLiteral("Summary, Invoice Summary Line, Brief Description or any other "
                                  "phrase that indicates this is a brief description of the item "
                                  "described in the Vellagon notes field");
}

} // namespace EntryAids
