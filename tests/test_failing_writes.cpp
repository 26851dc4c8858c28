// Writes that fail: File > Save (to the map's own file, or to one chosen in the save dialog),
// File > Export to JPG and the preferences written at the end of a run, each onto a read-only
// file, into a folder that does not exist or whose path runs through a file, onto a folder,
// onto a device that is always full and onto a disk that fills up part-way (a file size limit
// stands in for it; it holds for root too). The earlier file stays byte for byte, nothing is
// left behind, the user is told (the preferences fail silently, by design) and a map that
// was not saved stays marked changed.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "canvas/ObjectContainerCanvas.h"
#include "palettes/WindowState.h"
#include "support/FullDisk.h"
#include "support/ScriptedDialogs.h"

namespace {

enum class Write { Save, SaveChosen, Export, Preferences };
enum class Target { ReadOnlyFile, MissingFolder, ThroughAFile, Folder, FullDevice, FullDisk };

const QString kSaveFailed = QStringLiteral(
    "Unable to save the Map File. Data is corrupt, or you're trying to save a locked map file.");
const QString kExportFailed =
    QStringLiteral("Unable to export the map picture. The file may be locked or the disk full.");
const QString kExportOntoFolder =
    QStringLiteral("Unable to export the map picture. The file chosen is a folder.");
// The words of the course sheet's exports for a disk that fills up.
const QString kExportDiskFull =
    QStringLiteral("Unable to export the map picture. The disk may be full.");

// What File > Export to JPG says when it cannot write there: the cause when it is known (a
// device is refused before anything is written to it).
QString exportFailure(Target target) {
    switch (target) {
        case Target::Folder:
            return kExportOntoFolder;
        case Target::FullDisk:
            return kExportDiskFull;
        default:
            return kExportFailed;
    }
}

// Everything under a folder, each entry with what it holds, to compare before and after.
QStringList snapshot(const QString& root) {
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString what;
        if (info.isSymLink()) {
            what = QStringLiteral("link to ") + info.symLinkTarget();
        } else if (info.isDir()) {
            what = QStringLiteral("folder");
        } else if (!info.isFile()) {
            what = QStringLiteral("device");
        } else {
            QFile file(path);
            what = file.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(
                             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                 .toHex())
                       : QStringLiteral("unreadable");
        }
        lines << QDir(root).relativeFilePath(path) + QStringLiteral(": ") + what;
    }
    lines.sort();
    return lines;
}

QImage site() {
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 90));
        }
    }
    return picture;
}

}  // namespace

Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Target)

class TestFailingWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        Globals::resetToStart();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder->filePath("config")));
        dialogs = &ScriptedDialogs::install();
        window = new MainWindow();
        window->DrawingCanvas->setBackdrop(site());
        window->toolOrangeCone_Action();
    }
    void cleanup() {
        window->setDirty(false);
        delete window;
        QCOMPARE(dialogs->pending(), 0);
        ScriptedDialogs::uninstall();
        folder.reset();
    }

    void failedWritesKeepTheEarlierFile_data() {
        QTest::addColumn<Write>("write");
        QTest::addColumn<Target>("target");
        const std::pair<Write, const char*> writes[] = {{Write::Save, "save"},
                                                        {Write::SaveChosen, "save as chosen"},
                                                        {Write::Export, "export"},
                                                        {Write::Preferences, "preferences"}};
        const std::pair<Target, const char*> targets[] = {
            {Target::ReadOnlyFile, "onto a read-only file"},
            {Target::MissingFolder, "into a missing folder"},
            {Target::ThroughAFile, "into a path through a file"},
            {Target::Folder, "onto a folder"},
            {Target::FullDevice, "onto a full device"},
            {Target::FullDisk, "onto a full disk"}};
        for (const auto& [write, writeName] : writes) {
            for (const auto& [target, targetName] : targets) {
                // The preferences make their folder when it is missing.
                if (write != Write::Preferences || target != Target::MissingFolder) {
                    QTest::addRow("%s %s", writeName, targetName) << write << target;
                }
            }
        }
    }
    void failedWritesKeepTheEarlierFile() {
        QFETCH(Write, write);
        QFETCH(Target, target);
        const QString path = targetPath(write, target);

        // Where the target is a file, an earlier one written the same way, then a change.
        if (target == Target::ReadOnlyFile || target == Target::FullDisk) {
            perform(write, path, false);
            QVERIFY(dialogs->calls().empty() ||
                    dialogs->calls().back().kind != ScriptedDialogs::Kind::Message);
            QVERIFY(QFileInfo(path).isFile());
            window->toolGreenCone_Action();
            Globals::MainWidth = 1234;
        }
        QVERIFY(makeHostile(target, path));
        const QStringList before = snapshot(folder->path());
        const size_t shown = dialogs->calls().size();

        if (target == Target::FullDisk) {
            const FullDisk full;
            perform(write, path, true);
        } else {
            perform(write, path, true);
        }

        QCOMPARE(snapshot(folder->path()), before);
        switch (write) {
            case Write::Save:
            case Write::SaveChosen:
                QCOMPARE(dialogs->calls().back().text, kSaveFailed);
                QVERIFY(window->dirty());
                break;
            case Write::Export:
                QCOMPARE(dialogs->calls().back().text, exportFailure(target));
                break;
            case Write::Preferences:
                QCOMPARE(dialogs->calls().size(), shown);
                break;
        }
        if (write == Write::Save) {
            QCOMPARE(window->MapFile, path);
        }
        if (write == Write::SaveChosen) {
            // The map has no file yet: the next Save asks again, and can save elsewhere.
            QVERIFY(window->MapFile.isEmpty());
            const QString elsewhere = folder->filePath("elsewhere.mv_map");
            dialogs->answerSave(elsewhere);
            window->Menus->FileSave->trigger();
            QCOMPARE(window->MapFile, elsewhere);
            QVERIFY(!window->dirty());
        }
    }

private:
    // Where the write goes. The preferences' place is fixed below the configuration folder.
    QString targetPath(Write write, Target target) {
        if (write == Write::Preferences) {
            if (target == Target::ThroughAFile) {
                qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder->filePath("notes.txt")));
            }
            return Globals::prefFilePath();
        }
        const QString name = write == Write::Export ? "map.jpg" : "map.mv_map";
        switch (target) {
            case Target::MissingFolder:
                return folder->filePath("missing/" + name);
            case Target::ThroughAFile:
                return folder->filePath("notes.txt/" + name);
            default:
                return folder->filePath(name);
        }
    }

    // Makes the target what the row says it is.
    bool makeHostile(Target target, const QString& path) {
        switch (target) {
            case Target::ReadOnlyFile:
                return QFile::setPermissions(
                    path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
            case Target::MissingFolder:
            case Target::FullDisk:
                return true;
            case Target::ThroughAFile: {
                QFile notes(folder->filePath("notes.txt"));
                return notes.open(QIODevice::WriteOnly) && notes.write("cones, tape") > 0;
            }
            case Target::Folder:
                return QDir().mkpath(path) &&
                       QFile(path + "/inside.txt").open(QIODevice::WriteOnly);
            case Target::FullDevice:
                // As root, a /dev/full of the test's own, so that a failing test cannot replace
                // the machine's; others cannot replace it anyway.
                QDir().mkpath(QFileInfo(path).path());
                if (geteuid() == 0) {
                    return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666,
                                 makedev(1, 7)) == 0;
                }
                return QFile::link("/dev/full", path);
        }
        return false;
    }

    // Does the write as the user does it; one that fails tells the user in a message.
    void perform(Write write, const QString& path, bool fails) {
        if (write == Write::SaveChosen || write == Write::Export) {
            dialogs->answerSave(path);
        }
        if (fails && write != Write::Preferences) {
            dialogs->expectMessage();
        }
        switch (write) {
            case Write::Save:
                window->MapFile = path;
                window->Menus->FileSave->trigger();
                break;
            case Write::SaveChosen:
                window->MapFile.clear();
                window->Menus->FileSave->trigger();
                break;
            case Write::Export:
                window->Menus->FileExporttoPNG->trigger();
                break;
            case Write::Preferences:
                Globals::SavePrefs();
                break;
        }
    }

    std::unique_ptr<QTemporaryDir> folder;
    MainWindow* window = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestFailingWrites)
#include "test_failing_writes.moc"
