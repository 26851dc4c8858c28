#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <boost/json/object.hpp>
#include <string_view>
#include <vector>

// The map file: one compact JSON object with the objects (as JSON text in a string), the
// background picture as base64 BMP in MIME lines and the ten map settings, then a line end.
// This header holds what the writer and the reader share: the keys, the reader of a file's
// bytes and the loading of what it read into a map.
class MapDocument;
class Progress;
class QObject;
class SitePreview;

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

// A map file as read, checked and decoded, before it is put on the canvas.
struct Content {
    // Every top-level member as read, except "background".
    boost::json::object members;
    // The decoded bytes of the background's base64 text (the BMP file as it was stored).
    QByteArray backgroundBytes;
    // The picture that those bytes hold; null when it is to be decoded after the read (a site
    // of siteSize shown meanwhile from sitePreview, see readFile()).
    QImage background;
    QSize siteSize;
    QImage sitePreview;
};

// Reads a map file's whole text. The file must be valid JSON (a leading byte order mark is
// allowed) whose top level is an object, with a "background" string holding base64 text
// (line breaks skipped) of a picture that Pictures::decode reads. Otherwise returns false and
// says why in error. Nothing else is checked here: missing or odd settings and objects are
// the loader's business. Of duplicate keys the last counts, as in Boost.JSON.
//
// The background's base64 text is decoded while it is parsed, and the text is freed as soon as
// it is parsed (move it in).
bool read(QByteArray utf8, Content& content, QString* error = nullptr);

// What a read keeps of the background besides its picture.
enum class Keep {
    // The bytes it was read from too, as an open map keeps them (a save may store them again).
    Bytes,
    // The picture alone, for a map that is only drawn (the exports): the bytes of a BMP of the
    // kind this program writes are let go as soon as their rows are in the picture, those of
    // any other picture once it is decoded, and Content::backgroundBytes stays empty.
    PictureOnly,
};

// Reads a map file as read() reads its text, a piece at a time from the file, so that neither
// the file's text nor the whole base64 text is ever held: what is kept is the picture and,
// unless told otherwise, the background's bytes. A BMP background that declares a picture
// larger than the program opens is refused from its header, before the picture's memory is
// asked for. The file is refused as TextFile::readBytes refuses it. The progress counts the
// file's bytes; when it says stop, the read ends with kCancelled. With a progress, a preview
// is shown a reduced picture of a large JPEG site while its whole picture is decoded (see
// Pictures::decodeWatched). A preview that opens sites pending (SitePreview::opensPending)
// gets no decode at all of a JPEG site it has a reduced picture of: Content::background stays
// null, and siteSize and sitePreview tell the site, whose bytes are to be decoded afterwards.
bool readFile(const QString& path, Content& content, QString* error = nullptr,
              Progress* progress = nullptr, SitePreview* preview = nullptr,
              Keep keep = Keep::Bytes);

// Replaces the map by what a file held, as File > Open does. The new map is made aside and
// put in place in one step, which only MapDocument::replaced() tells: the settings are read
// in the file's order over the map's own (the first one missing or unreadable ends them, and
// the widths and sizes fall back to the canvas's start values), then the background, and the
// objects in order until the first entry that cannot be read, each drawn at its group's size.
// The grid settings read are then told as their setters tell them (an open Grid palette
// follows them), and the history starts afresh. The objects are made for the window.
void load(MapDocument& map, Content&& content, QObject* window = nullptr);

// The "objects" member: the JSON text of the map's objects ("{}" when there are none).
QByteArray objectsText(const MapDocument& map);

// The reasons read() and readFile() give, in English; they give them translated (context
// "MapFile").
inline constexpr const char* kNotJson = QT_TRANSLATE_NOOP("MapFile", "The file is not valid JSON.");
inline constexpr const char* kNotObject =
    QT_TRANSLATE_NOOP("MapFile", "The file is not a map file: its JSON text is not an object.");
inline constexpr const char* kNoBackground =
    QT_TRANSLATE_NOOP("MapFile", "The file holds no background picture.");
inline constexpr const char* kBadBase64 = QT_TRANSLATE_NOOP(
    "MapFile", "The file's background picture is damaged: it is not base64 text.");
inline constexpr const char* kBadPicture =
    QT_TRANSLATE_NOOP("MapFile", "The file's background picture cannot be read.");
inline constexpr const char* kNoMemory =
    QT_TRANSLATE_NOOP("MapFile", "There is not enough memory to open the file.");
inline constexpr const char* kCancelled =
    QT_TRANSLATE_NOOP("MapFile", "Opening the file was cancelled.");

}  // namespace MapFile
