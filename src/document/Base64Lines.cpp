/*
 * Encodes bytes as base64 lines and decodes such text, both by table lookup. Encoding writes to a
 * buffer that the caller has sized beforehand. A Decoder goes through start, feed for each piece,
 * finish and take; a group cut between two pieces waits in mAcc and mCount for the next feed. Once
 * a wrong character sets mBad, the text stays refused until the next start.
 */
#include "document/Base64Lines.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/LargeMemory.h"

namespace Base64Lines {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two base64 characters of every 12-bit group, for encoding two characters at a time.
struct PairTable {
    std::array<char, 2 * 4096> chars{};
    constexpr PairTable() {
        for (int i = 0; i < 4096; ++i) {
            chars[2 * i] = kAlphabet[i >> 6];
            chars[2 * i + 1] = kAlphabet[i & 63];
        }
    }
};
constexpr PairTable kPairs;

// Encodes whole groups of three bytes; returns the end of the written characters.
char* encodeGroups(const unsigned char* in, qsizetype groups, char* out) {
    for (qsizetype g = 0; g < groups; ++g, in += 3, out += 4) {
        const unsigned v = (unsigned(in[0]) << 16) | (unsigned(in[1]) << 8) | unsigned(in[2]);
        // The bytes 4D 61 6E split into the 12-bit halves 4D6 and 16E, which look up "TW" and
        // "Fu".
        std::memcpy(out, &kPairs.chars[2 * (v >> 12)], 2);
        std::memcpy(out + 2, &kPairs.chars[2 * (v & 0xFFF)], 2);
    }
    return out;
}

// ---- Reading ----

constexpr unsigned char kBreak = 0x40;  // CR or LF: skipped
// Data values are 0 to 63, so each of the three marks has a bit of 0xC0 set, which feed() tests
// for.
constexpr unsigned char kPad = 0x41;    // '='
constexpr unsigned char kInvalid = 0xFF;

constexpr std::array<unsigned char, 256> makeDecoding() {
    std::array<unsigned char, 256> table{};
    for (auto& entry : table) {
        entry = kInvalid;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }
    table['\r'] = kBreak;
    table['\n'] = kBreak;
    table['='] = kPad;
    return table;
}
constexpr std::array<unsigned char, 256> kDecoding = makeDecoding();

}  // namespace

qsizetype encodedSize(qsizetype byteCount, qsizetype breakChars) {
    const qsizetype chars = (byteCount + 2) / 3 * 4;
    // A full last line gets no break: 57 bytes make 76 characters and 75 / 76 = 0 breaks, 58 bytes
    // make 80 characters and 79 / 76 = 1.
    const qsizetype breaks = chars == 0 ? 0 : (chars - 1) / kLineChars;
    return chars + breaks * breakChars;
}

