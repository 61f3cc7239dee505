/*
 * Keeps a data control's file, source and position state, and moves it between rows. Every move
 * and Refresh first calls leaveRow to write a pending edit, and a failed write abandons the move
 * with false. Refusals go through fail, which emits error and returns false for the caller to pass
 * on. Fields are found by lower-case name, and a buffered edit is preferred over the value as
 * read.
 */
#include "DataControl.h"

#include "ConnectionString.h"
#include "DataControlTexts.h"
#include "platform/base/AppError.h"

#include <QEvent>

// A data control's settings, its position and moves, and its fields. Reading the set is in
// DataControlSet.cpp, writing in DataControlWrites.cpp.

using DataControlTexts::noCurrentRecord;
using DataControlTexts::readOnlySource;
using DataControlTexts::unknownField;

namespace {

// Shared by setAbsolutePosition and setBookmark for positions and bookmarks that name no row.
const QString& outOfRange() {
    static const QString text = QStringLiteral("Arguments are of the wrong type, are out of "
                                               "acceptable range, or are in conflict with one "
                                               "another.");
    return text;
}

} // namespace

const QString& DataControlTexts::noCurrentRecord() {
    static const QString text =
        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                       "Requested operation requires a current record.");
    return text;
}

const QString& DataControlTexts::readOnlySource() {
    static const QString text = QStringLiteral("Current Recordset does not support updating. This "
                                               "may be a limitation of the provider, or of the "
                                               "selected locktype.");
    return text;
}

QString DataControlTexts::unknownField(const QString& field) {
    return QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                          "name or ordinal: %1.")
        .arg(field);
}

DataControl::DataControl(QObject* parent) : QObject(parent) {
    // Watching the parent lets a close of the window write the edit first.
    if (parent)
        parent->installEventFilter(this);
}

DataControl::~DataControl() {
    // The result of leaveRow is dropped here: a refused write cannot keep the control alive.
    leaveRow();
}

bool DataControl::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window writes the edit while its boxes and its rules are still there.
    if (watched == parent() && event->type() == QEvent::Close && !Update()) {
        // Ignoring the close and consuming the event keeps the window open, with what was typed
        // still in it.
        event->ignore();
        return true;
    }
    return false;
}

void DataControl::setDatabasePath(const QString& path) {
    m_path = path;
    m_connectionString = ConnectionString::plain(path);
}

void DataControl::setConnectionString(const QString& connectionString) {
    m_connectionString = connectionString;
    m_path = ConnectionString::dataSource(connectionString);
}

void DataControl::setRecordSource(const QString& jetSql, const QVariantList& parameters) {
    m_source = jetSql;
    m_params = parameters;
}

bool DataControl::fail(int number, const QString& description) {
    // Callers return this result, so a refusal signals and reports false in one step.
    emit error(number, description);
    return false;
}
// ---- position

bool DataControl::isBOF() const {
    // A new row being edited is the current row, so it is never at BOF or EOF.
    if (m_adding)
        return false;
    // An empty set is at both ends; after Delete the control is at neither, whatever m_pos holds.
    return m_keys.isEmpty() || (!m_deleted && m_pos < 0);
}

bool DataControl::isEOF() const {
    if (m_adding)
        return false;
    return m_keys.isEmpty() || (!m_deleted && m_pos >= m_keys.size());
}

bool DataControl::hasCurrentRow() const {
    return m_adding || (!m_deleted && m_pos >= 0 && m_pos < m_keys.size());
}

int DataControl::RecordCount() const {
    // A new row counts before it is written.
    return int(m_keys.size()) + (m_adding ? 1 : 0);
}

int DataControl::AbsolutePosition() const {
    // The new row is last: with 4 listed rows it reports position 5.
    if (m_adding)
        return RecordCount();
    if (m_keys.isEmpty() || m_deleted)
        return adPosUnknown;
    if (m_pos < 0)
        return adPosBOF;
    if (m_pos >= m_keys.size())
        return adPosEOF;
    return m_pos + 1;
}

QVariant DataControl::Bookmark() const {
    if (m_adding || !hasCurrentRow())
        return {};
    return m_keys.at(m_pos);
}

bool DataControl::Refresh() {
    return requery(false);
}

bool DataControl::RefreshKeepingRow() {
    return requery(true);
}

bool DataControl::requery(bool keepRow) {
    // Taken before leaveRow writes the new row; a new row has no bookmark to come back to.
    const bool adding = m_adding;
    if (!leaveRow())
        return false;
    // Taken after the write: a record found again under another row id stands there now.
    const QVariant shown = adding ? QVariant() : Bookmark();
    // The row to stand on is read together with the set; the window hears of it afterwards.
    int index = 0;
    bool arrived = false;
    const bool read = reload([&] {
        m_adding = false;
        m_changes.clear();
        m_pos = -1;
        // Only RefreshKeepingRow looks the row up; a row not found again, or no row shown, falls
        // back to index 0.
        const qsizetype kept = keepRow && shown.isValid() ? indexOfKey(shown.toLongLong()) : -1;
        index = int(qMax<qsizetype>(kept, 0));
        try {
            arrive(index, 1);
            arrived = true;
        } catch (const AppError&) {
            // The row is read once more below, where a failure is reported.
        }
    });
    if (!read)
        return false;
    if (!arrived)
        return moveTo([index] { return index; }, 1, adRsnRequery);
    emit fieldsChanged();
    emit moveComplete(adRsnRequery);
    return true;
}

