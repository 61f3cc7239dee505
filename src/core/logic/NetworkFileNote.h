#pragma once

#include <QString>
#include <optional>

// A practice file in a network folder is used, but the user learns once in a run, when the
// first window opens on it, that two computers writing it at the same time can damage it.
namespace NetworkFileNote {

// What the note says of a file.
QString text(const QString& path);

// Whether the note is due for a file: it lies on a network file system, and it was not told of
// it in this run (under any name: a link is the file itself).
bool due(const QString& path);

// The note when it is due, the file counted as told of from then on; nothing when not due.
std::optional<QString> take(const QString& path);

// Tests only: every file counts as not told of.
void forget();

} // namespace NetworkFileNote
