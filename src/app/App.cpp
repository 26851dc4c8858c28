#include "app/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/MainMenuBar.h"
#include "app/Preferences.h"

QString App::LongVersion() {
    return QStringLiteral("%1 %2 (build %3)").arg(PackageName(), ShortVersion()).arg(kBuild);
}

void App::setUp() {
    Identity::apply();
}

void App::Event_Open() {
    Globals::ReadPrefs();
}

void App::Event_Close() {
    Globals::SavePrefs();
}

QAction* App::EditCopy() {
    return MainMenuBar::instance() ? MainMenuBar::instance()->EditCopy : nullptr;
}

QAction* App::EditCut() {
    return MainMenuBar::instance() ? MainMenuBar::instance()->EditCut : nullptr;
}

QUrl App::helpAddress() {
    const QString page = QStringLiteral("mvmap/index.htm");
    const QByteArray base = qgetenv("MV_HELP_BASE");
    if (!base.isEmpty()) {
        QString folder = QString::fromUtf8(base);
        // The address names a folder: without its "/", resolving would drop its last part.
        if (!folder.endsWith(u'/')) {
            folder += u'/';
        }
        QUrl address(folder);
        if (address.isValid()) {
            return address.resolved(QUrl(page));
        }
    }
    return helpPageFrom(QCoreApplication::applicationDirPath());
}

QUrl App::helpPageFrom(const QString& programFolder) {
    const QDir folder(programFolder);
    // Beside the program in its build folder; under share/ beside bin/ once installed.
    const QString beside = folder.filePath(QStringLiteral("help/mvmap/index.htm"));
    const QString installed = QDir::cleanPath(
        folder.filePath(QStringLiteral("../share/marvane-map-tool/help/mvmap/index.htm")));
    for (const QString& page : {beside, installed}) {
        if (QFileInfo(page).isFile()) {
            return QUrl::fromLocalFile(page);
        }
    }
    return QUrl::fromLocalFile(beside);
}

QString App::sampleCourseFrom(const QString& programFolder, QStringList* looked) {
    const QDir folder(programFolder);
    const QString name = QStringLiteral("sample-course.mv_map");
    const QString beside = folder.filePath(QStringLiteral("sample/") + name);
    const QString installed = QDir::cleanPath(
        folder.filePath(QStringLiteral("../share/marvane-map-tool/sample/") + name));
    if (looked) {
        *looked = {beside, installed};
    }
    for (const QString& course : {beside, installed}) {
        if (QFileInfo(course).isFile()) {
            return course;
        }
    }
    return QString();
}
