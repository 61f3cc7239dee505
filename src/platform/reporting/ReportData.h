#pragma once

#include "platform/database/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Currency;

// The records a report is filled from: a number of rows, and the value of a named column in
// a row. A data control offers its own adapter; SqlRecordSource runs a statement.
class ReportRecordSource {
public:
    virtual ~ReportRecordSource() = default;
    virtual int rowCount() const = 0;
    // The column's index (names compared without regard to case), or -1.
    virtual int columnIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
    QVariant value(int row, const QString& name) const;
    // Whether the row still stands: records read when they are shown pass over a row that
    // another program deleted since the report began.
    virtual bool hasRow(int /*row*/) const { return true; }
};

// The total of a column, added up in the money type: exact to the ten-thousandth, rounded as
// each value is read; nothing where the total, or a value in it, would leave the range (rows
// written by other programs may hold any number). Values that are no number (NULL, text) add
// nothing.
std::optional<Currency> columnTotal(const ReportRecordSource& records, int column);

// Rows read for a report: the column names and every value, text kept in the file's own
// form (UTF-8, half the memory of Qt's) until a report shows it.
class StoredRecords : public ReportRecordSource {
public:
    using ReportRecordSource::value;
    int rowCount() const override { return m_rowCount; }
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;
    const QStringList& columns() const { return m_columns; }

    void setColumns(const QStringList& columns);
    // Takes the values of one row (text as UTF-8 bytes, as the SQL layer gives it on asking).
    void append(QVariantList& row);
    // Takes every row at once, as the engine gave them (no value object a column).
    void setRows(const QStringList& columns, Database::Rows rows);

private:
    QStringList m_columns;
    QHash<QString, int> m_index; // folded name -> column
    std::vector<QVariant> m_values;
    Database::Rows m_rows; // used instead of m_values when set
    int m_rowCount = 0;
};

// The rows of one table, given by their row ids in the order of the report, read a chunk of
// rows at a time as a row of the chunk is asked for; a few chunks are kept. A report of a
// million logs so holds a few hundred rows, never all of them, and its first page needs the
// first chunk alone. A row that is no longer in the table has no values (hasRow is false).
class TableRecords : public ReportRecordSource {
public:
    using ReportRecordSource::value;
    static constexpr int DefaultChunkRows = 256;
    // `fields`: the fields of the table that the report reads, as the table names them.
    TableRecords(const Database& db, const QString& table, const QStringList& fields,
                 QList<qint64> ids, int chunkRows = DefaultChunkRows);
    int rowCount() const override { return int(m_ids.size()); }
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;
    bool hasRow(int row) const override;
    const QStringList& columns() const { return m_columns; }
    // How many chunks have been read from the file so far (tests).
    int chunksRead() const { return m_chunksRead; }

private:
    struct Chunk {
        int first = -1; // the chunk's first row; -1 when it holds none
        Database::Rows rows;
        std::vector<int> at; // row of the chunk -> its row among those read, or -1 (gone)
        quint64 used = 0;
    };
    static constexpr int KeptChunks = 4;
    const Chunk* chunkOf(int row) const;

    Database m_db;
    QString m_sql;
    QStringList m_columns;
    QHash<QString, int> m_index;
    QList<qint64> m_ids;
    int m_chunkRows;
    mutable std::array<Chunk, KeptChunks> m_chunks;
    mutable quint64 m_uses = 0;
    mutable int m_chunksRead = 0;
};

// Records read one way or the other: the rows of one table, a chunk at a time, when the
// source lists one table; else every row at once.
class ReadRecords : public ReportRecordSource {
public:
    using ReportRecordSource::value;
    int rowCount() const override { return m_rows->rowCount(); }
    int columnIndex(const QString& name) const override { return m_rows->columnIndex(name); }
    QVariant value(int row, int column) const override { return m_rows->value(row, column); }
    bool hasRow(int row) const override { return m_rows->hasRow(row); }
    // The columns read, as the file names them.
    QStringList columns() const;
    // The records read by chunks, when they are (benchmarks and tests).
    const TableRecords* tableRecords() const;

protected:
    // The fields of `all` that `asked` names (without regard to case), in the table's order;
    // all of them when none is asked for or none is there.
    static QStringList chosen(const QStringList& all, const QStringList& asked);
    std::unique_ptr<ReportRecordSource> m_rows;
};

// The rows of one statement in the Jet dialect. A statement that lists one table ("SELECT *
// FROM T WHERE ... ORDER BY ...") gives the ids of its rows in its order now and the rows
// later, in chunks, as the report shows them; with columns named, only those of them that
// the table has (those a report shows) are read. Any other statement is read whole now. No
// statement stays open. Throws AppError when the engine refuses the statement.
class SqlRecordSource : public ReadRecords {
public:
    SqlRecordSource(const Database& db, const QString& jetSql, const QVariantList& params = {},
                    const QStringList& columns = {});
};
