#include "platform/Identity.h"

#include <QCoreApplication>
#include <QGuiApplication>

QString Identity::packageName() {
    return QStringLiteral("Marvane Map Tool");
}

QString Identity::shortVersion() {
    return QStringLiteral(MV_VERSION_TEXT);
}

void Identity::apply() {
    QCoreApplication::setApplicationName(packageName());
    QCoreApplication::setApplicationVersion(shortVersion());
    QCoreApplication::setOrganizationName(QStringLiteral("Brisvale Software"));
    // The name of the installed desktop entry, without ".desktop": the desktop finds the
    // program's name and icon for its windows there.
    QGuiApplication::setDesktopFileName(QStringLiteral(MV_APP_ID));
}
