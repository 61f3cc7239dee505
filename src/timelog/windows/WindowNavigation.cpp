/*
 * Moves between loaded windows for a child window's Back and Forward toolbar buttons and
 * dispatches its other shared buttons. Windows are found by caption in the Forms list, and entries
 * that are not MDI children are passed over. The shared flags record which kind of window is now
 * active. When no window qualifies, the caller's status shows its own file path.
 */
#include "WindowNavigation.h"

#include "core/logic/SharedState.h"
#include "core/windows/ChildWindow.h"
#include "core/windows/EditCommands.h"
#include "core/windows/Forms.h"
#include "core/windows/frmBrowser.h"
#include "platform/base/AppError.h"

namespace {

// Where this window stands among the loaded windows; the count when it is not found.
int indexOf(const QList<QWidget*>& forms, const ChildWindow* from) {
    // The first caption match wins.
    for (int i = 0; i < forms.size(); ++i)
        if (Forms::caption(forms[i]) == from->Caption())
            return i;
    return int(forms.size());
}

// Told apart by the window's kind, not its caption: "Contact Database" holds "Data" too.
void focus(QWidget* target) {
    Forms::setFocus(target);
    const auto* child = qobject_cast<const ChildWindow*>(target);
    if (!child)
        return;
    if (child->kind() == ChildWindow::Kind::Display) {
        gblnDisplayActive = true;
        gblnEntryActive = false;
        gstrDisplayIndex = Forms::tag(target);
    } else {
        gblnDisplayActive = false;
        gblnEntryActive = true;
        gstrEntryIndex = Forms::tag(target);
    }
}

void showOwnFile(ChildWindow* from) {
    from->setStatusText(from->path());
}

} // namespace

namespace WindowNavigation {

void back(ChildWindow* from) {
    const QList<QWidget*> forms = Forms::list();
    int i = indexOf(forms, from);
    // Index 1 wraps to the list's end, so with [main, A, B] Back from A reaches B. A window that
    // is not found also starts from the end.
    if (i == 1)
        i = int(forms.size());
    do {
        if (i < 1) {
            showOwnFile(from);
            return;
        }
        --i;
    } while (!Forms::isMdiChild(forms[i]));
    focus(forms[i]);
}

void forward(ChildWindow* from) {
    const QList<QWidget*> forms = Forms::list();
    int i = indexOf(forms, from) + 1;
    // Past the last index wraps to 1, never 0: Forward from B in [main, A, B] reaches A.
    if (i > forms.size() - 1)
        i = 1;
    // Only this one entry is tried; a non-MDI entry here is not skipped.
    if (i >= forms.size() || !Forms::isMdiChild(forms[i])) {
        showOwnFile(from);
        return;
    }
    focus(forms[i]);
}

void runToolbarButton(ChildWindow* from, const QString& key, const std::function<void()>& own) {
    try {
        if (key == QLatin1String("Back"))
            back(from);
        else if (key == QLatin1String("Forward"))
            forward(from);
        else if (key == QLatin1String("Cut"))
            EditCommands::cut();
        else if (key == QLatin1String("Copy"))
            EditCommands::copy();
        else if (key == QLatin1String("Paste"))
            EditCommands::paste();
        else if (key == QLatin1String("Help"))
            frmBrowser::showModeless(); // the Help menus show it modal
        else
            own();
    } catch (const AppError& e) {
        // Errors from any button, its own action included, go to the caller's status text.
        from->setStatusText(e.description());
    }
}

} // namespace WindowNavigation
