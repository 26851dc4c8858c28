// The sample course that the help's tutorial arrives at: the file shipped with the program reads
// back with the course the tutorial lays on a site of 10 pixels a metre, and Help > Open Sample
// Course opens it as a new map that Save never writes over the shipped file, or says where it
// looked when the sample is not there.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "document/Globals.h"
#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "palettes/WindowState.h"
#include "platform/Pictures.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowFixture.h"

namespace {
const QString kCourse = QStringLiteral("sample-course.mv_map");

// The sample as the sources keep it.
QString sourceSample(const QString& name) {
    return QDir(qEnvironmentVariable("MV_TEST_DATA"))
        .filePath(QStringLiteral("../../resources/sample/") + name);
}

// The "sample" folder beside this test program, where the program looks first.
QDir besideTheTest() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/sample"));
}

// The objects' count by kind.
QMap<QString, int> kinds(const MapDocument& map) {
    QMap<QString, int> count;
    for (const CanvasObjectRef& object : map.objects()) {
        ++count[object->type];
    }
    return count;
}

QPointF middle(const CanvasObject& object) {
    return {object.Left + object.Width() / 2.0, object.Top + object.Height() / 2.0};
}

// The middles of the objects of a kind, in the map's order.
std::vector<QPointF> middles(const MapDocument& map, const QString& kind) {
    std::vector<QPointF> points;
    for (const CanvasObjectRef& object : map.objects()) {
        if (object->type == kind) {
            points.push_back(middle(*object));
        }
    }
    return points;
}

// The course the tutorial lays, as a map shows it.
void checkCourse(const MapDocument& map) {
    QCOMPARE(map.background().size(), QSize(1600, 1100));
    QCOMPARE(map.course().scale.pixelsPerMetre, 10.0);
    QCOMPARE(map.course().scale.unit, QStringLiteral("m"));
    const QMap<QString, int> expected{
        {"marker", 4}, {"directional", 1}, {"cone", 7}, {"directional_left", 1}, {"pointer", 3}};
    QCOMPARE(kinds(map), expected);
    QStringList captions;
    for (const CanvasObjectRef& object : map.objects()) {
        if (!object->Caption.isEmpty()) {
            captions << object->Caption;
        }
    }
    QCOMPARE(captions, QStringList({"Start", "Finish"}));
    // Five slalom cones 15 m apart in a row, then the gate's two cones 8 m apart.
    const std::vector<QPointF> cones = middles(map, "cone");
    for (int i = 1; i < 5; ++i) {
        QCOMPARE(cones[i] - cones[i - 1], QPointF(150, 0));
    }
    QCOMPARE(cones[6] - cones[5], QPointF(0, 80));
    // The grid: 50-pixel squares of 5 m, gates of 8 m, slaloms of 15 m.
    QCOMPARE(map.settings().GridSize, qint64(50));
    QCOMPARE(map.settings().GateDivWidth, qint64(5));
    QCOMPARE(map.settings().GateWidth, qint64(8));
    QCOMPARE(map.settings().SlalomWidth, qint64(15));
    QCOMPARE(map.course().sheet.title, QStringLiteral("Club sprint"));
}
}  // namespace

