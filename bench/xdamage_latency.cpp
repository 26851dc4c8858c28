// Times how long the program's window takes to show what a press or a drag step changed, on a
// real X server: the input is sent with XTest, and XDamage reports each part of the window the
// program draws. One event's time runs from just before it is sent to the last damage it
// caused: after each event the window is watched until no damage has come for kQuietMs; the
// next event is sent only then, so that every repaint is counted with the event that asked for
// it.
//
// It opens the map that xdamage_map writes (see there), finds the site's frame on the screen to
// learn where the canvas shows the site and at what zoom, and then, at the fitted zoom and again
// at 100 % (View > Actual Size, Ctrl+0):
//  - presses that select (the cone, then the arrow beside it, each taking the selection from
//    the other), presses on empty ground that deselect, and their releases; presses that
//    select after another window took the keys (from behind); with every object selected
//    (Ctrl+A), a press on one of them (in a group) and its release, which selects it alone;
//  - a drag of the cone: its press, 100 moves (or XDAMAGE_STEPS) of two and one screen pixels,
//    its release (then undone with Ctrl+Z).
// At 100 % the view is scrolled to the site's top left, where the three places lie.
// For each it prints the median, the 95th percentile and the worst time in milliseconds, and how
// many of the events repainted more than half of the window.
//
// Usage: xdamage_latency [ROUNDS]   (DISPLAY names the server; the program must be showing)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {
int kSiteWidth = 8000;                     // XDAMAGE_SITE=WIDTHxHEIGHT as for xdamage_map
constexpr int kFrame[3] = {40, 200, 220};  // the site frame's colour
constexpr int kQuietMs = 40;

using Clock = std::chrono::steady_clock;

Display* display = nullptr;
Window window = 0;
int damageEvent = 0;
int windowWidth = 0;
int windowHeight = 0;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool named(Window w) {
    char* name = nullptr;
    bool found = false;
    if (XFetchName(display, w, &name) && name) {
        found = std::strstr(name, "Marvane Map Tool") != nullptr;
        XFree(name);
    }
    XWindowAttributes attributes;
    return found && XGetWindowAttributes(display, w, &attributes) &&
           attributes.map_state == IsViewable;
}

Window findWindow(Window under) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        found = named(children[i]) ? children[i] : findWindow(children[i]);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// What one event made the window repaint.
struct Repaint {
    double ms = -1.0;  // to the last damage; -1 when none came
    long area = 0;     // of the box around the damaged parts, in pixels
    long largest = 0;  // of the largest part damaged at once
    int left = 0, top = 0, right = -1, bottom = -1;  // the box around the damaged parts
    bool covers(double x, double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// With XDAMAGE_TRACE set, each damaged part is printed, and each event watched for a second.
const bool trace = std::getenv("XDAMAGE_TRACE") != nullptr;

// Reads damage until none has come for quietMs (or for waitMs before the first), from `start`.
Repaint watch(Clock::time_point start, int quietMs, int waitMs = 1500) {
    Repaint result;
    int left = 0, top = 0, right = -1, bottom = -1;
    Clock::time_point last = start;
    bool any = false;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const auto& notify = reinterpret_cast<XDamageNotifyEvent&>(event);
                const XRectangle& r = notify.area;
                if (!any || r.x < left)
                    left = r.x;
                if (!any || r.y < top)
                    top = r.y;
                if (!any || r.x + r.width - 1 > right)
                    right = r.x + r.width - 1;
                if (!any || r.y + r.height - 1 > bottom)
                    bottom = r.y + r.height - 1;
                any = true;
                last = Clock::now();
                result.largest = std::max(result.largest, static_cast<long>(r.width) * r.height);
                if (trace) {
                    std::printf("    %8.2f ms  %4d x %4d at (%d, %d)\n", msSince(start), r.width,
                                r.height, r.x, r.y);
                }
            }
        }
        const double idle = any ? msSince(last) : msSince(start);
        const double limit = any ? quietMs : waitMs;
        if (idle >= limit) {
            break;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, std::max(1, static_cast<int>(limit - idle)));
    }
    if (any) {
        result.ms = std::chrono::duration<double, std::milli>(last - start).count();
        result.area = static_cast<long>(right - left + 1) * (bottom - top + 1);
        result.left = left;
        result.top = top;
        result.right = right;
        result.bottom = bottom;
    }
    return result;
}

