// The canvas's side of the map file: the objects as JSON text, and the map rebuilt from a map
// file's text.
#include <string>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/MapFile.h"
#include "document/ObjectKinds.h"

namespace {

std::string pylonKey(size_t position) {
    return MapFile::kPylon + std::to_string(position);
}

// Reads the settings in the file's order, each through its setter; stops at the first key
// that is missing or does not convert and says whether all were read.
bool readSettingsInOrder(const boost::json::object& members) {
    const auto integer = [&members](const char* key, auto set) {
        const std::optional<qint64> value = MapFile::integer(members.if_contains(key));
        if (value) {
            set(*value);
        }
        return value.has_value();
    };
    const auto boolean = [&members](const char* key, auto set) {
        const std::optional<bool> value = MapFile::boolean(members.if_contains(key));
        if (value) {
            set(*value);
        }
        return value.has_value();
    };
    return integer(MapFile::kGridHorzontal, Globals::setGridHorzontal) &&
           integer(MapFile::kGridHorzontalMax, Globals::setGridHorizMax) &&
           boolean(MapFile::kShowGrid, Globals::setShowGrid) &&
           integer(MapFile::kGridSize, Globals::setGridSize) &&
           integer(MapFile::kGateDivWidth, Globals::setGateDivWidth) &&
           integer(MapFile::kGateWidth, Globals::setGateWidth) &&
           integer(MapFile::kConeSize, [](qint64 v) { Globals::ConeSize = v; }) &&
           integer(MapFile::kDirectionalSize, [](qint64 v) { Globals::DirectionalSize = v; }) &&
           integer(MapFile::kPointerSize, [](qint64 v) { Globals::PointerSize = v; }) &&
           integer(MapFile::kSlalomWidth, Globals::setSlalomWidth);
}

// The settings of a map file. When one is missing or does not convert, the settings read
// before it keep their new values, the others their old ones, and the widths and sizes
// fall back to the values a new canvas has.
void readSettings(const boost::json::object& members) {
    if (!readSettingsInOrder(members)) {
        Globals::setGateWidth(15);
        Globals::setSlalomWidth(25);
        Globals::ConeSize = 100;
        Globals::DirectionalSize = 100;
        Globals::PointerSize = 100;
    }
}

// The entries of the "objects" member, whose string holds the JSON text of the list; null
// when the member is missing, not a string, or its text is not JSON.
boost::json::value objectList(const boost::json::object& members) {
    boost::json::value list;
    const boost::json::value* text = members.if_contains(MapFile::kObjects);
    if (!text || !text->is_string() ||
        !MapFile::parseJson(std::string_view(text->get_string()), list)) {
        return nullptr;
    }
    return list;
}

// The object of the entry at a position in the list, with the kind's picture at its natural
// size; null when the entry cannot be read.
CanvasObjectRef readObject(const boost::json::value& element, size_t position, QWidget* window) {
    const boost::json::object* entry = element.if_object();
    if (!entry) {
        return nullptr;
    }
    // An entry without a kind is an orange cone.
    const ObjectKind* kind = nullptr;
    if (const boost::json::value* type = entry->if_contains(MapFile::kType)) {
        const std::optional<QString> name = MapFile::text(type);
        kind = name ? ObjectKinds::find(*name) : nullptr;
    } else {
        kind = ObjectKinds::find(QStringLiteral("cone"));
    }
    if (!kind || kind->picture().isNull()) {
        return nullptr;
    }
    const QImage& picture = kind->picture();
    auto object = std::make_shared<CanvasObject>(window, picture.width(), picture.height());
    object->pix->setPicture(picture);
    object->type = QLatin1String(kind->name);

    const auto index = MapFile::integer(entry->if_contains(pylonKey(position)));
    const auto caption = MapFile::text(entry->if_contains(MapFile::kCaption));
    const auto diffAngle = MapFile::number(entry->if_contains(MapFile::kDiffAngle));
    const auto left = MapFile::integer(entry->if_contains(MapFile::kLeft));
    const auto top = MapFile::integer(entry->if_contains(MapFile::kTop));
    const auto rotation = MapFile::number(entry->if_contains(MapFile::kRotation));
    if (!index || !caption || !diffAngle || !left || !top || !rotation) {
        return nullptr;
    }
    object->Index = *index;
    object->Caption = *caption;
    object->diffAngle = *diffAngle;
    object->Left = *left;
    object->Top = *top;
    object->rotation = *rotation;
    return object;
}

// Replaces the canvas's map by a map file's content, which has been read and checked whole.
void putOnCanvas(ObjectContainerCanvas& canvas, MapFile::Content&& content) {
    canvas.DeselectAll();
    canvas.RemoveAllObjects();
    canvas.clearBackdrop();
    canvas.mp = std::move(content.backgroundBytes);
    readSettings(content.members);
    canvas.setBackdrop(std::move(content.background));

    // The objects, in list order. The first entry that cannot be read ends the list quietly:
    // the entries before it stay, it and the entries after it are dropped.
    const boost::json::value list = objectList(content.members);
    if (const boost::json::array* entries = list.if_array()) {
        for (size_t i = 0; i < entries->size(); ++i) {
            CanvasObjectRef object = readObject((*entries)[i], i, canvas.window());
            if (!object) {
                break;
            }
            canvas.mCanvasObjects.push_back(std::move(object));
        }
    }

    canvas.ResizeAllCones(Globals::ConeSize);
    canvas.ResizeAllDirectionals(Globals::DirectionalSize);
    canvas.ResizeAllPointers(Globals::PointerSize);
    Q_EMIT canvas.mapLoaded();
    canvas.Redraw();
}

}  // namespace

QByteArray ObjectContainerCanvas::getAllCanvasObjects() const {
    if (mCanvasObjects.empty()) {
        return QByteArrayLiteral("{}");
    }
    QByteArray text;
    MapFile::JsonWriter json(text);
    json.beginArray();
    for (size_t i = 0; i < mCanvasObjects.size(); ++i) {
        const CanvasObject& object = *mCanvasObjects[i];
        json.beginObject();
        json.key(pylonKey(i));
        json.integer(object.Index);
        json.key(MapFile::kCaption);
        json.string(object.Caption);
        json.key(MapFile::kDiffAngle);
        json.number(object.diffAngle);
        json.key(MapFile::kLeft);
        json.integer(object.Left);
        json.key(MapFile::kTop);
        json.integer(object.Top);
        json.key(MapFile::kType);
        json.string(object.type);
        json.key(MapFile::kRotation);
        json.number(object.rotation);
        json.endObject();
    }
    json.endArray();
    return text;
}

bool ObjectContainerCanvas::AddObjects(const QString& text, QString* error) {
    // Everything that can make the file unusable is found before the map is touched.
    MapFile::Content content;
    if (!MapFile::read(QStringView(text), content, error)) {
        return false;
    }
    putOnCanvas(*this, std::move(content));
    return true;
}

bool ObjectContainerCanvas::AddObjectsUtf8(QByteArray text, QString* error) {
    MapFile::Content content;
    if (!MapFile::read(std::move(text), content, error)) {
        return false;
    }
    putOnCanvas(*this, std::move(content));
    return true;
}
