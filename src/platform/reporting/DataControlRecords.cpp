/*
 * Builds the records a report reads from a data control. An updatable control is read from its
 * table through the control's row ids; any other is copied into memory row by row at once.
 */
#include "DataControlRecords.h"

#include "platform/database/DataControl.h"

DataControlRecords::DataControlRecords(const DataControl& control, const QStringList& columns) {
    if (control.isUpdatable()) {
        m_rows =
            std::make_unique<TableRecords>(control.database(), control.tableName(),
                                           chosen(control.fieldNames(), columns), control.rowIds());
        return;
    }
    // Each row that forEachRow passes is appended to the store as it comes, and the column names
    // that forEachRow returns become the store's columns.
    auto stored = std::make_unique<StoredRecords>();
    stored->setColumns(control.forEachRow(
        [&stored](QVariantList& values) {
            stored->append(values);
            return true;
        },
        columns, Database::TextAsUtf8));
    m_rows = std::move(stored);
}
