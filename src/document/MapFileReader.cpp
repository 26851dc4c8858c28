#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "document/CourseFile.h"
#include "document/JsonParser.h"
#include "document/JsonValues.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/ObjectKinds.h"
#include "platform/BmpRows.h"
#include "platform/Pictures.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"

namespace MapFile {
namespace {

void setError(QString* error, const QString& reason) {
    if (error) {
        *error = reason;
    }
}

// One of the reasons of MapFile.h, in the user's language.
QString reason(const char* english) {
    return QCoreApplication::translate("MapFile", english);
}

// Feeds a map file's UTF-8 text to the parser in pieces. The background's base64 text is
// decoded as it streams past, and a BMP of the kind this program writes is decoded from those
// bytes into the picture row by row as they arrive.
class Reader {
public:
    explicit Reader(qint64 textSize)
        : mParser(boost::json::parse_options{}, &mDecoder,
                  static_cast<qsizetype>(textSize / 4 * 3 + 3)) {}

    // False when the text cannot be a map file that opens; then why says so, or is empty when
    // the text is not JSON.
    bool write(const char* data, size_t size) {
        const char* const end = data + size;
        while (data < end) {
            // Inside the background's text, base64 characters and the escaped line breaks go
            // straight to the decoder: they are valid JSON string characters that the parser
            // would only pass on. Anything else goes through the parser, which takes up the
            // string where this left off.
            if (mParser.handler().inBackground() && mPlainTail) {
                data = decodeBase64(data, end);
                if (data == end) {
                    break;
                }
            }
            // In slices, so that the rows are decoded while the bytes are still in the cache.
            constexpr size_t kSlice = 256 * 1024;
            const size_t count = std::min(kSlice, static_cast<size_t>(end - data));
            boost::json::error_code ec;
            const size_t used = mParser.write_some(true, data, count, ec);
            if (ec || used != count) {
                return false;  // less was used: more text follows the JSON value
            }
            // The parser holds no part of an escape sequence or of a UTF-8 character when the
            // slice ends in plain characters.
            mPlainTail = std::all_of(data + count - std::min<size_t>(count, 6), data + count,
                                     [](char c) { return c != '\\' && (c & 0x80) == 0; });
            data += count;
            if (!readRows()) {
                return false;
            }
        }
        return readRows();
    }

    bool finish(Content& content, QString* error) {
        if (!mWhy.isEmpty()) {
            setError(error, mWhy);
            return false;
        }
        boost::json::error_code ec;
        mParser.write_some(false, nullptr, 0, ec);
        if (ec || !mParser.done()) {
            setError(error, reason(kNotJson));
            return false;
        }
        boost::json::value top = mParser.handler().stack.release();
        if (!top.is_object()) {
            setError(error, reason(kNotObject));
            return false;
        }
        content.members = std::move(top.get_object());
        const boost::json::value* background = content.members.if_contains(kBackground);
        if (!background || !background->is_string()) {
            setError(error, reason(kNoBackground));
            return false;
        }
        if (!mParser.handler().backgroundOk()) {
            setError(error, reason(kBadBase64));
            return false;
        }
        // Taken out with the other members kept in their order: erasing it would move the
        // last member into its place, and a member the program does not know would be
        // written back elsewhere.
        boost::json::object rest(content.members.storage());
        rest.reserve(content.members.size());
        for (auto& member : content.members) {
            if (member.key() != kBackground) {
                rest.emplace(member.key(), std::move(member.value()));
            }
        }
        content.members = std::move(rest);
        if (mRows.state() == BmpRows::Reader::State::Done) {
            content.background = mRows.take();
        }
        mRows = {};  // a picture cut short is decoded the usual way, from its whole bytes
        content.backgroundBytes = mDecoder.take();
        return true;
    }

    // Why the text was refused while it was read (empty: it is not JSON).
    const QString& why() const { return mWhy; }

private:
    // Decodes base64 characters and \\r, \\n escapes; returns where the first other character
    // (or an escape that the piece cuts off) starts.
    const char* decodeBase64(const char* p, const char* end) {
        while (p < end) {
            const char* run = p;
            while (p < end && kBase64[static_cast<unsigned char>(*p)]) {
                ++p;
            }
            if (p > run) {
                mDecoder.feed(run, static_cast<size_t>(p - run));
            }
            if (end - p >= 2 && p[0] == '\\' && (p[1] == 'r' || p[1] == 'n')) {
                p += 2;
                continue;
            }
            break;
        }
        mPlainTail = false;
        return p;
    }

