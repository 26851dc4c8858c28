#include "app/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/MainMenuBar.h"
#include "app/Preferences.h"
#include "platform/Translations.h"

QString App::LongVersion() {
    //: The program's name, its version and its build number.
    return tr("%1 %2 (build %3)").arg(PackageName(), ShortVersion()).arg(kBuild);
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

// Null while there is no menu bar, so callers must check the result before using it.
QAction* App::EditCopy() {
    return MainMenuBar::instance() ? MainMenuBar::instance()->EditCopy : nullptr;
}

QAction* App::EditCut() {
    return MainMenuBar::instance() ? MainMenuBar::instance()->EditCut : nullptr;
}

QUrl App::helpAddress() {
    const QString language = Translations::language();
    const QByteArray base = qgetenv("MV_HELP_BASE");
    if (!base.isEmpty()) {
        QString folder = QString::fromUtf8(base);
        // The address names a folder: without its "/", resolving would drop its last part.
        if (!folder.endsWith(u'/')) {
            folder += u'/';
        }
        QUrl address(folder);
        if (address.isValid()) {
            // The page in the language of the texts when this computer has it; of help on the
            // web, the English page, the one that is sure to be there.
            const QUrl translated =
                address.resolved(QUrl(QStringLiteral("mvmap/%1/index.htm").arg(language)));
            if (!language.isEmpty() && translated.isLocalFile() &&
                QFileInfo(translated.toLocalFile()).isFile()) {
                return translated;
            }
            return address.resolved(QUrl(QStringLiteral("mvmap/index.htm")));
        }
    }
    return helpPageFrom(QCoreApplication::applicationDirPath(), language);
}

QUrl App::helpPageFrom(const QString& programFolder, const QString& language) {
    const QDir folder(programFolder);
    // Beside the program in its build folder; under share/ beside bin/ once installed.
    const QString beside = folder.filePath(QStringLiteral("help"));
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral("../share/marvane-map-tool/help")));
    for (const QString& help : {beside, installed}) {
        if (!language.isEmpty()) {
            const QString page = help + QStringLiteral("/mvmap/%1/index.htm").arg(language);
            if (QFileInfo(page).isFile()) {
                return QUrl::fromLocalFile(page);
            }
        }
        const QString page = help + QStringLiteral("/mvmap/index.htm");
        if (QFileInfo(page).isFile()) {
            return QUrl::fromLocalFile(page);
        }
    }
    return QUrl::fromLocalFile(beside + QStringLiteral("/mvmap/index.htm"));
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