void settle() {
    XSync(display, False);
    watch(Clock::now(), 300, 300);
}

Repaint timed(const std::function<void()>& send) {
    settle();
    const Clock::time_point start = Clock::now();
    send();
    XFlush(display);
    return watch(start, trace ? 1000 : kQuietMs);
}

// Window coordinates to the screen's.
void moveTo(double x, double y) {
    int sx = 0, sy = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), static_cast<int>(x),
                          static_cast<int>(y), &sx, &sy, &child);
    XTestFakeMotionEvent(display, -1, sx, sy, CurrentTime);
}
void button(int which, bool down) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(which), down, CurrentTime);
}
void key(KeySym sym, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down, CurrentTime);
}

// Where the site's frame shows: its left, top and right edge in window pixels.
bool findSite(double& left, double& top, double& zoom) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(windowWidth),
                              static_cast<unsigned>(windowHeight), AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    const auto frame = [&](int x, int y) {
        const unsigned long p = XGetPixel(image, x, y);
        const int r = static_cast<int>((p >> 16) & 0xff), g = static_cast<int>((p >> 8) & 0xff),
                  b = static_cast<int>(p & 0xff);
        return std::abs(r - kFrame[0]) < 24 && std::abs(g - kFrame[1]) < 24 &&
               std::abs(b - kFrame[2]) < 24;
    };
    int firstX = -1, firstY = -1;
    for (int y = 0; y < windowHeight && firstY < 0; ++y) {
        for (int x = 0; x < windowWidth; ++x) {
            // Three in a row: not a stray pixel of a button.
            if (x + 2 < windowWidth && frame(x, y) && frame(x + 1, y) && frame(x + 2, y)) {
                firstX = x;
                firstY = y;
                break;
            }
        }
    }
    int lastX = firstX;
    const int row = firstY + 2;
    while (firstY >= 0 && lastX + 1 < windowWidth &&
           (frame(lastX + 1, row) || frame(lastX + 2, row))) {
        ++lastX;
    }
    XDestroyImage(image);
    if (firstY < 0) {
        return false;
    }
    left = firstX;
    top = firstY;
    zoom = (lastX - firstX + 1) / static_cast<double>(kSiteWidth);
    return true;
}

struct Figures {
    std::vector<double> ms;
    int missing = 0;
    int large = 0;
    void add(const Repaint& r) {
        if (r.ms < 0) {
            ++missing;
            return;
        }
        ms.push_back(r.ms);
        if (r.largest * 2 > static_cast<long>(windowWidth) * windowHeight) {
            ++large;
        }
    }
    void print(const char* zoomName, const char* what) {
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) {
            return ms.empty() ? 0.0
                              : ms[std::min(ms.size() - 1,
                                            static_cast<size_t>(q * (ms.size() - 1) + 0.5))];
        };
        std::printf(
            "%-6s %-18s n=%3zu  median %7.2f ms  p95 %7.2f ms  worst %7.2f ms  "
            "over half the window: %d  no repaint: %d\n",
            zoomName, what, ms.size(), at(0.5), at(0.95), ms.empty() ? 0.0 : ms.back(), large,
            missing);
        std::fflush(stdout);
    }
};

// Where map points show in the window.
struct Places {
    double left, top, zoom;  // where map (0, 0) shows in the window, and the zoom
    double x(double map) const { return left + map * zoom; }
    double y(double map) const { return top + map * zoom; }
};

