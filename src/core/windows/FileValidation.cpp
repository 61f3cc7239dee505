/*
 * Checks the file named by gstrDatabasePath in three layers. ValidateDatabase asks whether to
 * replace a file that fails the check. validateDatabaseOrRefuse turns a declined replacement into
 * an AppError. acceptDatabaseFile catches any AppError, shows it through refusalMessage and
 * returns nothing, telling the network-folder note only on success. Callers choose the layer by
 * whether they want the refusal raised or shown.
 */
#include "FileValidation.h"

#include "core/logic/DatabaseFile.h"
#include "core/logic/NetworkFileNote.h"
#include "core/logic/SharedState.h"
#include "platform/base/AppError.h"
#include "platform/files/FileOps.h"
#include "platform/widgets/Dialogs.h"

using FileOps::quotedPath;

std::optional<Database> ValidateDatabase() {
    if (std::optional<Database> file = checkDatabaseFile())
        return file;
    const int answer = Dialogs::msgBox(
        QStringLiteral("Selected file is not a valid Vellagon file.  Do you want to "
                       "overwrite it with a valid Vellagon.MDB file?"),
        Dialogs::vbYesNo);
    if (answer == Dialogs::vbYes) {
        // The chosen name is taken before the replacement, because replaceByDefaultDatabase leaves
        // gstrDatabasePath naming the default file.
        const QString chosen = gstrDatabasePath;
        Replacement replacement = replaceByDefaultDatabase();
        // A non-empty aside means the user's file was renamed, not deleted, and the message names
        // both paths.
        if (!replacement.aside.isEmpty())
            Dialogs::msgBox(QStringLiteral("Your file %1 was not deleted: it is kept beside it as "
                                           "%2.")
                                .arg(quotedPath(chosen), quotedPath(replacement.aside)));
        return std::move(replacement.file);
    }
    Dialogs::msgBox(
        QStringLiteral("The operation was cancelled by the user.  Your file was left exactly as it "
                       "was; no bytes were harmed."));
    return std::nullopt;
}

Database validateDatabaseOrRefuse() {
    std::optional<Database> file = ValidateDatabase();
    if (!file)
        throw AppError(AppError::FileError, NotValidVellagonFile);
    return *std::move(file);
}

std::optional<Database> acceptDatabaseFile() {
    try {
        Database file = validateDatabaseOrRefuse();
        // The note follows the check, so a refused file never shows it.
        tellNetworkFileNote(gstrDatabasePath);
        return file;
    } catch (const AppError& e) {
        Dialogs::msgBox(refusalMessage(e));
        return std::nullopt;
    }
}

void tellNetworkFileNote(const QString& path) {
    if (const std::optional<QString> note = NetworkFileNote::take(path))
        Dialogs::msgBox(*note, Dialogs::vbExclamation);
}
