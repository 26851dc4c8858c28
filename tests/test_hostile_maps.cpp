// Crafted map files and preferences files, made here from short descriptions, each with what
// a user meets: the map opens, opens in part as the reader's rules say (the objects end at the
// first entry that cannot be read; a setting that cannot be read ends the settings with the
// fallback widths and sizes), or is refused with a message and the map on screen stays as it
// was. Every map file also goes through the built program's --export-jpeg with its address
// space limited and a time limit: it must end with 0 or 1, never crash or hang.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <bit>
#include <boost/json.hpp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/Base64Lines.h"
#include "document/JsonValues.h"
#include "document/MapFile.h"
#include "palettes/WindowState.h"
#include "platform/Pictures.h"
#include "support/HostilePictures.h"
#include "support/Sanitizers.h"
#include "support/ScriptedDialogs.h"

namespace {

// What the program may use when it exports a map from the command line, and what this test
// may use as the window opens the files; how long each may take. AddressSanitizer reserves
// far more address space than it uses: no limit there.
constexpr rlim_t kChildAddressSpace = rlim_t{3} << 30;
constexpr rlim_t kWindowAddressSpace = rlim_t{2} << 30;
constexpr int kChildSeconds = 60;

// What stands at the path instead of a file's content.
enum class Special { None, Folder, Pipe, LinkToDevZero, Unreadable, LinkLoop, LinkToMap };

const QString kCouldNotOpen = QStringLiteral("The map file could not be opened.");

// ---- Pictures ----

// A site picture whose pixels differ from their neighbours.
QImage sitePicture() {
    QImage picture(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 40, y * 60, (x + y) * 20));
        }
    }
    return picture;
}

QByteArray siteBmp() {
    return Pictures::encodeBmp(sitePicture());
}

QByteArray siteBmpAsPng() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sitePicture().save(&buffer, "PNG");
    return png;
}

// The BMP with other sides written into its header (the pixels stay as they are).
QByteArray bmpClaiming(qint32 width, qint32 height) {
    QByteArray bmp = siteBmp();
    std::memcpy(bmp.data() + 18, &width, sizeof width);
    std::memcpy(bmp.data() + 22, &height, sizeof height);
    return bmp;
}

// A 6 x 4 BMP of 8-bit colours, run-length encoded, whose pixels end at once: none is set.
// Its colour 0 is 0x123456.
QByteArray runLengthBmpEndingAtOnce() {
    QByteArray bmp;
    const auto add = [&bmp](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bmp.append(static_cast<char>(value >> (8 * i) & 0xFF));
        }
    };
    bmp.append("BM");
    add(14 + 40 + 1024 + 2, 4);  // the file's size
    add(0, 4);
    add(14 + 40 + 1024, 4);  // where the pixels start
    for (const auto& [value, bytes] :
         {std::pair{40u, 4}, {6u, 4}, {4u, 4}, {1u, 2}, {8u, 2}, {1u, 4}, {2u, 4}}) {
        add(value, bytes);  // header size, sides, planes, bits, RLE8, the pixels' size
    }
    bmp.append(16, '\0');  // resolution and colours: none given
    for (quint32 i = 0; i < 256; ++i) {
        add(i == 0 ? 0x123456 : i * 0x010101, 4);
    }
    bmp.append("\0\1", 2);  // the end of the pixels
    return bmp;
}

// A 1 x 1 GIF whose logical screen is width x height: decoding gives a picture of the screen.
QByteArray gifClaiming(quint16 width, quint16 height) {
    QByteArray gif = QByteArray::fromHex(
        "474946383961010001008000"  // GIF89a, 1 x 1, a global table of 2 colours
        "ffffff000000"              // white, black
        "2c00000000010001000002024401003b");
    for (const auto& [at, side] : {std::pair{6, width}, {8, height}}) {
        gif[at] = static_cast<char>(side & 0xFF);
        gif[at + 1] = static_cast<char>(side >> 8);
    }
    return gif;
}

// ---- Map files ----

QByteArray jsonString(const QByteArray& text) {
    return QByteArray::fromStdString(
        boost::json::serialize(boost::json::string_view(text.constData(), size_t(text.size()))));
}

QByteArray backgroundMember(const QByteArray& picture) {
    return jsonString(Base64Lines::encode(picture));
}

