#pragma once

#include <QString>
#include <QUrl>

class QAction;

// The application: its version data, its open and close steps, and the menu bar items it
// offers to the rest of the program.
class App {
public:
    static constexpr int kMajorVersion = 1;
    static constexpr int kMinorVersion = 1;
    static constexpr int kBugVersion = 0;
    static constexpr int kBuild = 27;
    static QString ShortVersion() { return QStringLiteral("1.1.0"); }
    static QString PackageName() { return QStringLiteral("Marvane Map Tool"); }
    static QString LongVersion();

    // Sets the version data on the running QApplication; declares dark appearance support.
    static void setUp();
    // Reads the preferences (before the main window is made).
    static void Event_Open();
    // Writes the preferences (after the main window has closed).
    static void Event_Close();

    // The menu bar's Edit > Copy and Edit > Cut items.
    static QAction* EditCopy();
    static QAction* EditCut();

    // The help page: MV_HELP_BASE (an address ending in "/") if set, else the "help" folder
    // beside the program, followed by the page's path.
    static QUrl helpAddress();
};
