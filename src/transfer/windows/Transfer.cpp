/*
 * Registers the five transfer commands with SubsystemCommands. Each handler ignores the
 * ChildWindow it is given, because run takes the current Display window itself.
 */
#include "Transfer.h"

#include "TransferCommands.h"
#include "core/windows/SubsystemCommands.h"
#include "platform/widgets/Dialogs.h"

void registerTransfer() {
    using SubsystemCommands::Command;
    using SubsystemCommands::registerCommand;
    registerCommand(Command::SaveFileAs, [](ChildWindow*) { SaveFileAs(); });
    registerCommand(Command::ExportVellagons, [](ChildWindow*) { ExportVellagons(); });
    registerCommand(Command::ExportActiveClients, [](ChildWindow*) { ExportActiveClients(); });
    // The two imports end with the menu's own word, once they have completed.
    registerCommand(Command::ImportVellagons, [](ChildWindow*) {
        // The import returns true only when it completed, so this second message follows run's own
        // success message and never follows a failure or a cancel.
        if (ImportVellagons())
            Dialogs::msgBox(
                QStringLiteral("The selected Vellagons have successfully been imported."));
    });
    registerCommand(Command::ImportActiveClients, [](ChildWindow*) {
        if (ImportActiveClients())
            Dialogs::msgBox(
                QStringLiteral("The selected database has successfully been imported."));
    });
}
