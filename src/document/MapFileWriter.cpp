#include "document/MapFileWriter.h"

#include <string>

#include "document/JsonWriter.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"

QByteArray MapFile::objectsText(const MapDocument& map) {
    const std::vector<CanvasObjectRef>& objects = map.objects();
    if (objects.empty()) {
        return QByteArrayLiteral("{}");
    }
    QByteArray text;
    JsonWriter json(text);
    json.beginArray();
    for (size_t i = 0; i < objects.size(); ++i) {
        const CanvasObject& object = *objects[i];
        json.beginObject();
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

QByteArray MapFileWriter::documentText(const MapDocument& map, QString* error) {
    if (!map.hasBackground()) {
        if (error) {
            *error = QString::fromLatin1(kNoBackground);
        }
        return {};
    }
    const QByteArray bmp = Pictures::encodeBmp(map.background());
    if (bmp.isEmpty()) {
        if (error) {
            *error = QStringLiteral("The background picture could not be encoded as BMP.");
        }
        return {};
    }
    const QByteArray objects = MapFile::objectsText(map);
    const MapSettings& settings = map.settings();

    // The base64 text is written straight into the file's bytes, which are sized for it up
    // front; the rest is small (the objects' text at most doubles when escaped).
    QByteArray text;
    text.reserve(MapFile::JsonWriter::base64LinesSize(bmp.size()) + 2 * objects.size() + 512);
    MapFile::JsonWriter json(text);
    json.beginObject();
    json.key(MapFile::kObjects);
    json.string(QByteArrayView(objects));
    json.key(MapFile::kBackground);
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
    json.endObject();
    text += '\n';
    return text;
}

bool MapFileWriter::write(const MapDocument& map, const QString& path, QString* error) {
    const QByteArray text = documentText(map, error);
    if (text.isEmpty()) {
        return false;
    }
    return TextFile::writeReplace(path, text, error);
}
