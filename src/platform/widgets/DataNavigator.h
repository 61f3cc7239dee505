#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class DataControl;
class QLabel;
class QToolButton;

// The visible part of a data control: first, previous, next and last buttons around its
// caption. A step past either end comes back to the first or the last row (after the move has
// been reported), so that the buttons never leave the window without a record, a step on an empty
// set is reported as a move that finds no row, and an error of its own moves (a refused write, say)
// is shown in a message box after the control's error signal has been handled.
class DataNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DataNavigator(DataControl* control, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    // Whether errors of the buttons' moves are shown (on by default).
    void setShowsErrors(bool on) { m_showsErrors = on; }

    void first();
    void previous();
    void next();
    void last();

protected:
    // The navigator is one stop of the tab order; there the keys move as its buttons do: Home
    // to the first row, Left, Up and Page Up to the previous, Right, Down and Page Down to the
    // next, End to the last.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* addButton(const QString& name, const QString& text, const QString& keys);
    void act(const std::function<void(DataControl&)>& moves);

    QPointer<DataControl> m_control;
    QLabel* m_caption;
    bool m_showsErrors = true;
};
