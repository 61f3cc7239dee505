/*
 * Implements the report's record sources: rows held in memory, rows of one table read lazily by id
 * in chunks, and a statement source that picks between the two. StoredRecords holds either the
 * engine's rows given to setRows or a flat vector filled row by row through append. TableRecords
 * reads each chunk with one query into the least recently used of its few chunk slots. It then
 * maps every id back to its place, so a deleted row has no values. Both look columns up through a
 * case-folded name index built once.
 */
#include "ReportData.h"

#include "platform/base/AppError.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "platform/database/JetSql.h"
#include "platform/database/RecordSource.h"
#include "platform/money/Currency.h"

namespace {

// Each column by its name folded: a report names a column without regard to case.
QHash<QString, int> foldedIndex(const QStringList& columns) {
    QHash<QString, int> index;
    for (int i = 0; i < columns.size(); ++i)
        index.insert(columns[i].toCaseFolded(), i);
    return index;
}

int indexOf(const QHash<QString, int>& index, const QString& name) {
    return index.value(name.toCaseFolded(), -1);
}

} // namespace

QVariant ReportRecordSource::value(int row, const QString& name) const {
    const int column = columnIndex(name);
    return column < 0 ? QVariant() : value(row, column);
}

std::optional<Currency> columnTotal(const ReportRecordSource& records, int column) {
    Currency total;
    try {
        // Overflow from either reading a value or adding it ends the loop.
        for (int row = 0; row < records.rowCount(); ++row)
            if (const std::optional<Currency> value =
                    Currency::fromSqlValue(records.value(row, column)))
                total += *value;
    } catch (const AppError& e) {
        // Only overflow becomes "no total"; any other error goes on to the caller.
        if (e.number() != AppError::Overflow)
            throw;
        return std::nullopt;
    }
    return total;
}

void StoredRecords::setRows(const QStringList& columns, Database::Rows rows) {
    setColumns(columns);
    // The values stored by append are dropped, so value reads m_rows from now on.
    m_values.clear();
    m_rowCount = rows.count();
    m_rows = std::move(rows);
}

void StoredRecords::setColumns(const QStringList& columns) {
    m_columns = columns;
    m_index = foldedIndex(m_columns);
}

// The row's values are moved out, and the flat layout requires exactly one value per column. With
// 3 columns, row 2 column 1 sits at 2*3+1 = 7.
void StoredRecords::append(QVariantList& row) {
    m_values.insert(m_values.end(), std::make_move_iterator(row.begin()),
                    std::make_move_iterator(row.end()));
    ++m_rowCount;
}

int StoredRecords::columnIndex(const QString& name) const {
    return indexOf(m_index, name);
}

QVariant StoredRecords::value(int row, int column) const {
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns.size())
        return {};
    const QVariant v = m_rows.count() > 0 ? m_rows.value(row, column)
                                          : m_values[size_t(row) * m_columns.size() + column];
    // Text stays as UTF-8 bytes in storage and becomes a QString only when read.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}

TableRecords::TableRecords(const Database& db, const QString& table, const QStringList& fields,
                           QList<qint64> ids, int chunkRows)
    : m_db(db), m_columns(fields), m_index(foldedIndex(fields)), m_ids(std::move(ids)),
      m_chunkRows(std::max(1, chunkRows)) {
    QStringList quoted;
    for (const QString& field : m_columns)
        quoted << RecordSource::quoteName(field);
    // The engine looks the ids up in the order of the table and gives the rows so; each is
    // put back in its place among the chunk's ids.
    m_sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (SELECT value FROM "
                           "json_each(?))")
                .arg(quoted.join(QStringLiteral(", ")), RecordSource::quoteName(table));
}

int TableRecords::columnIndex(const QString& name) const {
    return indexOf(m_index, name);
}

const TableRecords::Chunk* TableRecords::chunkOf(int row) const {
    if (row < 0 || row >= m_ids.size())
        return nullptr;
    // With 256 rows a chunk, row 600 belongs to the chunk that starts at row 512.
    const int first = row - row % m_chunkRows;
    // Slots never used have used 0, so they are filled before any slot in use is replaced.
    Chunk* oldest = &m_chunks[0];
    for (Chunk& chunk : m_chunks) {
        if (chunk.first == first) {
            chunk.used = ++m_uses;
            return &chunk;
        }
        if (chunk.used < oldest->used)
            oldest = &chunk;
    }
    // The last chunk may be short: with 1000 ids, the chunk at 768 holds 232.
    const int count = int(std::min<qsizetype>(m_chunkRows, m_ids.size() - first));
    Chunk& chunk = *oldest;
    // Should readRows throw, the slot matches no row rather than serving stale rows under the new
    // start.
    chunk.first = -1; // until the chunk is whole
    QList<qint64> found;
    found.reserve(count);
    m_db.readRows(m_sql, {RecordSource::idArray(std::span(m_ids).subspan(first, count))},
                  chunk.rows, &found);
    // The engine returns rows in table order, so each id's position in the result is looked up.
    QHash<qint64, int> arrival;
    arrival.reserve(found.size());
    for (int i = 0; i < found.size(); ++i)
        arrival.insert(found.at(i), i);
    chunk.at.assign(size_t(count), -1);
    for (int i = 0; i < count; ++i)
        chunk.at[size_t(i)] = arrival.value(m_ids.at(first + i), -1);
    chunk.first = first;
    chunk.used = ++m_uses;
    ++m_chunksRead;
    return &chunk;
}

QVariant TableRecords::value(int row, int column) const {
    const Chunk* chunk = chunkOf(row);
    if (!chunk)
        return {};
    return chunk->rows.value(chunk->at[size_t(row - chunk->first)], column);
}

bool TableRecords::hasRow(int row) const {
    const Chunk* chunk = chunkOf(row);
    return chunk && chunk->at[size_t(row - chunk->first)] >= 0;
}

QStringList ReadRecords::columns() const {
    if (const TableRecords* table = tableRecords())
        return table->columns();
    // Without a TableRecords, m_rows is the StoredRecords that SqlRecordSource built.
    return static_cast<const StoredRecords&>(*m_rows).columns();
}

const TableRecords* ReadRecords::tableRecords() const {
    return dynamic_cast<const TableRecords*>(m_rows.get());
}

QStringList ReadRecords::chosen(const QStringList& all, const QStringList& asked) {
    QStringList fields;
    for (const QString& field : all)
        if (asked.contains(field, Qt::CaseInsensitive))
            fields << field;
    // Asking for no field, or only fields the table lacks, reads every field.
    return fields.isEmpty() ? all : fields;
}

SqlRecordSource::SqlRecordSource(const Database& db, const QString& jetSql,
                                 const QVariantList& params, const QStringList& columns) {
    // A set is given only for a statement over one table; its ids come in the statement's order.
    if (std::optional<DataControl::TableSet> set = DataControl::tableSet(db, jetSql, params)) {
        m_rows = std::make_unique<TableRecords>(db, set->table, chosen(set->fields, columns),
                                                std::move(set->ids));
        return;
    }
    auto stored = std::make_unique<StoredRecords>();
    Database::Rows rows;
    // Any other statement is translated from the Jet dialect and read whole at once.
    const QStringList names = db.readRows(JetSql::translate(jetSql), params, rows);
    stored->setRows(names, std::move(rows));
    m_rows = std::move(stored);
}
