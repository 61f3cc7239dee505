/*
 * Connects the widget layer to the program's neutral hooks: the dialog boxes, the printer chooser,
 * the busy pointer and the report preview. The dialog and printer objects are function statics, so
 * they live until the program ends.
 */
#include "WidgetSeams.h"

#include "DialogBoxes.h"
#include "ModalWindows.h"
#include "PrinterDialog.h"
#include "ReportPreview.h"
#include "platform/base/BusyCursor.h"
#include "platform/reporting/Report.h"

#include <QCursor>
#include <QGuiApplication>

namespace WidgetSeams {

void install() {
    static DialogBoxes dialogs;
    Dialogs::setUserInterface(&dialogs);
    static PrinterDialog printers;
    Printer::setChooser(&printers);
    // Only an application with a screen has a pointer to change.
    BusyCursor::setPointer([](bool busy) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        // Each busy call pushes a wait cursor and each idle call pops one, so the two must come in
        // pairs.
        if (busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    });
    Report::setPreview([](Report& report) {
        ReportPreview preview(report);
        // The preview runs modally and is destroyed when it returns.
        ModalWindows::exec(preview);
    });
}

} // namespace WidgetSeams
