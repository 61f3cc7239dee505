#include "DataControl.h"

#include "DataControlTexts.h"
#include "RecordSource.h"
#include "StoredDate.h"
#include "TableRows.h"
#include "platform/base/AppError.h"

#include <QDateTime>
#include <numeric>

// Writing a data control's edits: an edit or a new row written when the row is left, a row
// deleted, and a record found again when its row id leads elsewhere.

using DataControlTexts::noCurrentRecord;
using DataControlTexts::readOnlySource;
using DataControlTexts::unknownField;

namespace {

using RecordSource::quoteName;

// Dates go to the file in their stored text form, never in Qt's 'T' form.
QVariant storable(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return StoredDate::toSqlValue(value.toDateTime());
    case QMetaType::QDate:
        return StoredDate::toSqlValue(value.toDate().startOfDay());
    default:
        return value;
    }
}

} // namespace

// ---- writing

// Gathers the bound boxes' edits, lets the window's rule see the whole write, and checks the
// field names. False: refused (the hooks said why) or a field the table does not have.
bool DataControl::prepareChanges(QVariantMap& changes) {
    const auto hooks = m_fieldHooks; // a hook may remove itself
    for (const auto& [id, hook] : hooks)
        if (!hook(changes))
            return false;
    if (changes.isEmpty())
        return true;
    if (m_beforeCommit && !m_beforeCommit(changes, record()))
        return false;
    QVariantMap canonical;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        const QString name = canonicalField(it.key());
        if (name.isEmpty())
            return fail(UnknownField, unknownField(it.key()));
        canonical.insert(name, storable(it.value()));
    }
    changes = canonical;
    return true;
}

bool DataControl::writeChanges(const QVariantMap& changes) {
    QStringList assignments;
    QVariantList params;
    QList<int> compared = m_identity;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        assignments << quoteName(it.key()) + QStringLiteral(" = ?");
        params << it.value();
        if (const int i = m_fieldIndex.value(it.key().toLower()); !compared.contains(i))
            compared << i;
    }
    const qsizetype id = params.size();
    params << m_keys.at(m_pos);
    // The row id alone may name another record by now (a row id freed is given again), and
    // another window may have written the fields since they were read: the values read are
    // part of the statement, so nothing comes between the check and the write.
    const QString sql = QStringLiteral("UPDATE ") + quoteName(m_table) + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE rowid = ?") + asRead(compared, params);
    try {
        if (!writeRow(sql, params, id))
            return !refusedWrite(changes,
                                 QStringLiteral(", so your changes were not saved. It is shown now "
                                                "as it stands, with your changes kept; they are "
                                                "written when you save or move on again."),
                                 QStringLiteral(", so your changes to it were not saved."));
    } catch (const AppError& e) {
        return fail(e.number(), e.description());
    }
    m_changes.clear();
    return true;
}

bool DataControl::writeRow(const QString& sql, QVariantList& params, qsizetype id) {
    if (m_db.write(sql, params) > 0)
        return true;
    // Only a write that found nothing looks further.
    if (!foundElsewhere())
        return false;
    params[id] = m_keys.at(m_pos);
    return m_db.write(sql, params) > 0;
}

std::optional<qint64> DataControl::rowOfCurrent() const {
    QStringList columns;
    QVariantList values;
    for (int i : m_identity) {
        columns << m_fieldNames.at(i);
        values << m_current.value(i);
    }
    return m_db.rowHolding(m_table, columns, values);
}

void DataControl::rereadIds(const Database::ChangeMark& now) {
    const qint64 schemaVersion = m_keysMark.schemaVersion;
    const TableRows::Snapshot read = m_tableRows->current({m_keys, m_keysMark, true}, now);
    m_keys = read.ids;
    m_keysMark = read.mark;
    m_idsSchema = read.mark.schemaVersion;
    // The next Refresh still looks at the table's shape afresh when the schema moved.
    m_keysMark.schemaVersion = schemaVersion;
}

void DataControl::followRenumbering(const Database::ChangeMark& now) {
    // A compaction moves the schema's version, as a change of the tables does.
    if (now.schemaVersion == m_idsSchema)
        return;
    const bool onRow = hasCurrentRow() && !m_current.isEmpty();
    const std::optional<qint64> found = onRow ? rowOfCurrent() : std::nullopt;
    const bool atEnd = m_pos >= m_keys.size();
    rereadIds(now);
    const qsizetype index = found ? indexOfKey(*found) : -1;
    // Where the record is not found again, its place in the set's order still is.
    m_pos = int(index >= 0 ? index : (atEnd ? m_keys.size() : qMin(m_pos, int(m_keys.size()))));
}

bool DataControl::foundElsewhere() {
    const std::optional<qint64> found = rowOfCurrent();
    if (!found || *found == m_keys.at(m_pos))
        return false;
    // The other rows of the set may have moved with it (a compaction renumbers them all): the
    // list is read again, so that each record is found by its new row id when visited.
    m_db.read([&](const Database::ChangeMark& now) { rereadIds(now); });
    qsizetype index = indexOfKey(*found);
    if (index < 0) {
        // Changed elsewhere so that the source no longer lists it: it stays where it stood.
        index = qMin<qsizetype>(m_pos, m_keys.size());
        m_keys.insert(index, *found);
    }
    m_pos = int(index);
    return true;
}