// The ten settings as the program writes them, with the place of each in the reader's order.
struct Setting {
    const char* key;
    const char* inFile;
    int readAt;
    void (*apply)(MapSettings&, const QByteArray&);
};
// clang-format off
const Setting kSettings[] = {
    {"slGridSize", "70", 3, [](MapSettings& s, const QByteArray& v) { s.GridSize = v.toLongLong(); }},
    {"slGridHorzontal", "11", 0, [](MapSettings& s, const QByteArray& v) { s.GridHorzontal = v.toLongLong(); }},
    {"slGridHorzontalMax", "12", 1, [](MapSettings& s, const QByteArray& v) { s.GridHorizMax = v.toLongLong(); }},
    {"showGrid", "true", 2, [](MapSettings& s, const QByteArray& v) { s.ShowGrid = v == "true"; }},
    {"GateDivWidth", "13", 4, [](MapSettings& s, const QByteArray& v) { s.GateDivWidth = v.toLongLong(); }},
    {"GateWidth", "14", 5, [](MapSettings& s, const QByteArray& v) { s.GateWidth = v.toLongLong(); }},
    {"ConeSize", "20", 6, [](MapSettings& s, const QByteArray& v) { s.ConeSize = v.toLongLong(); }},
    {"DirectionalSize", "30", 7, [](MapSettings& s, const QByteArray& v) { s.DirectionalSize = v.toLongLong(); }},
    {"PointerSize", "80", 8, [](MapSettings& s, const QByteArray& v) { s.PointerSize = v.toLongLong(); }},
    {"SlalomWidth", "16", 9, [](MapSettings& s, const QByteArray& v) { s.SlalomWidth = v.toLongLong(); }},
};
// clang-format on
constexpr int kAllSettings = 10;

const char* const kEntryKeys[] = {"pylon", "caption", "diffAngle", "left",
                                  "top",   "type",    "rotation"};
const char* const kKinds[] = {"cone",        "marker_pointer",    "directional_left", "marker",
                              "directional", "directional_right", "pointer"};

bool isEntryKey(const QByteArray& key) {
    return std::any_of(std::begin(kEntryKeys), std::end(kEntryKeys),
                       [&key](const char* k) { return key == k; });
}

// Entry i of the objects list as the program writes it; the member `key` (pylon: the entry's
// pylon key) holds the JSON text `value` instead, or is left out when value is null.
QByteArray entryText(int i, const QByteArray& key = {}, const QByteArray& value = {}) {
    const QByteArray n = QByteArray::number(i);
    const std::pair<QByteArray, QByteArray> members[] = {
        {"pylon" + n, QByteArray::number(i * 10 + 1)},
        {"caption", "\"G" + n + "\""},
        {"diffAngle", "0.5"},
        {"left", QByteArray::number(i * 100 + 10)},
        {"top", "40"},
        {"type", QByteArray("\"") + kKinds[i % 7] + "\""},
        {"rotation", QByteArray::number(i * 0.25)}};
    QByteArrayList parts;
    for (const auto& [name, text] : members) {
        const bool given = name == key || (key == "pylon" && name.startsWith("pylon"));
        if (given && value.isNull()) {
            continue;
        }
        parts << "\"" + name + "\":" + (given ? value : text);
    }
    return "{" + parts.join(',') + "}";
}

// A map file: `entries` objects, the 6 x 4 site and the ten settings, in the program's own
// order and form. The member `key` holds the JSON text `value` instead (or is left out when
// value is null); an entry's key is changed in the second entry.
QByteArray mapFile(const QByteArray& key = {}, const QByteArray& value = {}, int entries = 3) {
    QByteArrayList list;
    for (int i = 0; i < entries; ++i) {
        list << (isEntryKey(key) && i == 1 ? entryText(i, key, value) : entryText(i));
    }
    std::vector<std::pair<QByteArray, QByteArray>> members = {
        {"objects", jsonString("[" + list.join(',') + "]")},
        {"background", backgroundMember(siteBmp())}};
    for (const Setting& setting : kSettings) {
        members.emplace_back(setting.key, setting.inFile);
    }
    QByteArrayList parts;
    for (const auto& [name, text] : members) {
        const bool given = name == key;
        if (given && value.isNull()) {
            continue;
        }
        parts << "\"" + name + "\":" + (given ? value : text);
    }
    return "{" + parts.join(',') + "}\n";
}

