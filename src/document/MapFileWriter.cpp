/*
 * Turns a map into the bytes of its JSON file, either whole in memory or streamed to disk. Both
 * ways share writeDocument, which lays out the keys and reports where the background's value
 * begins, so that a caller can pass an empty picture and account for the base64 itself. The
 * streaming save relies on this: it writes the text before the value, then the encoded picture
 * piece by piece, then the rest, and commits last. A change to the layout made in writeDocument
 * therefore reaches every path.
 */
#include "document/MapFileWriter.h"

#include <algorithm>
#include <string>

#include "document/Base64Lines.h"
#include "document/CourseFile.h"

#include "document/JsonWriter.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "platform/BmpRows.h"
#include "platform/Pictures.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"

QByteArray MapFile::objectsText(const MapDocument& map) {
    const std::vector<CanvasObjectRef>& objects = map.objects();
    // A map without objects gives an empty JSON object, not an empty array, so the two cases
    // differ in type.
    if (objects.empty()) {
        return QByteArrayLiteral("{}");
    }
    QByteArray text;
    JsonWriter json(text);
    json.beginArray();
    for (size_t i = 0; i < objects.size(); ++i) {
        const CanvasObject& object = *objects[i];
        json.beginObject();
        // The suffix is the position in the list, not object.Index: the third object's key ends in
        // 2 whatever its Index holds.
        json.key(kPylon + std::to_string(i));
        json.integer(object.Index);
        json.key(kCaption);
        json.string(object.Caption);
        json.key(kDiffAngle);
        json.number(object.diffAngle);
        json.key(kLeft);
        json.integer(object.Left);
        json.key(kTop);
        json.integer(object.Top);
        json.key(kType);
        json.string(object.type);
        json.key(kRotation);
        json.number(object.rotation);
        json.endObject();
    }
    json.endArray();
    return text;
}

namespace {
// The document's text, the background's value written as the empty string; returns where
// that value starts.
qsizetype writeDocument(const MapDocument& map, QByteArrayView bmp, QByteArray& text) {
    const QByteArray objects = MapFile::objectsText(map);
    const MapSettings& settings = map.settings();

    // The base64 text is written straight into the file's bytes, which are sized for it up
    // front; the rest is small (the objects' text at most doubles when escaped).
    text.reserve(MapFile::JsonWriter::base64LinesSize(bmp.size()) + 2 * objects.size() + 512);
    MapFile::JsonWriter json(text);
    json.beginObject();
    json.key(MapFile::kObjects);
    // The objects go in as a string holding JSON, so their quotes are escaped here and a reader
    // has to parse twice.
    json.string(QByteArrayView(objects));
    json.key(MapFile::kBackground);
    // Taken after the key and before the value, so this is the offset of the value's opening
    // quote.
    const qsizetype background = text.size();
    json.base64Lines(bmp);
    json.key(MapFile::kGridSize);
    json.integer(settings.GridSize);
    json.key(MapFile::kGridHorzontal);
    json.integer(settings.GridHorzontal);
    json.key(MapFile::kGridHorzontalMax);
    json.integer(settings.GridHorizMax);
    json.key(MapFile::kShowGrid);
    json.boolean(settings.ShowGrid);
    json.key(MapFile::kGateDivWidth);
    json.integer(settings.GateDivWidth);
    json.key(MapFile::kGateWidth);
    json.integer(settings.GateWidth);
    json.key(MapFile::kConeSize);
    json.integer(settings.ConeSize);
    json.key(MapFile::kDirectionalSize);
    json.integer(settings.DirectionalSize);
    json.key(MapFile::kPointerSize);
    json.integer(settings.PointerSize);
    json.key(MapFile::kSlalomWidth);
    json.integer(settings.SlalomWidth);
    MapFile::writeCourse(json, map.course());
    json.endObject();
    text += '\n';
    return background;
}

void setError(QString* error, const QString& reason) {
    // Callers may pass null when they don't want the reason.
    if (error) {
        *error = reason;
    }
}

// A line break of base64 text inside a JSON string.
constexpr std::string_view kEscapedBreak = "\\r\\n";
}  // namespace

