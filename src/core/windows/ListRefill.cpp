/*
 * Refills a pick list in the shared lists and in open Data entry windows. refillLookupList touches
 * only the current entry window, and only while gblnEntryActive is set, clearing its box text.
 * refillLookupListOfFile updates every open entry window on the given file and keeps their box
 * text.
 */
#include "ListRefill.h"

#include "ChildWindows.h"
#include "core/logic/LookupLists.h"
#include "core/logic/SharedState.h"
#include "platform/files/FileOps.h"

void refillLookupList(int list, const QStringList& items) {
    refillSharedList(list, items);
    if (gblnEntryActive)
        if (ChildWindow* entry = currentEntryWindow())
            entry->refillList(list, items, ChildWindow::BoxText::Cleared);
}

void refillLookupListOfFile(const QString& path, int list, const QStringList& items) {
    refillSharedList(list, items);
    for (ChildWindow* window : openChildWindows())
        if (window->kind() == ChildWindow::Kind::Entry && !window->isClosed() &&
            FileOps::sameFile(window->path(), path))
            window->refillList(list, items, ChildWindow::BoxText::Kept);
}
