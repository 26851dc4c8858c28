/*
 * Turns pictures into 24-bit uncompressed BMP bytes and back, piece by piece, so that neither side
 * needs the whole file in memory. Writer hands out header and rows on demand, with its position in
 * the file kept between calls. Reader is fed pieces of a file and moves from its header state to
 * rows and then to done, or stops at a state that tells why it cannot go on. Sample runs behind a
 * Reader and builds a reduced picture from the rows that have arrived so far.
 */
#include "platform/BmpRows.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "platform/LargeMemory.h"
#include "platform/Pictures.h"

namespace BmpRows {
namespace {
constexpr qsizetype kFileHeader = 14;
constexpr qsizetype kInfoHeader = 40;
constexpr int kDefaultDotsPerMeter = 2834;  // 72 dpi, what Qt writes for a picture without one
constexpr int kBandRows = 64;

// Callers name T outright, since it fixes how many bytes are written; the array must already reach
// past them, as nothing here grows it.
template <class T>
void put(QByteArray& out, qsizetype at, T value) {
    qToLittleEndian(value, out.data() + at);
}

template <class T>
T get(const char* bytes, qsizetype at) {
    return qFromLittleEndian<T>(bytes + at);
}

// Four pixels make twelve bytes: blue, green, red of each.
void toBgr(const quint32* in, int count, uchar* out) {
    int x = 0;
    for (; x + 4 <= count; x += 4, in += 4, out += 12) {
        // The top byte of each pixel is cleared because the next pixel's blue is merged into that
        // place.
        const quint32 a = in[0] & 0xFFFFFF, b = in[1] & 0xFFFFFF, c = in[2] & 0xFFFFFF,
                      d = in[3] & 0xFFFFFF;
        // With a = 0x112233 and b = 0x445566, w0 is 0x66112233, stored as 33 22 11 66: the first
        // pixel's blue, green and red, then the second's blue.
        const quint32 w0 = a | (b << 24);
        const quint32 w1 = (b >> 8) | (c << 16);
        const quint32 w2 = (c >> 16) | (d << 8);
        qToLittleEndian(w0, out);
        qToLittleEndian(w1, out + 4);
        qToLittleEndian(w2, out + 8);
    }
    // The one to three pixels left when the width is no multiple of four.
    for (; x < count; ++x, ++in) {
        *out++ = static_cast<uchar>(*in);
        *out++ = static_cast<uchar>(*in >> 8);
        *out++ = static_cast<uchar>(*in >> 16);
    }
}
}  // namespace

bool Writer::writes(const QImage& picture) {
    switch (picture.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return !picture.isNull() && picture.colorCount() == 0;
        default:
            return false;
    }
}

Writer::Writer(const QImage& picture) : mPicture(picture) {
    Q_ASSERT(writes(picture));
    const qint64 width = picture.width();
    const qint64 height = picture.height();
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (120 + 31) / 32 * 4
    // gives 16.
    mRowBytes = static_cast<qsizetype>((width * 24 + 31) / 32 * 4);
    const qint64 offset = kFileHeader + kInfoHeader;
    mSize = offset + mRowBytes * height;
    mHeader = QByteArray(offset, '\0');
    mHeader[0] = 'B';
    mHeader[1] = 'M';
    put<quint32>(mHeader, 2, static_cast<quint32>(mSize));
    put<quint32>(mHeader, 10, static_cast<quint32>(offset));
    put<quint32>(mHeader, 14, static_cast<quint32>(kInfoHeader));
    put<qint32>(mHeader, 18, static_cast<qint32>(width));
    // A positive height declares the rows stored from the bottom up, the order in which rowBytes
    // counts them.
    put<qint32>(mHeader, 22, static_cast<qint32>(height));
    put<quint16>(mHeader, 26, 1);
    put<quint16>(mHeader, 28, 24);
    put<quint32>(mHeader, 30, 0);
    put<quint32>(mHeader, 34, static_cast<quint32>(mRowBytes * height));
    put<qint32>(mHeader, 38,
                picture.dotsPerMeterX() ? picture.dotsPerMeterX() : kDefaultDotsPerMeter);
    put<qint32>(mHeader, 42,
                picture.dotsPerMeterY() ? picture.dotsPerMeterY() : kDefaultDotsPerMeter);
    // Colours used and important: none for a picture without a colour table.
}

// The returned row lies in the band, so it holds only until a call for a row outside the band
// replaces it.
const uchar* Writer::unpremultipliedLine(int y) {
    if (mBand.isNull() || y < mBandTop || y >= mBandTop + mBand.height()) {
        // The rows are asked for from the bottom up: the band ends at this row. Converting a
        // band gives each row exactly what converting the whole picture gives it.
        const int top = std::max(0, y - kBandRows + 1);
        // Wraps the picture's own memory without copying; the conversion then makes the copy. For
        // y = 199 the band is rows 136 to 199, and the next conversion comes at row 135.
        const QImage rows(mPicture.constScanLine(top), mPicture.width(), y - top + 1,
                          mPicture.bytesPerLine(), mPicture.format());
        mBand = rows.convertToFormat(QImage::Format_ARGB32);
        mBandTop = top;
    }
    return mBand.constScanLine(y - mBandTop);
}

void Writer::rowBytes(int fileRow, char* out) {
    const int y = mPicture.height() - 1 - fileRow;
    const uchar* line = mPicture.format() == QImage::Format_ARGB32_Premultiplied
                            ? unpremultipliedLine(y)
                            : mPicture.constScanLine(y);
    const qsizetype pixels = qsizetype{mPicture.width()} * 3;
    toBgr(reinterpret_cast<const quint32*>(line), mPicture.width(), reinterpret_cast<uchar*>(out));
    // The padding is zeroed because the target may hold old bytes.
    std::memset(out + pixels, 0, static_cast<size_t>(mRowBytes - pixels));
}

// Fills the buffer as far as the file reaches: fewer than maxBytes come back only at the end of
// the file, and 0 after it.
qsizetype Writer::read(char* out, qsizetype maxBytes) {
    qsizetype given = 0;
    const qsizetype headerSize = mHeader.size();
    while (given < maxBytes && mAt < mSize) {
        if (mAt < headerSize) {
            const qsizetype count = std::min(maxBytes - given, headerSize - qsizetype(mAt));
            std::memcpy(out + given, mHeader.constData() + mAt, static_cast<size_t>(count));
            given += count;
            mAt += count;
            continue;
        }
        const qint64 inRows = mAt - headerSize;
        const int row = static_cast<int>(inRows / mRowBytes);
        const qsizetype within = static_cast<qsizetype>(inRows % mRowBytes);
        const qsizetype room = maxBytes - given;
        // A whole row that fits is built straight in the caller's buffer, sparing a copy.
        if (within == 0 && room >= mRowBytes) {
            rowBytes(row, out + given);
            given += mRowBytes;
            mAt += mRowBytes;
            continue;
        }
        // A row that does not fit is built once, at its start, and kept for later calls. With
        // 16-byte rows and room for 10, this call gives 10 bytes and the next takes the other 6
        // from mPartRow.
        if (within == 0) {
            mPartRow.resize(mRowBytes);
            rowBytes(row, mPartRow.data());
        }
        const qsizetype count = std::min(room, mRowBytes - within);
        std::memcpy(out + given, mPartRow.constData() + within, static_cast<size_t>(count));
        given += count;
        mAt += count;
    }
    return given;
}

// The file offset of the first row not yet read; feed needs nothing before it any more. Outside
// the row states it is 0.
qint64 Reader::neededFrom() const {
    if (mState == State::Rows || mState == State::Done) {
        return mDataStart + qint64{mRowsRead} * mRowBytes;
    }
    return 0;
}

namespace {
// What the header of a file read here tells; false for any other file or one refused.
struct Header {
    qint64 width = 0;
    qint64 height = 0;
    qint64 dataStart = 0;
};
enum class HeaderKind { Read, Other, Refused };
// Needs at least 54 bytes, which both callers check first. The size check comes before the format
// check, so an oversized picture of a listed header size is refused even if its format is not read
// here.
HeaderKind readHeader(const char* bytes, Header& header, QString* why) {
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return HeaderKind::Other;
    }
    const auto infoSize = get<quint32>(bytes, 14);
    header.width = get<qint32>(bytes, 18);
    header.height = get<qint32>(bytes, 22);
    // Every header of this kind holds its sides where the 40-byte one does: a picture
    // that the program refuses is refused before its memory is asked for.
    if ((infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 ||
         infoSize == 124) &&
        Pictures::refuseIfTooLarge(std::abs(header.width), std::abs(header.height), why)) {
        return HeaderKind::Refused;
    }
    header.dataStart = get<quint32>(bytes, 10);
    // Only one plane of 24 bits without compression is read. A negative height is accepted, as it
    // marks rows stored from the top down.
    if (infoSize != kInfoHeader || get<quint16>(bytes, 26) != 1 || get<quint16>(bytes, 28) != 24 ||
        get<quint32>(bytes, 30) != 0 || header.width <= 0 || header.height == 0 ||
        header.dataStart < kFileHeader + kInfoHeader) {
        return HeaderKind::Other;
    }
    return HeaderKind::Read;
}
}  // namespace

