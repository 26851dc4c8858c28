#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace {
std::function<bool()>& shiftSource() {
    static std::function<bool()> source;
    return source;
}
}  // namespace

bool Keyboard::shiftDown() {
    if (shiftSource()) {
        return shiftSource()();
    }
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void Keyboard::overrideShift(std::function<bool()> source) {
    shiftSource() = std::move(source);
}
