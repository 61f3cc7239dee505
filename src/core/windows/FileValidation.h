#pragma once

#include "platform/database/Database.h"

#include <QString>
#include <optional>

// Checks that the file named by gstrDatabasePath is a database of this program
// (checkDatabaseFile): a missing file is created with the full schema. A database that lacks
// one of the eleven tables leads to a question: Yes replaces it by the default database file
// (replaceByDefaultDatabase; gstrDatabasePath then names it), No leaves everything as it was.
// Returns the file that gstrDatabasePath then names, open; nothing when the user declined the
// replacement. A file that is no database at all raises an AppError, and nothing is asked.
std::optional<Database> ValidateDatabase();

// The check that Open File and start-up make of their file: ValidateDatabase, with a declined
// replacement raised as an AppError that says NotValidVellagonFile. Returns the file that
// gstrDatabasePath then names, open: held while windows open on it, its checks at open run once.
Database validateDatabaseOrRefuse();

// The check that every command makes of the file named by gstrDatabasePath before it opens a
// Display or Data entry window on it, Open File included: validateDatabaseOrRefuse, a refusal
// told in refusalMessage's words. Nothing when the file is refused: no window may open on it.
// A file in a network folder is taken, with NetworkFileNote's note the first time in a run.
// Costs no query on a good file that the program has open.
std::optional<Database> acceptDatabaseFile();

// Tells the note of a file in a network folder when it is due (NetworkFileNote).
void tellNetworkFileNote(const QString& path);
