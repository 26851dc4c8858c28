#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSaveFile>
#include <QString>
#include <functional>

#include "platform/Pictures.h"

// Whole-file reads and safe whole-file writes.
class TextFile {
    Q_DECLARE_TR_FUNCTIONS(TextFile)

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

    // Reads the file as readBytes does, a piece of at most pieceBytes at a time, handing each
    // piece to take with the count read so far and the file's size. Stops when take returns
    // false (the caller then knows why; error is left alone). Only one piece is held at once.
    static constexpr qint64 kPieceBytes = qint64{1} << 20;
    using PieceTaker =
        std::function<bool(const char* data, qint64 size, qint64 done, qint64 total)>;
    static bool readPieces(const QString& path, const PieceTaker& take, QString* error = nullptr,
                           qint64 maxBytes = kMaxReadBytes, qint64 pieceBytes = kPieceBytes);

    // A file's new content written a piece at a time, replacing the file only at commit(), so
    // that a failed or cancelled write leaves the earlier file as it was. The same checks as
    // writeReplace. Destroying it without commit() leaves everything as it was.
    class SafeWrite {
    public:
        explicit SafeWrite(const QString& path);
        SafeWrite(const SafeWrite&) = delete;
        SafeWrite& operator=(const SafeWrite&) = delete;
        ~SafeWrite();

        bool open(QString* error = nullptr);
        bool write(const char* data, qint64 size, QString* error = nullptr);
        bool write(const QByteArray& bytes, QString* error = nullptr) {
            return write(bytes.constData(), bytes.size(), error);
        }
        // Syncs the new content to disk and puts it in the file's place.
        bool commit(QString* error = nullptr);
        // Drops what was written.
        void cancel();
        // The open file, for a writer that writes to a device (each write is checked by the
        // writer: the file is unbuffered).
        QIODevice& device() { return mFile; }

    private:
        QString mPath;
        QSaveFile mFile;
        qint64 mWritten = 0;
        qint64 mFlushedTo = 0;
    };
};
