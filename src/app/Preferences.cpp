// The preferences file: window bounds and the palettes shown at start, kept between runs in
// "MV-Map.json" in the user's configuration folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <boost/json.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/Preferences.h"
#include "document/CourseSettings.h"
#include "document/JsonValues.h"
#include "palettes/WindowState.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace {

const QString kCompanyFolder = QStringLiteral("Brisvale Software");
const QString kToolFolder = QStringLiteral("MV-Map-Tool");
const QString kFileName = QStringLiteral("MV-Map.json");

// A value that is missing, or not a whole number that fits (or not true or false), leaves what
// it would go into as it was. A whole number written with a fraction part of zero (800.0 or
// 8e2, as some editors write numbers) counts as that number.
void takeInteger(const boost::json::object& object, const char* key, qint64& into) {
    if (const std::optional<qint64> number = JsonValues::integer(object.if_contains(key))) {
        into = *number;
    }
}

void takeBoolean(const boost::json::object& object, const char* key, bool& into) {
    if (const std::optional<bool> flag = JsonValues::boolean(object.if_contains(key))) {
        into = *flag;
    }
}

// One palette's bounds, read only when its stored width is above 50. A width that is missing
// or not a whole number leaves the whole group as it was.
struct PaletteGroup {
    const char* widthKey;
    const char* heightKey;
    const char* topKey;
    const char* leftKey;
    qint64& width;
    qint64& height;
    qint64& top;
    qint64& left;
};

void takeGroup(const boost::json::object& object, const PaletteGroup& group) {
    const std::optional<qint64> width = JsonValues::integer(object.if_contains(group.widthKey));
    if (!width || *width <= 50) {
        return;
    }
    group.width = *width;
    takeInteger(object, group.heightKey, group.height);
    takeInteger(object, group.topKey, group.top);
    takeInteger(object, group.leftKey, group.left);
}

// The file's text as a JSON object. An empty or all-blank text is an empty object; a text
// that is not JSON, or whose top level is not an object, gives nothing.
std::optional<boost::json::object> parseObject(const QByteArray& bytes) {
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A byte order mark, as some text editors put at the start of a UTF-8 file, is not text.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return boost::json::object();
    }
    boost::json::value value;
    if (!JsonValues::parse(text, value) || !value.is_object()) {
        return std::nullopt;
    }
    return std::move(value.as_object());
}

}  // namespace

QString Globals::prefFolder() {
    return QDir(Paths::preferencesRoot()).filePath(kCompanyFolder + QLatin1Char('/') + kToolFolder);
}

QString Globals::prefFilePath() {
    return QDir(prefFolder()).filePath(kFileName);
}

void Globals::ConfirmPrefFolder() {
    // A folder that cannot be made shows later as a missing file (read) or a failed write,
    // both of which the callers handle.
    Paths::ensureFolder(QDir(Paths::preferencesRoot()).filePath(kCompanyFolder));
    Paths::ensureFolder(prefFolder());
}