// Judges a file by its header alone. A refused picture also gives false, and site is set only on
// success, with the height made positive.
bool Reader::reads(const char* bytes, qint64 size, QSize* site) {
    Header header;
    if (size < kFileHeader + kInfoHeader ||
        readHeader(bytes, header, nullptr) != HeaderKind::Read) {
        return false;
    }
    if (site) {
        *site = QSize(static_cast<int>(header.width), static_cast<int>(std::abs(header.height)));
    }
    return true;
}

// Takes size bytes that lie at offset from in the file. Pieces may overlap, but once rows are
// being read a piece must not start past neededFrom().
Reader::State Reader::feed(const char* bytes, qint64 size, qint64 from) {
    if (mState == State::Header) {
        // Without the file's first 54 bytes in one piece the state stays at Header, and the start
        // has to be fed again.
        if (from != 0 || size < kFileHeader + kInfoHeader) {
            return mState;
        }
        Header header;
        switch (readHeader(bytes, header, &mWhy)) {
            case HeaderKind::Other:
                return mState = State::Other;
            case HeaderKind::Refused:
                return mState = State::Refused;
            case HeaderKind::Read:
                break;
        }
        const qint64 width = header.width;
        const qint64 height = header.height;
        mWidth = static_cast<int>(width);
        mHeight = static_cast<int>(std::abs(height));
        mTopDown = height < 0;
        mDataStart = header.dataStart;
        mRowBytes = static_cast<qsizetype>((width * 24 + 31) / 32 * 4);
        mPicture = LargeMemory::picture(mWidth, mHeight, QImage::Format_RGB32);
        if (mPicture.isNull()) {
            return mState = State::NoMemory;
        }
        mPicture.setDotsPerMeterX(get<qint32>(bytes, 38));
        mPicture.setDotsPerMeterY(get<qint32>(bytes, 42));
        // No return here: rows in the same piece as the header are read at once.
        mState = State::Rows;
    }
    if (mState != State::Rows) {
        return mState;
    }
    while (mRowsRead < mHeight) {
        const qint64 start = mDataStart + qint64{mRowsRead} * mRowBytes;
        // Only the pixel bytes are asked for, not the padding, so a last row whose padding is cut
        // off still counts.
        if (start + mWidth * 3 > from + size) {
            break;
        }
        const int y = mTopDown ? mRowsRead : mHeight - 1 - mRowsRead;
        auto* out = reinterpret_cast<QRgb*>(mPicture.scanLine(y));
        const auto* in = reinterpret_cast<const uchar*>(bytes + (start - from));
        for (int x = 0; x < mWidth; ++x, in += 3) {
            out[x] = qRgb(in[2], in[1], in[0]);
        }
        ++mRowsRead;
    }
    if (mRowsRead == mHeight) {
        mState = State::Done;
    }
    return mState;
}

