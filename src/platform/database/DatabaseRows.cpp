#include "Database.h"

#include "DatabaseEngine.h"

#include <QVarLengthArray>
#include <cstring>

// Reading rows through the engine's own calls: row ids, one row, every row of a statement.

using namespace DatabaseEngine;

QList<qint64> Database::rowIds(const QString& sql, const QVariantList& params,
                               qsizetype expected) const {
    const BoundStatement statement(m_conn, handle(), sql, params);
    QList<qint64> ids;
    ids.reserve(expected);
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW)
        ids.append(sqlite3_column_int64(statement.get(), 0));
    if (rc != SQLITE_DONE)
        statement.failed();
    return ids;
}

namespace {
// The value of a column of the row a statement stands on, a text or bytes by their size; returns
// where their bytes are, which stay there until the statement moves.
const char* readCell(sqlite3_stmt* values, int i, Database::Cell& cell) {
    cell.type = sqlite3_column_type(values, i);
    cell.size = 0;
    switch (cell.type) {
    case SQLITE_INTEGER:
        cell.integer = sqlite3_column_int64(values, i);
        return nullptr;
    case SQLITE_FLOAT:
        cell.real = sqlite3_column_double(values, i);
        return nullptr;
    case SQLITE_NULL:
        return nullptr;
    default: {
        // The size is asked after the bytes: it is that of the form they were given in.
        const void* bytes = cell.type == SQLITE_BLOB ? sqlite3_column_blob(values, i)
                                                     : sqlite3_column_text(values, i);
        cell.size = sqlite3_column_bytes(values, i);
        cell.offset = 0;
        return static_cast<const char*>(bytes);
    }
    }
}

// The values of the row a statement stands on, as the Qt layer gives them (Cell::value).
void readValues(sqlite3_stmt* statement, QVariantList& row,
                Database::TextForm text = Database::TextAsQString) {
    const int columns = sqlite3_column_count(statement);
    row.clear();
    row.reserve(columns);
    Database::Cell cell;
    for (int i = 0; i < columns; ++i) {
        const char* bytes = readCell(statement, i, cell);
        row << (cell.type == SQLITE_TEXT && text == Database::TextAsUtf8
                    ? QVariant(QByteArray(bytes, cell.size))
                    : cell.value(bytes));
    }
}
} // namespace

bool Database::readRow(const QString& sql, const QVariantList& params, QVariantList& row) const {
    const BoundStatement statement(m_conn, handle(), sql, params);
    if (!statement.firstRow())
        return false;
    readValues(statement.get(), row);
    return true;
}

bool Database::readRow(const QString& sql, const QVariantList& params, Row& row) const {
    const BoundStatement statement(m_conn, handle(), sql, params);
    if (!statement.firstRow())
        return false;
    row.m_given.clear();
    const int columns = sqlite3_column_count(statement.get());
    row.m_cells.resize(columns);
    // The bytes of every text in one block, made once (a row is read at every move).
    QVarLengthArray<const char*, 32> bytes(columns);
    qsizetype total = 0;
    for (int i = 0; i < columns; ++i) {
        Cell& cell = row.m_cells[i];
        bytes[i] = readCell(statement.get(), i, cell);
        if (cell.size > 0) {
            cell.offset = total;
            total += cell.size;
        }
    }
    row.m_bytes.resize(0); // a block shared with a copy is not copied
    row.m_bytes.resize(total);
    for (int i = 0; i < columns; ++i) {
        const Cell& cell = row.m_cells.at(i);
        if (cell.size > 0)
            std::memcpy(row.m_bytes.data() + cell.offset, bytes[i], size_t(cell.size));
    }
    return true;
}

QStringList Database::readRows(const QString& sql, const QVariantList& params, Rows& rows,
                               QList<qint64>* ids) const {
    const BoundStatement statement(m_conn, handle(), sql, params);
    sqlite3_stmt* values = statement.get();
    const int from = ids ? 1 : 0;
    const int count = sqlite3_column_count(values);
    QStringList columns;
    for (int i = from; i < count; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(values, i));
    rows = Rows();
    rows.m_columns = int(columns.size());
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        if (ids)
            ids->append(sqlite3_column_int64(values, 0));
        for (int i = from; i < count; ++i) {
            Cell& cell = rows.m_cells.appended();
            const char* bytes = readCell(values, i, cell);
            if (cell.size > 0) {
                cell.offset = rows.m_bytes.size();
                rows.m_bytes.append(bytes, cell.size);
            }
        }
        ++rows.m_count;
    }
    if (rc != SQLITE_DONE)
        statement.failed();
    return columns;
}

QVariant Database::Cell::value(const char* bytes) const {
    switch (type) {
    case SQLITE_INTEGER:
        return QVariant(integer);
    case SQLITE_FLOAT:
        return QVariant(real);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: // no bytes are a null QByteArray, as the engine's null pointer gives
        return QVariant(size == 0 ? QByteArray() : QByteArray(bytes, size));
    default: // no characters are an empty text, never a null one
        return QVariant(QString::fromUtf8(size == 0 ? "" : bytes, size));
    }
}

QVariant Database::Row::value(qsizetype column) const {
    if (!m_given.isEmpty() || m_cells.isEmpty())
        return m_given.value(column);
    if (column < 0 || column >= m_cells.size())
        return {};
    const Cell& cell = m_cells.at(column);
    return cell.value(m_bytes.constData() + (cell.size > 0 ? cell.offset : 0));
}

QVariant Database::Rows::value(int row, int column) const {
    if (row < 0 || row >= m_count || column < 0 || column >= m_columns)
        return {};
    const Cell& cell = m_cells.at(qsizetype(row) * m_columns + column);
    if (cell.size == 0)
        return cell.value(nullptr);
    if (const char* piece = m_bytes.piece(cell.offset, cell.size))
        return cell.value(piece);
    // A value across a chunk border is joined first.
    QByteArray joined(cell.size, Qt::Uninitialized);
    m_bytes.copy(cell.offset, cell.size, joined.data());
    return cell.value(joined.constData());
}

void Database::Row::clear() {
    m_cells.clear();
    m_bytes.resize(0);
    m_given.clear();
}

QStringList Database::readRows(const QString& sql, const QVariantList& params,
                               const std::function<bool(QVariantList& row)>& fn,
                               TextForm text) const {
    const BoundStatement statement(m_conn, handle(), sql, params);
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i)
        columns << QString::fromUtf8(sqlite3_column_name(statement.get(), i));
    QVariantList row;
    int rc;
    while ((rc = statement.step()) == SQLITE_ROW) {
        readValues(statement.get(), row, text);
        if (!fn(row))
            return columns;
    }
    if (rc != SQLITE_DONE)
        statement.failed();
    return columns;
}
