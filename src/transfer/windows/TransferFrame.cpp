/*
 * Implements the TransferFrame steps shared by the transfer commands. run finds the current
 * Display window, commits its edit, asks for a file and calls the command body. It then catches
 * failures, refreshes the window and shows the Outcome. SavedState captures gstrDatabasePath and
 * gstrRecordSource before run changes them. It puts them back at the end unless the Outcome keeps
 * a new window, and it clears gvarBookmark in every case. openSourceFile and refuseFileInUse are
 * the checks that command bodies call before touching another file.
 */
#include "TransferFrame.h"

#include "core/logic/DatabaseFile.h"
#include "core/logic/SharedState.h"
#include "core/windows/ChildWindow.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/FileCommands.h"
#include "platform/database/DataControl.h"
#include "platform/files/FileOps.h"
#include "platform/widgets/Dialogs.h"

#include <QFileInfo>

using FileOps::quotedPath;

namespace TransferFrame {

namespace {

Dialogs::FileRequest fileRequest(const Texts& texts, const QString& ownPath) {
    Dialogs::FileRequest request;
    // The dialog starts where the window's file lies, as the file commands' dialogs do.
    request.folder = QFileInfo(ownPath).absolutePath();
    // Cancel in the dialog comes back as an AppError rather than an empty path. run tests that
    // error with isCancel.
    request.cancelError = true;
    request.flags = Dialogs::OverwritePrompt | Dialogs::HideReadOnly | Dialogs::NoChangeDir |
                    Dialogs::CreatePrompt;
    request.defaultExt = QStringLiteral(".mdb");
    // Opens the dialog showing .mdb files, with the ".mdb" extension added to a name typed without
    // one.
    request.initialName = QStringLiteral("*.MDB");
    request.title = texts.dialogTitle;
    request.filterIndex = 1;
    request.filter = texts.filter;
    request.mode = Dialogs::FileRequest::Open;
    return request;
}

// The shared state a transfer changes, given back when it ends.
class SavedState {
public:
    // Captured before run points gstrDatabasePath at the chosen file, so these members hold the
    // caller's values.
    SavedState() : m_path(gstrDatabasePath), m_recordSource(gstrRecordSource) {}
    ~SavedState() {
        // The bookmark is cleared even when keep() was called; only the path and the record source
        // follow the new window.
        gvarBookmark = QVariant();
        if (m_keep)
            return;
        gstrDatabasePath = m_path;
        gstrRecordSource = m_recordSource;
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    void keep() { m_keep = true; }

private:
    QString m_path;
    QString m_recordSource;
    bool m_keep = false;
};

} // namespace

bool run(const Texts& texts, const Options& options,
         const std::function<Outcome(const Call&)>& body) {
    Call call;
    call.window = currentDisplayWindow();
    call.control = call.window ? call.window->dataControl() : nullptr;
    if (!call.control)
        return false;
    if (!call.control->Update())
        return false;
    call.ownPath = call.window->path();

    // Constructed after the early returns: a window without a data control, or with a refused
    // edit, leaves the shared state untouched.
    SavedState saved;
    // Stored for the duration of the command and cleared by ~SavedState whichever way the command
    // ends.
    gvarBookmark = call.control->Bookmark();
    Outcome outcome;
    bool cancelled = false;
    try {
        // The path is copied into gstrChosenFile and gstrDatabasePath only after the dialog
        // returns. A Cancel throws first, and those globals keep their old values until SavedState
        // restores them.
        call.chosen = Dialogs::fileDialog(fileRequest(texts, call.ownPath));
        if (options.keepsChosenFile)
            gstrChosenFile = call.chosen;
        gstrDatabasePath = call.chosen;
        outcome = body(call);
    } catch (const OpenError& e) {
        outcome = {texts.openPrefix + e.description()};
    } catch (const AppError& e) {
        // SaveFileAs has an empty abortMessage. A Cancel there is reported as "Error in Save File
        // As function: " followed by the description, and the window is still refreshed.
        cancelled = e.isCancel() && !texts.abortMessage.isEmpty();
        outcome = {cancelled ? texts.abortMessage : texts.errorPrefix + e.description()};
    }
    // The window has not moved: it stands on the bookmarked log, and stays there.
    if (options.refreshesWindow && !cancelled && !call.window->isClosed())
        call.control->RefreshKeepingRow();
    // An empty message, as in a declined overwrite, shows nothing.
    if (!outcome.message.isEmpty())
        Dialogs::msgBox(outcome.message);
    if (outcome.keepsNewWindow)
        saved.keep();
    return outcome.completed;
}

Database openSourceFile(const QString& path) {
    return openOtherFile([&] {
        // The file stays open read-only after the check, so the returned Database is only read
        // from.
        Database file = Database::openReadOnly(path);
        requireVellagonFile(file);
        return file;
    });
}

void refuseFileInUse(const Call& call) {
    // Compared as the files the paths name, so two spellings of the window's own path are both
    // refused.
    if (FileOps::sameFile(call.chosen, call.ownPath))
        throw AppError(AppError::FileError,
                       QStringLiteral("%1 is the file of this Display window.  Choose another "
                                      "file.")
                           .arg(quotedPath(call.chosen)));
    // Checked after the own-file test, so the window's own file gets its own message even though
    // it is also open in the program.
    if (isOpenInProgram(call.chosen))
        throw AppError(AppError::FileError,
                       QStringLiteral("%1 is open in another Vellagon window.  Close that "
                                      "window, or choose another file.")
                           .arg(quotedPath(call.chosen)));
}

} // namespace TransferFrame