void measure(const Places& at, const char* zoomName, int rounds) {
    const double cx = 600, cy = 500;  // the cone; the arrow and empty ground to its right
    Figures select, deselect, back, group, groupRelease, release, dragPress, dragMoves, dragRelease;
    const auto click = [&](double mx, double my, Figures& press) {
        moveTo(at.x(mx), at.y(my));
        const Repaint pressed = timed([] { button(1, true); });
        // A press that selects or deselects repaints a frame around the place pressed.
        if (!pressed.covers(at.x(mx), at.y(my))) {
            std::fprintf(stderr, "%s: the press at (%.0f, %.0f) changed nothing there\n", zoomName,
                         at.x(mx), at.y(my));
        }
        press.add(pressed);
        release.add(timed([] { button(1, false); }));
    };
    for (int i = 0; i < rounds; ++i) {
        click(cx, cy, select);
        click(cx + 300, cy, select);
        click(cx + 150, cy, deselect);
    }
    // The keys taken away by another window (as a palette or another program takes them), then
    // a click on the canvas that selects and brings the window back to the front.
    for (int i = 0; i < std::max(2, rounds / 2); ++i) {
        XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
        click(i % 2 ? cx : cx + 300, cy, back);
    }
    // Every object selected (Edit > Select All), then a press on one of them, as a group drag
    // begins; its release without a move selects that one alone.
    for (int i = 0; i < 3; ++i) {
        key(XK_Control_L, true);
        key(XK_a, true);
        key(XK_a, false);
        key(XK_Control_L, false);
        settle();
        moveTo(at.x(cx), at.y(cy));
        group.add(timed([] { button(1, true); }));
        groupRelease.add(timed([] { button(1, false); }));
    }
    moveTo(at.x(cx), at.y(cy));
    dragPress.add(timed([] { button(1, true); }));
    double px = at.x(cx), py = at.y(cy);
    const int steps = std::getenv("XDAMAGE_STEPS") ? std::atoi(std::getenv("XDAMAGE_STEPS")) : 100;
    for (int i = 0; i < steps; ++i) {
        px += 2;
        py += 1;
        dragMoves.add(timed([&] { moveTo(px, py); }));
    }
    dragRelease.add(timed([] { button(1, false); }));
    // The drag undone: the cone back in its place.
    key(XK_Control_L, true);
    key(XK_z, true);
    key(XK_z, false);
    key(XK_Control_L, false);
    settle();
    select.print(zoomName, "press: select");
    deselect.print(zoomName, "press: deselect");
    back.print(zoomName, "press: from behind");
    group.print(zoomName, "press: in a group");
    groupRelease.print(zoomName, "release: one of all");
    release.print(zoomName, "release");
    dragPress.print(zoomName, "drag: press");
    dragMoves.print(zoomName, "drag: each move");
    dragRelease.print(zoomName, "drag: release");
}
}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (const char* size = std::getenv("XDAMAGE_SITE"); size && std::atoi(size) >= 2000) {
        kSiteWidth = std::atoi(size);
    }
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    int damageError = 0, major = 0, minor = 0, eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    const Clock::time_point begun = Clock::now();
    while (!(window = findWindow(DefaultRootWindow(display)))) {
        if (msSince(begun) > 60000) {
            std::fprintf(stderr, "no window of the program\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    windowWidth = attributes.width;
    windowHeight = attributes.height;
    XDamageCreate(display, window, XDamageReportRawRectangles);
    // The map has opened fitted when the window has been still for a while.
    watch(Clock::now(), 1500, 60000);

    Places fit{};
    // (Until the map has opened and been fitted, the frame may not show yet.)
    for (int tries = 0; tries < 30 && !findSite(fit.left, fit.top, fit.zoom); ++tries) {
        watch(Clock::now(), 1000, 1000);
    }
    if (fit.zoom <= 0.0) {
        std::fprintf(stderr, "the site's frame is not on the screen\n");
        return 1;
    }
    std::printf("window %d x %d, site at (%.0f, %.0f), fitted zoom %.4f\n", windowWidth,
                windowHeight, fit.left, fit.top, fit.zoom);
    char fitName[16];
    std::snprintf(fitName, sizeof fitName, "%.0f %%", fit.zoom * 100.0);
    measure(fit, fitName, rounds);

    // Ctrl+0 (100 %), then the wheel scrolls to the site's top left.
    key(XK_Control_L, true);
    key(XK_0, true);
    key(XK_0, false);
    key(XK_Control_L, false);
    settle();
    moveTo(fit.x(600), fit.y(500));
    for (const bool sideways : {false, true}) {
        if (sideways) {
            key(XK_Shift_L, true);
        }
        for (int i = 0; i < 200; ++i) {
            button(4, true);
            button(4, false);
        }
        if (sideways) {
            key(XK_Shift_L, false);
        }
        settle();
    }
    // The map's objects (their captions) may reach past the site's left and top edges, which the
    // view can scroll to: the frame tells where the site begins.
    Places actual{0.0, 0.0, 1.0};
    double unused = 0.0;
    if (!findSite(actual.left, actual.top, unused)) {
        std::fprintf(stderr, "the site's frame is not on the screen at 100 %%\n");
        return 1;
    }
    measure(actual, "100 %", rounds);
    XCloseDisplay(display);
    return 0;
}
