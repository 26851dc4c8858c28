/*
 * Appends JSON text piece by piece to the caller's byte array. Every value, opening brackets
 * included, goes first through beforeValue(), which decides on the comma from shared state: one
 * flag for each open container and one for a key just written. The methods rely on the caller to
 * match each begin with its end and to write one value after each key. value() walks a parsed tree
 * through these same steps, calling itself for nested parts.
 */
#include "document/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>

#include "document/Base64Lines.h"

namespace MapFile {
namespace {
// What a byte becomes inside a JSON string: 0 unchanged, 'u' \u00xx, otherwise the letter
// after the backslash.
constexpr std::array<char, 256> makeEscapes() {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = 'u';
    }
    // These entries overwrite the 'u' that the loop gave five of the control characters, so they
    // have to come after it.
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

// A line break of base64 text inside a JSON string.
constexpr std::string_view kEscapedBreak = "\\r\\n";
}  // namespace

void JsonWriter::beforeValue() {
    // A member's value follows the colon directly; the comma, if one was due, went in front of the
    // key.
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (!mEmpty.empty()) {
        // For [1,2] the flag is still true at 1, which clears it, and false at 2, which therefore
        // gets the comma.
        if (!mEmpty.back()) {
            mOut += ',';
        }
        mEmpty.back() = false;
    }
}

void JsonWriter::open(char bracket) {
    beforeValue();
    mOut += bracket;
    // Pushed after beforeValue(), which must still see the flag of the surrounding container.
    mEmpty.push_back(true);
}

void JsonWriter::beginObject() {
    open('{');
}

void JsonWriter::beginArray() {
    open('[');
}

void JsonWriter::endObject() {
    mEmpty.pop_back();
    mOut += '}';
}

void JsonWriter::endArray() {
    mEmpty.pop_back();
    mOut += ']';
}

void JsonWriter::key(std::string_view name) {
    string(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    mOut += ':';
    // Set after string(), whose own beforeValue() would otherwise use the flag up on the key and
    // leave out the comma before it.
    mAfterKey = true;
}

void JsonWriter::string(QByteArrayView utf8) {
    beforeValue();
    mOut += '"';
    // run marks the first byte not yet copied, so stretches without escapes are appended in one
    // go: ab"c is written as ab, then \", then c.
    const char* run = utf8.data();
    const char* const end = run + utf8.size();
    for (const char* p = run; p < end; ++p) {
        // The cast keeps bytes from 0x80 up from becoming a negative index. Their entries are 0,
        // so UTF-8 sequences pass unchanged.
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
    // Copies what follows the last escape, or the whole text when there was none.
    mOut.append(run, end - run);
    mOut += '"';
}

void JsonWriter::string(const QString& text) {
    string(QByteArrayView(text.toUtf8()));
}

void JsonWriter::integer(qint64 value) {
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminating
    // zero, so the length comes from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    mOut.append(buffer, result.ptr - buffer);
}

void JsonWriter::number(double value) {
    beforeValue();
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    // -0.0 compares equal to 0.0, so the sign bit is needed to tell them apart.
    if (value == 0.0 && std::signbit(value)) {
        mOut += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    mOut.append(buffer, result.ptr - buffer);
}

void JsonWriter::value(const boost::json::value& value) {
    switch (value.kind()) {
        case boost::json::kind::object:
            beginObject();
            for (const auto& member : value.get_object()) {
                key(member.key());
                this->value(member.value());
            }
            endObject();
            break;
        case boost::json::kind::array:
            beginArray();
            for (const boost::json::value& element : value.get_array()) {
                this->value(element);
            }
            endArray();
            break;
        case boost::json::kind::string: {
            const boost::json::string& text = value.get_string();
            string(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
            break;
        }
        case boost::json::kind::int64:
            integer(value.get_int64());
            break;
        case boost::json::kind::uint64: {
            // integer() takes a qint64, which cannot hold the upper half of this range, so the
            // number is written here.
            beforeValue();
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get_uint64());
            mOut.append(buffer, result.ptr - buffer);
            break;
        }
        case boost::json::kind::double_:
            number(value.get_double());
            break;
        case boost::json::kind::bool_:
            boolean(value.get_bool());
            break;
        case boost::json::kind::null:
            beforeValue();
            mOut += "null";
            break;
    }
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    mOut += value ? "true" : "false";
}

qsizetype JsonWriter::base64LinesSize(qsizetype byteCount) {
    // The 2 is for the quotes. Each line break counts as four characters, since the backslashes
    // and letters of \r\n are written out.
    return 2 + Base64Lines::encodedSize(byteCount, kEscapedBreak.size());
}

void JsonWriter::base64Lines(QByteArrayView bytes) {
    beforeValue();
    const qsizetype start = mOut.size();
    mOut.resize(start + base64LinesSize(bytes.size()));
    // Taken after the resize, which may move the buffer. The size computed beforehand must match
    // what encode() writes to the byte, because the closing quote goes wherever encode() stops.
    char* out = mOut.data() + start;
    *out++ = '"';
    out = Base64Lines::encode(bytes, out, kEscapedBreak);
    *out++ = '"';
    Q_ASSERT(out == mOut.data() + mOut.size());
}

}  // namespace MapFile
