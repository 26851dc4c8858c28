#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringView>
#include <boost/json/value.hpp>
#include <optional>
#include <string_view>
#include <vector>

// The map file: one compact JSON object with the objects (as JSON text in a string), the
// background picture as base64 BMP in MIME lines and the ten map settings, then a line end.
// This header holds what the writer and the reader share: the keys, a compact JSON writer,
// the value readers, and the reader of a file's text.
namespace MapFile {

// Top-level keys, in the order in which the writer adds them.
inline constexpr char kObjects[] = "objects";
inline constexpr char kBackground[] = "background";
inline constexpr char kGridSize[] = "slGridSize";
inline constexpr char kGridHorzontal[] = "slGridHorzontal";
inline constexpr char kGridHorzontalMax[] = "slGridHorzontalMax";
inline constexpr char kShowGrid[] = "showGrid";
inline constexpr char kGateDivWidth[] = "GateDivWidth";
inline constexpr char kGateWidth[] = "GateWidth";
inline constexpr char kConeSize[] = "ConeSize";
inline constexpr char kDirectionalSize[] = "DirectionalSize";
inline constexpr char kPointerSize[] = "PointerSize";
inline constexpr char kSlalomWidth[] = "SlalomWidth";

// Keys of an object entry; the first is "pylon" followed by the entry's position.
inline constexpr char kPylon[] = "pylon";
inline constexpr char kCaption[] = "caption";
inline constexpr char kDiffAngle[] = "diffAngle";
inline constexpr char kLeft[] = "left";
inline constexpr char kTop[] = "top";
inline constexpr char kType[] = "type";
inline constexpr char kRotation[] = "rotation";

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

// Value readers. Each takes the value found under a key (nullptr: the key is missing) and
// returns nothing when the key is missing or its value does not convert:
// - integer: a JSON integer in the 64-bit signed range, or a JSON number with a whole value in
//   that range (120.0, 1.2e2). A fraction (120.5), a string ("120"), a Boolean or null does
//   not convert.
// - number: any JSON number.
// - boolean: true or false only (not 0 or 1, not "true").
// - text: a JSON string.
std::optional<qint64> integer(const boost::json::value* value);
std::optional<double> number(const boost::json::value* value);
std::optional<bool> boolean(const boost::json::value* value);
std::optional<QString> text(const boost::json::value* value);

// Parses JSON text into a value; false when the text is not one valid JSON value. Numbers
// with a fraction or an exponent are read exactly (the nearest double to the text).
bool parseJson(std::string_view text, boost::json::value& value);

// A map file as read, checked and decoded, before it is put on the canvas.
struct Content {
    // Every top-level member as read, except "background".
    boost::json::object members;
    // The decoded bytes of the background's base64 text (the BMP file as it was stored).
    QByteArray backgroundBytes;
    // The picture that those bytes hold.
    QImage background;
};

// Reads a map file's whole text. The file must be valid JSON (a leading byte order mark is
// allowed) whose top level is an object, with a "background" string holding base64 text
// (line breaks skipped) of a picture that Pictures::decode reads. Otherwise returns false and
// says why in error. Nothing else is checked here: missing or odd settings and objects are
// the loader's business. Of duplicate keys the last counts, as in Boost.JSON.
//
// The background's base64 text is decoded while it is parsed: neither the base64 text nor a
// UTF-8 copy of the whole file is ever held.
// The UTF-8 version frees the text as soon as it is parsed (move the text in).
bool read(QStringView text, Content& content, QString* error = nullptr);
bool read(QByteArray utf8, Content& content, QString* error = nullptr);

// The reasons read() gives.
inline constexpr char kNotJson[] = "The file is not valid JSON.";
inline constexpr char kNotObject[] = "The file is not a map file: its JSON text is not an object.";
inline constexpr char kNoBackground[] = "The file holds no background picture.";
inline constexpr char kBadBase64[] =
    "The file's background picture is damaged: it is not base64 text.";
inline constexpr char kBadPicture[] = "The file's background picture cannot be read.";
inline constexpr char kNoMemory[] = "There is not enough memory to open the file.";

}  // namespace MapFile