bool MapFileWriter::storesCompressed(const MapDocument& map) {
    return map.hasBackground() && Pictures::isJpegOrPng(map.backgroundBytes());
}

QByteArray MapFileWriter::documentText(const MapDocument& map, QString* error,
                                       bool keepCompressed) {
    if (!map.hasBackground()) {
        setError(error, tr(kNoBackground));
        return {};
    }
    if (keepCompressed && storesCompressed(map)) {
        QByteArray text;
        writeDocument(map, map.backgroundBytes(), text);
        return text;
    }
    const QByteArray bmp = Pictures::encodeBmp(map.background());
    if (bmp.isEmpty()) {
        setError(error, tr("The background picture could not be encoded as BMP."));
        return {};
    }
    QByteArray text;
    writeDocument(map, bmp, text);
    return text;
}

qint64 MapFileWriter::compressedFileSize(const MapDocument& map) {
    if (!map.hasBackground() || !storesCompressed(map)) {
        return -1;
    }
    // Lays out the file with an empty picture and adds the base64 length by arithmetic, so the
    // picture is never encoded just to learn its size.
    QByteArray text;
    writeDocument(map, {}, text);
    return text.size() +
           Base64Lines::encodedSize(map.backgroundBytes().size(), kEscapedBreak.size());
}

bool MapFileWriter::write(const MapDocument& map, const QString& path, QString* error,
                          Progress* progress, qsizetype pieceBytes, bool keepCompressed) {
    if (!map.hasBackground()) {
        setError(error, tr(kNoBackground));
        return false;
    }
    const QImage& picture = map.background();
    if ((keepCompressed && storesCompressed(map)) || !BmpRows::Writer::writes(picture)) {
        // Small enough to be made whole: the compressed picture file's size, or a picture
        // that is not written row by row.
        const QByteArray text = documentText(map, error, keepCompressed);
        // Empty text can only mean failure, since a finished document ends in a line break;
        // documentText has then already set the reason.
        return !text.isEmpty() && TextFile::writeReplace(path, text, error);
    }

    // The text around the background's value, which goes between its quotes.
    QByteArray text;
    // The 1 steps over the opening quote. If the value starts at offset 40, head is the first 41
    // bytes, ending in that quote, and tail begins at offset 41 with the closing one. Both are
    // views into text, which must stay unchanged until the tail is written.
    const qsizetype at = writeDocument(map, {}, text) + 1;
    const QByteArrayView head(text.constData(), at);
    const QByteArrayView tail(text.constData() + at, text.size() - at);

    BmpRows::Writer bmp(picture);
    const qint64 total = text.size() + Base64Lines::encodedSize(bmp.size(), kEscapedBreak.size());
    // Whole lines of BMP bytes at a time, so that each piece ends at a line's end.
    const qsizetype lines = std::max<qsizetype>(1, pieceBytes / Base64Lines::kLineChars);
    QByteArray bytes(lines * Base64Lines::kLineBytes, Qt::Uninitialized);
    Base64Lines::PieceEncoder base64(kEscapedBreak);
    QByteArray out(base64.room(bytes.size()), Qt::Uninitialized);

    TextFile::SafeWrite file(path);
    if (!file.open(error) || !file.write(head.data(), head.size(), error)) {
        return false;
    }
    // Counts file bytes, as total does, so it starts with the head already written.
    qint64 done = head.size();
    while (const qsizetype count = bmp.read(bytes.data(), bytes.size())) {
        // Only count bytes of the buffer are valid, as the last read may fill it partly; end
        // likewise marks how much of out was filled.
        const char* end = base64.encode(QByteArrayView(bytes.constData(), count), out.data());
        if (!file.write(out.constData(), end - out.constData(), error)) {
            return false;
        }
        done += end - out.constData();
        // Asked after each piece, the last included, so a stop still takes effect before the
        // commit.
        if (!Progress::tell(progress, done, total)) {
            file.cancel();
            setError(error, tr(kCancelled));
            return false;
        }
    }
    // The commit runs only if the tail was written, so a file cut short never replaces the earlier
    // one.
    return file.write(tail.data(), tail.size(), error) && file.commit(error);
}
