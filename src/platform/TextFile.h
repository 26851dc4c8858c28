#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Pictures.h"

// Whole-file reads and safe whole-file writes.
class TextFile {
public:
    // The most that readBytes reads unless told otherwise: the largest map file the program
    // can meet, and then some. A map file's background is at most kMaxBackgroundSide pixels
    // each way, stored as a BMP: the program writes 3 bytes a pixel, another program may
    // write 4 (after a header of at most 138 bytes). The BMP is held in base64 (4 characters
    // for every 3 bytes) in lines of 76 characters, whose CR LF breaks are written as \r\n
    // (4 characters) in the JSON text. The objects and the settings get a generous 64 MiB on
    // top. In all about 1.47 GiB.
    static constexpr qint64 kLargestBmpBytes =
        138 + qint64{Pictures::kMaxBackgroundSide} * Pictures::kMaxBackgroundSide * 4;
    static constexpr qint64 kLargestBase64Chars = (kLargestBmpBytes + 2) / 3 * 4;
    static constexpr qint64 kMaxReadBytes =
        kLargestBase64Chars + (kLargestBase64Chars - 1) / 76 * 4 + qint64{64} * 1024 * 1024;

    // The reason readBytes gives when the memory for the file's bytes cannot be had.
    static QString noMemoryMessage();

    // Reads the whole file as UTF-8 text. On failure returns false and says why in error.
    static bool readUtf8(const QString& path, QString& text, QString* error = nullptr,
                         qint64 maxBytes = kMaxReadBytes);
    // Reads the whole file as bytes. On failure returns false, leaves bytes as they were and
    // says why in error. Only an ordinary file is read (links are followed): a folder, a
    // device, a pipe or a socket is refused, as is a file of more than maxBytes bytes.
    static bool readBytes(const QString& path, QByteArray& bytes, QString* error = nullptr,
                          qint64 maxBytes = kMaxReadBytes);
    // True when the path names something that exists but is not an ordinary file (after
    // following links): a folder, a device, a pipe or a socket; then error says what it is.
    // Reading a pipe waits for a writer and a device such as /dev/zero never ends.
    static bool isNotOrdinaryFile(const QString& path, QString* error = nullptr);
    // Writes the bytes as the file's new content through a temporary file that replaces the
    // file only once everything was written: a failed write leaves the earlier file as it was.
    // A target that is a folder, a device, a pipe or a socket, or a read-only file, is refused
    // and left alone.
    static bool writeReplace(const QString& path, const QByteArray& bytes,
                             QString* error = nullptr);
};
