/*
 * Builds a database file under a work name beside its target and moves it into place only after
 * the caller's build has finished. buildDatabaseFile checks the name, any existing file and the
 * folder, runs the build on a newly created Database, then syncs and places the result.
 * placeDatabaseFile either renames the file or handles a target that already exists.
 */
#include "FilePlacement.h"

#include "platform/base/AppError.h"
#include "platform/database/Database.h"
#include "platform/files/FileOps.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Deletes a built file and its journal, once its content has been copied into the target.
void removeBuilt(const QString& built) {
    QFile::remove(built);
    QFile::remove(built + QStringLiteral("-journal"));
}

} // namespace

void buildDatabaseFile(const QString& target, ExistingFile existing,
                       const std::function<void(const Database& file)>& build) {
    const QString canonical = FileOps::canonicalPath(target);
    if (canonical.isEmpty())
        throw AppError(AppError::FileError, QStringLiteral("No database file was named."));
    // With Refuse, an existing file stops the build before anything is written; otherwise an
    // existing target is handled by placeDatabaseFile at the end.
    if (existing == ExistingFile::Refuse && FileOps::exists(canonical))
        throw AppError(
            AppError::FileError,
            QStringLiteral("The file \"%1\" already exists; a new database file needs a new name.")
                .arg(target));
    // Checked here, so that the message names the file and not its temporary name.
    const QString folder = QFileInfo(canonical).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        throw AppError(AppError::AccessError,
                       QStringLiteral("The folder \"%1\" does not exist, so the file \"%2\" "
                                      "cannot be created there.")
                           .arg(folder, target));
    if (!folderInfo.isWritable())
        throw AppError(AppError::AccessError,
                       QStringLiteral("The folder \"%1\" is read-only, so the file \"%2\" cannot "
                                      "be created there.")
                           .arg(folder, target));

    // Removed with its journal by its destructor unless it reached its place.
    const FileOps::WorkFile work(canonical);
    const QString built = work.path();
    try {
        {
            // The braces end the Database before the file is synced and moved.
            const Database file = Database::createIn(built);
            build(file);
        }
        FileOps::syncFile(built);
        if (existing == ExistingFile::Refuse)
            FileOps::renameNoReplace(built, canonical);
        else
            placeDatabaseFile(built, canonical);
    } catch (const AppError& e) {
        // The user knows the file by its own name.
        throw AppError(e.number(), QString(e.description()).replace(built, target));
    }
}

// A missing target just takes the built file's name. An existing target is first overwritten
// through the database with copyOver, and only when that returns false is the whole file replaced.
void placeDatabaseFile(const QString& built, const QString& target) {
    if (!FileOps::exists(target)) {
        FileOps::renameNoReplace(built, target);
        return;
    }
    bool overwritten = false;
    {
        const Database file = Database::open(built);
        overwritten = file.copyOver(target);
    }
    if (overwritten)
        removeBuilt(built);
    else
        FileOps::replace(built, target);
}
