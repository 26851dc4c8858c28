/*
 * Hands an address to the function set through override if there is one, else to the desktop's own
 * handling of URLs.
 */
#include "platform/Browser.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> function;
    return function;
}
}  // namespace

bool Browser::open(const QUrl& address) {
    if (opener()) {
        return opener()(address);
    }
    return QDesktopServices::openUrl(address);
}

void Browser::override(std::function<bool(const QUrl&)> function) {
    opener() = std::move(function);
}
