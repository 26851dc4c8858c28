#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/Identity.h"

class QAction;

// The application: its version data, its open and close steps, and the menu bar items it
// offers to the rest of the program.
class App {
    Q_DECLARE_TR_FUNCTIONS(App)

public:
    // The version comes from the build (the project's version in CMakeLists.txt).
    static constexpr int kMajorVersion = MV_VERSION_MAJOR;
    static constexpr int kMinorVersion = MV_VERSION_MINOR;
    static constexpr int kBugVersion = MV_VERSION_PATCH;
    static constexpr int kBuild = MV_BUILD_NUMBER;
    static QString ShortVersion() { return Identity::shortVersion(); }
    static QString PackageName() { return Identity::packageName(); }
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

    // The help page in the language of the program's texts: MV_HELP_BASE (an address of the
    // folder that holds the help, with or without a "/" at its end) followed by the page's path
    // if set, else the page that helpPageFrom finds from the program's folder.
    static QUrl helpAddress();
    // The help page "mvmap/index.htm" of a program in programFolder: in the "help" folder
    // beside it when there, else in "../share/marvane-map-tool/help" when installed there,
    // else (nothing found) the one beside it. Given a language ("de"), that folder's
    // "mvmap/<language>/index.htm" in its place when there is one.
    static QUrl helpPageFrom(const QString& programFolder, const QString& language = QString());

    // The sample course of the help's tutorial for a program in programFolder: in the "sample"
    // folder beside it when there, else in "../share/marvane-map-tool/sample" when installed
    // there; empty when neither holds it. `looked` (when given) gets both places.
    static QString sampleCourseFrom(const QString& programFolder, QStringList* looked = nullptr);
};
