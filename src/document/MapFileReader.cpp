#include <QCoreApplication>
#include <QElapsedTimer>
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
// bytes into the picture row by row as they arrive; unless its bytes are kept, each row's
// bytes are let go once it is in the picture.
class Reader {
public:
    explicit Reader(qint64 textSize, Keep keep = Keep::Bytes)
        : mParser(boost::json::parse_options{}, &mDecoder,
                  static_cast<qsizetype>(textSize / 4 * 3 + 3)),
          mKeepBytes(keep == Keep::Bytes) {}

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
        const bool decoded = mRows.state() == BmpRows::Reader::State::Done;
        if (decoded) {
            content.background = mRows.take();
        } else if (mDecoder.dropped() > 0) {
            // A picture cut short is decoded the usual way, from its whole bytes, some of which
            // are gone: the file must be read again keeping them.
            mPartBytes = true;
            return false;
        }
        mRows = {};
        content.backgroundBytes = mDecoder.take();
        if (decoded && !mKeepBytes) {
            content.backgroundBytes = QByteArray();
        }
        return true;
    }

    // finish() failed only because the bytes of a picture that it must decode whole were let
    // go while they were read.
    bool partBytes() const { return mPartBytes; }

    // Why the text was refused while it was read (empty: it is not JSON).
    const QString& why() const { return mWhy; }
    // The rows of a BMP background read so far.
    const BmpRows::Reader& rows() const { return mRows; }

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
        switch (mRows.feed(bytes.data(), bytes.size(), mDecoder.dropped())) {
            case BmpRows::Reader::State::Refused:
                mWhy = reason(kBadPicture) + u' ' + mRows.why();
                return false;
            case BmpRows::Reader::State::NoMemory:
                mWhy = reason(kNoMemory);
                return false;
            case BmpRows::Reader::State::Rows:
            case BmpRows::Reader::State::Done:
                if (!mKeepBytes) {
                    mDecoder.drop(static_cast<qsizetype>(mRows.neededFrom() - mDecoder.dropped()));
                }
                return true;
            default:
                return true;
        }
    }

    Base64Lines::Decoder mDecoder;
    JsonParsing::Parser mParser;
    BmpRows::Reader mRows;
    int mRowsOf = 0;
    bool mPlainTail = false;
    bool mKeepBytes = true;
    bool mPartBytes = false;
    QString mWhy;
};

