/*
 * Builds the framed boxes from a table of parts, sizes each frame so its caption shows, and binds
 * the boxes to the data control. captionWidth measures a caption the way the frame's own style
 * would lay it out. refuseTooLong checks the changes of a pending write against the table's field
 * limits. On the first text too long, it shows that box's tab, tells the user and puts the focus
 * there.
 */
#include "ClientBoxes.h"

#include "core/logic/FieldLimits.h"
#include "platform/base/Clock.h"
#include "platform/widgets/BoundField.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Dialogs.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>

namespace ClientBoxes {

BoxTable::Built build(std::span<const BoxTable::Part> table, const QList<QWidget*>& pages,
                      DataControl* control) {
    const BoxTable::Built built =
        BoxTable::build(table, pages, {Qt::Vertical, QMargins(4, 2, 4, 4)});
    for (const BoxTable::Part& part : table) {
        QGroupBox* frame = built.frame(part.frame);
        // No frame is narrower than its caption plus a space, so the title is never cut off.
        frame->setMinimumWidth(captionWidth(frame, frame->title()));
        if (auto* picker = built.box<DateBox>(part.box)) // the present until a row is current
            picker->setValue(Clock::now());
    }
    built.bind(control);
    return built;
}

int captionWidth(const QGroupBox* frame, const QString& caption) {
    // As the frame measures its own caption, whatever its present one.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = caption;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QFontMetrics metrics(frame->font());
    // The trailing space leaves a margin after the text; sizeFromContents then adds the style's
    // borders and indent around it.
    const QSize text(metrics.horizontalAdvance(caption + QLatin1Char(' ')), metrics.height());
    return frame->style()->sizeFromContents(QStyle::CT_GroupBox, &option, text, frame).width();
}

bool refuseTooLong(const QString& table, const BoxTable::Built& boxes, QTabWidget* tabs,
                   const QVariantMap& changes) {
    const std::optional<FieldLimits::TooLong> tooLong = FieldLimits::firstTooLong(table, changes);
    if (!tooLong)
        return true;
    if (const BoxTable::Made* b = boxes.ofField(tooLong->field)) {
        // Made::page counts from 1 and tab indices from 0, so page 1 is tab 0.
        tabs->setCurrentIndex(b->page - 1);
        Dialogs::msgBox(FieldLimits::message(b->caption, *tooLong));
        b->box->setFocus();
    }
    // The write is refused even when no box shows the field; in that case no message is given.
    return false;
}

} // namespace ClientBoxes
