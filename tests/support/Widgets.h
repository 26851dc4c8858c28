#pragma once

#include <QList>

class QWidget;

// The widgets that Tab visits, in order, starting at `first`.
QList<QWidget*> tabOrder(QWidget* first);
