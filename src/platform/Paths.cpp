#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

QString Paths::preferencesRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool Paths::ensureFolder(const QString& path) {
    return QDir().mkpath(path);
}
