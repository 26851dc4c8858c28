#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>

bool TextFile::readBytes(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

bool TextFile::readUtf8(const QString& path, QString& text, QString* error) {
    QByteArray bytes;
    if (!readBytes(path, bytes, error)) {
        return false;
    }
    text = QString::fromUtf8(bytes);
    return true;
}

bool TextFile::writeReplace(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in the count written; a buffered
    // write can report success for bytes that never reached the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error) {
            *error = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("The disk may be full.");
        }
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}