char* encode(QByteArrayView bytes, char* out, std::string_view lineBreak) {
    auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype left = bytes.size();
    while (left >= kLineBytes) {
        out = encodeGroups(in, kLineBytes / 3, out);
        in += kLineBytes;
        left -= kLineBytes;
        if (left > 0) {
            std::memcpy(out, lineBreak.data(), lineBreak.size());
            out += lineBreak.size();
        }
    }
    out = encodeGroups(in, left / 3, out);
    in += left / 3 * 3;
    left %= 3;
    if (left > 0) {
        // One byte left gives two characters and two pads, two bytes give three and one: the byte
        // 41 becomes "QQ==".
        const unsigned v = (unsigned(in[0]) << 16) | (left == 2 ? unsigned(in[1]) << 8 : 0u);
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return out;
}

QByteArray encode(QByteArrayView bytes) {
    QByteArray text(encodedSize(bytes.size(), 2), Qt::Uninitialized);
    encode(bytes, text.data(), "\r\n");
    return text;
}

char* PieceEncoder::encode(QByteArrayView bytes, char* out) {
    if (bytes.isEmpty()) {
        return out;
    }
    // The break goes before a later piece because only then is it known that more follows; an
    // empty piece adds none.
    if (!mFirst) {
        out = std::copy(mBreak.begin(), mBreak.end(), out);
    }
    mFirst = false;
    return Base64Lines::encode(bytes, out, mBreak);
}

void Decoder::start(qsizetype sizeHint) {
    mUsed = 0;
    mDropped = 0;
    mAcc = 0;
    mCount = 0;
    mPads = 0;
    mEnded = false;
    mBad = false;
    ++mStarts;
    if (mOut.size() < sizeHint) {
        mOut.resize(sizeHint);  // untouched pages cost nothing until they are written
        LargeMemory::adviseHuge(mOut.data(), static_cast<size_t>(mOut.size()));
    }
}

void Decoder::feed(const char* text, size_t length) {
    if (mBad) {
        return;
    }
    // Up to three characters may wait from the piece before, hence the spare three bytes: 3
    // waiting and 5 fed make 8 characters, which give 6 bytes, and 5 / 4 * 3 + 3 = 6.
    reserve(static_cast<qsizetype>(length / 4 * 3 + 3));
    auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = s + length;
    auto* out = reinterpret_cast<unsigned char*>(mOut.data()) + mUsed;
    while (s < end) {
        // Whole groups are decoded at once only on a group boundary. mPads needs no test here,
        // since padding is accepted only while two or more characters wait.
        if (mCount == 0 && !mEnded && end - s >= 4) {
            const unsigned a = kDecoding[s[0]], b = kDecoding[s[1]], c = kDecoding[s[2]],
                           d = kDecoding[s[3]];
            if (((a | b | c | d) & 0xC0) == 0) {
                const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
                out[0] = static_cast<unsigned char>(v >> 16);
                out[1] = static_cast<unsigned char>(v >> 8);
                out[2] = static_cast<unsigned char>(v);
                out += 3;
                s += 4;
                continue;
            }
        }
        const unsigned char v = kDecoding[*s++];
        if (v < 64) {
            if (mEnded || mPads > 0) {
                mBad = true;  // data after the padding
                return;
            }
            mAcc = (mAcc << 6) | v;
            if (++mCount == 4) {
                out[0] = static_cast<unsigned char>(mAcc >> 16);
                out[1] = static_cast<unsigned char>(mAcc >> 8);
                out[2] = static_cast<unsigned char>(mAcc);
                out += 3;
                mAcc = 0;
                mCount = 0;
            }
        } else if (v == kBreak) {
            continue;
        } else if (v == kPad && !mEnded && mCount + mPads >= 2) {
            // Two waiting characters need two pads to close the text, three need one.
            if (++mPads + mCount == 4) {
                out = flushTail(out);
            }
        } else {
            mBad = true;
            return;
        }
    }
    mUsed = out - reinterpret_cast<unsigned char*>(mOut.data());
}

bool Decoder::finish() {
    if (mBad) {
        return false;
    }
    // Missing padding is accepted: two or three waiting characters still give one or two bytes.
    if (!mEnded && mCount + mPads > 0) {
        if (mCount < 2) {
            return false;  // six bits make no byte
        }
        reserve(3);
        auto* out = reinterpret_cast<unsigned char*>(mOut.data()) + mUsed;
        mUsed = flushTail(out) - reinterpret_cast<unsigned char*>(mOut.data());
    }
    return true;
}

// The sum of dropped() and the size of decoded() is the same before and after, so positions
// counted from the start of the text stay valid.
void Decoder::drop(qsizetype count) {
    count = std::clamp<qsizetype>(count, 0, mUsed);
    if (count == 0) {
        return;
    }
    std::memmove(mOut.data(), mOut.constData() + count, static_cast<size_t>(mUsed - count));
    mUsed -= count;
    mDropped += count;
}

QByteArray Decoder::take() {
    mOut.truncate(mUsed);
    mUsed = 0;
    return std::move(mOut);
}

void Decoder::reserve(qsizetype more) {
    if (mOut.size() - mUsed < more) {
        // Doubling keeps copying low over many small pieces; the other operand serves an empty
        // buffer, whose double is 0.
        mOut.resize(std::max(mOut.size() * 2, mUsed + more));
        LargeMemory::adviseHuge(mOut.data(), static_cast<size_t>(mOut.size()));
    }
}

unsigned char* Decoder::flushTail(unsigned char* out) {
    // Moves the waiting bits to where a full group has them: "QQ" holds 0x410, and shifted by 12
    // it is 0x410000, whose top byte is 0x41. Bits below the last whole byte are dropped
    // unchecked.
    const unsigned acc = mAcc << (6 * (4 - mCount));
    *out++ = static_cast<unsigned char>(acc >> 16);
    if (mCount == 3) {
        *out++ = static_cast<unsigned char>(acc >> 8);
    }
    mEnded = true;
    mAcc = 0;
    mCount = 0;
    return out;
}

bool decode(QByteArrayView text, QByteArray& bytes) {
    Decoder decoder;
    decoder.start(text.size() / 4 * 3 + 3);
    decoder.feed(text.data(), static_cast<size_t>(text.size()));
    if (!decoder.finish()) {
        return false;
    }
    // Assigned only once the whole text has proved valid, so a failed call leaves the caller's
    // bytes as they were.
    bytes = decoder.take();
    return true;
}

}  // namespace Base64Lines
