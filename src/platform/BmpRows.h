#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// BMP files a few rows at a time, so that a large site picture never has to be held as a whole
// BMP beside the picture itself.
namespace BmpRows {

// Gives the bytes of the BMP file that Qt's BMP writer makes of a picture (the same header,
// 24 bits a pixel, the bottom row first, rows padded with zero bytes to four bytes), a piece at
// a time. Only 32-bit pictures are written this way; Qt's writer gives every other format
// something else (a colour table, other depths).
class Writer {
public:
    explicit Writer(const QImage& picture);

    // True when the picture's format is one written here; otherwise use Pictures::encodeBmp.
    static bool writes(const QImage& picture);
    // The size of the whole file.
    qint64 size() const { return mSize; }
    // Writes the file's next bytes, at most maxBytes of them, to out; returns how many (0 at
    // the end).
    qsizetype read(char* out, qsizetype maxBytes);

private:
    void rowBytes(int fileRow, char* out);
    const uchar* unpremultipliedLine(int y);

    const QImage& mPicture;
    QByteArray mHeader;
    qsizetype mRowBytes = 0;  // with padding
    qint64 mSize = 0;
    qint64 mAt = 0;       // bytes given so far
    QByteArray mPartRow;  // a row that did not fit whole into the last piece
    QImage mBand;         // ARGB32 rows of a premultiplied picture
    int mBandTop = 0;
};

// Decodes a BMP file's bytes as they arrive into the picture that Qt's BMP reader would give,
// for the kind of file this program writes (24 bits a pixel, no compression, a 40-byte
// header, either row order). Any other file is left to Pictures::decode once it is whole.
class Reader {
public:
    enum class State {
        Header,    // too few bytes to tell yet
        Rows,      // reading rows into the picture
        Done,      // every row read
        Other,     // not a file read here: decode the whole bytes the usual way
        Refused,   // declares a picture larger than the program accepts: why() says so
        NoMemory,  // the picture's memory could not be had
    };

    // Reads on from the bytes that arrived: bytes holds the file from its start, size bytes of
    // it so far (the buffer may move between calls). With from, bytes holds the file's bytes
    // from that position on, size of them: those before it were let go, which they may be
    // once the header has been read, up to neededFrom().
    State feed(const char* bytes, qint64 size, qint64 from = 0);
    // Whether a file that starts with these bytes is one whose rows are read here (its header
    // whole in them), and then its picture's size in site; nothing is read into a picture.
    static bool reads(const char* bytes, qint64 size, QSize* site = nullptr);
    State state() const { return mState; }
    // The position in the file from which bytes are still needed: the header's until it has
    // been read, then the next row's; once every row is read, the end of the rows.
    qint64 neededFrom() const;
    const QString& why() const { return mWhy; }
    // The picture once Done.
    QImage take() { return std::move(mPicture); }
    // While reading rows: the picture so far, how many of the file's rows are in it, and
    // whether the file stores them top down (else from the bottom up).
    const QImage& picture() const { return mPicture; }
    int rowsRead() const { return mRowsRead; }
    bool topDown() const { return mTopDown; }

private:
    State mState = State::Header;
    QString mWhy;
    QImage mPicture;
    qint64 mDataStart = 0;
    qsizetype mRowBytes = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mTopDown = false;
    int mRowsRead = 0;
};

// A reduced picture of a BMP file being read, made of every reduction-th row and column of the
// rows read so far: what a large site looks like while its rows stream in. The rows not read
// yet are transparent.
class Sample {
public:
    // Takes in the rows that the reader read since the last call (none before its header is
    // read); the reduction is set by the first call that has rows. False while there is no
    // picture yet.
    bool follow(const Reader& reader, int reduction);
    const QImage& picture() const { return mPicture; }
    // The size of the whole picture.
    QSize site() const { return mSite; }

private:
    QImage mPicture;
    QSize mSite;
    int mReduction = 0;
    int mRowsSampled = 0;
};

}  // namespace BmpRows