class TestSampleCourse : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        if (window) {
            closeWindow();
        }
        besideTheTest().removeRecursively();
    }

    void theShippedSampleReadsBack() {
        const QString path = sourceSample(kCourse);
        MapFile::Content content;
        QString error;
        QVERIFY2(MapFile::readFile(path, content, &error), qPrintable(error));
        // The site is kept as the JPEG file it came from: a file of a few hundred kilobytes.
        QCOMPARE(content.backgroundBytes, fileBytes(sourceSample("sample-site.jpg")));
        QVERIFY(Pictures::isJpegOrPng(content.backgroundBytes));
        QVERIFY2(QFileInfo(path).size() < 600 * 1000,
                 qPrintable(QString::number(QFileInfo(path).size())));
        MapDocument map;
        MapFile::load(map, std::move(content));
        checkCourse(map);
    }

    // The tutorial sets the scale along the row of 16 bays at the top: painted lines 25 pixels
    // (2.5 m) apart from x 760 to x 1160, 400 pixels (40 m), and asphalt between them.
    void theSiteHasTheBaysTheScaleIsSetWith() {
        const QImage site = Pictures::load(sourceSample("sample-site.jpg"));
        QCOMPARE(site.size(), QSize(1600, 1100));
        const auto brightest = [&site](int x) {
            int most = 0;
            for (int y = 185; y < 226; ++y) {
                most = std::max(most, qGray(site.pixel(x, y)));
            }
            return most;
        };
        for (int line = 0; line <= 16; ++line) {
            const int x = 760 + 25 * line;
            QVERIFY2(std::max({brightest(x - 1), brightest(x), brightest(x + 1)}) > 180,
                     qPrintable(QString::number(x)));
            if (line < 16) {
                QVERIFY2(brightest(x + 12) < 150, qPrintable(QString::number(x + 12)));
            }
        }
        QVERIFY(brightest(735) < 150);
        QVERIFY(brightest(1185) < 150);
    }

    // The build puts the current sample beside the program, where the menu item finds it.
    void theBuiltProgramHasTheSampleBesideIt() {
        const QString program = QFileInfo(qEnvironmentVariable("MV_PROGRAM")).absolutePath();
        for (const QString& name : {kCourse, QStringLiteral("sample-site.jpg")}) {
            const QString copy = QDir(program).filePath("sample/" + name);
            QVERIFY2(fileBytes(copy) == fileBytes(sourceSample(name)), qPrintable(copy));
        }
        QCOMPARE(App::sampleCourseFrom(program), QDir(program).filePath("sample/" + kCourse));
    }

    void theSampleIsFoundBesideTheProgramOrInstalled_data() {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");  // empty: not found
        const QString beside = "bin/sample/sample-course.mv_map";
        const QString installed = "share/marvane-map-tool/sample/sample-course.mv_map";
        QTest::newRow("built") << true << false << beside;
        QTest::newRow("installed") << false << true << installed;
        QTest::newRow("both: the one beside") << true << true << beside;
        QTest::newRow("none") << false << false << QString();
    }
    void theSampleIsFoundBesideTheProgramOrInstalled() {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString besidePath = prefix.filePath("bin/sample/sample-course.mv_map");
        const QString installedPath =
            prefix.filePath("share/marvane-map-tool/sample/sample-course.mv_map");
        for (const auto& [wanted, path] :
             {std::pair{beside, besidePath}, std::pair{installed, installedPath}}) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            if (wanted) {
                QVERIFY(writeFile(path, "{}"));
            }
        }
        QStringList looked;
        QCOMPARE(App::sampleCourseFrom(prefix.filePath("bin"), &looked),
                 expected.isEmpty() ? QString() : prefix.filePath(expected));
        QCOMPARE(looked, QStringList({besidePath, installedPath}));
    }

    // The menu item asks to save a changed map first, then opens the sample as a new map:
    // untitled, unchanged, in no recent list; Save asks where and leaves the sample alone.
    void theMenuItemOpensTheSampleAsANewMap() {
        QVERIFY(besideTheTest().mkpath("."));
        const QString sample = besideTheTest().filePath(kCourse);
        QVERIFY(QFile::copy(sourceSample(kCourse), sample));
        const QByteArray shipped = fileBytes(sample);
        QVERIFY(openActiveWindow(300, 200));
        window->toolOrangeCone_Action();
        QVERIFY(window->dirty());

        dialogs->answerAsk(Dialogs::Answer::No);
        window->Menus->HelpSample->trigger();
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(dialogs->calls().front().text,
                 QStringLiteral("Do you want to save this map before opening another one?"));
        checkCourse(window->map());
        QVERIFY(window->MapFile.isEmpty());
        QVERIFY(!window->dirty());
        QCOMPARE(window->findChild<QLabel*>("fileLabel")->text(), QStringLiteral("Untitled"));
        QVERIFY(!Globals::RecentMaps.contains(QFileInfo(sample).absoluteFilePath()));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString saved = folder.filePath("my-course.mv_map");
        dialogs->answerSave(saved);
        window->Menus->FileSave->trigger();
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(dialogs->calls().back().kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(dialogs->calls().back().proposed, QStringLiteral("Untitled.mv_map"));
        QVERIFY(dialogs->calls().back().folder != besideTheTest().absolutePath());
        QCOMPARE(window->MapFile, saved);
        QCOMPARE(fileBytes(sample), shipped);
        MapFile::Content content;
        QVERIFY(MapFile::readFile(saved, content));
        MapDocument reread;
        MapFile::load(reread, std::move(content));
        checkCourse(reread);
    }

    // Cancel at the save prompt keeps the map as it was.
    void cancelKeepsTheMap() {
        QVERIFY(besideTheTest().mkpath("."));
        QVERIFY(QFile::copy(sourceSample(kCourse), besideTheTest().filePath(kCourse)));
        QVERIFY(openActiveWindow(300, 200));
        window->toolOrangeCone_Action();
        dialogs->answerAsk(Dialogs::Answer::Cancel);
        window->Menus->HelpSample->trigger();
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(window->map().objects().size(), size_t(1));
        QCOMPARE(window->map().background().size(), QSize(300, 200));
        QVERIFY(window->dirty());
    }

    // Without the sample, a message names both places and the map stays, nothing asked first.
    void aMissingSampleIsTold() {
        QVERIFY(!besideTheTest().exists());
        QVERIFY(openActiveWindow(300, 200));
        window->toolOrangeCone_Action();
        dialogs->expectMessage();
        window->Menus->HelpSample->trigger();
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(dialogs->calls().size(), size_t(1));
        const QString text = dialogs->calls().front().text;
        const QDir program(QCoreApplication::applicationDirPath());
        QVERIFY2(text.contains(QDir::toNativeSeparators(program.filePath("sample/" + kCourse))),
                 qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(QDir::cleanPath(
                     program.filePath("../share/marvane-map-tool/sample/" + kCourse)))),
                 qPrintable(text));
        QCOMPARE(window->map().objects().size(), size_t(1));
        QVERIFY(window->dirty());
    }
};

QTEST_MAIN(TestSampleCourse)
#include "test_sample_course.moc"
