/*
 * Turns a canvas into the bytes of a map file and puts them on disk. The whole document is built
 * in memory first, so a missing or unencodable background ends the save before the file at the
 * path is touched. An empty result is the failure signal between the two steps.
 */
#include "canvas/MapFileWriter.h"

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/MapFile.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"

QByteArray MapFileWriter::documentText(const ObjectContainerCanvas& canvas, QString* error) {
    if (!canvas.hasBackdrop()) {
        if (error) {
            *error = QString::fromLatin1(kNoBackground);
        }
        return {};
    }
    // Encoded before any JSON is begun, so a failure here leaves no half-built document to
    // discard.
    const QByteArray bmp = Pictures::encodeBmp(canvas.backdrop());
    if (bmp.isEmpty()) {
        if (error) {
            *error = QStringLiteral("The background picture could not be encoded as BMP.");
        }
        return {};
    }
    const QByteArray objects = canvas.getAllCanvasObjects();

    // The base64 text is written straight into the file's bytes, which are sized for it up
    // front; the rest is small (the objects' text at most doubles when escaped).
    QByteArray text;
    text.reserve(MapFile::JsonWriter::base64LinesSize(bmp.size()) + 2 * objects.size() + 512);
    MapFile::JsonWriter json(text);
    json.beginObject();
    json.key(MapFile::kObjects);
    // The objects' text goes in as one escaped JSON string, not as nested JSON, so a reader has to
    // unescape it before parsing the objects.
    json.string(QByteArrayView(objects));
    json.key(MapFile::kBackground);
    json.base64Lines(bmp);
    json.key(MapFile::kGridSize);
    // This and the values below come from Globals, not from the canvas passed in, so they are
    // whatever Globals holds at the time of the call.
    json.integer(Globals::GridSize());
    json.key(MapFile::kGridHorzontal);
    json.integer(Globals::GridHorzontal());
    json.key(MapFile::kGridHorzontalMax);
    json.integer(Globals::GridHorizMax());
    json.key(MapFile::kShowGrid);
    json.boolean(Globals::ShowGrid());
    json.key(MapFile::kGateDivWidth);
    json.integer(Globals::GateDivWidth());
    json.key(MapFile::kGateWidth);
    json.integer(Globals::GateWidth());
    json.key(MapFile::kConeSize);
    json.integer(Globals::ConeSize);
    json.key(MapFile::kDirectionalSize);
    json.integer(Globals::DirectionalSize);
    json.key(MapFile::kPointerSize);
    json.integer(Globals::PointerSize);
    json.key(MapFile::kSlalomWidth);
    json.integer(Globals::SlalomWidth());
    json.endObject();
    text += '\n';
    return text;
}

bool MapFileWriter::write(const ObjectContainerCanvas& canvas, const QString& path,
                          QString* error) {
    const QByteArray text = documentText(canvas, error);
    // A finished document ends in a newline and is never empty, so this catches failures only;
    // error, if given, is already set.
    if (text.isEmpty()) {
        return false;
    }
    return TextFile::writeReplace(path, text, error);
}
