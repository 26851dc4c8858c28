/*
 * Answers whether Shift, Control or Space is down, asking a replacement function first if one is
 * set and the real keyboard otherwise. Shift and Control are queried from the window system at
 * each call, while Space comes from a flag that an application-wide event filter keeps up to date.
 * That filter is installed on first use, so watchSpace() has to run before the press that
 * spaceDown() should report.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {
std::function<bool()>& shiftSource() {
    static std::function<bool()> source;
    return source;
}

std::function<bool()>& controlSource() {
    static std::function<bool()> source;
    return source;
}

std::function<bool()>& spaceSource() {
    static std::function<bool()> source;
    return source;
}

// Follows the Space bar through the application's key events: the window system tells only
// the modifier keys' state on request.
class SpaceWatch : public QObject {
public:
    bool held = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held key repeats as further presses and, on some platforms, releases, which would
            // make the flag flicker.
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
                held = event->type() == QEvent::KeyPress;
            }
        } else if (event->type() == QEvent::ApplicationDeactivate) {
            held = false;  // a release while away would not be seen
        }
        // The base class returns false, so the event still reaches its receiver.
        return QObject::eventFilter(watched, event);
    }
};

SpaceWatch* spaceWatch() {
    // Built once, on the first call, which must come after the application object exists: the
    // filter is installed only here.
    static SpaceWatch* watch = [] {
        auto* made = new SpaceWatch;
        if (QCoreApplication* application = QCoreApplication::instance()) {
            made->setParent(application);
            application->installEventFilter(made);
        }
        return made;
    }();
    return watch;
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

bool Keyboard::controlDown() {
    if (controlSource()) {
        return controlSource()();
    }
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void Keyboard::overrideControl(std::function<bool()> source) {
    controlSource() = std::move(source);
}

bool Keyboard::spaceDown() {
    if (spaceSource()) {
        return spaceSource()();
    }
    return spaceWatch()->held;
}

void Keyboard::watchSpace() {
    spaceWatch();
}

void Keyboard::overrideSpace(std::function<bool()> source) {
    spaceSource() = std::move(source);
}