void Globals::ReadPrefs() {
    ConfirmPrefFolder();
    const QString path = prefFilePath();
    // A link that leads nowhere (or in a loop) is no missing file: reading it fails, and the
    // user hears of it once rather than losing the preferences at every run.
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink()) {
        return;
    }
    QByteArray bytes;
    if (!TextFile::readBytes(path, bytes)) {
        Dialogs::get().message(nullptr, QCoreApplication::translate(
                                            "Preferences", "Error accessing preference file."));
        return;
    }
    // A file that another program or a person made may be broken in any way: what reads is
    // taken, everything else keeps the value it has.
    const std::optional<boost::json::object> parsed = parseObject(bytes);
    if (!parsed) {
        return;
    }
    const boost::json::object& object = *parsed;

    takeInteger(object, "MainHeight", MainHeight);
    takeInteger(object, "MainLeft", MainLeft);
    takeInteger(object, "MainTop", MainTop);
    takeInteger(object, "MainWidth", MainWidth);

    takeGroup(object, {"CaptionWidth", "CaptionHeight", "CaptionTop", "CaptionLeft", wCaptionWidth,
                       wCaptionHeight, wCaptionTop, wCaptionLeft});
    takeGroup(object, {"GridWidth", "GridHeight", "GridTop", "GridLeft", wGridWidth, wGridHeight,
                       wGridTop, wGridLeft});
    takeGroup(object, {"RotateWidth", "RotateHeight", "RotateTop", "RotateLeft", wRotateWidth,
                       wRotateHeight, wRotateTop, wRotateLeft});
    takeGroup(object, {"SizeWidth", "SizeHeight", "SizeTop", "SizeLeft", wSizeWidth, wSizeHeight,
                       wSizeTop, wSizeLeft});

    takeBoolean(object, "showCaptionOnOpen", showCaptionOnOpen);
    takeBoolean(object, "showGridOnOpen", showGridOnOpen);
    takeBoolean(object, "showRotateOnOpen", showRotateOnOpen);
    takeBoolean(object, "showSizeOnOpen", showSizeOnOpen);

    // Members added later than the first 24 are read when they are there.
    takeBoolean(object, "snapToGrid", snapToGrid);
    takeBoolean(object, "keepSiteCompressed", keepSiteCompressed);
    takeBoolean(object, "captionHalo", captionHalo);
    takeBoolean(object, "exportCaptionHalo", exportCaptionHalo);
    takeBoolean(object, "exportDrivingLine", exportDrivingLine);
    takeBoolean(object, "speedColours", speedColours);
    if (const boost::json::value* recent = object.if_contains("RecentMaps")) {
        if (const boost::json::array* paths = recent->if_array()) {
            RecentMaps.clear();
            for (const boost::json::value& path : *paths) {
                const std::optional<QString> text = JsonValues::text(&path);
                if (text && !text->isEmpty() && !RecentMaps.contains(*text) &&
                    RecentMaps.size() < kRecentMapsKept) {
                    RecentMaps << *text;
                }
            }
        }
    }
    if (const std::optional<QString> unit = JsonValues::text(object.if_contains("DistanceUnit"));
        unit && SiteScale::knownUnit(*unit)) {
        DistanceUnit = *unit;
    }
}

void Globals::SavePrefs() {
    ConfirmPrefFolder();
    // Members in this order; the reader looks them up by name.
    boost::json::object object;
    object["MainWidth"] = MainWidth;
    object["MainHeight"] = MainHeight;
    object["MainTop"] = MainTop;
    object["MainLeft"] = MainLeft;
    object["CaptionWidth"] = wCaptionWidth;
    object["CaptionHeight"] = wCaptionHeight;
    object["CaptionTop"] = wCaptionTop;
    object["CaptionLeft"] = wCaptionLeft;
    object["GridWidth"] = wGridWidth;
    object["GridHeight"] = wGridHeight;
    object["GridTop"] = wGridTop;
    object["GridLeft"] = wGridLeft;
    object["RotateWidth"] = wRotateWidth;
    object["RotateHeight"] = wRotateHeight;
    object["RotateTop"] = wRotateTop;
    object["RotateLeft"] = wRotateLeft;
    object["SizeWidth"] = wSizeWidth;
    object["SizeHeight"] = wSizeHeight;
    object["SizeTop"] = wSizeTop;
    object["SizeLeft"] = wSizeLeft;
    object["showCaptionOnOpen"] = showCaptionOnOpen;
    object["showGridOnOpen"] = showGridOnOpen;
    object["showRotateOnOpen"] = showRotateOnOpen;
    object["showSizeOnOpen"] = showSizeOnOpen;
    // Later members follow the first 24, each only when it holds something, so that a user who
    // never changes them keeps the file of the first 24.
    if (snapToGrid) {
        object["snapToGrid"] = true;
    }
    if (keepSiteCompressed) {
        object["keepSiteCompressed"] = true;
    }
    if (captionHalo) {
        object["captionHalo"] = true;
    }
    if (exportCaptionHalo) {
        object["exportCaptionHalo"] = true;
    }
    if (exportDrivingLine) {
        object["exportDrivingLine"] = true;
    }
    if (speedColours) {
        object["speedColours"] = true;
    }
    if (!RecentMaps.isEmpty()) {
        boost::json::array recent;
        for (const QString& path : RecentMaps) {
            recent.emplace_back(path.toStdString());
        }
        object["RecentMaps"] = std::move(recent);
    }
    // The unit distances are shown in, when chosen.
    if (SiteScale::knownUnit(DistanceUnit)) {
        object["DistanceUnit"] = DistanceUnit.toStdString();
    }

    const std::string text = boost::json::serialize(object);
    // A preferences file that cannot be written is not worth a message at the end of a run;
    // the replace-write leaves the earlier file whole.
    TextFile::writeReplace(prefFilePath(),
                           QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}
