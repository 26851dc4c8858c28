#pragma once

#include <QList>
#include <QPoint>
#include <Qt>

class QWidget;

// The widgets that Tab visits, in order, starting at `first`.
QList<QWidget*> tabOrder(QWidget* first);

// Mouse gestures sent to a widget as the window system sends them: the left button pressed
// (with keys held, such as Ctrl), moved with the button held, released; a right-click for the
// context menu.
void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void dragTo(QWidget* widget, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton);
void release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void rightClick(QWidget* widget, QPoint at);
// Deletes the windows that closed themselves.
void flushDeletes();
