#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <new>

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace {
void setError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

QString tooLargeMessage(qint64 size, qint64 maxBytes) {
    const QLocale locale;
    return QCoreApplication::translate("TextFile",
                                       "The file is too large to read: it holds %1, the most "
                                       "that can be read is %2.")
        .arg(locale.formattedDataSize(size), locale.formattedDataSize(maxBytes));
}

// Reads the open file to its end, but never more than maxBytes. May throw std::bad_alloc.
bool readOpenFile(QFile& file, QByteArray& bytes, QString* error, qint64 maxBytes) {
    // The size of the opened file, which may differ from what the path showed before.
    const qint64 size = file.size();
    if (size > maxBytes) {
        setError(error, tooLargeMessage(size, maxBytes));
        return false;
    }
    QByteArray data(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 count = file.read(data.data() + got, size - got);
        if (count < 0) {
            setError(error, file.errorString());
            return false;
        }
        if (count == 0) {
            break;  // the file got shorter since its size was taken
        }
        got += count;
    }
    data.truncate(got);
    // The file may hold more than its size said: it grew meanwhile, or it is one of the
    // kernel's files that show a size of 0. Read on in pieces, up to the bound.
    std::array<char, 64 * 1024> piece{};
    for (;;) {
        const qint64 count = file.read(piece.data(), static_cast<qint64>(piece.size()));
        if (count < 0) {
            setError(error, file.errorString());
            return false;
        }
        if (count == 0) {
            break;
        }
        if (data.size() + count > maxBytes) {
            setError(error, tooLargeMessage(data.size() + count, maxBytes));
            return false;
        }
        data.append(piece.data(), count);
    }
    bytes = std::move(data);
    return true;
}
}  // namespace

QString TextFile::noMemoryMessage() {
    return tr("There is not enough memory to read the file.");
}

bool TextFile::isNotOrdinaryFile(const QString& path, QString* error) {
    const QFileInfo info(path);  // follows links
    if (!info.exists() || info.isFile()) {
        return false;  // opening a path that names nothing says why (missing, a link loop)
    }
    setError(error, info.isDir() ? tr("This is a folder, not a file.")
                                 : tr("This is not an ordinary file: it is a device, a pipe "
                                      "or a socket."));
    return true;
}

namespace {
// Opens an ordinary file for reading; false, saying why, for anything else.
bool openOrdinaryFile(QFile& file, QString* error) {
    // Checked before opening: opening a pipe for reading waits until someone writes to it.
    if (TextFile::isNotOrdinaryFile(file.fileName(), error)) {
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}
}  // namespace

bool TextFile::readBytes(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes) {
    QFile file(path);
    if (!openOrdinaryFile(file, error)) {
        return false;
    }
    try {
        return readOpenFile(file, bytes, error, maxBytes);
    } catch (const std::bad_alloc&) {
        setError(error, noMemoryMessage());
        return false;
    }
}

bool TextFile::readUtf8(const QString& path, QString& text, QString* error, qint64 maxBytes) {
    QByteArray bytes;
    if (!readBytes(path, bytes, error, maxBytes)) {
        return false;
    }
    try {
        text = QString::fromUtf8(bytes);
    } catch (const std::bad_alloc&) {
        setError(error, noMemoryMessage());
        return false;
    }
    return true;
}

bool TextFile::readPieces(const QString& path, const PieceTaker& take, QString* error,
                          qint64 maxBytes, qint64 pieceBytes) {
    QFile file(path);
    if (!openOrdinaryFile(file, error)) {
        return false;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        setError(error, tooLargeMessage(size, maxBytes));
        return false;
    }
    try {
        QByteArray piece(static_cast<qsizetype>(std::min(pieceBytes, std::max<qint64>(size, 4096))),
                         Qt::Uninitialized);
        qint64 done = 0;
        for (;;) {
            const qint64 count = file.read(piece.data(), piece.size());
            if (count < 0) {
                setError(error, file.errorString());
                return false;
            }
            if (count == 0) {
                return true;
            }
            // The file may grow while it is read, or be one of the kernel's files that show a
            // size of 0.
            if (done + count > maxBytes) {
                setError(error, tooLargeMessage(done + count, maxBytes));
                return false;
            }
            done += count;
            if (!take(piece.constData(), count, done, std::max(size, done))) {
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        setError(error, noMemoryMessage());
        return false;
    }
}

TextFile::SafeWrite::SafeWrite(const QString& path) : mPath(path), mFile(path) {}

// QSaveFile removes its temporary file when it goes without a commit.
TextFile::SafeWrite::~SafeWrite() = default;

bool TextFile::SafeWrite::open(QString* error) {
    // Replacing a device or a pipe with an ordinary file would break it for every other
    // program; a folder cannot be replaced.
    if (isNotOrdinaryFile(mPath, error)) {
        return false;
    }
    // A file whose every write permission is off was made read-only on purpose. The
    // replace-write would get past that (it renames over the file), and so would root.
    const QFileInfo target(mPath);
    if (target.exists() &&
        !(target.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther))) {
        setError(error, TextFile::tr("The file is read-only."));
        return false;
    }
    // Unbuffered, so that a short write (a full disk) shows in the count written; a buffered
    // write can report success for bytes that never reached the file.
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(error, mFile.errorString());
        return false;
    }
    return true;
}

bool TextFile::SafeWrite::write(const char* data, qint64 size, QString* error) {
    if (mFile.write(data, size) != size) {
        setError(error, mFile.error() != QFileDevice::NoError
                            ? mFile.errorString()
                            : TextFile::tr("The disk may be full."));
        mFile.cancelWriting();
        return false;
    }
    mWritten += size;
#if defined(__linux__)
    // Starts writing what was written so far to disk while the rest is made, so that the
    // sync at commit has little left to wait for.
    constexpr qint64 kFlushEvery = qint64{8} << 20;
    if (mWritten - mFlushedTo >= kFlushEvery) {
        sync_file_range(mFile.handle(), mFlushedTo, mWritten - mFlushedTo, SYNC_FILE_RANGE_WRITE);
        mFlushedTo = mWritten;
    }
#endif
    return true;
}

bool TextFile::SafeWrite::commit(QString* error) {
    if (!mFile.commit()) {
        setError(error, mFile.errorString());
        return false;
    }
    return true;
}

void TextFile::SafeWrite::cancel() {
    mFile.cancelWriting();
}

bool TextFile::writeReplace(const QString& path, const QByteArray& bytes, QString* error) {
    SafeWrite file(path);
    return file.open(error) && file.write(bytes, error) && file.commit(error);
}
