#pragma once

#include <QCoreApplication>
#include <QString>

// Where the program keeps its per-user files.
class Paths {
    Q_DECLARE_TR_FUNCTIONS(Paths)

public:
    // The per-user configuration folder ("~/.config" on Linux, honouring XDG_CONFIG_HOME).
    static QString preferencesRoot();
    // Makes sure that the folder exists, creating it and its parents; true when it exists.
    static bool ensureFolder(const QString& path);
    // Why a file name given in bytes that are not text in the system's encoding is refused:
    // read as text it would name another file.
    static QString unusableNameReason(const QString& name);
};
