#pragma once

#include <QString>

// The program's name, version and maker as Qt reports them, the same for the window and for
// the exports run without one.
namespace Identity {
QString packageName();
QString shortVersion();
// Sets them on the running QGuiApplication (or QApplication).
void apply();
}  // namespace Identity
