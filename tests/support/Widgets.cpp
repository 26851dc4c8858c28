/*
 * Drives widgets with events built by hand and delivered through sendEvent, so the handlers have
 * finished when a call returns. Tab order and pending deletions are handled here too.
 */
#include "support/Widgets.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

QList<QWidget*> tabOrder(QWidget* first) {
    QList<QWidget*> order;
    QWidget* widget = first;
    do {
        // StrongFocus and WheelFocus contain this bit, so they count as well.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            order << widget;
        }
        // The focus chain is a ring that normally leads back to `first`; the limit of 50 listed
        // widgets is a second way out.
        widget = widget->nextInFocusChain();
    } while (widget != first && order.size() < 50);
    return order;
}

namespace {
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}
}  // namespace

void press(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button, modifiers);
}

void dragTo(QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

void release(QWidget* widget, QPoint at, Qt::MouseButton button) {
    // `buttons` is the state after the event, so the released button is no longer in it.
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void rightClick(QWidget* widget, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
