#include "DataControl.h"

#include "JetSql.h"
#include "RecordSource.h"
#include "TableRows.h"
#include "platform/base/AppError.h"
#include "platform/files/FileOps.h"

#include <QSqlQuery>
#include <algorithm>

// Reading a data control's set: the source's plan on its file, the row ids or the rows, a row
// when it becomes current, and the whole set walked in batches.

namespace {

using RecordSource::quoteName;

// Rows read per statement when the whole set is walked.
constexpr int BatchSize = 500;

} // namespace

// ---- reading the set

namespace {

// What is known of a source by its text and of a table by its name, kept per connection:
// a search opens a new window on a new control every time, and looking the same things up
// again would cost it more than reading its few rows.
constexpr qsizetype KnownLimit = 64;

struct TableShape {
    qint64 schemaVersion = -1;
    QString table; // as stored; "" when there is no such table
    QSqlRecord fields;
    QStringList key;   // the primary key's fields in key order; none for a table without one
    QStringList names; // of the fields
    QHash<QString, int> fieldIndex; // lower-case name -> column
    QList<int> identity;            // the columns that tell one record from another
    QString rowSql;                 // reads one row by id
};

TableShape tableShape(const Database& db, const QString& name, qint64 schemaVersion) {
    static QHash<QString, TableShape> known;
    const QString key = db.connectionName() + QLatin1Char('\n') + name.toLower();
    const auto it = known.constFind(key);
    if (it != known.constEnd() && it->schemaVersion == schemaVersion)
        return *it;
    TableShape shape;
    shape.schemaVersion = schemaVersion;
    shape.table = db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                           "'table' AND name = ? COLLATE NOCASE"),
                            {name})
                      .toString();
    if (!shape.table.isEmpty()) {
        shape.fields = db.exec(QStringLiteral("SELECT * FROM ") + quoteName(shape.table) +
                               QStringLiteral(" WHERE 0"))
                           .record();
        db.readRows(
            QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
            {shape.table}, [&](QVariantList& key) {
                shape.key << key.at(0).toString();
                return true;
            });
        for (int i = 0; i < shape.fields.count(); ++i)
            shape.names << shape.fields.fieldName(i);
        for (int i = 0; i < shape.names.size(); ++i)
            shape.fieldIndex.insert(shape.names[i].toLower(), i);
        // A table without a key has nothing but its values to tell one record from another.
        for (int i = 0; i < shape.names.size(); ++i)
            if (shape.key.isEmpty() || shape.key.contains(shape.names[i], Qt::CaseInsensitive))
                shape.identity << i;
        shape.rowSql = QStringLiteral("SELECT * FROM ") + quoteName(shape.table) +
                       QStringLiteral(" WHERE rowid = ?");
    }
    if (known.size() >= KnownLimit)
        known.clear();
    known.insert(key, shape);
    return shape;
}

// Whether the engine finds the ids of a condition that no index serves by walking an index
// of the order and looking every row up in the table: a read of the table in its own order,
// and a sort of what the condition keeps, costs less (a search of the notes).
bool walksIndexForOrder(const Database& db, const RecordSource::SingleTable& source,
                        const QString& ids) {
    // Only a pattern that begins with a wildcard is worth asking about: the plan costs a
    // statement made, and a search by a name (an index of its own) is run once per name.
    if (source.order.isEmpty() || !source.rest.isEmpty() ||
        !source.where.contains(QLatin1String("LIKE '%"), Qt::CaseInsensitive))
        return false;
    bool walks = false;
    bool other = false; // a search by an index, a sort, a subquery ...
    db.readRows(QStringLiteral("EXPLAIN QUERY PLAN ") + ids, {}, [&](QVariantList& step) {
        const QString detail = step.value(3).toString();
        other |= !detail.startsWith(QLatin1String("SCAN "));
        walks |= detail.contains(QLatin1String(" USING INDEX ")) &&
                 !detail.contains(QLatin1String("COVERING"));
        return true;
    });
    return walks && !other;
}

} // namespace

// What a source that lists one table needs on a file: worked out at its first read there and
// kept with the source's text, so that the next control on it (a search opens a new one each
// time) only takes it.
struct DataControl::TablePlan {
    QString connection; // the connection's name: never given to another one
    qint64 schemaVersion = -1;
    QString table; // as stored
    QSqlRecord fields;
    QStringList names;
    QHash<QString, int> fieldIndex; // lower-case name -> column
    QList<int> identity;
    QString rowSql;
    RecordSource::IdStatements ids;
};

struct DataControl::Source {
    QString sql; // in SQLite's dialect
    std::optional<RecordSource::SingleTable> single;
    // The plan on the file last read (a table source only); replaced on another file or
    // schema.
    mutable std::shared_ptr<const TablePlan> plan;
};