// Samples the rows read since the last call and tells whether there is a reduced picture. The
// reduction of the first call stays in force until sampling starts afresh.
bool Sample::follow(const Reader& reader, int reduction) {
    const QImage& rows = reader.picture();
    if (rows.isNull() || reduction < 1) {
        return !mPicture.isNull();
    }
    // Another file's rows (a map file may hold more than one picture): sampled afresh.
    if (!mPicture.isNull() && (rows.size() != mSite || reader.rowsRead() < mRowsSampled)) {
        *this = Sample();
    }
    if (mPicture.isNull()) {
        mReduction = reduction;
        mSite = rows.size();
        // Rounded up, so that a partial step at the edge keeps its pixel: width 10 at reduction 4
        // gives 3 columns, taken from 0, 4 and 8.
        mPicture = QImage((rows.width() + reduction - 1) / reduction,
                          (rows.height() + reduction - 1) / reduction,
                          QImage::Format_ARGB32_Premultiplied);
        if (mPicture.isNull()) {
            return false;
        }
        // Rows that have not arrived yet stay transparent.
        mPicture.fill(Qt::transparent);
    }
    const int height = rows.height();
    for (; mRowsSampled < reader.rowsRead(); ++mRowsSampled) {
        const int y = reader.topDown() ? mRowsSampled : height - 1 - mRowsSampled;
        // Picks by place in the picture, not by order of arrival: of 10 rows from the bottom up at
        // reduction 4, rows 8, 4 and 0 go to 2, 1 and 0.
        if (y % mReduction != 0) {
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mPicture.scanLine(y / mReduction));
        for (int x = 0; x < mPicture.width(); ++x) {
            // At full alpha, premultiplied and plain colours are the same, so no conversion is
            // needed.
            out[x] = in[x * mReduction] | 0xFF000000u;
        }
    }
    return true;
}

}  // namespace BmpRows
