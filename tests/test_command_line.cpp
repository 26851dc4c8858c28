// The command line: --export-jpeg writes what File > Export to JPG writes, with no display;
// wrong arguments, unreadable maps and unwritable pictures end with their exit status and one
// line of reason; a map given on its own opens in the window.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "cli/CommandLine.h"
#include "document/CourseSheet.h"
#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "document/ObjectPictures.h"
#include "palettes/WindowState.h"
#include "support/Files.h"
#include "support/PdfFile.h"
#include "support/ScriptedDialogs.h"

namespace {
// A status of -1 means that the program gave no exit code of its own, so a crash or a time-out
// cannot pass for the 0, 1 or 2 that the tests expect.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program as a shell would, with no display and no Qt platform chosen for it.
Run runProgram(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test itself may run with one of these set, for example an offscreen platform, and the
    // child would inherit it. Without the removal the program's own choice of platform would go
    // untested.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    // MV_PROGRAM has to hold the path of the built program. If it is unset the start fails, and
    // the wait below then returns false.
    process.start(qEnvironmentVariable("MV_PROGRAM"), arguments);
    // The wait is in milliseconds, so one minute. It also returns false for a program that did not
    // start, and both cases give a default Run with status -1 and no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        return {};
    }
    // QProcess gives a meaningful exit code only after a normal exit, hence the check before it is
    // read.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace

// Qt Test calls init() before and cleanup() after every test function and every data row, so each
// starts with a new window and a newly written map. The folder is a member and lasts for the whole
// run, so files of earlier tests are still in it.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        Globals::resetToStart();
        dialogs = &ScriptedDialogs::install();
        window = new MainWindow();
        // A map with a caption, a turned object and an object half off the site.
        QImage site(320, 200, QImage::Format_RGB32);
        for (int y = 0; y < site.height(); ++y) {
            for (int x = 0; x < site.width(); ++x) {
                // The colours change from pixel to pixel, so a shifted or scaled picture gives
                // other bytes. The remainder keeps them in range: x = 300 gives red 44, y = 100
                // gives green 44.
                site.setPixel(x, y, qRgb(x % 256, (y * 3) % 256, 128));
            }
        }
        ObjectContainerCanvas* canvas = window->DrawingCanvas;
        canvas->setBackdrop(site);
        window->toolOrangeCone_Action();
        // The index follows the order in which the tools add the objects: cone 0, arrow 1, pointer
        // 2. MoveObject also takes an object in place of an index, and the qint64 type picks the
        // index.
        canvas->MoveObject(qint64(0), 40, 50);
        window->map().setCaption(canvas->mCanvasObjects[0], "Start");
        window->toolArrowLeft_Action();
        canvas->MoveObject(qint64(1), 150, 80);
        window->map().setRotation(canvas->mCanvasObjects[1], 0.8);
        window->toolGreenPointer_Action();
        // The site is 320 by 200, so a top of -10 puts the object partly above its upper edge and
        // a left of 300 leaves it only 20 pixels of width inside.
        canvas->MoveObject(qint64(2), 300, -10);
        mapPath = dir.filePath("course.mv_map");
        // The program under test is another process and sees only the saved file, so whatever a
        // test changes in the map later has to be written again before runProgram().
        QVERIFY(MapFileWriter::write(window->map(), mapPath));
    }
    void cleanup() {
        // Building the map counts as unsaved edits. The mark is cleared before the window goes,
        // and the scripted dialogs are removed last, so they are still there while the window is
        // being destroyed.
        window->setDirty(false);
        delete window;
        ScriptedDialogs::uninstall();
    }

    void exportWritesWhatTheWindowExportsWithNoDisplay() {
        const QString fromWindow = dir.filePath("window.jpg");
        // The answer has to be in place before trigger(), because the action runs to its end
        // inside that call and asks for the file name on the way.
        dialogs->answerSave(fromWindow);
        window->Menus->FileExporttoPNG->trigger();

        const QString fromShell = dir.filePath("shell.jpg");
        const Run run = runProgram({"--export-jpeg", mapPath, fromShell});
        QVERIFY2(run.status == 0, run.err.constData());
        QVERIFY(run.err.isEmpty());
        const QByteArray shell = fileBytes(fromShell);
        // FF D8 are the bytes that open a JPEG file. The check also keeps two empty results from
        // counting as equal in the comparison below.
        QVERIFY(shell.startsWith("\xFF\xD8"));
        QCOMPARE(shell, fileBytes(fromWindow));  // the same encoder: the very same bytes
    }

    // The course sheet, with the sheet settings and the scale saved in the map.
    void sheetExportsWriteTheSheetAsSaved() {
        SheetSettings sheet;
        sheet.title = "Club Sprint";
        window->map().setSheet(sheet);
        // The scale is in pixels for one unit: at 2 pixels to the metre the 320 by 200 site is 160
        // m by 100 m.
        window->map().setScale(SiteScale{2.0, "m"});
        QVERIFY(MapFileWriter::write(window->map(), mapPath));

        const QString pdf = dir.filePath("sheet.pdf");
        Run run = runProgram({"--export-pdf", mapPath, pdf});
        QVERIFY2(run.status == 0, run.err.constData());
        QVERIFY(run.err.isEmpty());
        const QString text = PdfFile::text(pdf);
        // The counts follow from init(), which places one cone, one left arrow and one green
        // pointer. The scale's number is left out, so the test does not depend on how the sheet
        // fits the site.
        for (const char* wanted : {"Club Sprint", "Orange cones: 1", "Left arrows: 1",
                                   "Green pointers: 1", "Total: 3", "Scale 1:"}) {
            QVERIFY2(text.contains(wanted), qPrintable(text));
        }

        const QString png = dir.filePath("sheet.png");
        run = runProgram({"--export-png", mapPath, png});
        QVERIFY2(run.status == 0, run.err.constData());
        // Letter is 11 by 8.5 inches, so this size means 200 pixels to the inch.
        QCOMPARE(QImage(png).size(), QSize(2200, 1700));  // Letter, landscape as the site
    }

    // The sheets from the command line are the sheets that the map, opened in the window, gives:
    // the very PNG file, and a PDF of the same text and pages.
    void sheetExportsAreTheOpenedMapsSheets_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::newRow("PDF") << "--export-pdf"
                             << "sheet.pdf";
        QTest::newRow("PNG") << "--export-png"
                             << "sheet.png";
    }
    void sheetExportsAreTheOpenedMapsSheets() {
        QFETCH(QString, option);
        QFETCH(QString, name);
        SheetSettings sheet;
        sheet.title = "Club Sprint";
        window->map().setSheet(sheet);
        window->map().setScale(SiteScale{2.0, "m"});
        QVERIFY(MapFileWriter::write(window->map(), mapPath));
        const QString fromWindow = dir.filePath("window-" + name);
        {
            // The map is read back from the file and not taken from the test's own window, so both
            // sides start from the same saved bytes. The block closes this second window before
            // the program runs.
            MainWindow opened;
            QVERIFY(opened.openMapFile(mapPath));
            QVERIFY(option == "--export-pdf" ? CourseSheet::writePdf(opened.map(), fromWindow)
                                             : CourseSheet::writePng(opened.map(), fromWindow));
        }
        const QString fromShell = dir.filePath(name);
        const Run run = runProgram({option, mapPath, fromShell});
        QVERIFY2(run.status == 0, run.err.constData());
        if (option == "--export-png") {
            QCOMPARE(fileBytes(fromShell), fileBytes(fromWindow));
            return;
        }
        // A PDF's fonts are written in an order that differs between two runs of a program:
        // the same sheet is the same text and the same pixels on every page.
        QVERIFY(fileBytes(fromShell).startsWith("%PDF"));
        QCOMPARE(PdfFile::text(fromShell), PdfFile::text(fromWindow));
        const QList<QImage> shell = PdfFile::pages(fromShell, 60);
        // Two empty lists would compare as equal, so a PDF that gives no pages has to fail here.
        QVERIFY(!shell.isEmpty());
        QCOMPARE(shell, PdfFile::pages(fromWindow, 60));
    }

    // An @ in the arguments, reason and untouched columns stands for the temporary folder, which
    // the test body fills in. Status 2 is for wrong arguments, status 1 for files that cannot be
    // read or written.
    void failuresEndWithAReasonAndLeaveNoFile_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");     // the start of the one line on standard error
        QTest::addColumn<QString>("untouched");  // a file that must stay as it was, or none
        QTest::newRow("no files") << QStringList{"--export-jpeg"} << 2
                                  << "marvane-map-tool: --export-jpeg takes" << QString();
        // The name begins with the valid --export-png, so this row fails if options are matched by
        // their beginning alone.
        QTest::newRow("unknown option") << QStringList{"--export-png8", "a", "b"} << 2
                                        << "marvane-map-tool: unknown option" << QString();
        QTest::newRow("missing map")
            << QStringList{"--export-jpeg", "@/missing.mv_map", "@/out.jpg"} << 1
            << "@/missing.mv_map: The map file could not be opened."
            << "@/out.jpg";
        QTest::newRow("not a map")
            << QStringList{"--export-jpeg", "@/notes.txt", "@/out.jpg"} << 1
            << "@/notes.txt: The map file could not be opened. The file is not valid JSON."
            << "@/out.jpg";
        QTest::newRow("site cut short")
            << QStringList{"--export-jpeg", "@/cut.mv_map", "@/out.jpg"} << 1
            << "@/cut.mv_map: The map file could not be opened. The file's background picture "
               "cannot be read."
            << "@/out.jpg";
        QTest::newRow("sheet of a site cut short")
            << QStringList{"--export-png", "@/cut.mv_map", "@/out.png"} << 1
            << "@/cut.mv_map: The map file could not be opened. The file's background picture "
               "cannot be read."
            << "@/out.png";
        // The map here is good, so the failure comes from the writing. No earlier file can be set
        // up in a folder that does not exist, so the last column is empty.
        QTest::newRow("folder missing")
            << QStringList{"--export-jpeg", "@/course.mv_map", "@/no/such/folder/out.jpg"} << 1
            << "@/no/such/folder/out.jpg: Unable to export the map picture." << QString();
        QTest::newRow("sheet with one file") << QStringList{"--export-pdf", "a.mv_map"} << 2
                                             << "marvane-map-tool: --export-pdf takes" << QString();
        QTest::newRow("sheet of a map that is not one")
            << QStringList{"--export-pdf", "@/notes.txt", "@/out.pdf"} << 1
            << "@/notes.txt: The map file could not be opened. The file is not valid JSON."
            << "@/out.pdf";
        QTest::newRow("sheet into a missing folder")
            << QStringList{"--export-png", "@/course.mv_map", "@/no/such/folder/out.png"} << 1
            << "@/no/such/folder/out.png: Unable to export the course sheet." << QString();
        QTest::newRow("sheet onto a folder")
            << QStringList{"--export-pdf", "@/course.mv_map", "@/folder"} << 1
            << "@/folder: Unable to export the course sheet." << QString();
        QTest::newRow("onto a folder")
            << QStringList{"--export-jpeg", "@/course.mv_map", "@/folder"} << 1
            << "@/folder: Unable to export the map picture. The file chosen is a folder."
            << QString();
    }
    void failuresEndWithAReasonAndLeaveNoFile() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(QString, untouched);
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("shopping: cones, tape");
        notes.close();
        // The map with its site's rows cut off halfway, at the end of a line of base64.
        QByteArray cut = fileBytes(mapPath);
        // The 14 is the length of the searched text, so start is the first character of the
        // picture's data. If the text is missing, indexOf gives -1 and start becomes 13, which the
        // check below catches.
        const qsizetype start = cut.indexOf("\"background\":\"") + 14;
        const qsizetype end = cut.indexOf('"', start);
        // The doubled backslashes look for the four characters \r\n as JSON spells a line break,
        // not for a real one. The search runs backwards from the middle of the data.
        const qsizetype half = cut.lastIndexOf("\\r\\n", (start + end) / 2);
        QVERIFY(start > 14 && half > start);
        // The closing quote stays, so the file is still valid JSON and only the picture is short.
        // With start 100, end 900 and a line break at 480, the 420 bytes from 480 up to the quote
        // go.
        QVERIFY(writeFile(dir.filePath("cut.mv_map"), cut.remove(half, end - half)));
        // The folder is shared by all rows, and mkpath() also succeeds when the path is already
        // there.
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        // The text is taken by value because replace() changes the string it is called on.
        const auto here = [this](QString text) { return text.replace("@", dir.path()); };
        for (QString& argument : arguments) {
            argument = here(argument);
        }
        if (!untouched.isEmpty()) {
            // The file is closed and its text flushed when this block ends, before the program
            // starts and could touch it.
            QFile earlier(here(untouched));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier export");
        }

        const Run run = runProgram(arguments);
        QCOMPARE(run.status, status);
        // Trimming drops the final line break, which would otherwise add an empty last line to the
        // count. Splitting empty output still gives one element, so first() is valid.
        const QList<QByteArray> lines = run.err.trimmed().split('\n');
        QVERIFY2(lines.first().startsWith(here(reason).toLocal8Bit()), run.err.constData());
        // Wrong arguments print the usage after the reason, so only the other failures are held to
        // a single line.
        if (status == 2) {
            QVERIFY(run.err.contains("Usage: marvane-map-tool"));
        } else {
            QCOMPARE(lines.size(), 1);
        }
        if (!untouched.isEmpty()) {
            QCOMPARE(fileBytes(here(untouched)), QByteArray("an earlier export"));
        }
        // No half-written picture is left anywhere.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            // A temporary file beside the target, named like out.jpg.XXXX, contains ".jpg.", while
            // a finished out.jpg does not.
            QVERIFY2(!name.contains(".jpg.") && !name.contains(".pdf.") && !name.contains(".png."),
                     qPrintable(name));
        }
    }

    void helpAndVersionAnswer() {
        const Run help = runProgram({"--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Usage: marvane-map-tool"));
        QVERIFY(help.out.contains("--export-jpeg"));
        QVERIFY(help.out.contains("--export-pdf MAP OUT"));
        QVERIFY(help.out.contains("--export-png MAP OUT"));
        const Run version = runProgram({"--version"});
        QCOMPARE(version.status, 0);
        // The whole output is compared, so a new version number has to be changed here too.
        QCOMPARE(version.out, QByteArray("Marvane Map Tool 1.1.0\n"));
    }

    void argumentsAreReadAsAFileManagerPassesThem_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("map");
        QTest::newRow("nothing") << QStringList{} << int(CommandLine::Action::Window) << "";
        QTest::newRow("a map") << QStringList{"/maps/a b.mv_map"}
                               << int(CommandLine::Action::Window) << "/maps/a b.mv_map";
        QTest::newRow("two maps") << QStringList{"a.mv_map", "b.mv_map"}
                                  << int(CommandLine::Action::Wrong) << "";
        QTest::newRow("help after more")
            << QStringList{"--help", "x"} << int(CommandLine::Action::Wrong) << "";
        QTest::newRow("a map starting with a dash, after --")
            << QStringList{"--", "-dash.mv_map"} << int(CommandLine::Action::Window)
            << "-dash.mv_map";
        QTest::newRow("a map starting with a dash")
            << QStringList{"-dash.mv_map"} << int(CommandLine::Action::Wrong) << "";
        QTest::newRow("two maps after --")
            << QStringList{"--", "a.mv_map", "-b.mv_map"} << int(CommandLine::Action::Wrong) << "";
        // This is accepted although "-dash.mv_map" above is refused: a single dash starts an
        // option, and h is a known one.
        QTest::newRow("one dash, a short name")
            << QStringList{"-h"} << int(CommandLine::Action::Help) << "";
        QTest::newRow("an option after the names")
            << QStringList{"a.mv_map", "--export-png", "b.png"}
            << int(CommandLine::Action::ExportPng) << "a.mv_map";
        QTest::newRow("two actions") << QStringList{"--export-png", "a.mv_map", "--help", "b.png"}
                                     << int(CommandLine::Action::Wrong) << "";
        QTest::newRow("a value given to an option")
            << QStringList{"--export-jpeg=a.mv_map", "b.jpg"} << int(CommandLine::Action::Wrong)
            << "";
        QTest::newRow("--halo with the JPEG export")
            << QStringList{"--export-jpeg", "a.mv_map", "--halo", "b.jpg"}
            << int(CommandLine::Action::ExportJpeg) << "a.mv_map";
        // The same option is accepted with the JPEG export in the row above, so the refusal
        // depends on the action and not on the option's place.
        QTest::newRow("--halo with the sheet")
            << QStringList{"--halo", "--export-pdf", "a.mv_map", "b.pdf"}
            << int(CommandLine::Action::Wrong) << "";
        // The -- ends the options only, so the action before it still holds and both names after
        // it may start with a dash.
        QTest::newRow("an export after --")
            << QStringList{"--export-png", "--", "-dash.mv_map", "-out.png"}
            << int(CommandLine::Action::ExportPng) << "-dash.mv_map";
    }
    void argumentsAreReadAsAFileManagerPassesThem() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, map);
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(int(line.action), action);
        // Rows that are Wrong expect an empty map even where a name was given, as with "a.mv_map"
        // and "b.mv_map", so a refused line leaves no half-read name behind.
        QCOMPARE(line.map, map);
    }

    // A name in bytes that are not UTF-8 names no file that Qt can reach: the export refuses
    // it and writes nothing, where it would write another file's name.
    void namesThatAreNotTextAreRefused() {
        const QString map = dir.filePath("course.mv_map");
        QVERIFY(QFile::exists(map));
        // QProcess takes its arguments as QString, which cannot carry a lone FF byte. The shell's
        // printf makes that byte from the octal 377 instead.
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        // LC_ALL overrides the other locale variables, so the byte is invalid whatever encoding
        // the machine is set to.
        environment.insert("LC_ALL", "C.UTF-8");
        shell.setProcessEnvironment(environment);
        // The output name is relative, so it would land in this working folder. A new, empty
        // folder lets the listing at the end show that nothing was written under any name.
        QTemporaryDir outputs;
        shell.setWorkingDirectory(outputs.path());
        // After -c and its script, sh takes the next arguments as $0 and $1, here the program and
        // the map. With exec the program replaces the shell, so the exit code and error text are
        // its own.
        shell.start("/bin/sh",
                    {"-c", "exec \"$0\" --export-png \"$1\" \"$(printf 'out\\377.png')\"",
                     qEnvironmentVariable("MV_PROGRAM"), map});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 1);
        const QByteArray err = shell.readAllStandardError();
        QVERIFY2(err.endsWith(": The file name is not valid text in this system's encoding, so "
                              "it cannot be used.\n") &&
                     err.count('\n') == 1,
                 err.constData());
        QCOMPARE(QDir(outputs.path()).entryList(QDir::Files), QStringList());

        // The same name read from main()'s arguments, and a good one beside it.
        QByteArray program("marvane-map-tool"), option("--export-png"), good("a.mv_map"),
            bad("out\xFF.png"), fine("out\xC3\xA9.png");
        // The array is laid out as main() receives it, with the program's name first, hence the
        // count of 4. It points into the byte arrays, which have to outlive the call.
        char* withBad[] = {program.data(), option.data(), good.data(), bad.data()};
        QVERIFY(!CommandLine::parse(4, withBad).unusableName.isEmpty());
        char* withFine[] = {program.data(), option.data(), good.data(), fine.data()};
        const CommandLine line = CommandLine::parse(4, withFine);
        QCOMPARE(line.unusableName, QString());
        // C3 A9 is the UTF-8 form of U+00E9, so a name outside ASCII passes as long as its bytes
        // are valid.
        QCOMPARE(line.output, QString("out\u00E9.png"));
    }

    void aMapGivenOpensAsFileOpenOpensIt() {
        MainWindow* fresh = new MainWindow();
        QVERIFY(fresh->openMapFile(mapPath));
        QCOMPARE(fresh->DrawingCanvas->mCanvasObjects.size(), size_t(3));
        QCOMPARE(fresh->MapFile, mapPath);
        QVERIFY(!fresh->dirty());
        delete fresh;

        // A file that cannot be read says so and leaves an empty map.
        fresh = new MainWindow();
        // The message has to be announced before the call, because openMapFile() shows it before
        // it returns.
        dialogs->expectMessage();
        QVERIFY(!fresh->openMapFile(dir.filePath("missing.mv_map")));
        QVERIFY(dialogs->calls().back().text.startsWith("The map file could not be opened."));
        QVERIFY(fresh->DrawingCanvas->mCanvasObjects.empty());
        QVERIFY(fresh->MapFile.isEmpty());
        delete fresh;
    }

private:
    QTemporaryDir dir;
    QString mapPath;
    // The window belongs to the test: init() creates it and cleanup() deletes it. The dialogs are
    // only pointed to, and install() and uninstall() manage them.
    MainWindow* window = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included here, after the class.
QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
