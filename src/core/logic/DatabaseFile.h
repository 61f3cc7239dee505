#pragma once

#include "platform/database/Database.h"

#include <QString>
#include <optional>

class AppError;

// What Open File and start-up say of a file that is not one of the program's.
inline const QString NotValidVellagonFile =
    QStringLiteral("The selected file is not a valid Vellagon file.  Please try again.");

// The file named by gstrDatabasePath, open, when it is a database of this program (a missing
// file is created with the full schema); nothing when it is a database that lacks one of the
// eleven tables, which ValidateDatabase (in the windows) offers to replace. A file that is no
// database at all raises an AppError.
std::optional<Database> checkDatabaseFile();

// What replaceByDefaultDatabase did: the default database file, open, and where the user's
// file was kept ("" when it stayed where it was).
struct Replacement {
    Database file;
    QString aside;
};
// Puts the default database file in the place of the file named by gstrDatabasePath, which
// lacks a table; gstrDatabasePath then names the default file. The user's file is never
// deleted (it may hold years of logs and lack one table): it is moved aside, beside itself,
// once its replacement stands ready, unless the program has it open. An existing default
// file that is valid is kept as it is. Raises an AppError when no replacement can stand: the
// user's file then stays where it was.
Replacement replaceByDefaultDatabase();

// What Open File says of a file it refuses: NotValidVellagonFile, followed by what is known of
// a file that is not one of the program's; only the reason for a file that cannot be used where
// it stands (AppError::AccessError: a folder, a read-only disk, a lock), as no other file is at
// fault. Cancel in the file dialog counts as no valid file.
QString refusalMessage(const AppError& error);

// Opens the file named by gstrDatabasePath, creating it when missing, refills the five lookup
// lists from it and sets gblnNoClients and gblnNoEmployees. Failures raise an AppError.
void OpenDatabaseAndFillLists();

// Refuses a database that is not one of this program's files (one without all eleven tables)
// with an AppError that names the file and the first table it lacks.
void requireVellagonFile(const Database& db);
