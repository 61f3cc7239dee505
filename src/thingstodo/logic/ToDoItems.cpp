#include "ToDoItems.h"

#include "ToDoMerge.h"
#include "core/logic/FieldLimits.h"
#include "core/logic/ListTables.h"
#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/database/StoredDate.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace {

const QString Table = QStringLiteral("Things To Do");
const QString ClientsTable = QStringLiteral("Active Clients");

// A text as the file gets it: a null text is Null.
QVariant textOrNull(bool present, const QString& text) {
    return present && !text.isNull() ? QVariant(text) : QVariant(QMetaType::fromType<QString>());
}

QVariant dateValue(const QDate& date) {
    return StoredDate::toSqlValue(date);
}

QDate dateOf(const QVariant& stored) {
    // The file's own form, "yyyy-MM-dd HH:mm:ss", read at once; any other as dates are read.
    if (const QString text = stored.toString(); text.size() == 19 && text.at(10) == u' ')
        if (const QDate date = QDate::fromString(QStringView(text).left(10), Qt::ISODate);
            date.isValid())
            return date;
    return StoredDate::fromStored(stored).date();
}

// The fields of an item's row, in the order of every statement here and of ToDoItem::stored.
const QString Fields = QStringLiteral(
    "[TTD Client Last Name], [TTD Client First Name], [TTD Project], [TTD Priority], "
    "[ThingToDo], [Thing To Do Start Date], [Thing To Do Deadline]");
constexpr int FieldCount = 7;
const QString ReadAll =
    QStringLiteral("SELECT rowid, %1 FROM [Things To Do] ORDER BY rowid").arg(Fields);
const QString ReadOne =
    QStringLiteral("SELECT rowid, %1 FROM [Things To Do] WHERE rowid = ?").arg(Fields);
const QString Insert =
    QStringLiteral("INSERT INTO [Things To Do] (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(Fields);
const QString Copy =
    QStringLiteral("INSERT INTO [Things To Do] (%1) SELECT %1 FROM [Things To Do] WHERE rowid = ?")
        .arg(Fields);
// The fields one by one, for the conditions on each.
const QStringList FieldList = Fields.split(QStringLiteral(", "));
const QStringList FieldNames =
    QString(Fields).remove(u'[').remove(u']').split(QStringLiteral(", "));
// The values of an item's row, in the order of Fields.
QVariantList rowValues(const ToDoItem& item) {
    return {textOrNull(item.isClient(), item.lastName),
            textOrNull(item.isClient(), item.firstName),
            textOrNull(!item.isClient(), item.project),
            textOrNull(true, item.priority),
            textOrNull(true, item.thingToDo),
            dateValue(item.startDate),
            dateValue(item.deadline)};
}

// Stores a row of these values; returns it as read back (row id, then Fields): the values as
// they were given, which a text column keeps as they are.
QVariantList insert(const Database& db, const QVariantList& values) {
    QVariantList row;
    for (const QVariant& value : values)
        row << Database::asWritten(value);
    row.prepend(db.insertRow(Insert, row));
    return row;
}

QList<ToDoItem> readAll(const Database& db) {
    QList<ToDoItem> items;
    db.readRows(ReadAll, {}, [&](QVariantList& row) {
        const qint64 rowId = row.takeFirst().toLongLong();
        items << ToDoItems::fromRow(rowId, row);
        return true;
    });
    return items;
}

ToDoItem readOne(const Database& db, qint64 rowId) {
    QVariantList row;
    if (!db.readRow(ReadOne, {rowId}, row))
        throw AppError(AppError::EngineError,
                       QStringLiteral("The to-do item just stored could not be read back."));
    row.removeFirst();
    return ToDoItems::fromRow(rowId, row);
}

void refuse(const QString& message) {
    throw AppError(AppError::EngineError, message);
}

} // namespace

QString ToDoItem::name() const {
    return isClient() ? lastName + QStringLiteral(", ") + firstName : project;
}

bool ToDoItem::sameThing(const ToDoItem& other) const {
    return kind == other.kind && name() == other.name() && priority == other.priority &&
           thingToDo == other.thingToDo && startDate == other.startDate &&
           deadline == other.deadline;
}

bool ToDoItem::leftAlone() const {
    return !stored.isEmpty() && sameThing(ToDoItems::fromRow(rowId, stored));
}

namespace ToDoItems {

QString dateText(const QDate& date) {
    return date.isValid()
               ? QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year())
               : QString();
}

QString priorityText(const QVariant& stored) {
    const QString text = stored.toString();
    if (text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('5'))
        return text;
    return DefaultPriority;
}

