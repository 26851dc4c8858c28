#pragma once

#include <QUrl>
#include <functional>

// Opens addresses in the user's web browser.
class Browser {
public:
    static bool open(const QUrl& address);
    // Tests catch the address through this; an empty function goes back to the real browser.
    static void override(std::function<bool(const QUrl&)> opener);
};
