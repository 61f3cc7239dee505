/*
 * Exports the Display window's Active Client information to a chosen file and imports it from one.
 * Both commands run inside TransferFrame::run, which supplies the calling window, the file dialog,
 * the shared state given back afterwards and the message of the Outcome. Export takes one of three
 * paths. If the chosen file is the window's own file, it only counts the clients already there. If
 * no file exists yet, it builds a new file with the schema. Otherwise it writes into an existing
 * file once that file has been checked. Import refuses files in use, reads the source read-only
 * and refills the client pick list only when the client texts changed.
 */
#include "TransferCommands.h"
#include "TransferFrame.h"
#include "core/logic/DatabaseFile.h"
#include "core/logic/DatabaseSchema.h"
#include "core/logic/FilePlacement.h"
#include "core/logic/ListTables.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "core/windows/ListRefill.h"
#include "platform/base/BusyCursor.h"
#include "platform/database/Database.h"
#include "platform/files/FileOps.h"
#include "transfer/logic/ClientTransfer.h"

#include <QSqlQuery>

namespace {

using namespace TransferFrame;

// The chosen file of a client transfer, checked as one of the program's files before anything
// is written to it or read from it.
Database vellagonFile(const QString& path) {
    // The file is first opened read-only so the check can run before anything is opened for
    // writing. A failure of either open, or of the check, becomes an OpenError through
    // openOtherFile, so run reports it with the command's open text.
    return openOtherFile([&] {
        requireVellagonFile(Database::openReadOnly(path));
        return Database::open(path);
    });
}

Outcome exportActiveClients(const Call& call) {
    BusyCursor busy;
    const Database own = Database::open(call.ownPath);
    ClientTransfer::Result result;
    // Nothing is written to the window's own file. Its [Active Clients] row count stands in for
    // the export count, so an empty table still reaches the "nothing to export" message below.
    if (FileOps::sameFile(call.chosen, call.ownPath)) {
        // Every client is already there.
        result.clients =
            own.scalar(QStringLiteral("SELECT count(*) FROM [Active Clients]")).toInt();
    } else if (!FileOps::exists(call.chosen)) {
        // Refuse keeps the builder away from any file that appeared since the exists check. The
        // schema must be built before exportClients, because the new file starts with no tables.
        buildDatabaseFile(call.chosen, ExistingFile::Refuse, [&](const Database& file) {
            Schema::build(file);
            result = ClientTransfer::exportClients(own, file);
        });
    } else {
        result = ClientTransfer::exportClients(own, vellagonFile(call.chosen));
    }
    // A message without the completed flag: run shows it, and the command reports that it did not
    // complete.
    if (result.clients == 0)
        return {QStringLiteral("There is no Active Client information to export.")};
    return {QStringLiteral("Active Client information has been successfully exported to ") +
                call.chosen,
            true};
}

// The texts of the Clients main list in the file, in the order ListTables::read returns them. The
// comparison below therefore also sees a change of order.
QStringList clientsOf(const Database& file) {
    QStringList texts;
    for (const ListItem& client : ListTables::read(file, MainLists::Clients))
        texts << client.text;
    return texts;
}

Outcome importActiveClients(const Call& call) {
    refuseFileInUse(call);
    BusyCursor busy;
    const Database source = openSourceFile(call.chosen);
    const Database own = Database::open(call.ownPath);
    // Taken before the import so that an import which changed no client leaves the pick lists
    // alone.
    const QStringList clientsBefore = clientsOf(own);
    const ClientTransfer::Result result = ClientTransfer::importClients(source, own);
    if (result.clients == 0)
        return {QStringLiteral(
            "There is no Active Client information available in the selected database")};
    // Clients added or renamed are offered at once by the pick lists on the file.
    if (const QStringList clients = clientsOf(own); clients != clientsBefore)
        refillLookupListOfFile(call.ownPath, MainLists::Clients, clients);
    // gstrChosenFile holds the chosen path here only because ImportActiveClients sets
    // keepsChosenFile, and run copies the path before calling this body.
    return {QStringLiteral("The Active Client information from ") + gstrChosenFile +
                QStringLiteral(" has successfully been imported."),
            true};
}

} // namespace

bool ExportActiveClients() {
    const Texts texts{
        QStringLiteral("Selecting name for database file to contain exported Active Clients "
                       "information."),
        LogAndAllFiles, QStringLiteral("Export Vellagons function aborted by user."),
        QStringLiteral("Error in import Vellagons function: "), CouldNotOpen};
    // Default Options: the chosen file is not kept in gstrChosenFile, and the window is read again
    // afterwards.
    return run(texts, {}, exportActiveClients);
}

bool ImportActiveClients() {
    const Texts texts{
        QStringLiteral("Selecting Vellagon Database File containing source of Active Client "
                       "records to be imported."),
        LogAndAllFiles, QStringLiteral("Import Active Clients data function aborted by user."),
        QStringLiteral("Error in Import Active Clients data function: "),
        QStringLiteral("Please try again.  Error description: ")};
    Options options;
    // Needed by importActiveClients, whose success message names gstrChosenFile rather than
    // call.chosen.
    options.keepsChosenFile = true;
    return run(texts, options, importActiveClients);
}