std::shared_ptr<const DataControl::Source> DataControl::sourceText(const QString& jetSql) {
    static QHash<QString, std::shared_ptr<const Source>> known;
    auto it = known.constFind(jetSql);
    if (it == known.constEnd()) {
        const QString sql = JetSql::translate(jetSql); // throws before anything is kept
        if (known.size() >= KnownLimit)
            known.clear();
        it = known.insert(jetSql, std::make_shared<const Source>(
                                      Source{sql, RecordSource::singleTable(sql), {}}));
    }
    return *it;
}

bool DataControl::reload(const std::function<void()>& then) {
    try {
        if (m_path.trimmed().isEmpty())
            throw AppError(AppError::FileError, QStringLiteral("No database file was named."));
        const bool sameFile =
            m_db.isValid() && (m_path == m_openedPath || FileOps::sameFile(m_db.path(), m_path));
        const Database db = sameFile ? m_db : Database::open(m_path);
        const std::shared_ptr<const Source> source = sourceText(m_source);
        // One read of the file: the list and the mark it is known by agree.
        db.read([&](const Database::ChangeMark& now) {
            readSet(db, *source, sameFile, now);
            m_db = db;
            m_openedPath = m_path;
            m_loadedSql = source->sql;
            m_loadedParams = m_params;
            then();
        });
        return true;
    } catch (const AppError& e) {
        return fail(e.number(), e.description());
    }
}

std::shared_ptr<const DataControl::TablePlan>
DataControl::tablePlan(const Database& db, const Source& source, qint64 schemaVersion) {
    if (const std::shared_ptr<const TablePlan>& known = source.plan;
        known && known->schemaVersion == schemaVersion && known->connection == db.connectionName())
        return known;
    const TableShape shape = tableShape(db, source.single->table, schemaVersion);
    if (shape.table.isEmpty())
        return nullptr;
    auto plan = std::make_shared<TablePlan>();
    plan->connection = db.connectionName();
    plan->schemaVersion = schemaVersion;
    plan->table = shape.table;
    plan->fields = shape.fields;
    plan->names = shape.names;
    plan->fieldIndex = shape.fieldIndex;
    plan->identity = shape.identity;
    plan->rowSql = shape.rowSql;
    plan->ids = RecordSource::idStatements(shape.table, *source.single, plan->names);
    if (walksIndexForOrder(db, *source.single, plan->ids.ids))
        plan->ids = RecordSource::idStatements(shape.table, *source.single, plan->names, true);
    source.plan = plan;
    return plan;
}

void DataControl::readSet(const Database& db, const Source& source, bool sameFile,
                          const Database::ChangeMark& mark) {
    const QString& sql = source.sql;
    if (sameFile && sql == m_loadedSql && m_params == m_loadedParams &&
        mark.schemaVersion == m_keysMark.schemaVersion) {
        if (m_tableRows) {
            const TableRows::Snapshot now = m_tableRows->current({m_keys, m_keysMark, true}, mark);
            m_keys = now.ids;
            m_keysMark = now.mark;
            m_idsSchema = now.mark.schemaVersion;
            return;
        }
        if (mark == m_keysMark)
            return;
    }
    const std::shared_ptr<const TablePlan> plan =
        source.single ? tablePlan(db, source, mark.schemaVersion) : nullptr;
    if (!plan) {
        loadAllRows(db, sql);
        m_keysMark = mark;
    } else {
        loadTableKeys(db, *plan, source, mark);
    }
}

void DataControl::loadTableKeys(const Database& db, const TablePlan& plan, const Source& source,
                                const Database::ChangeMark& mark) {
    const std::shared_ptr<TableRows> rows =
        TableRows::of(db, plan.table, *source.single, plan.ids, m_params);
    const TableRows::Snapshot snapshot = rows->current({}, mark);

    m_table = plan.table;
    m_rowSql = plan.rowSql;
    m_emptyRecord = plan.fields;
    m_tableRows = rows;
    m_keys = snapshot.ids;
    m_keysMark = snapshot.mark;
    m_idsSchema = snapshot.mark.schemaVersion;
    m_rows.clear();
    m_fieldNames = plan.names;
    m_fieldIndex = plan.fieldIndex;
    m_identity = plan.identity;
}

void DataControl::loadAllRows(const Database& db, const QString& sql) {
    QList<QVariantList> rows;
    QSqlRecord fields;
    {
        QSqlQuery query = db.exec(sql, m_params);
        fields = query.record();
        const int columns = fields.count();
        while (db.next(query)) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << query.value(i);
            rows << row;
        }
    }
    m_table.clear();
    m_rowSql.clear();
    m_identity.clear();
    m_tableRows.reset();
    m_emptyRecord = fields;
    m_emptyRecord.clearValues();
    m_rows = std::move(rows);
    m_keys.clear();
    m_keys.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_keys.append(i);
    m_fieldNames.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < fields.count(); ++i) {
        m_fieldNames << fields.fieldName(i);
        // A join may name a field twice; the first one answers to the name.
        if (!m_fieldIndex.contains(fields.fieldName(i).toLower()))
            m_fieldIndex.insert(fields.fieldName(i).toLower(), i);
    }
}