bool DataControl::MoveFirst() {
    if (!leaveRow())
        return false;
    // Targets are evaluated by moveTo after leaveRow's write, so rows the write added or dropped
    // are counted.
    return moveTo([] { return 0; }, 1, adRsnMoveFirst);
}

bool DataControl::MoveLast() {
    if (!leaveRow())
        return false;
    return moveTo([this] { return int(m_keys.size()) - 1; }, -1, adRsnMoveLast);
}

bool DataControl::MoveNext() {
    // Checked before leaveRow, so a move past the end writes nothing and keeps the edit.
    if (isEOF())
        return fail(NoCurrentRecord, noCurrentRecord());
    if (!leaveRow())
        return false;
    // After a delete the row that followed the deleted one stands at m_pos.
    return moveTo([this] { return m_deleted ? m_pos : m_pos + 1; }, 1, adRsnMoveNext);
}

bool DataControl::MovePrevious() {
    if (isBOF())
        return fail(NoCurrentRecord, noCurrentRecord());
    if (!leaveRow())
        return false;
    return moveTo([this] { return m_pos - 1; }, -1, adRsnMovePrevious);
}

bool DataControl::setAbsolutePosition(int position) {
    // Checked before any write: position 0 or 6 of 5 rows fails with nothing moved.
    if (position < 1 || position > m_keys.size())
        return fail(InvalidArgument, outOfRange());
    if (!leaveRow())
        return false;
    // Clamped because the write may drop a row: position 5 of 5, one row gone, gives index 3.
    return moveTo([this, position] { return qMin(position, int(m_keys.size())) - 1; }, 1,
                  adRsnMove);
}

bool DataControl::setBookmark(const QVariant& bookmark) {
    bool ok = false;
    const qint64 key = bookmark.toLongLong(&ok);
    // A bookmark that is not a number, or not in the set, gives -1.
    qsizetype index = bookmark.isValid() && ok ? indexOfKey(key) : -1;
    if (index < 0)
        return fail(InvalidArgument, outOfRange());
    // The count before the write tells whether the set changed and the index must be looked up
    // again.
    const qsizetype listed = m_keys.size();
    if (!leaveRow())
        return false;
    // Writing the edit may have dropped the row left (another window deleted it).
    if (m_keys.size() != listed && (index = indexOfKey(key)) < 0)
        return fail(InvalidArgument, outOfRange());
    // A row deleted meanwhile gives its place to the one that followed it.
    return moveTo([index] { return int(index); }, 1, adRsnMove);
}

// ---- fields

QString DataControl::canonicalField(const QString& field) const {
    // Names are looked up lower-cased; the stored spelling is returned, or empty for an unknown
    // field.
    const int i = m_fieldIndex.value(field.toLower(), -1);
    return i < 0 ? QString() : m_fieldNames.at(i);
}

QVariant DataControl::value(const QString& field) const {
    const int i = m_fieldIndex.value(field.toLower(), -1);
    if (i < 0 || !hasCurrentRow())
        return {};
    // A buffered edit, kept under the canonical name, is returned in place of the stored value.
    const auto edited = m_changes.constFind(m_fieldNames.at(i));
    if (edited != m_changes.constEnd())
        return *edited;
    return m_current.value(i);
}

QSqlRecord DataControl::record() const {
    if (!hasCurrentRow())
        return {};
    // The copy keeps the field names; values come from the row as read, without edits.
    QSqlRecord row = m_emptyRecord;
    for (int i = 0; i < row.count(); ++i)
        row.setValue(i, m_current.value(i));
    return row;
}

bool DataControl::setValue(const QString& field, const QVariant& value) {
    // Checked in order: read-only source, no current row, unknown field, each with its own number.
    if (!isUpdatable())
        return fail(ReadOnlySource, readOnlySource());
    if (!hasCurrentRow())
        return fail(NoCurrentRecord, noCurrentRecord());
    const QString name = canonicalField(field);
    if (name.isEmpty())
        return fail(UnknownField, unknownField(field));
    // A second value for the same field replaces the first.
    m_changes.insert(name, value);
    return true;
}

int DataControl::addFieldHook(std::function<bool(QVariantMap&)> hook) {
    const int id = m_nextHookId++;
    m_fieldHooks.append({id, std::move(hook)});
    return id;
}

void DataControl::removeFieldHook(int id) {
    m_fieldHooks.removeIf([id](const auto& entry) { return entry.first == id; });
}
