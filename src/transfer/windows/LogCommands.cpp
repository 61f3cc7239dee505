/*
 * Moves logs between Vellagon files through TransferFrame::run. Export writes the logs of the
 * calling Display window's data control into a new file only, with the schema built first. Import
 * reads a checked source file read-only and merges its logs into the window's own file. Both
 * bodies call refuseFileInUse first, so neither the window's own file nor a file open in another
 * window is read or written.
 */
#include "TransferCommands.h"
#include "TransferFrame.h"
#include "core/logic/DatabaseSchema.h"
#include "core/logic/FilePlacement.h"
#include "platform/base/BusyCursor.h"
#include "platform/database/DataControl.h"
#include "platform/database/Database.h"
#include "transfer/logic/LogTransfer.h"

namespace {

using namespace TransferFrame;

const QString ErrorPrefix = QStringLiteral("Error in import Vellagons function: ");

Outcome exportVellagons(const Call& call) {
    refuseFileInUse(call);
    BusyCursor busy;
    const Database own = Database::open(call.ownPath);
    // The row ids are collected before the new file is built, so the logs that are copied are the
    // ones the window held when the command started.
    const QList<qint64> logs = call.control->rowIds();
    // A file that exists is refused untouched: the logs go into a new file only.
    buildDatabaseFile(call.chosen, ExistingFile::Refuse, [&](const Database& file) {
        Schema::build(file);
        LogTransfer::appendLogs(own, logs, file);
    });
    return {QStringLiteral("Vellagons have been successfully exported to ") + call.chosen, true};
}

Outcome importVellagons(const Call& call) {
    refuseFileInUse(call);
    BusyCursor busy;
    // The source is opened first and checked read-only. A file that is not one of the program's
    // files throws before the window's own file is opened.
    LogTransfer::importLogs(openSourceFile(call.chosen), Database::open(call.ownPath));
    return {QStringLiteral("The selected Vellagons have successfully been imported from ") +
                call.chosen + QLatin1Char('.'),
            true};
}

} // namespace

bool ExportVellagons() {
    const Texts texts{QStringLiteral("Selecting name for database file to contain exported "
                                     "Vellagons."),
                      LogAndAllFiles, QStringLiteral("Export Vellagons function aborted by user."),
                      ErrorPrefix, CouldNotOpen};
    Options options;
    // The export keeps its chosen path in gstrChosenFile, while the import does not.
    options.keepsChosenFile = true;
    return run(texts, options, exportVellagons);
}

bool ImportVellagons() {
    const Texts texts{QStringLiteral("Selecting Vellagon Database File containing source of "
                                     "Vellagon records to be imported."),
                      LogAndAllFiles,
                      QStringLiteral("Merge Vellagon Files function aborted by user."), ErrorPrefix,
                      CouldNotOpen};
    // Default Options: after the merge the window is refreshed on the log it showed.
    return run(texts, {}, importVellagons);
}