QString DataControl::asRead(const QList<int>& fields, QVariantList& params) const {
    QString where;
    for (int i : fields)
        where += QStringLiteral(" AND ") +
                 Database::holds(quoteName(m_fieldNames.at(i)), m_current.value(i), params);
    return where;
}

bool DataControl::refusedWrite(const QVariantMap& changes, const QString& consequence,
                               const QString& consequenceGone) {
    const QString name = m_recordName ? m_recordName(record()) : QStringLiteral("The record shown");
    const QString said = name + QStringLiteral(" was changed or deleted by another window or "
                                               "program since it was shown");
    // Still the same record when its row id still holds its identity as read.
    QVariantList params{m_keys.at(m_pos)};
    const QString sql = m_rowSql + asRead(m_identity, params);
    Database::Row now;
    try {
        if (m_db.readRow(sql, params, now)) {
            m_current = now;
            m_changes = changes; // shown over the row as it stands, written at the next write
            emit fieldsChanged();
            fail(RowChanged, said + consequence);
            return true;
        }
    } catch (const AppError& e) {
        fail(e.number(), e.description());
        return true; // not known to be gone: the control stays on the row
    }
    m_changes.clear();
    rowVanished();
    fail(RowGone, said + consequenceGone);
    return false;
}

bool DataControl::insertRow(const QVariantMap& changes) {
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        columns << quoteName(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    const QString sql =
        columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(m_table))
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoteName(m_table), columns.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", ")));
    try {
        const qint64 id = m_db.insertRow(sql, params);
        m_adding = false;
        m_changes.clear();
        m_keys.append(id);
        m_pos = int(m_keys.size()) - 1;
        m_deleted = false;
        if (!fetch(id, m_current))
            rowVanished();
    } catch (const AppError& e) {
        return fail(e.number(), e.description());
    }
    return true;
}

void DataControl::rowVanished() {
    if (!m_deleted && m_pos >= 0 && m_pos < m_keys.size())
        m_keys.removeAt(m_pos);
    m_deleted = true;
    m_current.clear();
}

// Writes the pending edit of the row being left. False when the write failed or was refused:
// the edit is kept and the caller stays on the row.
bool DataControl::leaveRow(bool* wrote) {
    if (wrote)
        *wrote = false;
    if (!hasCurrentRow()) {
        m_changes.clear();
        return true;
    }
    QVariantMap changes = m_changes;
    if (!prepareChanges(changes))
        return false;
    if (m_adding) {
        // A new row that received no value is dropped, not written empty.
        if (changes.isEmpty()) {
            m_adding = false;
            m_changes.clear();
            reread();
            return true;
        }
        if (!insertRow(changes))
            return false;
    } else {
        if (changes.isEmpty()) {
            m_changes.clear();
            return true;
        }
        if (!writeChanges(changes))
            return false;
    }
    if (wrote)
        *wrote = true;
    return true;
}

void DataControl::reread() {
    if (m_adding) {
        m_current = Database::Row(newRow());
        return;
    }
    if (!hasCurrentRow())
        return;
    try {
        if (!fetch(m_keys.at(m_pos), m_current))
            rowVanished();
    } catch (const AppError& e) {
        fail(e.number(), e.description());
    }
}

bool DataControl::Update() {
    const bool wasAdding = m_adding;
    bool wrote = false;
    if (!leaveRow(&wrote))
        return false;
    if (wrote || wasAdding) {
        reread();
        emit fieldsChanged();
    }
    return true;
}

void DataControl::CancelUpdate() {
    m_changes.clear();
    m_adding = false;
    reread();
    emit fieldsChanged();
}

bool DataControl::AddNew() {
    if (!isUpdatable())
        return fail(ReadOnlySource, readOnlySource());
    if (!leaveRow())
        return false;
    m_adding = true;
    m_changes.clear();
    m_current = Database::Row(newRow());
    emit fieldsChanged();
    emit moveComplete(adRsnAddNew);
    return true;
}

bool DataControl::Delete() {
    if (!isUpdatable())
        return fail(ReadOnlySource, readOnlySource());
    if (m_adding) {
        // The new row is not in the table yet: deleting it is dropping it.
        CancelUpdate();
        return true;
    }
    if (!hasCurrentRow())
        return fail(NoCurrentRecord, noCurrentRecord());
    QVariantList params{m_keys.at(m_pos)};
    QList<int> every(m_fieldNames.size());
    std::iota(every.begin(), every.end(), 0);
    const QString sql = QStringLiteral("DELETE FROM ") + quoteName(m_table) +
                        QStringLiteral(" WHERE rowid = ?") + asRead(every, params);
    try {
        if (!writeRow(sql, params, 0)) {
            if (!refusedWrite({},
                              QStringLiteral(", so it was not deleted. It is shown now as it "
                                             "stands."),
                              QStringLiteral("; nothing was deleted.")))
                emit fieldsChanged();
            return false;
        }
    } catch (const AppError& e) {
        return fail(e.number(), e.description());
    }
    m_changes.clear();
    rowVanished();
    emit fieldsChanged();
    emit moveComplete(adRsnDelete);
    return true;
}