QDate presetDeadline(const QDate& today, const QString& allowance) {
    bool ok = false;
    const int days = allowance.toInt(&ok);
    const bool fits = ok && days >= std::numeric_limits<qint16>::min() &&
                      days <= std::numeric_limits<qint16>::max();
    return today.addDays(fits ? days : DefaultAllowanceDays);
}

ToDoItem fromRow(qint64 rowId, const QVariantList& values) {
    // A client item has both names and no project; every other row is a project item (a row
    // with both shows its project).
    ToDoItem item;
    item.rowId = rowId;
    item.stored = values;
    const QVariantList& v = item.stored;
    if (v.size() != FieldCount)
        return item;
    const bool names = !v.at(0).isNull() && !v.at(1).isNull();
    if (names && v.at(2).isNull()) {
        item.kind = ToDoItem::Kind::Client;
        item.lastName = v.at(0).toString();
        item.firstName = v.at(1).toString();
    } else {
        item.project = v.at(2).toString();
    }
    item.priority = priorityText(v.at(3));
    item.thingToDo = v.at(4).toString();
    item.startDate = dateOf(v.at(5));
    item.deadline = dateOf(v.at(6));
    return item;
}

QList<ToDoItem> load(const Database& db) {
    ListTables::requireTable(db, Table);
    return readAll(db);
}

std::optional<QString> problem(const ToDoItem& item) {
    // The widths of the fields, looked up once: Done checks every item of the list.
    static const int widths[] = {FieldLimits::width(Table, QStringLiteral("ThingToDo")),
                                 FieldLimits::width(Table, QStringLiteral("TTD Client Last Name")),
                                 FieldLimits::width(Table, QStringLiteral("TTD Client First Name")),
                                 FieldLimits::width(Table, QStringLiteral("TTD Project"))};
    // Only the names of its kind are stored.
    const bool client = item.isClient();
    const QString name = client ? QStringLiteral("client's name") : QStringLiteral("project");
    const struct {
        const char* field;
        QString text;
        QString what;
    } texts[] = {{"ThingToDo", item.thingToDo, QStringLiteral("thing to do")},
                 {"TTD Client Last Name", client ? item.lastName : QString(), name},
                 {"TTD Client First Name", client ? item.firstName : QString(), name},
                 {"TTD Project", client ? QString() : item.project, name}};
    for (int i = 0; i < 4; ++i)
        if (widths[i] > 0)
            if (const auto found =
                    TextLimits::check(QLatin1String(texts[i].field), widths[i], texts[i].text))
                return TextLimits::message(texts[i].what, *found);
    return std::nullopt;
}

QHash<QPair<QString, QString>, QString> clientTexts(const QList<ToDoItem>& items) {
    QHash<QPair<QString, QString>, QString> texts;
    for (const ToDoItem& item : items)
        if (item.isClient())
            texts[{item.lastName, item.firstName}] += item.thingToDo + QStringLiteral("\r\n");
    return texts;
}

