#include "SubsystemCommands.h"

#include "ChildWindow.h"
#include "platform/base/AppError.h"
#include "platform/widgets/Dialogs.h"

#include <QAction>
#include <QHash>
#include <QPointer>

namespace SubsystemCommands {

namespace {
QHash<int, Handler>& handlers() {
    // Built on first use and shared by every call in the process.
    static QHash<int, Handler> registered;
    return registered;
}
} // namespace

// Registering a command again replaces its handler.
void registerCommand(Command command, Handler handler) {
    handlers().insert(int(command), std::move(handler));
}

bool isRegistered(Command command) {
    return handlers().contains(int(command));
}

// Calls the window's prologue, then the optional preparation, then the handler. An AppError from
// any step ends the run and is shown unless it is a cancel.
void run(Command command, ChildWindow* from, const Preparation& prepare) {
    const Handler handler = handlers().value(int(command));
    // A command with no handler, or no window, does nothing and says nothing.
    if (!handler || !from)
        return;
    try {
        from->runPrologue();
        if (prepare)
            prepare();
        handler(from);
    } catch (const AppError& e) {
        if (!e.isCancel())
            Dialogs::msgBox(e.description());
    }
}

void bind(QAction* item, Command command, ChildWindow* from, Preparation prepare) {
    // The enabled state is read once, when the action is bound.
    item->setEnabled(isRegistered(command));
    // The guarded pointer lets a deleted window be skipped; tying the connection to from also
    // drops it when that window is destroyed.
    QPointer<ChildWindow> window(from);
    QObject::connect(item, &QAction::triggered, from, [command, window, prepare] {
        if (window && !window->isClosed())
            run(command, window, prepare);
    });
}

void clear() {
    handlers().clear();
}

} // namespace SubsystemCommands
