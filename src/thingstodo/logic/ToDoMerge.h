#pragma once

#include "ToDoItems.h"

// What Done writes, worked out item by item from three versions: the row as the window read
// it (the item's `stored`), the item in the window now (or deleted there), and the row in the
// file now. The table has no key, so a row is known by its values: first as the window read
// it, wherever it stands now; else, when another window or program changed it, by the row
// that holds the same item (client or project, and start date) at its old row id or, failing
// that, as the only one of its kind. Nothing here touches the file.
namespace ToDoMerge {

// A row of the table as it stands: its row id and its values, in the order of
// ToDoItem::stored.
struct FileRow {
    qint64 rowId = 0;
    QVariantList values;
};

// One row to write: an item of the window, or a row of the file as it stands.
struct Source {
    const ToDoItem* mine = nullptr;
    const FileRow* theirs = nullptr;
};

struct Plan {
    QList<Source> rows; // in the order to write them
    qsizetype kept = 0; // rows added elsewhere, written after the list
    QList<ToDoItems::Conflict> conflicts;
};

// Untouched here: the file's version stands (deleted stays deleted). Changed here: this
// window's version, and also the other's when that changed too. Deleted here: gone, unless
// another changed it meanwhile. Rows of the file that no item of the window knows are added
// after the list, in table order. The plan points into its arguments.
Plan merge(const QList<ToDoItem>& items, const QList<ToDoItem>& removed,
           const QList<FileRow>& file);

} // namespace ToDoMerge
