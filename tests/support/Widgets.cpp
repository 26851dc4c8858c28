#include "support/Widgets.h"

#include <QWidget>

QList<QWidget*> tabOrder(QWidget* first) {
    QList<QWidget*> order;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            order << widget;
        }
        widget = widget->nextInFocusChain();
    } while (widget != first && order.size() < 50);
    return order;
}
