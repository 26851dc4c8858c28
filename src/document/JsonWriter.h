#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <boost/json/value.hpp>
#include <string_view>
#include <vector>

namespace MapFile {

// Writes compact JSON text (no white space) straight into a byte buffer. Commas between
// members and elements are written by the writer; the caller opens and closes containers and
// gives each member's key before its value.
//
// Strings are escaped as Boost.JSON escapes them: '"' and '\' with a backslash, the control
// characters BS, TAB, LF, FF and CR as \b \t \n \f \r, the other control characters as \u00xx
// (lower-case hex); everything else, non-ASCII included, is written as UTF-8.
// Doubles are written in the shortest form that reads back as the same double (1.5, 0, -0.25,
// 1e+100), negative zero as -0.0 (readers take "-0" for the integer 0); a double that is not
// finite, which JSON cannot hold, is written as 0.
class JsonWriter {
public:
    explicit JsonWriter(QByteArray& out) : mOut(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void string(QByteArrayView utf8);
    void string(const QString& text);
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    // A value read from a file (a member kept from it, say), written as the writer writes each
    // of its parts.
    void value(const boost::json::value& value);
    // A string value holding the bytes in base64, in lines of 76 characters with CR LF between
    // lines (MIME, as Base64::encodeLines makes them), the line breaks escaped as \r\n. Written
    // in place, without building the base64 text first.
    void base64Lines(QByteArrayView bytes);

    // The number of characters base64Lines writes for that many bytes, quotes included.
    static qsizetype base64LinesSize(qsizetype byteCount);

private:
    void beforeValue();
    void open(char bracket);

    QByteArray& mOut;
    std::vector<bool> mEmpty;  // per open container: nothing written in it yet
    bool mAfterKey = false;
};

}  // namespace MapFile
