#pragma once

#include <QList>
#include <QRect>
#include <QString>

class MainWindow;
class QWidget;

// The Grid, Object Size, Rotate and Caption palettes opened, in that order, from the main
// window's Window menu.
QList<QWidget*> openPalettesFromMenu(MainWindow& window);

// What is wrong with where the palettes are, one line each; empty when nothing is. Each must
// lie inside the available area of the main window's screen, clear of the window's menu bar,
// of its tool buttons' column and of the other palettes.
QString paletteProblems(const MainWindow& window, const QList<QWidget*>& palettes);

// The rectangle in screen coordinates that a widget covers.
QRect onScreen(const QWidget* widget);