    static constexpr std::array<bool, 256> kBase64 = [] {
        std::array<bool, 256> table{};
        for (const char c : std::string_view(
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=")) {
            table[static_cast<unsigned char>(c)] = true;
        }
        return table;
    }();

    bool readRows() {
        if (mDecoder.starts() == 0) {
            return true;
        }
        if (mDecoder.starts() != mRowsOf) {
            mRows = {};  // a later "background" member: the last one counts
            mRowsOf = mDecoder.starts();
        }
        const QByteArrayView bytes = mDecoder.decoded();
        switch (mRows.feed(bytes.data(), bytes.size())) {
            case BmpRows::Reader::State::Refused:
                mWhy = reason(kBadPicture) + u' ' + mRows.why();
                return false;
            case BmpRows::Reader::State::NoMemory:
                mWhy = reason(kNoMemory);
                return false;
            default:
                return true;
        }
    }

    Base64Lines::Decoder mDecoder;
    JsonParsing::Parser mParser;
    BmpRows::Reader mRows;
    int mRowsOf = 0;
    bool mPlainTail = false;
    QString mWhy;
};

// A JPEG or PNG site is decoded once the file is read, on a thread of its own, while the
// progress is told: a big one takes seconds.
bool decodePicture(Content& content, QString* error, Progress* progress,
                   SitePreview* preview = nullptr) {
    if (!content.background.isNull()) {
        return true;  // decoded while it was read
    }
    QString why;
    bool cancelled = false;
    content.background =
        Pictures::decodeWatched(content.backgroundBytes, &why, progress, &cancelled, preview);
    if (cancelled) {
        setError(error, reason(kCancelled));
        return false;
    }
    if (content.background.isNull()) {
        setError(error, why.isEmpty() ? reason(kBadPicture) : reason(kBadPicture) + u' ' + why);
        return false;
    }
    return true;
}

}  // namespace

namespace {
// Runs a read, turning what the parser throws into a reason.
template <class Read>
bool guarded(QString* error, Read read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        setError(error, reason(kNoMemory));
    } catch (const std::exception&) {
        setError(error, reason(kNotJson));  // e.g. a string too long for Boost.JSON
    }
    return false;
}

// The text's first bytes: a byte order mark is skipped.
qsizetype markLength(const char* data, qint64 size) {
    return size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}
}  // namespace

bool read(QByteArray utf8, Content& content, QString* error) {
    return guarded(error, [&] {
        const qsizetype bom = markLength(utf8.constData(), utf8.size());
        Reader reader(utf8.size());
        const bool written =
            reader.write(utf8.constData() + bom, static_cast<size_t>(utf8.size() - bom));
        utf8 = QByteArray();  // parsed: the text is no longer needed
        if (!written) {
            setError(error, reader.why().isEmpty() ? reason(kNotJson) : reader.why());
            return false;
        }
        return reader.finish(content, error) && checkCourse(content.members, error) &&
               decodePicture(content, error, nullptr);
    });
}

bool readFile(const QString& path, Content& content, QString* error, Progress* progress,
              SitePreview* preview) {
    return guarded(error, [&] {
        std::optional<Reader> reader;
        bool refused = false;
        bool cancelled = false;
        const auto take = [&](const char* data, qint64 size, qint64 done, qint64 total) {
            if (!reader) {
                reader.emplace(total);
                const qsizetype bom = markLength(data, size);
                data += bom;
                size -= bom;
            }
            if (!reader->write(data, static_cast<size_t>(size))) {
                refused = true;
                return false;
            }
            if (!Progress::tell(progress, done, total)) {
                cancelled = true;
                return false;
            }
            return true;
        };
        if (!TextFile::readPieces(path, take, error)) {
            if (cancelled) {
                setError(error, reason(kCancelled));
            } else if (refused) {
                setError(error, reader->why().isEmpty() ? reason(kNotJson) : reader->why());
            }
            return false;
        }
        if (!reader) {
            reader.emplace(0);  // an empty file
        }
        return reader->finish(content, error) && checkCourse(content.members, error) &&
               decodePicture(content, error, progress, preview);
    });
}

// ---- Loading what was read ----

namespace {

std::string pylonKey(size_t position) {
    return kPylon + std::to_string(position);
}

// The settings that the file holds, in the order in which they are read: the first four are
// the grid's, whose setters tell an open Grid palette.
struct SettingKey {
    const char* key;
    qint64 MapSettings::*integer;  // null: ShowGrid, the one yes-or-no setting
};
constexpr std::array<SettingKey, 10> kSettingsInOrder{{
    {kGridHorzontal, &MapSettings::GridHorzontal},
    {kGridHorzontalMax, &MapSettings::GridHorizMax},
    {kShowGrid, nullptr},
    {kGridSize, &MapSettings::GridSize},
    {kGateDivWidth, &MapSettings::GateDivWidth},
    {kGateWidth, &MapSettings::GateWidth},
    {kConeSize, &MapSettings::ConeSize},
    {kDirectionalSize, &MapSettings::DirectionalSize},
    {kPointerSize, &MapSettings::PointerSize},
    {kSlalomWidth, &MapSettings::SlalomWidth},
}};

// The settings of a map file over those of the map it replaces, read in the file's order up
// to the first key that is missing or does not convert; says how many were read. When one is
// missing, the settings read before it keep their new values, the others their old ones, and
// the widths and sizes fall back to the values a new canvas has.
size_t readSettings(MapSettings& settings, const boost::json::object& members) {
    size_t read = 0;
    for (const SettingKey& setting : kSettingsInOrder) {
        const boost::json::value* value = members.if_contains(setting.key);
        if (setting.integer) {
            const std::optional<qint64> number = JsonValues::integer(value);
            if (!number) {
                break;
            }
            settings.*setting.integer = *number;
        } else {
            const std::optional<bool> yes = JsonValues::boolean(value);
            if (!yes) {
                break;
            }
            settings.ShowGrid = *yes;
        }
        ++read;
    }
    if (read < kSettingsInOrder.size()) {
        settings.GateWidth = MapDefaults::kGateWidth;
        settings.SlalomWidth = MapDefaults::kSlalomWidth;
        settings.ConeSize = MapDefaults::kObjectSize;
        settings.DirectionalSize = MapDefaults::kObjectSize;
        settings.PointerSize = MapDefaults::kObjectSize;
    }
    return read;
}

// Tells whoever follows the grid's setters (an open Grid palette) of the grid settings that
// were read, in the order and with the values that their setters would have told.
void announceGridSettings(MapDocument& map, const MapSettings& read, size_t count) {
    const std::array<std::function<void()>, 4> tell{
        [&] { Q_EMIT map.gridHorzontalSet(read.GridHorzontal); },
        [&] { Q_EMIT map.gridHorizMaxSet(read.GridHorizMax); },
        [&] { Q_EMIT map.showGridSet(read.ShowGrid); },
        [&] { Q_EMIT map.gridSizeSet(read.GridSize); },
    };
    for (size_t i = 0; i < std::min(count, tell.size()); ++i) {
        tell[i]();
    }
}

// The entries of the "objects" member, whose string holds the JSON text of the list; null
// when the member is missing, not a string, or its text is not JSON.
boost::json::value objectList(const boost::json::object& members) {
    boost::json::value list;
    const boost::json::value* text = members.if_contains(kObjects);
    if (!text || !text->is_string() ||
        !JsonValues::parse(std::string_view(text->get_string()), list)) {
        return nullptr;
    }
    return list;
}

// The object of the entry at a position in the list, without its picture, and its kind; null
// when the entry cannot be read.
CanvasObjectRef readObject(const boost::json::value& element, size_t position, QObject* window,
                           const ObjectKind*& kind) {
    const boost::json::object* entry = element.if_object();
    if (!entry) {
        return nullptr;
    }
    // An entry without a kind is an orange cone.
    kind = nullptr;
    if (const boost::json::value* type = entry->if_contains(kType)) {
        const std::optional<QString> name = JsonValues::text(type);
        kind = name ? ObjectKinds::find(*name) : nullptr;
    } else {
        kind = ObjectKinds::find(QStringLiteral("cone"));
    }
    if (!kind || kind->picture().isNull()) {
        return nullptr;
    }
    const QImage& picture = kind->picture();
    auto object = std::make_shared<CanvasObject>(window, picture.width(), picture.height());
    object->type = QLatin1String(kind->name);

    const auto index = JsonValues::integer(entry->if_contains(pylonKey(position)));
    const auto caption = JsonValues::text(entry->if_contains(kCaption));
    const auto diffAngle = JsonValues::number(entry->if_contains(kDiffAngle));
    const auto left = JsonValues::integer(entry->if_contains(kLeft));
    const auto top = JsonValues::integer(entry->if_contains(kTop));
    const auto rotation = JsonValues::number(entry->if_contains(kRotation));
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

}  // namespace

void load(MapDocument& map, Content&& content, QObject* window) {
    MapDocument::Whole whole;
    whole.settings = map.settings();
    const size_t settingsRead = readSettings(whole.settings, content.members);
    whole.course = readCourse(content.members);
    whole.background = std::move(content.background);
    whole.backgroundBytes = std::move(content.backgroundBytes);

    // The objects, in list order, each drawn at its group's size. The first entry that cannot
    // be read ends the list quietly: the entries before it stay, it and the entries after it
    // are dropped.
    const boost::json::value list = objectList(content.members);
    if (const boost::json::array* entries = list.if_array()) {
        whole.objects.reserve(entries->size());
        // One picture for each kind at its group's size, shared by all its objects.
        std::vector<std::pair<const ObjectKind*, QImage>> sized;
        for (size_t i = 0; i < entries->size(); ++i) {
            const ObjectKind* kind = nullptr;
            CanvasObjectRef object = readObject((*entries)[i], i, window, kind);
            if (!object) {
                break;
            }
            auto at = std::find_if(sized.begin(), sized.end(),
                                   [kind](const auto& entry) { return entry.first == kind; });
            if (at == sized.end()) {
                at = sized.insert(sized.end(),
                                  {kind, MapDocument::pictureAtSize(
                                             kind->picture(), whole.settings.sizeOf(kind->group))});
            }
            object->pix->setPicture(at->second);
            whole.objects.push_back(std::move(object));
        }
    }

    const MapSettings read = whole.settings;
    map.replace(std::move(whole));
    announceGridSettings(map, read, settingsRead);
    // What an open Grid palette did as it followed the settings is no step to undo.
    map.clearHistory();
}

}  // namespace MapFile