QByteArray nested(int levels, const QByteArray& inner = {}) {
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

QByteArray utf16(const QByteArray& utf8, bool bigEndian) {
    QByteArray bytes;
    for (const QChar c : QString::fromUtf8(utf8)) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + bytes;
}

// ---- What is on screen ----

// The settings of a map that a file can change.
QString describe(const MapSettings& s) {
    return QStringLiteral(
               "grid %1 horz %2 max %3 show %4 div %5 gate %6 cone %7 dir %8 ptr %9 "
               "slalom %10")
        .arg(s.GridSize)
        .arg(s.GridHorzontal)
        .arg(s.GridHorizMax)
        .arg(s.ShowGrid)
        .arg(s.GateDivWidth)
        .arg(s.GateWidth)
        .arg(s.ConeSize)
        .arg(s.DirectionalSize)
        .arg(s.PointerSize)
        .arg(s.SlalomWidth);
}

// The settings after opening a file whose `key` holds `value` and whose settings are read
// up to (not including) the one at settingsRead in the reader's order.
MapSettings expectedSettings(MapSettings s, int settingsRead, const QByteArray& key,
                             const QByteArray& value) {
    for (const Setting& setting : kSettings) {
        if (setting.readAt < settingsRead) {
            setting.apply(s, key == setting.key ? value : QByteArray(setting.inFile));
        }
    }
    if (settingsRead < kAllSettings) {
        s.GateWidth = 15;
        s.SlalomWidth = 25;
        s.ConeSize = s.DirectionalSize = s.PointerSize = 100;
    }
    return s;
}

quint64 bits(double value) {
    return std::bit_cast<quint64>(value);
}

// A whole number as JSON text writes it: 9223372036854775807, or 1e18.
qint64 wholeNumber(const QByteArray& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : static_cast<qint64>(text.toDouble());
}

// ---- The program on the command line ----

struct Run {
    int status = -1;  // -1: crashed, -2: did not finish in time
    QByteArray err;
};

// Runs --export-jpeg as a shell would, without a display, with the address space limited.
Run exportFromTheCommandLine(const QString& map, const QString& out) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
#ifndef MV_ADDRESS_SANITIZER
    process.setChildProcessModifier([] {
        const struct rlimit limit { kChildAddressSpace, kChildAddressSpace };
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    process.start(qEnvironmentVariable("MV_PROGRAM"), {"--export-jpeg", map, out});
    Run run;
    if (!process.waitForFinished(kChildSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        run.status = -2;
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.err = process.readAllStandardError();
    return run;
}

// Root reads a file whatever its permissions say.
bool rootReadsAnyway(Special special) {
    return special == Special::Unreadable && geteuid() == 0;
}

// Makes what stands at the path; false when it cannot be made here.
bool makeSpecial(Special special, const QString& path, const QString& goodMap) {
    const QByteArray name = QFile::encodeName(path);
    switch (special) {
        case Special::None:
            return true;
        case Special::Folder:
            return QDir().mkpath(path);
        case Special::Pipe:
            return mkfifo(name.constData(), 0600) == 0;
        case Special::LinkToDevZero:
            return QFile::link("/dev/zero", path);
        case Special::Unreadable: {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(mapFile()) > 0 &&
                   file.setPermissions(QFile::WriteOwner);
        }
        case Special::LinkLoop:
            return QFile::link(path + ".other", path) && QFile::link(path, path + ".other");
        case Special::LinkToMap:
            return QFile::link(goodMap, path);
    }
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Special)

class TestHostileMaps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // As the program itself does at start: sites up to the largest side can be opened.
        Pictures::allowLargePictures();
#ifndef MV_ADDRESS_SANITIZER
        // The window opens each file with the address space limited too. Only the soft limit:
        // the command line's runs set their own.
        QCOMPARE(getrlimit(RLIMIT_AS, &addressSpace), 0);
        struct rlimit limited = addressSpace;
        limited.rlim_cur = kWindowAddressSpace;
        QCOMPARE(setrlimit(RLIMIT_AS, &limited), 0);
#endif
    }
    void cleanupTestCase() {
        setrlimit(RLIMIT_AS, &addressSpace);
    }
    void init() {
        Globals::resetToStart();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->filePath("config")));
        dialogs = &ScriptedDialogs::install();
    }
    void cleanup() {
        if (window) {
            window->setDirty(false);
            delete window;
            window = nullptr;
        }
        QCOMPARE(dialogs->pending(), 0);
        ScriptedDialogs::uninstall();
        dir.reset();
    }

    void mapFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Special>("special");
        QTest::addColumn<int>("objects");        // how many objects load; -1: refused
        QTest::addColumn<int>("settingsRead");   // settings read before the fallback (10: all)
        QTest::addColumn<QImage>("background");  // the background that loads
        QTest::addColumn<QString>("reason");     // a part of the refusal's message
        QTest::addColumn<QByteArray>("key");     // what the row changed, to check it was kept
        QTest::addColumn<QByteArray>("value");

        const QImage site = sitePicture();
        // The map file with a member given other JSON text, and what opening it does.
        const auto changed = [&site](const QString& name, const QByteArray& key,
                                     const QByteArray& value, int objects,
                                     int settingsRead = kAllSettings) {
            QTest::newRow(qPrintable(name)) << mapFile(key, value) << Special::None << objects
                                            << settingsRead << site << QString() << key << value;
        };
        const auto loads = [](const char* name, const QByteArray& bytes, int objects,
                              const QImage& background, Special special = Special::None) {
            QTest::newRow(name) << bytes << special << objects << kAllSettings << background
                                << QString() << QByteArray() << QByteArray();
        };
        const auto refused = [](const QString& name, const QByteArray& bytes, const QString& reason,
                                Special special = Special::None) {
            QTest::newRow(qPrintable(name)) << bytes << special << -1 << 0 << QImage() << reason
                                            << QByteArray() << QByteArray();
        };
        const QByteArray good = mapFile();
        const QString notJson = MapFile::kNotJson;

        loads("the map as the program writes it", good, 3, site);

        // Cut short anywhere.
        refused("empty", "", notJson);
        refused("cut after the first brace", good.left(1), notJson);
        refused("cut in the objects", good.left(good.indexOf("caption")), notJson);
        refused("cut in the background", good.left(good.indexOf("background") + 40), notJson);
        refused("cut before the last brace", good.left(good.size() - 2), notJson);
        loads("without the last line end", good.chopped(1), 3, site);

        // Every top-level member of other JSON types: objects that do not read are none, a
        // background that is not a string is no background.
        for (const char* value : {"5", "true", "null", "[]", "{}", "\"[\"", "\"5\""}) {
            changed(QStringLiteral("objects %1").arg(value), "objects", value, 0);
        }
        for (const char* value : {"5", "true", "null", "[\"Qk0=\"]", "{}"}) {
            refused(QStringLiteral("background %1").arg(value), mapFile("background", value),
                    MapFile::kNoBackground);
        }
        refused("background empty", mapFile("background", "\"\""), MapFile::kBadPicture);
        // Each setting missing, and of two wrong types (all types in turn): the settings end
        // there.
        const char* const wrongTypes[] = {"\"70\"", "null", "[70]", "{\"v\":70}", "70.5", "1"};
        int turn = 0;
        for (const Setting& setting : kSettings) {
            const QByteArray key = setting.key;
            changed(key + " missing", key, {}, 3, setting.readAt);
            for (int i = 0; i < 2; ++i) {
                QByteArray value = wrongTypes[turn++ % std::size(wrongTypes)];
                if (value == "1" && key != "showGrid") {
                    value = "false";
                }
                changed(key + " " + value, key, value, 3, setting.readAt);
            }
        }
        // Each member of an entry missing, and of two wrong types: the list ends at that
        // entry. A missing type is an orange cone.
        const char* const wrongForAll[] = {"null", "[1]", "{}", "true"};
        turn = 0;
        for (const char* name : kEntryKeys) {
            const QByteArray key = name;
            changed("entry without " + key, key, {}, key == "type" ? 3 : 1);
            const bool text = key == "caption" || key == "type";
            const bool number = key == "diffAngle" || key == "rotation";
            for (const QByteArray& value :
                 {QByteArray(wrongForAll[turn++ % 4]), QByteArray(text     ? "7"
                                                                  : number ? "\"7\""
                                                                           : "1.5")}) {
                changed("entry " + key + " " + value, key, value, 1);
            }
        }

        // Numbers at the ends of what they go into. Positions, sizes and the index are
        // 64-bit whole numbers, kept as the file gives them; turns are any JSON number.
        const QByteArray max = "9223372036854775807";
        const QByteArray min = "-9223372036854775808";
        const QByteArray past = "9223372036854775808";
        changed("left 1e308", "left", "1e308", 1);
        changed("left 2^63", "left", past, 1);
        changed("left -2^63", "left", min, 3);
        changed("left 2^63 - 1", "left", max, 3);
        changed("left 1e18 as a double", "left", "1e18", 3);
        changed("left below -2^63", "left", "-9.3e18", 1);
        changed("top huge fraction", "top", "123456789012345678901234567890.5", 1);
        changed("top -2^62", "top", "-4611686018427387904", 3);
        changed("pylon 2^63", "pylon", past, 1);
        changed("pylon -2^63", "pylon", min, 3);
        changed("rotation 1e308", "rotation", "1e308", 3);
        changed("rotation -1.7976931348623157e308", "rotation", "-1.7976931348623157e308", 3);
        changed("rotation 2^63", "rotation", past, 3);
        changed("rotation 1e400 is infinite", "rotation", "1e400", 3);
        changed("rotation subnormal", "rotation", "4.9e-324", 3);
        changed("diffAngle huge fraction", "diffAngle", "123456789012345678901234567890.125", 3);
        changed("diffAngle -2^63", "diffAngle", min, 3);
        changed("ConeSize 2^63 - 1", "ConeSize", max, 3);
        changed("ConeSize -2^63", "ConeSize", min, 3);
        changed("DirectionalSize -50", "DirectionalSize", "-50", 3);
        changed("PointerSize 1e308", "PointerSize", "1e308", 3, 8);
        changed("GateWidth 2^63", "GateWidth", past, 3, 5);
        changed("slGridSize -2^63", "slGridSize", min, 3);
        changed("slGridHorzontal 2^63 - 1", "slGridHorzontal", max, 3);
        changed("slGridHorzontalMax huge fraction", "slGridHorzontalMax", "1.5e300", 3, 1);
        changed("GateDivWidth 0", "GateDivWidth", "0", 3);

        // Large amounts.
        changed("caption of 1 MB", "caption", "\"" + QByteArray(1 << 20, 'W') + "\"", 3);
        loads("100 000 entries", mapFile({}, {}, 100000), 100000, site);
        QByteArray members = "{";
        for (int i = 0; i < 100000; ++i) {
            members += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        }
        members += good.mid(1);
        loads("100 000 unknown members", members, 3, site);
        changed("objects nested 10 000 deep", "objects", jsonString(nested(10000)), 0);
        changed("an entry nested 10 000 deep", "caption", nested(10000), 0);
        refused("a member nested 10 000 deep", mapFile("slGridSize", nested(10000, "70")), notJson);
        refused("the file nested 10 000 deep", nested(10000, good.chopped(1)), notJson);

        // Text that is not UTF-8, or has a byte order mark. The objects' text is JSON text of
        // its own: what is wrong in it makes the objects none.
        loads("byte order mark", "\xEF\xBB\xBF" + good, 3, site);
        refused("two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + good, notJson);
        refused("UTF-16 little-endian", utf16(good, false), notJson);
        refused("UTF-16 big-endian", utf16(good, true), notJson);
        refused("a stray byte", mapFile("caption", "\"G\xFF\""), notJson);
        refused("an overlong slash", mapFile("caption", "\"\xC0\xAF\""), notJson);
        refused("a surrogate in UTF-8", mapFile("caption", "\"\xED\xA0\x80\""), notJson);
        refused("a NUL byte", QByteArray(good).insert(good.indexOf("slGridSize"), '\0'), notJson);
        changed("a NUL byte in the objects' text", "caption", QByteArray("\"G\0\"", 4), 0);
        changed("a lone surrogate in the objects' text", "caption", "\"\\ud800\"", 0);

        // Background pictures whose headers lie.
        const auto tooLarge = [](int width, int height) {
            return QStringLiteral(
                       "The picture is %1 x %2 pixels; the largest that can be opened "
                       "is 16384 x 16384.")
                .arg(width)
                .arg(height);
        };
        const auto withBackground = [](const QByteArray& picture) {
            return mapFile("background", backgroundMember(picture));
        };
        const QString damaged = "The picture is damaged: its file ends before its last row.";
        refused("BMP claiming 100000 x 100000", withBackground(bmpClaiming(100000, 100000)),
                tooLarge(100000, 100000));
        refused("BMP claiming 16385 x 2", withBackground(bmpClaiming(16385, 2)),
                tooLarge(16385, 2));
        refused("BMP claiming 16384 x 16384", withBackground(bmpClaiming(16384, 16384)), damaged);
        refused("BMP claiming width 0", withBackground(bmpClaiming(0, 4)), MapFile::kBadPicture);
        refused("BMP claiming height -100000", withBackground(bmpClaiming(6, -100000)),
                tooLarge(6, 100000));
        loads("BMP stored top down", withBackground(bmpClaiming(6, -4)), 3, site.mirrored());
        refused("BMP cut in its pixels", withBackground(siteBmp().chopped(40)), damaged);
        QImage unset(6, 4, QImage::Format_RGB32);
        unset.fill(0xFF123456);
        loads("run-length BMP that sets no pixel", withBackground(runLengthBmpEndingAtOnce()), 3,
              unset);
        refused("GIF screen 20000 x 20000", withBackground(gifClaiming(20000, 20000)),
                tooLarge(20000, 20000));
        refused("GIF screen 65535 x 3", withBackground(gifClaiming(65535, 3)), tooLarge(65535, 3));
        refused("JPEG of 2000 scans", withBackground(HostilePictures::jpegWithScans(2000)),
                "The picture has more than 100 scans");
        refused("JPEG claiming 16384 x 16384",
                withBackground(HostilePictures::jpegClaiming(16384, 16384)),
                HostilePictures::tooShort(16384, 16384));
        refused("PNG claiming 16384 x 16384",
                withBackground(HostilePictures::pngClaiming(16384, 16384)),
                HostilePictures::tooShort(16384, 16384));

        refused("PNG cut short in its pixels", withBackground(HostilePictures::pngCutShort()),
                damaged);
        QByteArray wrongSum = siteBmpAsPng();
        const qsizetype pixels = wrongSum.indexOf("IDAT") + 6;
        wrongSum[pixels] = static_cast<char>(wrongSum[pixels] ^ 0x55);
        QByteArray unknownPart = siteBmpAsPng();
        unknownPart.replace("IDAT", "IDAX");
        refused("PNG with an unknown critical chunk", withBackground(unknownPart),
                "The picture is damaged: its file has a part that cannot be read.");
        refused("PNG with a wrong checksum", withBackground(wrongSum),
                "The picture is damaged: a checksum in its file does not match.");

        // What stands at the path is no map file.
        refused("a folder", {}, "This is a folder, not a file.", Special::Folder);
        refused("a pipe", {}, "This is not an ordinary file", Special::Pipe);
        refused("a link to /dev/zero", {}, "This is not an ordinary file", Special::LinkToDevZero);
        refused("a file without read permission", {}, "Permission denied", Special::Unreadable);
        refused("a link loop", {}, "Too many levels of symbolic links", Special::LinkLoop);
        loads("a link to a map", {}, 3, site, Special::LinkToMap);
    }

    // File > Open of each file in the main window.
    void mapFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(Special, special);
        QFETCH(int, objects);
        QFETCH(int, settingsRead);
        QFETCH(QImage, background);
        QFETCH(QString, reason);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        if (rootReadsAnyway(special)) {
            QSKIP("root reads a file without read permission");
        }
        const QString path = writeCase(bytes, special);
        QVERIFY(!path.isEmpty());

        // The map on screen: a site, two objects (one selected), settings, its file, changed.
        window = new MainWindow();
        ObjectContainerCanvas* canvas = window->DrawingCanvas;
        MapDocument& map = window->map();
        QImage earlier(40, 30, QImage::Format_RGB32);
        earlier.fill(Qt::darkGreen);
        map.setBackground(earlier, "earlier bytes");
        window->toolOrangeCone_Action();
        window->toolArrow_Action();
        canvas->MoveObject(qint64(1), 200, 120);
        MapSettings settings = map.settings();
        settings.GridSize = 90;
        settings.GridHorzontal = 3;
        settings.GridHorizMax = 4;
        settings.GateDivWidth = 6;
        settings.GateWidth = 7;
        settings.ConeSize = 40;
        settings.DirectionalSize = 50;
        settings.PointerSize = 60;
        settings.SlalomWidth = 8;
        map.setSettings(settings);
        window->MapFile = "/maps/current.mv_map";
        window->setDirty(true);
        const std::vector<CanvasObjectRef> objectsBefore = canvas->mCanvasObjects;
        const CanvasObjectRef selectedBefore = canvas->SelectedObject();
        const MapSettings settingsBefore = map.settings();
        const int stepsBefore = map.history().count();
        QVERIFY(selectedBefore);

        if (objects < 0) {
            dialogs->expectMessage();
        }
        // A read that waited for a writer or never ended stops the test here.
        alarm(kChildSeconds);
        const bool opened = window->openMapFile(path);
        alarm(0);

        if (objects < 0) {
            QVERIFY(!opened);
            QCOMPARE(dialogs->calls().size(), size_t(1));
            const QString& message = dialogs->calls().back().text;
            QVERIFY2(message.startsWith(kCouldNotOpen + u'\n') && message.contains(reason) &&
                         message.size() > kCouldNotOpen.size() + 1,
                     qPrintable(message));
            QCOMPARE(canvas->mCanvasObjects, objectsBefore);
            QCOMPARE(canvas->SelectedObject(), selectedBefore);
            QVERIFY(selectedBefore->Selected);
            QCOMPARE(canvas->backdrop(), earlier);
            QCOMPARE(canvas->mp, QByteArray("earlier bytes"));
            QVERIFY2(map.settings() == settingsBefore, qPrintable(describe(map.settings())));
            QCOMPARE(window->MapFile, QString("/maps/current.mv_map"));
            QVERIFY(window->dirty());
            QCOMPARE(map.history().count(), stepsBefore);
            return;
        }

        QVERIFY2(opened,
                 qPrintable(dialogs->calls().empty() ? QString() : dialogs->calls().back().text));
        QVERIFY(dialogs->calls().empty());
        QCOMPARE(window->MapFile, path);
        QVERIFY(!window->dirty());
        QVERIFY(!canvas->SelectedObject());
        QVERIFY(!map.canUndo());
        QCOMPARE(canvas->backdrop().convertToFormat(QImage::Format_RGB32), background);
        const MapSettings expected = expectedSettings(settingsBefore, settingsRead, key, value);
        QVERIFY2(map.settings() == expected,
                 qPrintable(describe(map.settings()) + "\n  expected " + describe(expected)));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(objects));
        for (int i = 0; i < objects; ++i) {
            const CanvasObject& object = *canvas->mCanvasObjects[size_t(i)];
            QCOMPARE(object.type, QString(key == "type" && i == 1 ? "cone" : kKinds[i % 7]));
            QVERIFY(!object.Selected);
            if (i != 1 || !isEntryKey(key)) {
                QCOMPARE(object.Left, i * 100 + 10);
                QCOMPARE(object.Caption, "G" + QString::number(i));
            }
        }
        // The changed member of the second entry is kept as the file gives it.
        if (objects >= 2 && !value.isNull()) {
            const CanvasObject& second = *canvas->mCanvasObjects[1];
            if (key == "left") {
                QCOMPARE(second.Left, wholeNumber(value));
            } else if (key == "top") {
                QCOMPARE(second.Top, wholeNumber(value));
            } else if (key == "pylon") {
                QCOMPARE(second.Index, wholeNumber(value));
            } else if (key == "rotation") {
                QCOMPARE(bits(second.rotation), bits(std::strtod(value.constData(), nullptr)));
            } else if (key == "diffAngle") {
                QCOMPARE(bits(second.diffAngle), bits(std::strtod(value.constData(), nullptr)));
            } else if (key == "caption") {
                boost::json::value caption;
                QVERIFY(JsonValues::parse(value.toStdString(), caption));
                QCOMPARE(second.Caption,
                         QString::fromStdString(std::string(caption.as_string().c_str())));
            }
        }
        // What the user sees: the canvas paints the map.
        const QImage shown = canvas->grab().toImage();
        QCOMPARE(shown.pixel(3, 2), canvas->backdrop().pixel(3, 2));
    }

    // --export-jpeg of each file: 0 with a picture written when the map opens, 1 with the
    // reason when it does not; never a crash, never past the time or memory limit.
    void mapFilesOnTheCommandLine_data() {
        mapFiles_data();
    }
    void mapFilesOnTheCommandLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(Special, special);
        QFETCH(int, objects);
        QFETCH(QImage, background);
        QFETCH(QString, reason);
        if (rootReadsAnyway(special)) {
            QSKIP("root reads a file without read permission");
        }
        const QString path = writeCase(bytes, special);
        QVERIFY(!path.isEmpty());
        const QString out = dir->filePath("out.jpg");

        const Run run = exportFromTheCommandLine(path, out);
        QVERIFY2(run.status != -2, "the export did not finish in time");
        QVERIFY2(run.status != -1, run.err.constData());
        if (objects < 0) {
            QCOMPARE(run.status, 1);
            // The program's reason, on one line, and nothing from the decoders.
            QVERIFY2(run.err.count('\n') == 1, run.err.constData());
            QVERIFY2(run.err.startsWith((path + ": " + kCouldNotOpen).toLocal8Bit()) &&
                         run.err.contains(reason.toLocal8Bit()),
                     run.err.constData());
            QVERIFY(!QFile::exists(out));
        } else {
            QVERIFY2(run.status == 0, run.err.constData());
            QCOMPARE(Pictures::load(out).size(), background.size());
        }
    }

    // ---- Preferences ----

    void preferencesFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Special>("special");
        QTest::addColumn<qint64>("mainWidth");  // what MainWidth holds afterwards
        QTest::addColumn<bool>("message");      // "Error accessing preference file."

        const auto every = [](const QByteArray& value) {
            QByteArrayList members;
            for (const char* key :
                 {"MainWidth",         "MainHeight",     "MainTop",          "MainLeft",
                  "CaptionWidth",      "CaptionHeight",  "CaptionTop",       "CaptionLeft",
                  "GridWidth",         "GridHeight",     "GridTop",          "GridLeft",
                  "RotateWidth",       "RotateHeight",   "RotateTop",        "RotateLeft",
                  "SizeWidth",         "SizeHeight",     "SizeTop",          "SizeLeft",
                  "showCaptionOnOpen", "showGridOnOpen", "showRotateOnOpen", "showSizeOnOpen"}) {
                members << "\"" + QByteArray(key) + "\":" + value;
            }
            return "{" + members.join(',') + "}";
        };
        const auto width = [](const QByteArray& value, const QByteArray& more = {}) {
            return "{" + more + "\"MainWidth\":" + value + "}";
        };
        const auto row = [](const char* name, const QByteArray& bytes, qint64 mainWidth,
                            Special special = Special::None) {
            QTest::newRow(name) << bytes << special << mainWidth << (special != Special::None);
        };
        const qint64 kept = 7;

        row("MainWidth 800", width("800"), 800);
        row("cut short", width("800").chopped(1), kept);
        row("cut in a key", "{\"MainWi", kept);
        for (const char* value : {"\"800\"", "null", "[800]", "{\"v\":800}", "800.5", "true"}) {
            QTest::addRow("every key %s", value) << every(value) << Special::None << kept << false;
        }
        row("MainWidth 2^63 - 1", width("9223372036854775807"), 9223372036854775807);
        row("MainWidth -2^63", width("-9223372036854775808"), std::numeric_limits<qint64>::min());
        row("MainWidth 2^63", width("9223372036854775808"), kept);
        row("MainWidth 1e308", width("1e308"), kept);
        row("MainWidth 1e400", width("1e400"), kept);
        row("MainWidth huge fraction", width("123456789012345678901234567890.5"), kept);
        row("a string of 1 MB", width("800", "\"Theme\":\"" + QByteArray(1 << 20, 'x') + "\","),
            800);
        QByteArray keys;
        for (int i = 0; i < 100000; ++i) {
            keys += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        }
        row("100 000 other keys", width("800", keys), 800);
        row("a member nested 10 000 deep", width("800", "\"deep\":" + nested(10000) + ","), kept);
        row("the file nested 10 000 deep", nested(10000, width("800")), kept);
        row("a stray byte in a key", "{\"Main\xFFWidth\":1,\"MainWidth\":800}", kept);
        row("UTF-16", utf16(width("800"), false), kept);
        row("UTF-8 byte order mark", "\xEF\xBB\xBF" + width("800"), 800);

        row("a folder", {}, kept, Special::Folder);
        row("a pipe", {}, kept, Special::Pipe);
        row("a link to /dev/zero", {}, kept, Special::LinkToDevZero);
        row("a link loop", {}, kept, Special::LinkLoop);
        row("a file without read permission", {}, kept, Special::Unreadable);
    }

    // The preferences file read at start: what reads is taken, the rest keeps its value; a
    // file that cannot be read at all gives one message.
    void preferencesFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(Special, special);
        QFETCH(qint64, mainWidth);
        QFETCH(bool, message);
        if (rootReadsAnyway(special)) {
            QSKIP("root reads a file without read permission");
        }
        QVERIFY(QDir().mkpath(Globals::prefFolder()));
        const QString path = Globals::prefFilePath();
        if (special == Special::None) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        } else {
            QVERIFY(makeSpecial(special, path, {}));
        }
        namespace G = Globals;
        qint64* const geometry[] = {
            &G::MainWidth,     &G::MainHeight,     &G::MainTop,     &G::MainLeft,
            &G::wCaptionWidth, &G::wCaptionHeight, &G::wCaptionTop, &G::wCaptionLeft,
            &G::wGridWidth,    &G::wGridHeight,    &G::wGridTop,    &G::wGridLeft,
            &G::wRotateWidth,  &G::wRotateHeight,  &G::wRotateTop,  &G::wRotateLeft,
            &G::wSizeWidth,    &G::wSizeHeight,    &G::wSizeTop,    &G::wSizeLeft};
        for (qint64* value : geometry) {
            *value = 7;
        }
        bool* const shows[] = {&G::showCaptionOnOpen, &G::showGridOnOpen, &G::showRotateOnOpen,
                               &G::showSizeOnOpen};
        for (bool* show : shows) {
            *show = true;
        }
        if (message) {
            dialogs->expectMessage();
        }

        alarm(kChildSeconds);
        Globals::ReadPrefs();
        alarm(0);

        QCOMPARE(dialogs->calls().size(), size_t(message ? 1 : 0));
        if (message) {
            QCOMPARE(dialogs->calls().back().text, QString("Error accessing preference file."));
        }
        QCOMPARE(G::MainWidth, mainWidth);
        for (qint64* value : geometry) {
            if (value != &G::MainWidth) {
                QCOMPARE(*value, 7);
            }
        }
        for (bool* show : shows) {
            QVERIFY(*show);
        }
    }

private:
    // The file of a case (or what stands in its place) in the test's folder.
    QString writeCase(const QByteArray& bytes, Special special) {
        const QString path = dir->filePath(QStringLiteral("case.mv_map"));
        if (special == Special::None) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path
                                                                                        : QString();
        }
        const QString goodMap = dir->filePath(QStringLiteral("good.mv_map"));
        QFile good(goodMap);
        return good.open(QIODevice::WriteOnly) && good.write(mapFile()) > 0 && good.flush() &&
                       makeSpecial(special, path, goodMap)
                   ? path
                   : QString();
    }

    std::unique_ptr<QTemporaryDir> dir;
    struct rlimit addressSpace {
        RLIM_INFINITY, RLIM_INFINITY
    };
    MainWindow* window = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestHostileMaps)
#include "test_hostile_maps.moc"
