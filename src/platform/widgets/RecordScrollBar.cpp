/*
 * Keeps a horizontal scroll bar and a data control's current record in step, both ways. After the
 * control completes a move, mirror() sets the bar from the row; when the user drags the bar,
 * userMoved() moves the control to the row under it. The m_moving flag stops the control's own
 * completion signal from echoing back during that move.
 */
#include "RecordScrollBar.h"

#include "platform/database/DataControl.h"
#include "platform/input/RecordScroll.h"

#include <QSignalBlocker>

RecordScrollBar::RecordScrollBar(DataControl* control, int maximum, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), m_control(control) {
    {
        const QSignalBlocker quiet(this);
        setRange(0, maximum);
        setSingleStep(1);
        // A page step of a tenth of the range, at least 1: maximum 100 gives 10, and maximum 5
        // gives 1.
        setPageStep(qMax(1, maximum / 10));
    }
    connect(control, &DataControl::moveComplete, this, [this] {
        // While userMoved() is moving the control, it corrects the bar itself afterwards.
        if (!m_moving)
            mirror();
    });
    connect(this, &QAbstractSlider::valueChanged, this, &RecordScrollBar::userMoved);
}

void RecordScrollBar::mirror() {
    if (!m_control)
        return;
    const DataControl& dc = *m_control;
    int value = 0;
    if (dc.hasCurrentRow())
        value = RecordScroll::valueForRow(dc.AbsolutePosition(), dc.RecordCount(), maximum());
    else if (dc.isEOF() && !dc.isBOF())
        value = maximum();
    // Blocked so that this setValue does not come back through userMoved() and move the control.
    const QSignalBlocker quiet(this);
    setValue(value);
}

void RecordScrollBar::userMoved(int value) {
    if (!m_control || m_moving)
        return;
    DataControl& dc = *m_control;
    if (dc.RecordCount() == 0) {
        mirror();
        return;
    }
    const std::optional<int> pointed =
        RecordScroll::rowForValue(value, maximum(), dc.RecordCount());
    if (!pointed && dc.isBOF())
        return;
    // When no row is pointed at and the control is not before the start, row 1 is used; the row is
    // also capped at RecordCount().
    const int row = qMin(pointed.value_or(1), dc.RecordCount());
    m_moving = true;
    const bool moved = dc.setAbsolutePosition(row);
    m_moving = false;
    // If the move failed or landed on another row, the bar is set back to the row actually
    // reached.
    if (!moved || dc.AbsolutePosition() != row)
        mirror();
}