bool DataControl::fetch(qint64 key, Database::Row& row) const {
    if (m_table.isEmpty()) {
        if (key < 0 || key >= m_rows.size())
            return false;
        row = Database::Row(m_rows.at(key));
        return true;
    }
    return m_db.readRow(m_rowSql, {key}, row);
}

QVariantList DataControl::newRow() const {
    QVariantList values;
    for (int i = 0; i < m_emptyRecord.count(); ++i)
        values << m_emptyRecord.value(i);
    return values;
}

qsizetype DataControl::indexOfKey(qint64 key) const {
    // std::find runs through a million ids several times faster than QList::indexOf.
    const auto it = std::find(m_keys.cbegin(), m_keys.cend(), key);
    return it == m_keys.cend() ? -1 : it - m_keys.cbegin();
}

// Makes the row at index current; a row that is gone from its table is dropped from the set
// and the next one in the direction of the move is taken.
void DataControl::arrive(int index, int direction) {
    m_deleted = false;
    m_current.clear();
    while (index >= 0 && index < m_keys.size()) {
        Database::Row row;
        if (fetch(m_keys.at(index), row)) {
            m_pos = index;
            m_current = std::move(row);
            return;
        }
        m_keys.removeAt(index);
        if (direction < 0)
            --index;
    }
    m_pos = direction < 0 ? -1 : int(m_keys.size());
}

bool DataControl::moveTo(const std::function<int()>& target, int direction, int reason) {
    const bool wasDeleted = m_deleted;
    const Database::Row wasCurrent = m_current;
    const bool hadRow = hasCurrentRow();
    const qint64 wasKey = hadRow ? m_keys.at(m_pos) : 0;
    const int wasPos = m_pos;
    try {
        if (m_tableRows)
            m_db.read([&](const Database::ChangeMark& now) {
                followRenumbering(now);
                arrive(target(), direction);
            });
        else
            arrive(target(), direction);
    } catch (const AppError& e) {
        // The row could not be read: stay where the control stood.
        m_deleted = wasDeleted;
        m_current = wasCurrent;
        m_pos = hadRow ? int(indexOfKey(wasKey)) : qMin(wasPos, int(m_keys.size()));
        if (hadRow && m_pos < 0)
            rowVanished();
        return fail(e.number(), e.description());
    }
    emit fieldsChanged();
    emit moveComplete(reason);
    return true;
}
// ---- walking the whole set

void DataControl::chosenFields(const QStringList& columns, QStringList& names,
                               QString& chosen) const {
    QStringList quoted;
    names.clear();
    if (!m_table.isEmpty())
        for (const QString& column : columns)
            if (const QString name = canonicalField(column); !name.isEmpty()) {
                names << name;
                quoted << quoteName(name);
            }
    if (quoted.isEmpty())
        names = m_fieldNames;
    chosen = quoted.join(QStringLiteral(", "));
}

std::optional<DataControl::TableSet>
DataControl::tableSet(const Database& db, const QString& jetSql, const QVariantList& params) {
    const std::shared_ptr<const Source> source = sourceText(jetSql);
    if (!source->single)
        return std::nullopt;
    std::optional<TableSet> set;
    db.read([&](const Database::ChangeMark& now) {
        const std::shared_ptr<const TablePlan> plan = tablePlan(db, *source, now.schemaVersion);
        if (plan)
            set = TableSet{plan->table, plan->names, db.rowIds(plan->ids.ids, params)};
    });
    return set;
}

QStringList DataControl::forEachRow(const std::function<bool(QVariantList& values)>& fn,
                                    const QStringList& columns, Database::TextForm text) const {
    QStringList names;
    QString chosen;
    chosenFields(columns, names, chosen);
    const QString sql =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (SELECT value FROM json_each(?))")
            .arg(chosen.isEmpty() ? QStringLiteral("*") : chosen, quoteName(m_table));
    const QList<qint64> keys = m_keys; // rows added meanwhile are not walked
    for (qsizetype start = 0; start < keys.size(); start += BatchSize) {
        const QList<qint64> batch = keys.mid(start, BatchSize);
        QHash<qint64, QVariantList> rows;
        if (m_table.isEmpty()) {
            for (qint64 key : batch)
                if (key >= 0 && key < m_rows.size())
                    rows.insert(key, m_rows.at(key));
        } else {
            m_db.readRows(
                sql, {RecordSource::idArray(batch)},
                [&](QVariantList& row) {
                    const qint64 key = row.takeFirst().toLongLong();
                    rows.insert(key, std::move(row));
                    return true;
                },
                text);
        }
        // The statement is finished before the caller's code runs.
        for (qint64 key : batch) {
            const auto it = rows.find(key);
            if (it != rows.end() && !fn(*it))
                return names;
        }
    }
    return names;
}
