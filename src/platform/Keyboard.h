#pragma once

#include <functional>

// The physical state of the keyboard's modifier keys, read at the moment of the call.
class Keyboard {
public:
    static bool shiftDown();
    // Tests hold Shift through this; an empty function goes back to the real keyboard.
    static void overrideShift(std::function<bool()> source);
};
