#pragma once

#include <QDateTime>
#include <QFutureWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class MapDocument;
class Progress;
class SitePreview;
namespace MapFile {
struct Content;
}

// The recovery copy of one window's map: while the map has changes that are not saved, a map
// file in the program's data folder ("recovery" in AppLocalDataLocation) holds it as it was at
// most an interval ago, so that a crash, a power cut or a killed program loses little.
//
// Each copy is four files named by one id: the map file (<id>.mv_map), which the normal
// reader opens, of everything but the site picture, which one pixel stands for; the site
// picture's bytes as the map stores them (<id>-<n>.site), written once for each site picture,
// so the copies written while editing goes on are small; a side file (<id>.json) naming the
// map's own file (empty for Untitled), the time of the copy, the writing program's process id
// and the site file; and a lock file (<id>.lock) that the writing program holds while it runs. A
// copy whose lock can be taken was left behind by a program that no longer runs; two programs
// running at once never take each other's copies.
//
// What the map is made of is taken on the GUI thread (the objects' data, the settings and the
// course; the picture's pixels and bytes are shared, not copied); the file is written on a
// worker thread, to a temporary file that replaces the copy only once complete, so a program
// killed during the write leaves the earlier copy whole.
class RecoveryCopies : public QObject {
    Q_OBJECT
public:
    // How long after the first change since the last copy the next one is written.
    static constexpr int kDefaultIntervalMs = 30000;
    // The interval of the windows made from now on (tests make it short).
    static void setInterval(int milliseconds);

    // Keeps copies of the map, whose own file mapFile() names.
    RecoveryCopies(MapDocument& map, std::function<QString()> mapFile, QObject* parent = nullptr);
    // Removes the copy (the window goes away normally).
    ~RecoveryCopies() override;

    // The folder of the copies.
    static QString folder();
    // Where this window's copy is written.
    QString copyPath() const;
    // Removes this window's copy (the map was saved, replaced or closed); an edit after it
    // starts a new one.
    void remove();
    // True while a copy is being written.
    bool writing() const { return mWrite.isRunning(); }
    // As a crash leaves things: the copy stays where it is, the lock is given up and the copy
    // is neither written nor removed any more. For tests.
    void leaveBehind();

    // A copy that a program left behind: its files, the map it is a copy of and its time.
    struct Left {
        QString id;
        QString mapFile;  // empty: Untitled
        QDateTime time;
        qint64 pid = 0;
        QString site;  // the site file; empty when the copy holds its site itself
        QString copyPath() const;
        // Held while the copy is offered, so that no other program offers it too.
        std::shared_ptr<QLockFile> lock;
    };
    // The copies left behind by programs that no longer run, newest first, each locked for
    // this program until it is dropped (Later) or removed (Recover, Discard).
    static std::vector<Left> leftBehind();
    // Reads a copy as MapFile::readFile reads a map file, with its site picture.
    static bool read(const Left& copy, MapFile::Content& content, QString* error = nullptr,
                     Progress* progress = nullptr, SitePreview* preview = nullptr);
    // Removes a copy's files.
    static void discard(Left& copy);

Q_SIGNALS:
    // A copy was written (or could not be: written false).
    void copyWritten(bool written);

private:
    void schedule();
    void writeCopy();
    void stopWriting();

    MapDocument& mMap;
    std::function<QString()> mMapFile;
    QString mId;
    QTimer mTimer;
    std::unique_ptr<QLockFile> mLock;
    QFutureWatcher<bool> mWrite;
    // Tells a write under way to stop: the copy is no longer wanted.
    std::shared_ptr<std::atomic<bool>> mStop;
    bool mLeftBehind = false;
    // The site file the copies name, and the picture it holds (its cache key).
    QString mSite;
    qint64 mSitePicture = 0;
    int mSites = 0;
};
