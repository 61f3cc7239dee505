/*
 * A row of four tool buttons around a caption label drives a DataControl: clicks and the
 * navigator's own keys both call first, previous, next and last, and each of these wraps its moves
 * in act. act listens to the control's error signal only while those moves run, then shows the
 * collected descriptions in message boxes. The widget takes focus as a single stop and paints
 * nothing but a focus frame; the focus handlers repaint so that the frame follows the focus.
 */
#include "DataNavigator.h"

#include "platform/database/DataControl.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ToolIcons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

namespace {
const char* const Hint =
    "Use this Data Navigator to access adjoining records or to go to the first or last record";
}

DataNavigator::DataNavigator(DataControl* control, QWidget* parent)
    : QWidget(parent), m_control(control), m_caption(new QLabel(this)) {
    setToolTip(QString::fromLatin1(Hint));
    // StrongFocus lets Tab or a click on the widget itself give it focus, since the buttons refuse
    // focus and keyPressEvent only receives keys while the navigator holds it.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolButton* firstButton = addButton(QStringLiteral("first"), tr("First record"), tr("Home"));
    firstButton->setIcon(styleIcon(style(), QStyle::SP_MediaSkipBackward));
    QToolButton* previousButton =
        addButton(QStringLiteral("previous"), tr("Previous record"), tr("Left arrow, Page Up"));
    previousButton->setArrowType(Qt::LeftArrow);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setToolTip(QString::fromLatin1(Hint));
    QToolButton* nextButton =
        addButton(QStringLiteral("next"), tr("Next record"), tr("Right arrow, Page Down"));
    nextButton->setArrowType(Qt::RightArrow);
    QToolButton* lastButton = addButton(QStringLiteral("last"), tr("Last record"), tr("End"));
    lastButton->setIcon(styleIcon(style(), QStyle::SP_MediaSkipForward));

    layout->addWidget(firstButton);
    layout->addWidget(previousButton);
    // Stretch factor 1 gives all spare width to the caption, so the buttons keep their size hint
    // at either side.
    layout->addWidget(m_caption, 1);
    layout->addWidget(nextButton);
    layout->addWidget(lastButton);

    connect(firstButton, &QToolButton::clicked, this, &DataNavigator::first);
    connect(previousButton, &QToolButton::clicked, this, &DataNavigator::previous);
    connect(nextButton, &QToolButton::clicked, this, &DataNavigator::next);
    connect(lastButton, &QToolButton::clicked, this, &DataNavigator::last);
}

// The buttons take no focus of their own: the navigator is one stop, and a click leaves the
// focus in the box being edited. Each button's tooltip names its keys.
QToolButton* DataNavigator::addButton(const QString& name, const QString& text,
                                      const QString& keys) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setToolTip(QString::fromLatin1(Hint) + QLatin1Char('\n') +
                       tr("%1: %2, when the navigator has the focus").arg(text, keys));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void DataNavigator::keyPressEvent(QKeyEvent* event) {
    // Any modifier other than the keypad flag passes the key on, so keypad arrows still navigate
    // while Ctrl+Home or Shift+End go to QWidget's handling and on to the parent.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home:
        first();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        previous();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        next();
        break;
    case Qt::Key_End:
        last();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DataNavigator::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void DataNavigator::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Only the focus frame is drawn, over the window colour; the children paint themselves, so an
// unfocused navigator draws nothing of its own.
void DataNavigator::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void DataNavigator::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString DataNavigator::caption() const {
    return m_caption->text();
}

void DataNavigator::act(const std::function<void(DataControl&)>& moves) {
    // m_control is a QPointer, so it is null once the control is destroyed, and a click then does
    // nothing.
    if (!m_control)
        return;
    QStringList errors;
    const QMetaObject::Connection collecting =
        connect(m_control, &DataControl::error, this,
                [&errors](int, const QString& description) { errors << description; });
    moves(*m_control);
    // The lambda refers to errors, so the connection must end before the list leaves scope; errors
    // the control raises later no longer reach this navigator.
    disconnect(collecting);
    // The boxes open only after every move has finished, so no modal dialog appears between moves;
    // with m_showsErrors off the descriptions are dropped.
    if (m_showsErrors)
        for (const QString& description : errors)
            Dialogs::msgBox(description);
}

void DataNavigator::first() {
    act([](DataControl& dc) { dc.MoveFirst(); });
}

void DataNavigator::last() {
    act([](DataControl& dc) { dc.MoveLast(); });
}

// A step before the first row or after the last comes back to it once the move's handlers
// have run (they may have moved the control themselves).
void DataNavigator::previous() {
    act([](DataControl& dc) {
        // Already at BOF, the step is MoveFirst. When MovePrevious succeeds but leaves the control
        // at BOF, a second MoveFirst brings it back onto a row. When BOF and EOF both hold
        // afterwards, no second move is tried.
        if ((dc.isBOF() ? dc.MoveFirst() : dc.MovePrevious()) && dc.isBOF() && !dc.isEOF())
            dc.MoveFirst();
    });
}

void DataNavigator::next() {
    act([](DataControl& dc) {
        // The mirror of previous: at EOF the step is MoveLast, and a MoveNext that lands on EOF
        // alone is followed by MoveLast.
        if ((dc.isEOF() ? dc.MoveLast() : dc.MoveNext()) && dc.isEOF() && !dc.isBOF())
            dc.MoveLast();
    });
}
