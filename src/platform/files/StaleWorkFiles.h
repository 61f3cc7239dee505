#pragma once

#include <QString>

namespace FileOps {

// Removes the work files of a folder (and their journals) that a program killed during a
// transfer left: a plain file under exactly a work file's name whose content the engine wrote
// (a database file, one halfway built beside its hot journal, an empty one beside a journal
// the engine began or with the work mark; a journal by its header, or empty beside such a
// file), and that no process holds: not open in this process, not locked, not open in any
// process whose descriptors this user may read. Anything else stays, a file that cannot be
// read too; this never fails. A folder without a file of a work name costs its listing alone.
void removeStaleWorkFiles(const QString& folder);

} // namespace FileOps