Saved save(const Database& db, const QList<ToDoItem>& items, const QList<ToDoItem>& removed) {
    // An item left alone is not written: the file keeps its row as it stands.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (const auto wrong = items.at(i).leftAlone() ? std::nullopt : problem(items.at(i)))
            refuse(QStringLiteral("Row %1 (%2): %3").arg(i + 1).arg(items.at(i).name(), *wrong));
    ListTables::requireTable(db, Table);
    ListTables::requireTable(db, ClientsTable);
    Saved saved;
    db.transaction([&] {
        // Every client's text is rebuilt from the list as saved, at the end.
        db.write(QStringLiteral("UPDATE [Active Clients] SET [Active Client Things To Do] = '' "
                                "WHERE [Active Client Things To Do] IS NOT ''"));
        // The transaction holds the file's write lock from its start: nothing that another
        // program writes comes between this read and the rewrite, so the row ids read still
        // name these rows when the deletes below name them.
        QList<ToDoMerge::FileRow> file;
        db.readRows(ReadAll, {}, [&](QVariantList& row) {
            const qint64 rowId = row.takeFirst().toLongLong();
            file << ToDoMerge::FileRow{rowId, std::move(row)};
            return true;
        });
        const ToDoMerge::Plan plan = ToDoMerge::merge(items, removed, file);
        // The rows at the head of the list that the file holds as they stand, in its order,
        // stay where they are. Every row after them is added at the end, in list order: the
        // window's items as it shows them, the file's rows copied by the engine as they stand
        // (whatever their values and types); then the file's other rows go. A list saved
        // unchanged writes no row at all.
        qsizetype keep = 0;
        qint64 lastKept = std::numeric_limits<qint64>::min();
        QSet<qint64> kept;
        saved.items.reserve(plan.rows.size());
        for (; keep < plan.rows.size(); ++keep) {
            const ToDoMerge::FileRow* row = plan.rows.at(keep).theirs;
            if (plan.rows.at(keep).mine || row->rowId <= lastKept)
                break;
            lastKept = row->rowId;
            kept.insert(lastKept);
            saved.items << fromRow(row->rowId, row->values);
        }
        qint64 firstAdded = std::numeric_limits<qint64>::max();
        for (const ToDoMerge::Source& source : plan.rows.sliced(keep)) {
            if (!source.mine) {
                const qint64 rowId = db.insertRow(Copy, {source.theirs->rowId});
                firstAdded = std::min(firstAdded, rowId);
                saved.items << fromRow(rowId, source.theirs->values);
                continue;
            }
            QVariantList row = insert(db, rowValues(*source.mine));
            ToDoItem written = *source.mine;
            written.rowId = row.takeFirst().toLongLong();
            firstAdded = std::min(firstAdded, written.rowId);
            written.stored = std::move(row);
            saved.items << std::move(written);
        }
        // The rows added above lie past every row read, unless the largest row id was taken
        // and the engine gave them free ones below: then each row read goes by itself.
        const qint64 lastRead = file.isEmpty() ? lastKept : file.constLast().rowId;
        const bool addedPastRead = firstAdded > lastRead;
        if (addedPastRead && lastRead > lastKept)
            db.write(QStringLiteral("DELETE FROM [Things To Do] WHERE rowid > ? AND rowid <= ?"),
                     {lastKept, lastRead});
        for (const ToDoMerge::FileRow& row : std::as_const(file))
            if ((row.rowId < lastKept || !addedPastRead) && !kept.contains(row.rowId))
                db.write(QStringLiteral("DELETE FROM [Things To Do] WHERE rowid = ?"), {row.rowId});
        saved.kept = plan.kept;
        saved.conflicts = plan.conflicts;
        // The key ignores case and serves the search; the names must match exactly.
        const auto texts = clientTexts(saved.items);
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            db.write(
                QStringLiteral("UPDATE [Active Clients] SET [Active Client Things To Do] = ? "
                               "WHERE [Client Last Name] = ? AND [Client First Name] = ? "
                               "AND [Client Last Name] = ? COLLATE BINARY "
                               "AND [Client First Name] = ? COLLATE BINARY"),
                {it.value(), it.key().first, it.key().second, it.key().first, it.key().second});
    });
    return saved;
}

namespace {

// Refuses, before anything is written, an item that the file would refuse or a file without
// the table.
void requireStorable(const Database& db, const ToDoItem& item) {
    if (const auto wrong = problem(item))
        refuse(*wrong);
    ListTables::requireTable(db, Table);
}

} // namespace

ToDoItem add(const Database& db, const ToDoItem& item) {
    requireStorable(db, item);
    ToDoItem stored;
    db.transaction([&] {
        QVariantList row = insert(db, rowValues(item));
        const qint64 rowId = row.takeFirst().toLongLong();
        stored = fromRow(rowId, row);
    });
    return stored;
}

Changed change(const Database& db, const ToDoItem& item) {
    requireStorable(db, item);
    Changed changed;
    // Writes into a row only while it holds the item as it was read, in the one statement.
    const auto writeInto = [&](qint64 rowId) {
        QVariantList params{item.priority, item.thingToDo, dateValue(item.deadline), rowId};
        QString sql = QStringLiteral("UPDATE [Things To Do] SET [TTD Priority] = ?, "
                                     "[ThingToDo] = ?, [Thing To Do Deadline] = ? "
                                     "WHERE rowid = ?");
        for (int i = 0; i < FieldCount; ++i)
            sql += QStringLiteral(" AND ") +
                   Database::holds(FieldList.at(i), item.stored.at(i), params);
        return db.write(sql, params) > 0;
    };
    db.transaction([&] {
        // Its own row, as it was read; else the one row that holds what was read, since a
        // compaction elsewhere numbers the rows afresh. Another window may have changed the
        // item since, or a new item may have been given its row id.
        std::optional<qint64> written;
        if (item.stored.size() == FieldCount) {
            if (writeInto(item.rowId))
                written = item.rowId;
            else if (const auto found = db.rowHolding(Table, FieldNames, item.stored);
                     found && writeInto(*found))
                written = found;
        }
        changed.storedAnew = !written;
        if (written) {
            changed.item = readOne(db, *written);
        } else {
            QVariantList row = insert(db, rowValues(item));
            const qint64 rowId = row.takeFirst().toLongLong();
            changed.item = fromRow(rowId, row);
        }
    });
    return changed;
}

} // namespace ToDoItems
