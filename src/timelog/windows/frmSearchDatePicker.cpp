/*
 * Lets the user pick a start date and an end date, and on Continue stores them in the shared
 * gvarBeginDate and gvarEndDate. The constructor builds two white-on-blue frames from the Frames
 * table, each holding a date picker. It then adds Return and Continue menus and calls Form_Load,
 * which places the dialog and fills both pickers. Return closes the dialog without touching the
 * shared dates.
 */
#include "frmSearchDatePicker.h"

#include "core/logic/SharedState.h"
#include "core/windows/frmMain.h"
#include "platform/base/Clock.h"
#include "platform/widgets/BoxTable.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowParts.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

using BoxTable::next;
using BoxTable::Shape;

// Each part names a frame, its caption, the picker inside it and the picker's display format.
constexpr BoxTable::Part Frames[] = {
    {1, "Frame1", "Start date", "DTPicker1", Shape::PickerAlways, next(), nullptr, "M/d/yyyy"},
    {1, "Frame2", "End date", "DTPicker2", Shape::PickerAlways, next(), nullptr, "M/d/yyyy"},
};

} // namespace

frmSearchDatePicker::frmSearchDatePicker(QWidget* parent)
    : QDialog(parent ? parent : frmMain::instance()) {
    setWindowTitle(QStringLiteral("Select beginning and ending dates"));
    auto* layout = new QVBoxLayout(this);
    const BoxTable::Built frames = BoxTable::build(Frames, {this});
    Frame1 = frames.frame("Frame1");
    Frame2 = frames.frame("Frame2");
    DTPicker1 = frames.box<DateBox>("DTPicker1");
    DTPicker2 = frames.box<DateBox>("DTPicker2");
    for (QGroupBox* frame : {Frame1, Frame2})
        drawWhiteOnBlue(frame);
    // The pickers keep the usual colours inside their blue frames.
    for (DateBox* picker : {DTPicker1, DTPicker2}) {
        const QPalette usual = QApplication::palette(picker);
        QPalette own = picker->palette();
        own.setColor(QPalette::Window, usual.color(QPalette::Window));
        own.setColor(QPalette::WindowText, usual.color(QPalette::WindowText));
        picker->setPalette(own);
    }

    auto* menuBar = new QMenuBar(this);
    mnuReturn = addMenuItem(menuBar, "mnuReturn", QStringLiteral("&Return"), this,
                            &frmSearchDatePicker::mnuReturn_Click);
    mnuContinue = addMenuItem(menuBar, "mnuContinue", QStringLiteral("&Continue"), this,
                              &frmSearchDatePicker::mnuContinue_Click);

    layout->setMenuBar(menuBar);
    // Runs last because Form_Load writes to the pickers found above.
    Form_Load();
}

void frmSearchDatePicker::Form_Load() {
    // From the main window's corner, whichever window it stands over.
    if (const QWidget* main = frmMain::instance()) {
        const int offset = Twips::toPixels(500);
        move(main->pos() + QPoint(offset, offset));
    }
    const QDate today = Clock::today();
    DTPicker1->setDate(today.addDays(-138));
    DTPicker2->setDate(today);
}

void frmSearchDatePicker::mnuContinue_Click() {
    // If either picker's typed text cannot be committed, the dialog stays open and the shared
    // dates are unchanged.
    if (!DTPicker1->commitTyping() || !DTPicker2->commitTyping())
        return;
    // A range of one day is a range; only an end before the start is refused, and a refused
    // range is not kept.
    if (DTPicker2->date() >= DTPicker1->date()) {
        // Both dates are stored as midnight at the start of their day, so a one-day range gets
        // equal begin and end instants.
        gvarBeginDate = DTPicker1->date().startOfDay();
        gvarEndDate = DTPicker2->date().startOfDay();
        accept();
        return;
    }
    Dialogs::msgBox(QStringLiteral(
        "The beginning time must be earlier than the ending time.  Please try again."));
    // After the message, both pickers go back to a range ending today, and what was entered is
    // dropped.
    const QDate today = Clock::today();
    DTPicker1->setDate(today.addDays(-183));
    DTPicker2->setDate(today);
}

void frmSearchDatePicker::mnuReturn_Click() {
    reject();
}
