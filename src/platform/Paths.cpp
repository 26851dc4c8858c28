/*
 * Thin wrappers over Qt's standard locations, folder creation and translation; they keep no state
 * and leave it to callers to check results.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

QString Paths::preferencesRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool Paths::ensureFolder(const QString& path) {
    return QDir().mkpath(path);
}

QString Paths::unusableNameReason(const QString& name) {
    return tr("%1: The file name is not valid text in this system's encoding, so it cannot be "
              "used.")
        .arg(name);
}
