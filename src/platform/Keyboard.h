#pragma once

#include <functional>

// The state of keys that change what the mouse does, read at the moment of the call.
class Keyboard {
public:
    // The physical state of the Shift key.
    static bool shiftDown();
    // Tests hold Shift through this; an empty function goes back to the real keyboard.
    static void overrideShift(std::function<bool()> source);
    // The physical state of the Control key (Command on a Mac), overridable the same way.
    static bool controlDown();
    static void overrideControl(std::function<bool()> source);

    // Whether the Space bar is held (seen by the application while it has the keyboard, from
    // the first call of watchSpace() on).
    static bool spaceDown();
    static void watchSpace();
    // Tests hold Space through this; an empty function goes back to the real keyboard.
    static void overrideSpace(std::function<bool()> source);
};
