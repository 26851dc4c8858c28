// marvane-map-tool-cli, the exports without the map editor: run as a shell runs it, with no
// display and no Qt platform chosen for it, it writes what marvane-map-tool writes, and
// answers a wrong call, a map to show, --help and --version in its own name.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>

#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "platform/Pictures.h"
#include "support/Files.h"
#include "support/PdfFile.h"

namespace {
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` (the path in the environment variable) with no display.
Run run(const char* program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable(program), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

Run headless(const QStringList& arguments) {
    return run("MV_CLI_PROGRAM", arguments);
}

QString smallMap() {
    return QDir(qEnvironmentVariable("MV_TEST_DATA")).filePath("small.mv_map");
}
}  // namespace

class TestHeadlessProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportsAsTheEditorDoesWithNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("jpeg") << "--export-jpeg" << QByteArray("\xFF\xD8");
        QTest::newRow("png") << "--export-png" << QByteArray("\x89PNG");
    }
    void exportsAsTheEditorDoesWithNoDisplay() {
        QFETCH(QString, option);
        QFETCH(QByteArray, start);
        const QString mine = dir.filePath("headless");
        const Run done = headless({option, smallMap(), mine});
        QVERIFY2(done.status == 0, done.err.constData());
        QVERIFY(done.err.isEmpty());
        QVERIFY(fileBytes(mine).startsWith(start));

        const QString editors = dir.filePath("editor");
        const Run edited = run("MV_PROGRAM", {option, smallMap(), editors});
        QVERIFY2(edited.status == 0, edited.err.constData());
        QCOMPARE(fileBytes(mine), fileBytes(editors));
    }

    void writesTheSheetAsAPdf() {
        const QString pdf = dir.filePath("sheet.pdf");
        const Run done = headless({"--export-pdf", smallMap(), pdf});
        QVERIFY2(done.status == 0, done.err.constData());
        QVERIFY(fileBytes(pdf).startsWith("%PDF"));
    }

    // Wrong calls say which program and how to call it; a map file that cannot be read is
    // reported as the editor reports it.
    void failuresSayWhatWentWrong_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing") << QStringList{} << 2 << "marvane-map-tool-cli: nothing to export";
        QTest::newRow("a map to show")
            << QStringList{"a.mv_map"} << 2
            << "marvane-map-tool-cli: a.mv_map opens in marvane-map-tool";
        QTest::newRow("unknown option") << QStringList{"--export-png8", "a", "b"} << 2
                                        << "marvane-map-tool-cli: unknown option --export-png8";
        QTest::newRow("missing map")
            << QStringList{"--export-jpeg", "@/missing.mv_map", "@/out.jpg"} << 1
            << "@/missing.mv_map: The map file could not be opened.";
    }
    void failuresSayWhatWentWrong() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        for (QString& argument : arguments) {
            argument.replace("@", folder.path());
        }
        const Run done = headless(arguments);
        QCOMPARE(done.status, status);
        const QList<QByteArray> lines = done.err.trimmed().split('\n');
        QVERIFY2(lines.first().startsWith(reason.replace("@", folder.path()).toLocal8Bit()),
                 done.err.constData());
        if (status == 2) {
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[1].startsWith("Usage: marvane-map-tool-cli --export-jpeg"),
                     done.err.constData());
        } else {
            QCOMPARE(done.err, run("MV_PROGRAM", arguments).err);
        }
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());  // nothing written
    }

    void helpAndVersionAnswer() {
        const Run help = headless({"--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Usage: marvane-map-tool-cli --export-jpeg"));
        QVERIFY(help.out.contains("--export-pdf MAP OUT"));
        QVERIFY(!help.out.contains("map editor, with MAP.mv_map open"));
        const Run version = headless({"--version"});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, run("MV_PROGRAM", {"--version"}).out);
    }

    // --course-report prints the driving line's figures in the scale's unit, as both programs
    // do; a map without a line says so and ends with status 1.
    void theCourseReportPrintsTheLinesFigures() {
        QImage site(200, 100, QImage::Format_RGB32);
        site.fill(Qt::gray);
        MapDocument map;
        map.setBackground(site);
        const QString plain = dir.filePath("plain.mv_map");
        QVERIFY(MapFileWriter::write(map, plain));
        map.setScale(SiteScale{10.0, "ft"});
        map.setLine({{0, 0}, {1000, 0}});  // 100 m
        const QString lined = dir.filePath("lined.mv_map");
        QVERIFY(MapFileWriter::write(map, lined));

        const Run report = headless({"--course-report", lined});
        QCOMPARE(report.status, 0);
        QCOMPARE(report.out,
                 QByteArray("Length: 328.1 ft\nEstimated run time: 6.7 s\nTop speed: 66.4 mph\n"));
        QCOMPARE(run("MV_PROGRAM", {"--course-report", lined}).out, report.out);

        const Run none = headless({"--course-report", plain});
        QCOMPARE(none.status, 1);
        QCOMPARE(none.err, plain.toLocal8Bit() + ": The map has no driving line.\n");
        QCOMPARE(headless({"--course-report"}).status, 2);
    }

    // --check prints what the course breaks, a line each, and ends with status 3; 0 with
    // nothing printed for a course within the rules; 1 for a map that cannot be checked.
    void theCheckPrintsWhatTheCourseBreaks() {
        QImage site(200, 100, QImage::Format_RGB32);
        site.fill(Qt::gray);
        MapDocument map;
        map.setBackground(site);
        const QString plain = dir.filePath("plain.mv_map");
        QVERIFY(MapFileWriter::write(map, plain));
        map.setScale(SiteScale{10.0, "ft"});
        map.setLine({{0, 50}, {3000, 50}});  // 300 m from a standing start
        const QString fast = dir.filePath("fast.mv_map");
        QVERIFY(MapFileWriter::write(map, fast));
        DrivingLine::Vehicle slow;
        slow.acceleration = 0.2;  // 54.8 s, 24.5 mph at the finish
        map.setVehicle(slow, 30.0);
        const QString within = dir.filePath("within.mv_map");
        QVERIFY(MapFileWriter::write(map, within));

        const Run broken = headless({"--check", fast});
        QCOMPARE(broken.status, 3);
        QCOMPARE(broken.out, QByteArray("top speed 114.9 mph > 60 mph at 984.3 ft from the start\n"
                                        "run time 11.7 s < 50 s\n"));
        QCOMPARE(run("MV_PROGRAM", {"--check", fast}).out, broken.out);
        const Run good = headless({"--check", within});
        QCOMPARE(good.status, 0);
        QCOMPARE(good.out, QByteArray());
        const Run none = headless({"--check", plain});
        QCOMPARE(none.status, 1);
        QCOMPARE(none.err, plain.toLocal8Bit() +
                               ": The course cannot be checked. The map has no driving line.\n");
        QCOMPARE(headless({"--check", fast, "extra"}).status, 2);
    }

    // --export-setup writes the setup sheets, a page for the course and one a section.
    void theSetupSheetsExport() {
        QImage site(400, 200, QImage::Format_RGB32);
        site.fill(Qt::gray);
        MapDocument map;
        map.setBackground(site);
        const QString plain = dir.filePath("plain.mv_map");
        QVERIFY(MapFileWriter::write(map, plain));
        map.setScale(SiteScale{10.0, "m"});
        map.setLine({{20, 100}, {380, 100}});
        const QString lined = dir.filePath("lined.mv_map");
        QVERIFY(MapFileWriter::write(map, lined));

        const QString sheets = dir.filePath("setup.pdf");
        QCOMPARE(headless({"--export-setup", lined, sheets, "--sections", "2"}).status, 0);
        QCOMPARE(PdfFile::text(sheets).split('\f', Qt::SkipEmptyParts).size(), 3);
        QCOMPARE(headless({"--export-setup", lined, sheets}).status, 0);  // 4 sections at first
        QCOMPARE(PdfFile::text(sheets).split('\f', Qt::SkipEmptyParts).size(), 5);
        const Run none = headless({"--export-setup", plain, dir.filePath("none.pdf")});
        QCOMPARE(none.status, 1);
        QVERIFY(
            none.err.contains("Unable to export the setup sheets. The map has no driving line."));
        QVERIFY(!QFile::exists(dir.filePath("none.pdf")));
        QCOMPARE(headless({"--export-setup", lined, sheets, "--sections", "0"}).status, 2);
        QCOMPARE(headless({"--export-pdf", lined, sheets, "--sections", "2"}).status, 2);
    }

    // Ctrl+C during an export: the program stops, says so, and leaves nothing in the folder,
    // neither the file nor the part of it written so far.
    void ctrlCStopsAnExportAndLeavesNoFile() {
        // A site that takes a while to export, kept as small JPEG bytes in the map.
        QImage site(4000, 3000, QImage::Format_RGB32);
        site.fill(QColor(90, 120, 80));
        MapDocument map;
        map.setBackground(site, Pictures::encodeJpeg(site));
        const QString mapPath = dir.filePath("big.mv_map");
        QVERIFY(MapFileWriter::write(map, mapPath));
        QTemporaryDir out;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("MV_CLI_PROGRAM"),
                      {"--export-jpeg", mapPath, out.filePath("course.jpg")});
        QVERIFY(process.waitForStarted());
        // The export is under way once the program holds a file open in the folder: the file
        // being written, which has no name there until it is whole.
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(process.processId()));
        const auto writing = [&] {
            const QFileInfoList open =
                descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden);
            return std::any_of(open.begin(), open.end(), [&](const QFileInfo& descriptor) {
                return descriptor.symLinkTarget().startsWith(out.path() + u'/');
            });
        };
        while (!writing() && !process.waitForFinished(1)) {
        }
        QCOMPARE(process.state(), QProcess::Running);
        QVERIFY(QDir(out.path()).isEmpty(QDir::Files | QDir::Hidden));
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QCOMPARE(process.readAllStandardError(),
                 out.filePath("course.jpg").toLocal8Bit() +
                     ": The export was stopped; no file was written.\n");
        QVERIFY(QDir(out.path()).isEmpty(QDir::Files | QDir::Hidden));
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestHeadlessProgram)
#include "test_headless_program.moc"
