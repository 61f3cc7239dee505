#include "ToDoMerge.h"

#include <QHash>

namespace {

// Values compare as the texts they hold, Null only with Null, whatever type the file gave them.
bool sameValues(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).isNull() != b.at(i).isNull() ||
            (!a.at(i).isNull() && a.at(i).toString() != b.at(i).toString()))
            return false;
    return true;
}

// Of the texts' lengths and ends only, which is cheaper than the whole texts and tells rows
// apart well enough: rows that share them are compared whole.
size_t hashOf(const QVariantList& values) {
    size_t hash = 0;
    for (const QVariant& value : values) {
        if (value.isNull()) {
            hash = qHashMulti(hash, -1);
            continue;
        }
        const QString text = value.toString();
        hash = qHashMulti(hash, text.size(), text.isEmpty() ? QChar() : text.front(),
                          text.isEmpty() ? QChar() : text.back());
    }
    return hash;
}

// What a change by the dialogs leaves as it was: the client or project, and the start date.
QString kindOf(const QVariantList& values) {
    QString key;
    for (const int field : {0, 1, 2, 5}) {
        const QVariant value = values.value(field);
        if (value.isNull()) {
            key += QLatin1Char('-');
        } else {
            const QString text = value.toString();
            key += QString::number(text.size()) + QLatin1Char(':') + text;
        }
    }
    return key;
}

enum class State { New, Held, Missing };

// An item the window knows: in its list, or deleted there.
struct Entry {
    const ToDoItem* item = nullptr;
    State state = State::New;
    qsizetype held = -1;   // the file's row that holds the item as it was read
    qsizetype theirs = -1; // the file's row that holds the item as changed elsewhere
};

} // namespace

namespace ToDoMerge {

Plan merge(const QList<ToDoItem>& items, const QList<ToDoItem>& removed,
           const QList<FileRow>& file) {
    // Each row of the file is taken by one item at most: equal rows may stand side by side.
    QList<bool> taken(file.size(), false);
    QMultiHash<size_t, qsizetype> byValues;
    byValues.reserve(file.size());
    for (qsizetype row = 0; row < file.size(); ++row)
        byValues.insert(hashOf(file.at(row).values), row);
    // The row that holds these values, now taken; -1 when none is left.
    const auto takeHolding = [&](const QVariantList& values) -> qsizetype {
        const size_t hash = hashOf(values);
        for (auto it = byValues.find(hash); it != byValues.end() && it.key() == hash; ++it)
            if (const qsizetype row = it.value(); sameValues(file.at(row).values, values)) {
                taken[row] = true;
                byValues.erase(it);
                return row;
            }
        return -1;
    };

    QList<Entry> entries;
    entries.reserve(items.size() + removed.size());
    QList<Entry*> missing;
    for (const QList<ToDoItem>* list : {&items, &removed})
        for (const ToDoItem& item : *list) {
            Entry entry{&item};
            if (!item.stored.isEmpty()) {
                entry.held = takeHolding(item.stored);
                entry.state = entry.held >= 0 ? State::Held : State::Missing;
            }
            entries << entry;
        }
    for (Entry& entry : entries)
        if (entry.state == State::Missing)
            missing << &entry;

    if (!missing.isEmpty()) {
        // Changed in its own row (another window's change dialog, the sqlite3 tool) ...
        QHash<qint64, qsizetype> byRowId;
        for (qsizetype row = 0; row < file.size(); ++row)
            if (!taken.at(row))
                byRowId.insert(file.at(row).rowId, row);
        for (Entry* entry : std::as_const(missing)) {
            const qsizetype row = byRowId.value(entry->item->rowId, -1);
            if (row >= 0 && !taken.at(row) &&
                kindOf(file.at(row).values) == kindOf(entry->item->stored)) {
                taken[row] = true;
                entry->theirs = row;
            }
        }
        // ... or written anew elsewhere (another window's Done numbers every row afresh): the
        // only row of its kind left for the only item of that kind left.
        QHash<QString, qsizetype> rowOfKind; // -1: several
        for (qsizetype row = 0; row < file.size(); ++row)
            if (!taken.at(row)) {
                const QString kind = kindOf(file.at(row).values);
                rowOfKind.insert(kind, rowOfKind.contains(kind) ? -1 : row);
            }
        QHash<QString, int> itemsOfKind;
        for (const Entry* entry : std::as_const(missing))
            if (entry->theirs < 0)
                ++itemsOfKind[kindOf(entry->item->stored)];
        for (Entry* entry : std::as_const(missing)) {
            const QString kind = kindOf(entry->item->stored);
            const qsizetype row = rowOfKind.value(kind, -1);
            if (entry->theirs < 0 && row >= 0 && itemsOfKind.value(kind) == 1) {
                taken[row] = true;
                entry->theirs = row;
            }
        }
    }

    Plan plan;
    plan.rows.reserve(file.size() + items.size());
    QList<bool> keptForDeleted(file.size(), false);
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const Entry& entry = entries.at(n);
        const ToDoItem& item = *entry.item;
        const FileRow* theirs = entry.theirs >= 0 ? &file.at(entry.theirs) : nullptr;
        if (n >= items.size()) { // deleted here
            if (theirs) {
                keptForDeleted[entry.theirs] = true;
                plan.conflicts << ToDoItems::Conflict{ToDoItems::Conflict::ChangedElsewhere, item};
            }
            continue;
        }
        // Left alone here: the row stays as the file holds it, also what the list shows
        // otherwise (a level outside 1 to 5, a deadline that is no date).
        const bool untouched = item.leftAlone();
        if (entry.state == State::Held) {
            plan.rows << (untouched ? Source{nullptr, &file.at(entry.held)}
                                    : Source{&item, nullptr});
            continue;
        }
        if (entry.state == State::New) {
            plan.rows << Source{&item, nullptr};
            continue;
        }
        if (untouched) { // and changed or deleted elsewhere
            if (theirs)
                plan.rows << Source{nullptr, theirs};
            continue;
        }
        plan.rows << Source{&item, nullptr};
        if (!theirs) {
            plan.conflicts << ToDoItems::Conflict{ToDoItems::Conflict::DeletedElsewhere, item};
        } else if (!item.sameThing(ToDoItems::fromRow(theirs->rowId, theirs->values))) {
            plan.rows << Source{nullptr, theirs};
            plan.conflicts << ToDoItems::Conflict{ToDoItems::Conflict::BothChanged, item};
        }
    }
    for (qsizetype row = 0; row < file.size(); ++row)
        if (!taken.at(row) || keptForDeleted.at(row)) {
            plan.rows << Source{nullptr, &file.at(row)};
            plan.kept += !taken.at(row);
        }
    return plan;
}

} // namespace ToDoMerge
