/*
 * Saves the calling Display window's logs as a complete copy in a chosen file, then opens a new
 * Display window on that copy. An existing file is overwritten only after a Yes. Any other answer
 * ends the command with an empty Outcome: nothing is written and no message is shown. The success
 * Outcome sets keepsNewWindow, so run leaves gstrDatabasePath and gstrRecordSource as
 * openDisplayWindow set them, pointing at the new window, instead of restoring the caller's
 * values.
 */
#include "TransferCommands.h"
#include "TransferFrame.h"
#include "core/logic/FilePlacement.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindows.h"
#include "platform/base/BusyCursor.h"
#include "platform/database/DataControl.h"
#include "platform/files/FileOps.h"
#include "platform/widgets/Dialogs.h"
#include "transfer/logic/LogTransfer.h"

namespace {

using namespace TransferFrame;

// Makes the new file's Display window, the current one, captioned with the file's path.
void openDisplayWindow(const QString& path) {
    // Set before NewDisplayForm is called, and kept afterwards through keepsNewWindow.
    gstrDatabasePath = path;
    NewDisplayForm();
    if (ChildWindow* window = currentDisplayWindow())
        window->setCaption(path + QStringLiteral("Display form ") + gstrDisplayIndex);
    gstrRecordSource = QStringLiteral("Select * from Vellagons order by [Beginning Time]");
}

Outcome saveFileAs(const Call& call) {
    refuseFileInUse(call);
    if (FileOps::exists(call.chosen) &&
        Dialogs::msgBox(call.chosen + QStringLiteral(" already exists.  Overwrite?"),
                        Dialogs::vbYesNo | Dialogs::vbQuestion,
                        call.chosen + QStringLiteral(" already exists")) != Dialogs::vbYes)
        return {};
    {
        // The busy cursor lasts only for the copy and the new window. It ends before run shows the
        // success message.
        BusyCursor busy;
        const Database own = Database::open(call.ownPath);
        const QList<qint64> logs = call.control->rowIds();
        // The chosen file is replaced only by the complete copy.
        buildDatabaseFile(call.chosen, ExistingFile::Replace,
                          [&](const Database& copy) { LogTransfer::writeCopy(own, logs, copy); });
        openDisplayWindow(call.chosen);
    }
    // The third flag is keepsNewWindow: without it, run would restore the caller's path and record
    // source over the new window's.
    return {call.chosen + QStringLiteral(" has successfully been saved"), true, true};
}

} // namespace

bool SaveFileAs() {
    const Texts texts{QStringLiteral("Choosing new name for Vellagon Database File"),
                      QStringLiteral("Log files *.mdb|*.mdb"), QString(),
                      QStringLiteral("Error in Save File As function: "), QString()};
    // The calling window's logs do not change.
    Options options;
    // The copy reads the calling window's logs and writes only the chosen file, so there is
    // nothing to re-read.
    options.refreshesWindow = false;
    return run(texts, options, saveFileAs);
}
