/*
 * Writes JSON text and reads a map file's JSON back, with the background picture as base64 in both
 * directions. The writer appends to one buffer and places commas from a stack of open containers,
 * so calls must follow the nesting, a key before each member's value. For reading, Reader feeds
 * the text to Boost.JSON's event parser, whose Handler builds the values but sends the
 * background's characters to Base64Decoder. Once the text has ended, finish() moves the members
 * and decoded bytes into Content, and decodePicture makes the image from those bytes. The value
 * readers convert single members and give nullopt for a missing or unsuitable one.
 */
#include "document/MapFile.h"

#include <QStringEncoder>
#include <array>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/Pictures.h"

namespace MapFile {
namespace {

// ---- Writing ----

// What a byte becomes inside a JSON string: 0 unchanged, 'u' \u00xx, otherwise the letter
// after the backslash.
constexpr std::array<char, 256> makeEscapes() {
    // Starts as all zeros, so bytes from 0x80 up count as unchanged and UTF-8 sequences pass
    // through whole.
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = 'u';
    }
    // The short forms have to come after the loop, as they replace the 'u' it gave these control
    // characters.
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}
constexpr std::array<char, 256> kEscapes = makeEscapes();

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr qsizetype kLineChars = 76;
constexpr qsizetype kLineBytes = 57;  // 57 bytes make one 76-character line
constexpr char kEscapedBreak[] = "\\r\\n";
constexpr qsizetype kEscapedBreakChars = 4;

// The two base64 characters of every 12-bit group, for encoding two characters at a time.
struct PairTable {
    // Entry i holds the characters for its upper and lower six bits: i = 65 gives 1 and 1, so
    // "BB".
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
    // The caller provides room for 4 * groups characters; no terminator is written. The bytes 4D
    // 61 6E make v = 0x4D616E, whose halves 0x4D6 and 0x16E give "TW" and "Fu".
    for (qsizetype g = 0; g < groups; ++g, in += 3, out += 4) {
        const unsigned v = (unsigned(in[0]) << 16) | (unsigned(in[1]) << 8) | unsigned(in[2]);
        std::memcpy(out, &kPairs.chars[2 * (v >> 12)], 2);
        std::memcpy(out + 2, &kPairs.chars[2 * (v & 0xFFF)], 2);
    }
    return out;
}

// ---- Reading ----

constexpr unsigned char kBreak = 0x40;  // CR or LF: skipped
// The special codes all have a bit of 0xC0 set and the 64 digits have none, so feed() can test
// four characters with a single mask.
constexpr unsigned char kPad = 0x41;    // '='
constexpr unsigned char kInvalid = 0xFF;

constexpr std::array<unsigned char, 256> makeDecoding() {
    std::array<unsigned char, 256> table{};
    // Zero is the digit 'A', so characters outside the alphabet need a mark of their own.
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

// Decodes base64 text that arrives in pieces, skipping CR and LF, into a growing buffer.
// Padding may be left out; anything after the padding, or any other character, is an error.
class Base64Decoder {
public:
    // Makes the decoder ready for a new text, whatever state the last one left. The buffer is kept
    // and only grown, and its old bytes are overwritten from the front.
    void start(qsizetype sizeHint) {
        mUsed = 0;
        mAcc = 0;
        mCount = 0;
        mPads = 0;
        mEnded = false;
        mBad = false;
        if (mOut.size() < sizeHint) {
            mOut.resize(sizeHint);  // untouched pages cost nothing until they are written
        }
    }

    // May be called with pieces of any length: a group of four cut by the end of a piece waits in
    // mAcc and mCount for the next call. After an error the rest of the text is ignored and
    // finish() reports it.
    void feed(const char* text, size_t length) {
        if (mBad) {
            return;
        }
        // Covers the groups that up to three waiting characters and the new ones can complete: 3
        // waiting and 5 new make two groups, 6 bytes, and 5 / 4 * 3 + 3 is 6. It must run before
        // out is taken, because growing the buffer can move it.
        reserve(static_cast<qsizetype>(length / 4 * 3 + 3));
        auto* s = reinterpret_cast<const unsigned char*>(text);
        const unsigned char* const end = s + length;
        auto* out = reinterpret_cast<unsigned char*>(mOut.data()) + mUsed;
        while (s < end) {
            // The fast path needs a group boundary. Once the padding has closed the text it is
            // barred, so that later characters reach the check that rejects them.
            if (mCount == 0 && !mEnded && end - s >= 4) {
                const unsigned a = kDecoding[s[0]], b = kDecoding[s[1]], c = kDecoding[s[2]],
                               d = kDecoding[s[3]];
                // A break, padding or bad character among the four sends only the next character
                // down the slow path. A CR LF between groups leaves mCount at 0, so the fast path
                // resumes right after it.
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
                // Padding is accepted only after two or three characters, and the group closes
                // when both together make four: "TQ==" needs two signs, "TWE=" one. A further sign
                // finds mEnded set and is an error.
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

    // Ends the text; false when it was not base64.
    bool finish() {
        if (mBad) {
            return false;
        }
        // Padding that is missing or too short is made up here: "TQ", "TQ=" and "TQ==" all give
        // the one byte 4D.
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

    // The decoded bytes; the decoder is empty afterwards.
    QByteArray take() {
        // Cuts off the spare room beyond the decoded bytes and gives its memory back, since the
        // caller keeps the array.
        mOut.truncate(mUsed);
        mOut.squeeze();
        mUsed = 0;
        return std::move(mOut);
    }

private:
    void reserve(qsizetype more) {
        // Doubling keeps the total copying in proportion to the text when the size hint was too
        // small; the second term covers an empty buffer.
        if (mOut.size() - mUsed < more) {
            mOut.resize(std::max(mOut.size() * 2, mUsed + more));
        }
    }

    // Writes the one or two bytes of a last group of two or three characters.
    unsigned char* flushTail(unsigned char* out) {
        // Shifts the characters up as if the group were full, so the bytes sit where a whole group
        // has them. "TQ" is 19 and 16, which gives 0x4D0000 and the byte 4D; the unused low bits
        // are dropped.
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

    // The size of mOut is the room available; mUsed says how many of its bytes are decoded.
    QByteArray mOut;
    qsizetype mUsed = 0;
    unsigned mAcc = 0;
    int mCount = 0;  // characters in mAcc
    int mPads = 0;
    bool mEnded = false;  // the padding closed the text
    bool mBad = false;
};

// Builds a Boost.JSON value as Boost.JSON's own parser does, with two differences: numbers
// with a fraction or exponent are read exactly with std::from_chars (Boost.JSON 1.81 can be
// one unit off in the last place), and when given a decoder, the string value of the
// top-level member "background" goes into the decoder instead of into the value.
class Handler {
public:
    // Boost.JSON's basic_parser requires these four limits of its handler.
    static constexpr std::size_t max_object_size = boost::json::object::max_size();
    static constexpr std::size_t max_array_size = boost::json::array::max_size();
    static constexpr std::size_t max_key_size = boost::json::string::max_size();
    static constexpr std::size_t max_string_size = boost::json::string::max_size();

    explicit Handler(Base64Decoder* background, qsizetype sizeHint)
        : mBackground(background), mSizeHint(sizeHint) {
        // The stack has to be reset before the first value is pushed.
        stack.reset();
    }

    // Public because the finished value is released from it once the parser is done.
    boost::json::value_stack stack;

    bool on_document_begin(boost::json::error_code&) { return true; }
    bool on_document_end(boost::json::error_code&) { return true; }
    bool on_object_begin(boost::json::error_code&) {
        // Depth 1 is the inside of the top-level object, which is how the key and string callbacks
        // tell its members from nested ones.
        ++mDepth;
        return true;
    }
    bool on_object_end(std::size_t n, boost::json::error_code&) {
        --mDepth;
        // Replaces the last n keys and values on the stack by one object, so each key must have
        // had exactly one value pushed.
        stack.push_object(n);
        return true;
    }
    bool on_array_begin(boost::json::error_code&) {
        ++mDepth;
        return true;
    }
    bool on_array_end(std::size_t n, boost::json::error_code&) {
        --mDepth;
        stack.push_array(n);
        return true;
    }
    // A key arrives in parts when a piece of text ends inside it or it contains an escape. on_key
    // then brings only the last part, so the name is joined in mKey before it is compared.
    bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        stack.push_chars(s);
        if (mDepth == 1) {
            mKey.append(s.data(), s.size());
        }
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        stack.push_key(s);
        if (mDepth == 1) {
            mKey.append(s.data(), s.size());
            mKeyIsBackground = mKey == kBackground;
            mKey.clear();
        }
        return true;
    }
    bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (diverting()) {
            // Called for every part, but it starts the decoder only at the first one of a string.
            startBackground();
            mBackground->feed(s.data(), s.size());
        } else {
            stack.push_chars(s);
        }
        return true;
    }
    bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (diverting()) {
            startBackground();
            mBackground->feed(s.data(), s.size());
            // Bad base64 does not stop the parser: the result is kept for Reader::finish(), so
            // text that is also invalid JSON is reported as that.
            mBackgroundOk = mBackground->finish();
            // Lets a second "background" member start the decoder afresh, so that the last one
            // counts.
            mInBackground = false;
            // The key still needs a value on the stack, and a string here shows Reader::finish()
            // that the member had the right type.
            stack.push_string({});
        } else {
            stack.push_string(s);
        }
        return true;
    }
    // Keeps the beginning of a number that a piece of text cuts in two; with "1.2" here and "5" in
    // on_double, the text read is "1.25".
    bool on_number_part(boost::json::string_view s, boost::json::error_code&) {
        mNumber.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code&) {
        // The parser has already worked out the integer, so the collected text is only dropped,
        // before it can run into the next number.
        mNumber.clear();
        stack.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code&) {
        mNumber.clear();
        stack.push_uint64(u);
        return true;
    }
    bool on_double(double d, boost::json::string_view s, boost::json::error_code&) {
        std::string_view text(s.data(), s.size());
        if (!mNumber.empty()) {
            mNumber.append(s.data(), s.size());
            text = mNumber;
        }
        double exact = 0.0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), exact);
        // When the text does not convert as a whole, for instance because it is out of range, the
        // parser's own value stays.
        if (ec == std::errc() && end == text.data() + text.size()) {
            d = exact;
        }
        // Only now, because text may be a view of mNumber.
        mNumber.clear();
        stack.push_double(d);
        return true;
    }
    bool on_bool(bool b, boost::json::error_code&) {
        stack.push_bool(b);
        return true;
    }
    bool on_null(boost::json::error_code&) {
        stack.push_null();
        return true;
    }
    bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

    // The last "background" string was base64 text.
    bool backgroundOk() const { return mBackgroundOk; }

private:
    // The depth test matters because mKeyIsBackground stays set until the next top-level key:
    // strings inside an array or object under "background" go into the value as usual.
    bool diverting() const { return mBackground && mDepth == 1 && mKeyIsBackground; }
    void startBackground() {
        if (!mInBackground) {
            mInBackground = true;
            mBackground->start(mSizeHint);
        }
    }

    // Not owned. Null means that nothing is diverted, as parseJson() needs.
    Base64Decoder* mBackground;
    qsizetype mSizeHint;
    int mDepth = 0;
    std::string mKey;
    std::string mNumber;
    bool mKeyIsBackground = false;
    bool mInBackground = false;
    bool mBackgroundOk = false;
};

using Parser = boost::json::basic_parser<Handler>;

void setError(QString* error, const QString& reason) {
    if (error) {
        *error = reason;
    }
}

// Feeds a map file's UTF-8 text to the parser in pieces.
class Reader {
public:
    // The handler keeps the address of mDecoder, so the two live together here. The hint is the
    // number of bytes the text would give if it were base64 throughout, which the background
    // cannot exceed.
    explicit Reader(qsizetype textSize)
        : mParser(boost::json::parse_options{}, &mDecoder, textSize / 4 * 3 + 3) {}

    bool write(const char* data, size_t size) {
        boost::json::error_code ec;
        // The true says that more text may follow, so a piece may end anywhere, even inside a
        // string or number.
        const size_t used = mParser.write_some(true, data, size, ec);
        return !ec && used == size;  // less was used: more text follows the JSON value
    }

    // To be called once, after every write() has succeeded. The checks go from the JSON text to
    // the base64, and the first failure gives the reason. Content may already hold the members
    // when this returns false.
    bool finish(Content& content, QString* error) {
        boost::json::error_code ec;
        // Tells the parser that the text has ended; text that stops too early becomes an error
        // here.
        mParser.write_some(false, nullptr, 0, ec);
        if (ec || !mParser.done()) {
            setError(error, QString::fromLatin1(kNotJson));
            return false;
        }
        boost::json::value top = mParser.handler().stack.release();
        if (!top.is_object()) {
            setError(error, QString::fromLatin1(kNotObject));
            return false;
        }
        content.members = std::move(top.get_object());
        // Looked up after the move, since the pointer must lead into the object that content now
        // owns. It is not used again after the erase below.
        const boost::json::value* background = content.members.if_contains(kBackground);
        if (!background || !background->is_string()) {
            setError(error, QString::fromLatin1(kNoBackground));
            return false;
        }
        if (!mParser.handler().backgroundOk()) {
            setError(error, QString::fromLatin1(kBadBase64));
            return false;
        }
        content.members.erase(kBackground);
        content.backgroundBytes = mDecoder.take();
        return true;
    }

private:
    Base64Decoder mDecoder;
    Parser mParser;
};

bool decodePicture(Content& content, QString* error) {
    QString why;
    content.background = Pictures::decode(content.backgroundBytes, &why);
    if (content.background.isNull()) {
        // The decoder's own reason, when it gives one, follows the general message after a space.
        setError(error, why.isEmpty() ? QString::fromLatin1(kBadPicture)
                                      : QString::fromLatin1(kBadPicture) + u' ' + why);
        return false;
    }
    return true;
}

}  // namespace

// ---- JsonWriter ----

void JsonWriter::beforeValue() {
    // A value after its key takes no comma: key() has already placed the one before the member.
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    // mEmpty has an entry for each open container, true until its first element. In {"a":1,"b":2}
    // key "a" finds true and clears it, so key "b" writes the comma. A value at the top level
    // finds no entry and gets none.
    if (!mEmpty.empty()) {
        if (!mEmpty.back()) {
            mOut += ',';
        }
        mEmpty.back() = false;
    }
}

void JsonWriter::open(char bracket) {
    beforeValue();
    mOut += bracket;
    // Pushed after beforeValue(), so that the comma is decided by the enclosing container and not
    // by the new one.
    mEmpty.push_back(true);
}

void JsonWriter::beginObject() {
    open('{');
}

void JsonWriter::beginArray() {
    open('[');
}

void JsonWriter::endObject() {
    // Each end call must match an open container, as pop_back() on an empty stack is undefined.
    // The enclosing container was marked as filled when this one was opened.
    mEmpty.pop_back();
    mOut += '}';
}

void JsonWriter::endArray() {
    mEmpty.pop_back();
    mOut += ']';
}

void JsonWriter::key(std::string_view name) {
    // Going through string() gives the name its escapes and the member its comma. mAfterKey is set
    // afterwards, or string() would use it up itself.
    string(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    mOut += ':';
    mAfterKey = true;
}

void JsonWriter::string(QByteArrayView utf8) {
    beforeValue();
    mOut += '"';
    // run marks the start of the characters not yet copied, so a stretch without escapes is
    // appended in one go. The text must already be valid UTF-8, as it is not checked.
    const char* run = utf8.data();
    const char* const end = run + utf8.size();
    for (const char* p = run; p < end; ++p) {
        const char escape = kEscapes[static_cast<unsigned char>(*p)];
        if (escape == 0) {
            continue;
        }
        mOut.append(run, p - run);
        run = p + 1;
        mOut += '\\';
        mOut += escape;
        if (escape == 'u') {
            static constexpr char kHex[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(*p);
            mOut += "00";
            mOut += kHex[c >> 4];
            mOut += kHex[c & 0xF];
        }
    }
    mOut.append(run, end - run);
    mOut += '"';
}

void JsonWriter::string(const QString& text) {
    string(QByteArrayView(text.toUtf8()));
}

void JsonWriter::integer(qint64 value) {
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so the length comes from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    mOut.append(buffer, result.ptr - buffer);
}

void JsonWriter::number(double value) {
    beforeValue();
    // JSON has no infinity or NaN, so both are written as 0.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    if (value == 0.0 && std::signbit(value)) {
        mOut += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    char buffer[32];
    // Gives the shortest text that reads back as the same double. 3.0 becomes "3", which the
    // parser delivers as an integer and the reader number() turns back into a double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    mOut.append(buffer, result.ptr - buffer);
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    mOut += value ? "true" : "false";
}

// The exact length base64Lines() writes, with both quotes. 57 bytes give 76 characters and no
// break, so 78; 58 bytes give 80 characters and one break, so 2 + 80 + 4 = 86.
qsizetype JsonWriter::base64LinesSize(qsizetype byteCount) {
    const qsizetype chars = (byteCount + 2) / 3 * 4;
    const qsizetype breaks = chars == 0 ? 0 : (chars - 1) / kLineChars;
    return 2 + chars + breaks * kEscapedBreakChars;
}

void JsonWriter::base64Lines(QByteArrayView bytes) {
    beforeValue();
    const qsizetype start = mOut.size();
    // The text gets its final size at once and is filled through a pointer, which is taken only
    // after the resize because that can move the buffer.
    mOut.resize(start + base64LinesSize(bytes.size()));
    char* out = mOut.data() + start;
    *out++ = '"';
    auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype left = bytes.size();
    while (left >= kLineBytes) {
        out = encodeGroups(in, kLineBytes / 3, out);
        in += kLineBytes;
        left -= kLineBytes;
        // A break stands only between lines; after a last full line there is none, which is what
        // base64LinesSize() counts.
        if (left > 0) {
            std::memcpy(out, kEscapedBreak, kEscapedBreakChars);
            out += kEscapedBreakChars;
        }
    }
    // Fewer than 57 bytes are left, so the rest fits on one line.
    out = encodeGroups(in, left / 3, out);
    in += left / 3 * 3;
    left %= 3;
    if (left > 0) {
        // Missing bytes count as zero bits. The single byte 4D gives v = 0x4D0000 and "TQ=="; 4D
        // 61 gives "TWE=".
        const unsigned v = (unsigned(in[0]) << 16) | (left == 2 ? unsigned(in[1]) << 8 : 0u);
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out++ = '"';
    Q_ASSERT(out == mOut.data() + mOut.size());
}

// ---- Value readers ----

std::optional<qint64> integer(const boost::json::value* value) {
    // A null pointer is what if_contains() gives for a missing key, so callers can pass its result
    // straight on.
    if (!value) {
        return std::nullopt;
    }
    if (value->is_int64()) {
        return value->get_int64();
    }
    if (value->is_uint64()) {
        const std::uint64_t u = value->get_uint64();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return static_cast<qint64>(u);
        }
        return std::nullopt;
    }
    if (value->is_double()) {
        const double d = value->get_double();
        // 2^63 is exactly representable; the range of qint64 is [-2^63, 2^63).
        constexpr double kLimit = 9223372036854775808.0;
        // Takes whole numbers written as doubles, so 3.0 gives 3 and 3.5 gives nothing. The range
        // is tested before the cast, which would be undefined outside it.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -kLimit && d < kLimit) {
            return static_cast<qint64>(d);
        }
    }
    return std::nullopt;
}

std::optional<double> number(const boost::json::value* value) {
    if (!value) {
        return std::nullopt;
    }
    if (value->is_double()) {
        return value->get_double();
    }
    if (value->is_int64()) {
        // Integers beyond 2^53 may be rounded to the nearest double.
        return static_cast<double>(value->get_int64());
    }
    if (value->is_uint64()) {
        return static_cast<double>(value->get_uint64());
    }
    return std::nullopt;
}

std::optional<bool> boolean(const boost::json::value* value) {
    if (value && value->is_bool()) {
        return value->get_bool();
    }
    return std::nullopt;
}

std::optional<QString> text(const boost::json::value* value) {
    if (value && value->is_string()) {
        const boost::json::string& s = value->get_string();
        // The length is passed explicitly, so a null character inside the string does not end it.
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    return std::nullopt;
}

bool parseJson(std::string_view text, boost::json::value& value) {
    try {
        // Without a decoder, a "background" string stays in the value like any other.
        Parser parser(boost::json::parse_options{}, nullptr, 0);
        boost::json::error_code ec;
        const size_t used = parser.write_some(false, text.data(), text.size(), ec);
        // Text left over after the JSON value is an error too. The caller's value is assigned only
        // after this check, so a failed parse leaves it alone.
        if (ec || used != text.size()) {
            return false;
        }
        value = parser.handler().stack.release();
        return true;
    } catch (const std::exception&) {
        return false;  // out of memory, or a string longer than Boost.JSON holds
    }
}

// ---- Reading a map file ----

namespace {
// Runs a read, turning what the parser throws into a reason.
template <class Read>
bool guarded(QString* error, Read read) {
    // bad_alloc has to be caught first: it is itself a std::exception and would otherwise be
    // reported as invalid JSON.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        setError(error, QString::fromLatin1(kNoMemory));
    } catch (const std::exception&) {
        setError(error, QString::fromLatin1(kNotJson));  // e.g. a string too long for Boost.JSON
    }
    return false;
}
}  // namespace

bool read(QStringView text, Content& content, QString* error) {
    return guarded(error, [&] {
        // The parser does not accept a byte order mark, so it is dropped first.
        if (text.startsWith(QChar(0xFEFF))) {
            text = text.mid(1);
        }
        Reader reader(text.size());
        // The text goes to the parser as UTF-8 in pieces that stay in the cache.
        constexpr qsizetype kPiece = 16384;
        // One encoder serves all the pieces because it remembers a surrogate pair cut at a
        // boundary and finishes the character with the next piece.
        QStringEncoder encoder(QStringEncoder::Utf8);
        QByteArray buffer(encoder.requiredSpace(kPiece), Qt::Uninitialized);
        for (qsizetype at = 0; at < text.size(); at += kPiece) {
            // 40000 characters go in as 16384, 16384 and 7232.
            const QStringView piece = text.mid(at, std::min(kPiece, text.size() - at));
            const char* end = encoder.appendToBuffer(buffer.data(), piece);
            if (!reader.write(buffer.constData(), static_cast<size_t>(end - buffer.constData()))) {
                setError(error, QString::fromLatin1(kNotJson));
                return false;
            }
        }
        // finish() must succeed first, as it supplies the bytes that decodePicture() reads.
        return reader.finish(content, error) && decodePicture(content, error);
    });
}

bool read(QByteArray utf8, Content& content, QString* error) {
    return guarded(error, [&] {
        const qsizetype bom = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        Reader reader(utf8.size());
        // The result is kept so that the text can be released before either outcome is handled.
        const bool written =
            reader.write(utf8.constData() + bom, static_cast<size_t>(utf8.size() - bom));
        // Releases the memory before the picture is decoded, provided the caller moved the array
        // in; a copy held elsewhere keeps the shared bytes alive.
        utf8 = QByteArray();  // parsed: the text is no longer needed
        if (!written) {
            setError(error, QString::fromLatin1(kNotJson));
            return false;
        }
        return reader.finish(content, error) && decodePicture(content, error);
    });
}

}  // namespace MapFile
