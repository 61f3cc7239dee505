/*
 * Assembles the record part shared by the client windows. build makes the data control, the boxes
 * bound to it, the scroll bar and the navigator, and hooks the length check into the control's
 * commit. open gives the control its connection and query; the windows call it before Refresh, so
 * nothing is read here. arrive turns the state after a move into what the user sees and returns a
 * name only when the control is on a row.
 */
#include "ClientRecord.h"

#include "clients/logic/RecordRules.h"
#include "core/logic/SharedState.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/DataControl.h"
#include "platform/widgets/DataNavigator.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/RecordScrollBar.h"

#include <QTabWidget>

namespace ClientRecord {

QList<QWidget*> addPages(QTabWidget* tabs, std::span<const char* const> captions) {
    return BoxTable::addPages(tabs, captions,
                              {BoxTable::PageStyle::Arrangement::Grid, QMargins(4, 4, 4, 4), 4});
}

Parts build(QWidget* window, QWidget* barsParent, const QString& table,
            std::span<const BoxTable::Part> boxes, QTabWidget* tabs, const QList<QWidget*>& pages,
            int scrollMaximum, const QString& navigatorCaption) {
    Parts parts;
    parts.control = new DataControl(window);
    parts.control->setObjectName(QStringLiteral("Adodc1"));
    parts.boxes = ClientBoxes::build(boxes, pages, parts.control);
    parts.scrollBar = new RecordScrollBar(parts.control, scrollMaximum, barsParent);
    parts.scrollBar->setObjectName(QStringLiteral("HScroll1"));
    parts.navigator = new DataNavigator(parts.control, barsParent);
    parts.navigator->setObjectName(QStringLiteral("Adodc1Navigator"));
    parts.navigator->setCaption(navigatorCaption);
    parts.navigator->setShowsErrors(false);
    // The boxes live as long as the control: both belong to the window.
    parts.control->setBeforeCommit(
        [table, bound = parts.boxes, tabs](QVariantMap& changes, const QSqlRecord&) {
            return ClientBoxes::refuseTooLong(table, bound, tabs, changes);
        });
    return parts;
}

void open(DataControl* control, const QString& recordSource) {
    control->setConnectionString(ConnectionString::withUser(gstrDatabasePath));
    control->setRecordSource(recordSource);
}

std::optional<QString> arrive(DataControl& control, const QString& lastField,
                              const QString& firstField) {
    const RecordRules::Arrival where = RecordRules::arrival(control, lastField, firstField);
    // After a beep, backToEnd's move raises a moveComplete of its own; that one lands on a row and
    // returns the name.
    switch (where.kind) {
    case RecordRules::Arrival::OnRow:
        return where.client;
    case RecordRules::Arrival::NoRecords:
        Dialogs::msgBox(RecordRules::noRecords());
        break;
    case RecordRules::Arrival::BeforeFirst:
    case RecordRules::Arrival::AfterLast:
        Dialogs::beep();
        RecordRules::backToEnd(control, where);
        break;
    case RecordRules::Arrival::NoRow:
        break;
    }
    // On nullopt the callers leave the tab caption and the current client as they were.
    return std::nullopt;
}

} // namespace ClientRecord
