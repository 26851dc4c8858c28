#include "app/RecoveryCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include <QImageWriter>

#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "platform/Pictures.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"

namespace {
int gIntervalMs = RecoveryCopies::kDefaultIntervalMs;

const QString kCopySuffix = QStringLiteral(".mv_map");
const QString kSideSuffix = QStringLiteral(".json");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kSiteSuffix = QStringLiteral(".site");

// The side file's keys.
const QString kMapFileKey = QStringLiteral("mapFile");
const QString kTimeKey = QStringLiteral("time");
const QString kPidKey = QStringLiteral("pid");
const QString kSiteKey = QStringLiteral("site");

QString pathOf(const QString& id, const QString& suffix) {
    return QDir(RecoveryCopies::folder()).filePath(id + suffix);
}

// A lock that only a running program holds: a lock file whose program has ended is taken
// over, however recent.
std::unique_ptr<QLockFile> tryLock(const QString& id) {
    auto lock = std::make_unique<QLockFile>(pathOf(id, kLockSuffix));
    lock->setStaleLockTime(0);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// Tells the writer to stop once the copy is no longer wanted.
class StopFlag : public Progress {
public:
    explicit StopFlag(std::shared_ptr<std::atomic<bool>> stop) : mStop(std::move(stop)) {}
    bool step(qint64, qint64) override { return !mStop->load(); }

private:
    std::shared_ptr<std::atomic<bool>> mStop;
};

// What a copy is written from, taken on the GUI thread.
struct Snapshot {
    MapDocument::Whole whole;
    QString id;
    QString mapFile;
    QDateTime time;
    // The site file's name in the folder, and whether it is still to be written (once for
    // each site picture); the site file that it replaces, removed once the copy names the new.
    QString site;
    bool writeSite = false;
    QString oldSite;
};

// The site's bytes as the map stores them (its BMP, JPEG or PNG file), written once for each
// site picture: a copy names its site file instead of holding the site, so the copies written
// while editing go on are small.
bool writeSite(const MapDocument::Whole& whole, const QString& path) {
    if (!whole.backgroundBytes.isEmpty()) {
        return TextFile::writeReplace(path, whole.backgroundBytes);
    }
    TextFile::SafeWrite file(path);
    if (!file.open()) {
        return false;
    }
    QImageWriter writer(&file.device(), "BMP");  // row by row to the file
    return writer.write(whole.background) && file.commit();
}

// Runs on a worker thread: the map file first, then its side file, each through a temporary
// file that replaces the earlier one only once complete.
bool writeSnapshot(Snapshot snapshot, const std::shared_ptr<std::atomic<bool>>& stop) {
    const QDir folder(RecoveryCopies::folder());
    if (snapshot.writeSite && !writeSite(snapshot.whole, folder.filePath(snapshot.site))) {
        return false;
    }
    if (stop->load()) {
        return false;
    }
    // The copy is a map file of everything but the site, which a pixel stands for.
    QImage placeholder(1, 1, QImage::Format_RGB32);
    placeholder.fill(Qt::black);
    snapshot.whole.background = placeholder;
    snapshot.whole.backgroundBytes.clear();
    MapDocument map;
    map.replace(std::move(snapshot.whole));
    StopFlag progress(stop);
    if (!MapFileWriter::write(map, pathOf(snapshot.id, kCopySuffix), nullptr, &progress)) {
        return false;
    }
    const QJsonObject side{{kMapFileKey, snapshot.mapFile},
                           {kTimeKey, snapshot.time.toUTC().toString(Qt::ISODateWithMs)},
                           {kPidKey, QCoreApplication::applicationPid()},
                           {kSiteKey, snapshot.site}};
    if (!TextFile::writeReplace(pathOf(snapshot.id, kSideSuffix),
                                QJsonDocument(side).toJson(QJsonDocument::Compact))) {
        return false;
    }
    if (!snapshot.oldSite.isEmpty()) {
        QFile::remove(folder.filePath(snapshot.oldSite));
    }
    return true;
}

void removeFiles(const QString& id) {
    // The side file goes first: a copy without one is never offered.
    QFile::remove(pathOf(id, kSideSuffix));
    QFile::remove(pathOf(id, kCopySuffix));
    QDir folder(RecoveryCopies::folder());
    for (const QString& site :
         folder.entryList({id + QStringLiteral("-*") + kSiteSuffix}, QDir::Files)) {
        folder.remove(site);
    }
}
}  // namespace

void RecoveryCopies::setInterval(int milliseconds) {
    gIntervalMs = milliseconds;
}

RecoveryCopies::RecoveryCopies(MapDocument& map, std::function<QString()> mapFile, QObject* parent)
    : QObject(parent),
      mMap(map),
      mMapFile(std::move(mapFile)),
      mId(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      mStop(std::make_shared<std::atomic<bool>>(false)) {
    // The first change after a copy starts the clock; changes meanwhile wait for it.
    mTimer.setSingleShot(true);
    mTimer.setInterval(gIntervalMs);
    connect(&mTimer, &QTimer::timeout, this, &RecoveryCopies::writeCopy);
    connect(&mMap, &MapDocument::edited, this, &RecoveryCopies::schedule);
    connect(&mMap, &MapDocument::modifiedChanged, this, [this](bool modified) {
        if (modified) {
            schedule();
        }
    });
    connect(&mWrite, &QFutureWatcher<bool>::finished, this, [this] {
        const bool written = mWrite.result();
        if (!written) {
            mSitePicture = 0;  // the next copy writes its site again
        }
        Q_EMIT copyWritten(written);
    });
}

RecoveryCopies::~RecoveryCopies() {
    if (!mLeftBehind) {
        remove();
    }
}

QString RecoveryCopies::folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

QString RecoveryCopies::copyPath() const {
    return pathOf(mId, kCopySuffix);
}

QString RecoveryCopies::Left::copyPath() const {
    return pathOf(id, kCopySuffix);
}

void RecoveryCopies::schedule() {
    if (!mLeftBehind && !mTimer.isActive()) {
        mTimer.start();
    }
}

void RecoveryCopies::stopWriting() {
    mStop->store(true);
    mWrite.waitForFinished();
    mStop = std::make_shared<std::atomic<bool>>(false);
}

void RecoveryCopies::remove() {
    if (mLeftBehind) {
        return;
    }
    mTimer.stop();
    stopWriting();
    if (mLock) {
        removeFiles(mId);
        mLock.reset();  // gives the lock file up
    }
    mSitePicture = 0;
    mSite.clear();
}

void RecoveryCopies::leaveBehind() {
    mTimer.stop();
    mWrite.waitForFinished();
    mLock.reset();
    mLeftBehind = true;
}

void RecoveryCopies::writeCopy() {
    if (!mMap.isModified()) {
        // Undone back to the map as saved: there is nothing to recover.
        remove();
        return;
    }
    if (!mMap.hasBackground()) {
        return;  // a map file needs a site picture: there is none to keep yet
    }
    if (mWrite.isRunning() ||
        (mMap.sitePending() && !Pictures::isJpegOrPng(mMap.backgroundBytes()))) {
        // The next copy once this one is written, or once a site read from its file a few rows
        // at a time is whole: only its header is kept meanwhile.
        mTimer.start();
        return;
    }
    if (!mLock) {
        QDir().mkpath(folder());
        mLock = tryLock(mId);
        if (!mLock) {
            return;  // the data folder cannot be written: no copy is kept
        }
    }
    Snapshot snapshot;
    snapshot.id = mId;
    snapshot.mapFile = mMapFile();
    snapshot.time = QDateTime::currentDateTimeUtc();
    // Only what the map file holds of each object: its own data, shared strings.
    snapshot.whole.objects.reserve(mMap.objects().size());
    for (const CanvasObjectRef& object : mMap.objects()) {
        auto kept = std::make_shared<CanvasObject>();
        kept->Index = object->Index;
        kept->Caption = object->Caption;
        kept->diffAngle = object->diffAngle;
        kept->Left = object->Left;
        kept->Top = object->Top;
        kept->type = object->type;
        kept->rotation = object->rotation;
        snapshot.whole.objects.push_back(std::move(kept));
    }
    snapshot.whole.background = mMap.background();
    snapshot.whole.backgroundBytes = mMap.backgroundBytes();
    snapshot.whole.settings = mMap.settings();
    snapshot.whole.course = mMap.course();
    const qint64 picture = mMap.background().cacheKey();
    if (picture != mSitePicture || mSite.isEmpty()) {
        snapshot.writeSite = true;
        snapshot.oldSite = mSite;
        mSite = QStringLiteral("%1-%2%3").arg(mId).arg(++mSites).arg(kSiteSuffix);
        mSitePicture = picture;
    }
    snapshot.site = mSite;
    mWrite.setFuture(QtConcurrent::run(writeSnapshot, std::move(snapshot), mStop));
}

std::vector<RecoveryCopies::Left> RecoveryCopies::leftBehind() {
    std::vector<Left> copies;
    const QDir dir(folder());
    for (const QString& name : dir.entryList({QStringLiteral("*") + kSideSuffix}, QDir::Files)) {
        Left copy;
        copy.id = name.chopped(kSideSuffix.size());
        copy.lock = tryLock(copy.id);
        if (!copy.lock) {
            continue;  // a running program's copy
        }
        QByteArray text;
        TextFile::readBytes(dir.filePath(name), text, nullptr, 1 << 20);
        const QJsonObject side = QJsonDocument::fromJson(text).object();
        copy.mapFile = side.value(kMapFileKey).toString();
        copy.time = QDateTime::fromString(side.value(kTimeKey).toString(), Qt::ISODateWithMs);
        copy.pid = side.value(kPidKey).toInteger();
        const QString site = side.value(kSiteKey).toString();
        // Only a file of the folder: the name is the copy's own.
        if (!site.isEmpty() && !site.contains(u'/') && site.startsWith(copy.id)) {
            copy.site = dir.filePath(site);
        }
        if (!QFile::exists(copy.copyPath())) {
            discard(copy);  // a side file without its copy: nothing to offer
            continue;
        }
        if (!copy.time.isValid()) {
            copy.time = QFileInfo(copy.copyPath()).lastModified();
        }
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const Left& a, const Left& b) { return a.time > b.time; });
    return copies;
}

bool RecoveryCopies::read(const Left& copy, MapFile::Content& content, QString* error,
                          Progress* progress, SitePreview* preview) {
    if (!MapFile::readFile(copy.copyPath(), content, error, progress, preview)) {
        return false;
    }
    if (copy.site.isEmpty()) {
        return true;  // the copy holds its site itself
    }
    QByteArray bytes;
    if (!TextFile::readBytes(copy.site, bytes, error)) {
        return false;
    }
    bool cancelled = false;
    QImage site = Pictures::decodeWatched(bytes, error, progress, &cancelled, preview);
    if (cancelled) {
        if (error) {
            *error = QString::fromLatin1(MapFile::kCancelled);
        }
        return false;
    }
    if (site.isNull()) {
        return false;
    }
    content.background = std::move(site);
    content.backgroundBytes = std::move(bytes);
    return true;
}

void RecoveryCopies::discard(Left& copy) {
    removeFiles(copy.id);
    copy.lock.reset();
}
