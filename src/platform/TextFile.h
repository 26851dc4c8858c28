#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and safe whole-file writes.
class TextFile {
public:
    // Reads the whole file as UTF-8 text. On failure returns false and says why in error.
    static bool readUtf8(const QString& path, QString& text, QString* error = nullptr);
    // Reads the whole file as bytes. On failure returns false and says why in error.
    static bool readBytes(const QString& path, QByteArray& bytes, QString* error = nullptr);
    // Writes the bytes as the file's new content through a temporary file that replaces the
    // file only once everything was written: a failed write leaves the earlier file as it was.
    static bool writeReplace(const QString& path, const QByteArray& bytes,
                             QString* error = nullptr);
};
