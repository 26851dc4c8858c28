// Recovery copies: while a map has changes that are not saved, a copy in the data folder holds
// them; a save or a close removes it; the next start after a crash offers it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "app/RecoveryCopies.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "platform/Pictures.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/ScriptedDialogs.h"

namespace {
constexpr int kIntervalMs = 40;

// A picture that no compression makes much smaller.
QImage noise(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x] = random->generate() | 0xff000000u;
        }
    }
    return picture;
}

QString sideFile(const QString& copyPath) {
    return copyPath.chopped(int(QStringLiteral(".mv_map").size())) + QStringLiteral(".json");
}

QJsonObject sideOf(const QString& copyPath) {
    return QJsonDocument::fromJson(fileBytes(sideFile(copyPath))).object();
}

// The map a copy holds, with its site, as Recover opens it.
std::unique_ptr<MapDocument> readBack(const QString& path) {
    RecoveryCopies::Left copy;
    copy.id = QFileInfo(path).completeBaseName();
    const QString site = sideOf(path).value("site").toString();
    if (!site.isEmpty()) {
        copy.site = QFileInfo(path).dir().filePath(site);
    }
    MapFile::Content content;
    QString error;
    if (!RecoveryCopies::read(copy, content, &error)) {
        qWarning() << "the copy could not be read:" << error;
        return nullptr;
    }
    auto map = std::make_unique<MapDocument>();
    MapFile::load(*map, std::move(content));
    return map;
}
}  // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(data.isValid() && config.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        RecoveryCopies::setInterval(kIntervalMs);
    }
    void init() {
        Globals::resetToStart();
        dialogs = &ScriptedDialogs::install();
        QDir(RecoveryCopies::folder()).removeRecursively();
    }
    void cleanup() {
        QCOMPARE(dialogs->pending(), 0);
        ScriptedDialogs::uninstall();
    }

    // Edits of every kind reach the copy; Save As removes it, and the next edit writes a new
    // one naming the saved file; closing after the prompt removes it too.
    void copyHoldsTheEditsUntilSaved() {
        QTemporaryDir folder;
        const QString png = folder.filePath("site.png");
        QVERIFY(noise(60, 40).save(png, "PNG"));

        auto window = std::make_unique<MainWindow>();
        window->show();
        const QString copy = window->recovery().copyPath();
        QSignalSpy written(&window->recovery(), &RecoveryCopies::copyWritten);

        dialogs->answerOpen(png);
        window->Menus->FileLoadImage->trigger();
        window->toolOrangeCone_Action();
        window->toolArrow_Action();
        window->Menus->WindowGrid->trigger();
        wGrid::existing()->slGridSize->setValue(80);
        SiteScale scale;
        scale.pixelsPerMetre = 12.5;
        scale.unit = QStringLiteral("ft");
        window->map().setScale(scale);
        QVERIFY(!QFile::exists(copy));  // not before the interval

        QTRY_COMPARE(written.size(), 1);
        QCOMPARE(written.first().first().toBool(), true);
        auto map = readBack(copy);
        QVERIFY(map);
        QCOMPARE(map->objects().size(), size_t(2));
        QCOMPARE(map->objects()[0]->type, QStringLiteral("cone"));
        QCOMPARE(map->objects()[1]->type, QStringLiteral("directional"));
        QCOMPARE(map->settings().GridSize, qint64(80));
        QCOMPARE(map->course().scale, scale);
        QCOMPARE(map->background().size(), QSize(60, 40));
        QCOMPARE(map->backgroundBytes(), fileBytes(png));  // kept as the PNG it came from
        QJsonObject side = sideOf(copy);
        QCOMPARE(side.value("mapFile").toString(), QString());
        QCOMPARE(side.value("pid").toInteger(), QCoreApplication::applicationPid());
        QVERIFY(qAbs(QDateTime::fromString(side.value("time").toString(), Qt::ISODateWithMs)
                         .secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QVERIFY(QFile::exists(copy.chopped(7) + ".lock"));  // held while the program runs

        const QString saved = folder.filePath("saved.mv_map");
        dialogs->answerSave(saved);
        window->Menus->FileSaveAs->trigger();
        QVERIFY(QFile::exists(saved));
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFile::exists(sideFile(copy)));

        window->toolGreenCone_Action();
        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(sideOf(copy).value("mapFile").toString(), saved);
        QCOMPARE(readBack(copy)->objects().size(), size_t(3));

        // Closing: the user gives the changes up.
        dialogs->answerAsk(Dialogs::Answer::No);
        QVERIFY(window->close());
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFile::exists(sideFile(copy)));
        // Nothing is left for the next start.
        QVERIFY(RecoveryCopies::leftBehind().empty());
    }

    // A copy is offered at the next start only once the program that wrote it is gone: a
    // window of a program still running never takes it. Recover brings the map back under its
    // own file name, changed; Discard removes the copy; Later keeps it for the next start.
    void leftBehindCopyIsOffered_data() {
        QTest::addColumn<int>("given");
        QTest::newRow("Recover") << int(Dialogs::Recovery::Recover);
        QTest::newRow("Discard") << int(Dialogs::Recovery::Discard);
        QTest::newRow("Later") << int(Dialogs::Recovery::Later);
    }
    void leftBehindCopyIsOffered() {
        QFETCH(int, given);
        const auto answer = static_cast<Dialogs::Recovery>(given);
        const QString mapFile = QStringLiteral("/maps/autumn sprint.mv_map");
        QString copy;
        {
            auto crashed = std::make_unique<MainWindow>();
            crashed->show();
            crashed->MapFile = mapFile;
            QSignalSpy written(&crashed->recovery(), &RecoveryCopies::copyWritten);
            crashed->DrawingCanvas->setBackdrop(noise(50, 30));
            crashed->toolOrangeCone_Action();
            crashed->toolGreenPointer_Action();
            QTRY_COMPARE(written.size(), 1);
            copy = crashed->recovery().copyPath();

            // Another program running at the same time: no offer (an unexpected question
            // fails the test), and the copy stays.
            {
                MainWindow other;
                other.offerRecovery();
                QCOMPARE(dialogs->calls().size(), size_t(0));
            }
            QVERIFY(QFile::exists(copy));
            QVERIFY(RecoveryCopies::leftBehind().empty());

            crashed->recovery().leaveBehind();  // as a crash leaves it
            crashed->setDirty(false);
            crashed->close();
        }
        QVERIFY(QFile::exists(copy));
        const QDateTime time =
            QDateTime::fromString(sideOf(copy).value("time").toString(), Qt::ISODateWithMs);

        dialogs->answerRecover(answer);
        MainWindow next;
        next.show();
        next.offerRecovery();
        QCOMPARE(dialogs->calls().size(), size_t(1));
        const QString text = dialogs->calls().back().text;
        QVERIFY2(text.contains("autumn sprint.mv_map"), qPrintable(text));
        QVERIFY2(text.contains(QLocale().toString(time.toLocalTime(), QLocale::ShortFormat)),
                 qPrintable(text));

        switch (answer) {
            case Dialogs::Recovery::Recover:
                QCOMPARE(next.MapFile, mapFile);
                QVERIFY(next.dirty());
                QCOMPARE(next.map().objects().size(), size_t(2));
                QCOMPARE(next.map().objects()[1]->type, QStringLiteral("marker_pointer"));
                QCOMPARE(next.map().background().size(), QSize(50, 30));
                QVERIFY(!QFile::exists(copy));
                // Recovered into a window that now keeps its own copy.
                QTRY_VERIFY(QFile::exists(next.recovery().copyPath()));
                break;
            case Dialogs::Recovery::Discard:
                QVERIFY(!next.dirty());
                QVERIFY(next.map().objects().empty());
                QVERIFY(!QFile::exists(copy));
                QVERIFY(!QFile::exists(sideFile(copy)));
                break;
            case Dialogs::Recovery::Later:
                QVERIFY(!next.dirty());
                QVERIFY(QFile::exists(copy));
                QCOMPARE(RecoveryCopies::leftBehind().size(), size_t(1));
                break;
        }
        next.setDirty(false);
    }

    // A copy whose write fails part-way (the disk fills up) leaves the earlier copy as it was,
    // byte for byte.
    void failedWriteKeepsTheEarlierCopy() {
        MainWindow window;
        QSignalSpy written(&window.recovery(), &RecoveryCopies::copyWritten);
        window.DrawingCanvas->setBackdrop(noise(40, 40));
        window.toolOrangeCone_Action();
        QTRY_COMPARE(written.size(), 1);
        const QString copy = window.recovery().copyPath();
        const QByteArray before = fileBytes(copy);
        QVERIFY(!before.isEmpty());
        QVERIFY(before.size() < 300000);

        {
            // A BMP site of about 1.3 MB, written in pieces: the disk is full after the first.
            FullDisk full(300000);
            window.DrawingCanvas->setBackdrop(noise(640, 480));
            window.toolGreenCone_Action();
            QTRY_COMPARE(written.size(), 2);
        }
        QCOMPARE(written.last().first().toBool(), false);
        QCOMPARE(fileBytes(copy), before);
        QCOMPARE(readBack(copy)->objects().size(), size_t(1));
        QCOMPARE(readBack(copy)->background().size(), QSize(40, 40));
        window.setDirty(false);
    }

    // An edit made while a large site's picture is still being decoded reaches the copy, with
    // the whole site: the copy keeps the site's file, which the map has from the start.
    void aCopyOfAMapWhoseSiteDecodesHoldsTheSite() {
        QTemporaryDir folder;
        QImage picture(6000, 4500, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 60));
        const QByteArray jpeg = Pictures::encodeJpeg(picture);
        MapDocument large;
        large.setBackground(Pictures::decode(jpeg), jpeg);
        const QString path = folder.filePath("large.mv_map");
        QVERIFY(
            MapFileWriter::write(large, path, nullptr, nullptr, MapFileWriter::kPieceBytes, true));

        auto window = std::make_unique<MainWindow>();
        window->resize(900, 700);
        window->show();
        QSignalSpy written(&window->recovery(), &RecoveryCopies::copyWritten);
        QVERIFY(window->openMapFile(path));
        QVERIFY(window->map().sitePending());
        window->toolOrangeCone_Action();
        QTRY_COMPARE(written.size(), 1);
        QCOMPARE(written.first().first().toBool(), true);
        auto map = readBack(window->recovery().copyPath());
        QVERIFY(map);
        QCOMPARE(map->objects().size(), size_t(1));
        QCOMPARE(map->background().size(), QSize(6000, 4500));
        window->setDirty(false);
    }

    // An edit made while a large BMP background picture's rows are still being read: the copy
    // waits for the whole picture, which it then holds, as the map has only the file's header
    // meanwhile.
    void aCopyMadeWhileABmpBackgroundIsReadHoldsTheWholePicture() {
        QTemporaryDir folder;
        const QImage picture = noise(4000, 3000);
        const QString bmp = folder.filePath("site.bmp");
        QVERIFY(picture.save(bmp, "BMP"));
        // A copy is due well before the rows are all read.
        RecoveryCopies::setInterval(1);
        auto window = std::make_unique<MainWindow>();
        window->resize(900, 700);
        window->show();
        QSignalSpy written(&window->recovery(), &RecoveryCopies::copyWritten);
        std::vector<bool> pendingWhenWritten;
        connect(&window->recovery(), &RecoveryCopies::copyWritten, this,
                [&] { pendingWhenWritten.push_back(window->map().sitePending()); });
        dialogs->answerOpen(bmp);
        window->Menus->FileLoadImage->trigger();
        QVERIFY(window->map().sitePending());
        window->toolOrangeCone_Action();
        QTRY_VERIFY(written.size() >= 1);
        RecoveryCopies::setInterval(kIntervalMs);
        QCOMPARE(written.first().first().toBool(), true);
        QCOMPARE(pendingWhenWritten.front(), false);
        auto map = readBack(window->recovery().copyPath());
        QVERIFY(map);
        QCOMPARE(map->objects().size(), size_t(1));
        QCOMPARE(map->background().convertToFormat(QImage::Format_RGB32), picture);
        window->setDirty(false);
    }

    // The site picture is written once for each picture, beside the copies, which stay small
    // however big the site; a new site picture replaces the file of the old one.
    void theSiteIsWrittenOncePerPicture() {
        MainWindow window;
        QSignalSpy written(&window.recovery(), &RecoveryCopies::copyWritten);
        const QImage first = noise(400, 300);
        window.DrawingCanvas->setBackdrop(first);
        window.toolOrangeCone_Action();
        QTRY_COMPARE(written.size(), 1);
        const QString copy = window.recovery().copyPath();
        const QDir folder = QFileInfo(copy).dir();
        const QString site = folder.filePath(sideOf(copy).value("site").toString());
        QVERIFY(QFileInfo(site).size() > 400 * 300 * 3);
        QVERIFY(QFileInfo(copy).size() < 20000);
        QCOMPARE(readBack(copy)->background(), window.map().background());

        // Another edit: the copy is written again, the site file is not.
        const QDateTime siteWritten = QFileInfo(site).lastModified();
        {
            QFile file(site);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(siteWritten.addSecs(-100), QFileDevice::FileModificationTime));
        }
        window.toolGreenCone_Action();
        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(folder.filePath(sideOf(copy).value("site").toString()), site);
        QCOMPARE(QFileInfo(site).lastModified(), siteWritten.addSecs(-100));
        QCOMPARE(readBack(copy)->objects().size(), size_t(2));

        // A new site picture: its own file, and the old one goes.
        window.DrawingCanvas->setBackdrop(noise(200, 100));
        QTRY_COMPARE(written.size(), 3);
        const QString newSite = folder.filePath(sideOf(copy).value("site").toString());
        QVERIFY(newSite != site);
        QVERIFY(!QFile::exists(site));
        QCOMPARE(readBack(copy)->background().size(), QSize(200, 100));

        // Saved: nothing is left.
        window.setDirty(false);
        window.recovery().remove();
        QCOMPARE(folder.entryList(QDir::Files), QStringList());
    }

private:
    QTemporaryDir data;
    QTemporaryDir config;
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