// A JPEG or PNG site is decoded once the file is read, on a thread of its own, while the
// progress is told: a big one takes seconds.
bool decodePicture(Content& content, QString* error, Progress* progress,
                   SitePreview* preview = nullptr) {
    if (!content.background.isNull()) {
        return true;  // decoded while it was read
    }
    if (preview && preview->opensPending()) {
        QSize site;
        QImage reduced = Pictures::reducedJpeg(content.backgroundBytes, *preview, &site);
        if (!reduced.isNull()) {
            content.siteSize = site;
            content.sitePreview = std::move(reduced);
            return true;
        }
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
// How often a BMP site's rows read so far are shown while its map file is read: after this
// long, or once another eighth of them is in.
constexpr qint64 kRowsShownEveryMs = 100;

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
              SitePreview* preview, Keep keep) {
    return guarded(error, [&] {
        std::optional<Reader> reader;
        bool refused = false;
        bool cancelled = false;
        // A large BMP site is seen as its rows stream in, from every few of its rows and
        // columns, shown every little while.
        BmpRows::Sample sample;
        int reduction = preview ? 0 : 1;
        QElapsedTimer shown;
        int rowsShown = 0;
        const auto showRows = [&] {
            const QImage& rows = reader->rows().picture();
            if (reduction == 0 && !rows.isNull()) {
                reduction = preview->reduction(rows.size());
                shown.start();
            }
            if (reduction <= 1 || !sample.follow(reader->rows(), reduction)) {
                return;
            }
            const int read = reader->rows().rowsRead();
            if (read > rowsShown &&
                (shown.elapsed() >= kRowsShownEveryMs || read - rowsShown >= rows.height() / 8)) {
                preview->show(sample.picture(), sample.site());
                rowsShown = read;
                shown.restart();
            }
        };
        const auto take = [&](const char* data, qint64 size, qint64 done, qint64 total) {
            if (!reader) {
                reader.emplace(total, keep);
                const qsizetype bom = markLength(data, size);
                data += bom;
                size -= bom;
            }
            if (!reader->write(data, static_cast<size_t>(size))) {
                refused = true;
                return false;
            }
            if (preview) {
                showRows();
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
        if (!reader->finish(content, error)) {
            if (!reader->partBytes()) {
                return false;
            }
            reader.reset();
            content = Content();
            if (!readFile(path, content, error, progress, preview, Keep::Bytes)) {
                return false;
            }
        } else if (!checkCourse(content.members, error) ||
                   !decodePicture(content, error, progress, preview)) {
            return false;
        }
        if (keep == Keep::PictureOnly) {
            content.backgroundBytes = QByteArray();
        }
        return true;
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

// Builds the values of a JSON text as JsonParsing::Handler does, except that the elements of
// a top-level array are handed to take() one by one as each is complete, and not kept: a list
// of many entries is never held whole.
template <class Take>
class EntryHandler {
public:
    static constexpr std::size_t max_object_size = JsonParsing::Handler::max_object_size;
    static constexpr std::size_t max_array_size = JsonParsing::Handler::max_array_size;
    static constexpr std::size_t max_key_size = JsonParsing::Handler::max_key_size;
    static constexpr std::size_t max_string_size = JsonParsing::Handler::max_string_size;

    explicit EntryHandler(Take take) : mTake(std::move(take)) {}

    bool on_document_begin(boost::json::error_code& ec) { return mValues.on_document_begin(ec); }
    bool on_document_end(boost::json::error_code& ec) { return mValues.on_document_end(ec); }
    bool on_object_begin(boost::json::error_code& ec) {
        ++mDepth;
        return mValues.on_object_begin(ec);
    }
    bool on_object_end(std::size_t n, boost::json::error_code& ec) {
        --mDepth;
        return mValues.on_object_end(n, ec) && took();
    }
    bool on_array_begin(boost::json::error_code& ec) {
        if (mDepth++ == 0) {
            mList = true;
            return true;
        }
        return mValues.on_array_begin(ec);
    }
    bool on_array_end(std::size_t n, boost::json::error_code& ec) {
        if (--mDepth == 0 && mList) {
            return true;
        }
        return mValues.on_array_end(n, ec) && took();
    }
    bool on_key_part(boost::json::string_view s, std::size_t n, boost::json::error_code& ec) {
        return mValues.on_key_part(s, n, ec);
    }
    bool on_key(boost::json::string_view s, std::size_t n, boost::json::error_code& ec) {
        return mValues.on_key(s, n, ec);
    }
    bool on_string_part(boost::json::string_view s, std::size_t n, boost::json::error_code& ec) {
        return mValues.on_string_part(s, n, ec);
    }
    bool on_string(boost::json::string_view s, std::size_t n, boost::json::error_code& ec) {
        return mValues.on_string(s, n, ec) && took();
    }
    bool on_number_part(boost::json::string_view s, boost::json::error_code& ec) {
        return mValues.on_number_part(s, ec);
    }
    bool on_int64(std::int64_t i, boost::json::string_view s, boost::json::error_code& ec) {
        return mValues.on_int64(i, s, ec) && took();
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view s, boost::json::error_code& ec) {
        return mValues.on_uint64(u, s, ec) && took();
    }
    bool on_double(double d, boost::json::string_view s, boost::json::error_code& ec) {
        return mValues.on_double(d, s, ec) && took();
    }
    bool on_bool(bool b, boost::json::error_code& ec) { return mValues.on_bool(b, ec) && took(); }
    bool on_null(boost::json::error_code& ec) { return mValues.on_null(ec) && took(); }
    bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

private:
    // A value is complete; when it is an element of the top-level array, it goes to take().
    bool took() {
        if (mList && mDepth == 1) {
            const boost::json::value entry = mValues.stack.release();
            mValues.stack.reset();
            mTake(entry);
        }
        return true;
    }

    JsonParsing::Handler mValues{nullptr, 0};
    Take mTake;
    int mDepth = 0;
    bool mList = false;  // the text is an array
};

// Hands each entry of the "objects" member, whose string holds the JSON text of the list, to
// take() in order. False when the member is missing or not a string, or its text is not JSON
// (take() may have been given entries before that was found).
template <class Take>
bool forEachObjectEntry(const boost::json::object& members, Take take) {
    const boost::json::value* text = members.if_contains(kObjects);
    if (!text || !text->is_string()) {
        return false;
    }
    const boost::json::string& list = text->get_string();
    try {
        boost::json::basic_parser<EntryHandler<Take>> parser(boost::json::parse_options{},
                                                             std::move(take));
        boost::json::error_code ec;
        const size_t used = parser.write_some(false, list.data(), list.size(), ec);
        return !ec && used == list.size();
    } catch (const std::exception&) {
        return false;  // out of memory, or a string longer than Boost.JSON holds
    }
}

// The object of the entry at a position in the list, without its picture and its kind's name,
// and its kind; null when the entry cannot be read.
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
    whole.siteSize = content.siteSize;
    whole.sitePreview = std::move(content.sitePreview);

    // The objects, in list order, each drawn at its group's size, made as the list's text is
    // parsed. The first entry that cannot be read ends the list quietly: the entries before it
    // stay, it and the entries after it are dropped. A list that is not JSON gives none.
    struct Sized {
        const ObjectKind* kind;
        QImage picture;
        QString type;
    };
    // One picture and one kind's name for each kind at its group's size, shared by all its
    // objects.
    std::vector<Sized> sized;
    size_t position = 0;
    bool ended = false;
    const auto take = [&](const boost::json::value& entry) {
        if (ended) {
            return;
        }
        const ObjectKind* kind = nullptr;
        CanvasObjectRef object = readObject(entry, position++, window, kind);
        if (!object) {
            ended = true;
            return;
        }
        auto at = std::find_if(sized.begin(), sized.end(),
                               [kind](const Sized& entry) { return entry.kind == kind; });
        if (at == sized.end()) {
            at = sized.insert(
                sized.end(),
                {kind,
                 MapDocument::pictureAtSize(kind->picture(), whole.settings.sizeOf(kind->group)),
                 QLatin1String(kind->name)});
        }
        object->pix->setPicture(at->picture);
        object->type = at->type;
        whole.objects.push_back(std::move(object));
    };
    if (!forEachObjectEntry(content.members, take)) {
        whole.objects.clear();
    }

    // What is left of the file (the objects' text among it) is not needed any more.
    content.members = boost::json::object();

    const MapSettings read = whole.settings;
    map.replace(std::move(whole));
    announceGridSettings(map, read, settingsRead);
    // What an open Grid palette did as it followed the settings is no step to undo.
    map.clearHistory();
}

}  // namespace MapFile
