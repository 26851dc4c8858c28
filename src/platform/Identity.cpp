/*
 * Registers the getters' name and version, with fixed organization and desktop file names, in Qt's
 * application-wide settings; MV_VERSION_TEXT must expand to a string literal for QStringLiteral.
 */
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
    QGuiApplication::setDesktopFileName(QStringLiteral("marvane-map-tool"));
}
