// The run along the driving line as the window tells it: the Course panel with the line's
// figures (hidden at first), Tools > Vehicle... as one undo step, View > Speed Colours with its
// legend, the speed and time under the pointer, and the driving line in the JPEG export when
// File > Export Options or --with-line asks for it.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "app/CoursePanel.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFileWriter.h"
#include "palettes/WindowState.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

class TestCoursePanel : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        QImage site(800, 500, QImage::Format_RGB32);
        site.fill(QColor(120, 120, 120));
        canvas->setBackdrop(site);
        map().clearHistory();
    }
    void cleanup() {
        Globals::speedColours = false;
        Globals::exportDrivingLine = false;
        closeWindow();
    }

    // A straight of 60 m from a standing start: sqrt(2 L / a) = 5.2 s, sqrt(2 a L) = 82.7 km/h.
    void thePanelGivesTheFiguresOrSaysWhyNot() {
        CoursePanel& panel = *window->CourseInfo;
        QVERIFY(panel.dock->isHidden());
        window->Menus->ToolsCoursePanel->trigger();
        QVERIFY(!panel.dock->isHidden());
        QVERIFY(panel.problemLabel->text().contains("no driving line"));

        map().setLine({{100, 200}, {700, 200}});
        QVERIFY(panel.problemLabel->text().startsWith("The map has no scale"));
        QVERIFY(panel.figuresText().isEmpty());

        map().setScale(SiteScale{10.0, "m"});
        QVERIFY(panel.problemLabel->isHidden());
        QCOMPARE(panel.figuresText(), QString("Length: 60.00 m\n"
                                              "Estimated run time: 5.2 s\n"
                                              "Top speed: 82.7 km/h, 60.00 m from the start\n"
                                              "Slowest corner: none\n"
                                              "Start interval: 30 s\n"
                                              "Cars on course at once: 1\n"
                                              "Runs per hour: 120"));
        // In feet and miles an hour when the user asks for feet.
        window->Menus->ToolsUnitFeet->trigger();
        QVERIFY(panel.figuresText().startsWith("Length: 196.9 ft\n"));
        QVERIFY(panel.figuresText().contains("Top speed: 51.4 mph"));
        window->Menus->ToolsUnitAsScale->trigger();

        window->Menus->ToolsCoursePanel->trigger();
        QVERIFY(panel.dock->isHidden());
    }

    // The vehicle dialog proposes the map's values; its answer is one undo step that the
    // figures follow; a cancel or values out of range change nothing.
    void theVehicleIsOneUndoStep() {
        CoursePanel& panel = *window->CourseInfo;
        map().setLine({{100, 200}, {700, 200}});
        map().setScale(SiteScale{10.0, "m"});
        map().clearHistory();

        Dialogs::Vehicle slower{1.0, 2.2, 1.0, 20.0};
        dialogs->answerVehicle(slower);
        window->Menus->ToolsVehicle->trigger();
        QCOMPARE(dialogs->vehicleProposed().lateral, 1.0);
        QCOMPARE(dialogs->vehicleProposed().acceleration, 4.4);
        QCOMPARE(dialogs->vehicleProposed().startInterval, 30.0);
        QCOMPARE(map().course().vehicle.acceleration, 2.2);
        QCOMPARE(map().course().startInterval, 20.0);
        QVERIFY(panel.figuresText().contains("Estimated run time: 7.4 s\n"));  // sqrt(120 / 2.2)
        QVERIFY(panel.figuresText().endsWith("Runs per hour: 180"));
        QCOMPARE(map().history().count(), 1);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Vehicle"));

        dialogs->answerVehicle(std::nullopt);
        window->Menus->ToolsVehicle->trigger();
        QCOMPARE(dialogs->vehicleProposed().acceleration, 2.2);
        dialogs->answerVehicle(Dialogs::Vehicle{0.0, 4.4, 1.0, 30.0});
        dialogs->expectMessage();
        window->Menus->ToolsVehicle->trigger();
        QCOMPARE(map().history().count(), 1);

        window->Menus->EditUndo->trigger();
        QCOMPARE(map().course().vehicle, DrivingLine::Vehicle());
        QVERIFY(panel.figuresText().contains("Estimated run time: 5.2 s\n"));
    }

    // Speed colours: slow violet at the start, yellow where the car is fastest, a legend over
    // the canvas that names the top speed; off, the line is dashed as ever.
    void speedColoursShowWhereTheCarIsFast() {
        map().setLine({{100, 200}, {700, 200}});
        map().setScale(SiteScale{10.0, "m"});
        QVERIFY(!hasYellowNear(grab(), {600, 200}));
        QVERIFY(window->CourseInfo->legend->isHidden());

        window->Menus->ViewSpeedColours->trigger();
        QVERIFY(Globals::speedColours);
        QImage coloured = grab();
        QVERIFY(hasYellowNear(coloured, {600, 200}));
        QVERIFY(!hasYellowNear(coloured, {130, 200}));
        SpeedLegend* legend = window->CourseInfo->legend;
        QVERIFY(legend->isVisible());
        QVERIFY(canvas->rect().contains(legend->geometry()));
        // The legend's colours, violet at the slow end.
        const QImage key = legend->grab().toImage();
        const QRgb slow = key.pixel(30, 5 + legend->fontMetrics().height() * 3 / 2);
        QVERIFY(qBlue(slow) > 100 && qGreen(slow) < 110);

        // Hidden with the line.
        window->Menus->ViewDrivingLine->trigger();
        QVERIFY(legend->isHidden());
        QVERIFY(!hasYellowNear(grab(), {600, 200}));
        window->Menus->ViewDrivingLine->trigger();

        window->Menus->ViewSpeedColours->trigger();
        QVERIFY(!hasYellowNear(grab(), {600, 200}));
        QVERIFY(legend->isHidden());
    }

    // The pointer on the line tells the speed and the time there; off the line, nothing.
    void thePointerOnTheLineTellsItsSpeed() {
        map().setLine({{100, 200}, {700, 200}});
        dragTo(canvas, {400, 203}, Qt::NoButton);
        QCOMPARE(measured(), QString());  // no scale, no run
        map().setScale(SiteScale{10.0, "m"});
        dragTo(canvas, {400, 203}, Qt::NoButton);
        // 30 m from the start: sqrt(2 a s) = 58.5 km/h after sqrt(2 s / a) = 3.7 s.
        QCOMPARE(measured(), QString("Line at 30.00 m: 58.5 km/h, 3.7 s"));
        dragTo(canvas, {400, 240}, Qt::NoButton);
        QCOMPARE(measured(), QString());
    }

    // The JPEG export draws the line only when asked, in the window and on the command line.
    void theExportDrawsTheLineWhenAsked() {
        map().setLine({{100, 200}, {700, 200}});
        const QImage plain = MapExport::render(map(), MapExport::title());
        QVERIFY(!darkBlueNear(plain, {400, 200}));
        QVERIFY(darkBlueNear(MapExport::render(map(), MapExport::title(), 96, 96, false, true),
                             {400, 200}));

        dialogs->answerExportOptions(false, true);
        window->Menus->FileExportOptions->trigger();
        QVERIFY(Globals::exportDrivingLine);
        QTemporaryDir dir;
        dialogs->answerSave(dir.filePath("course.jpg"));
        window->SaveAsPNG();
        QVERIFY(darkBlueNear(QImage(dir.filePath("course.jpg")), {400, 200}));
        dialogs->answerExportOptions(false);  // the line's choice stays as it was
        window->Menus->FileExportOptions->trigger();
        QVERIFY(dialogs->exportLineProposed());
        QVERIFY(Globals::exportDrivingLine);

        const QString mapPath = dir.filePath("course.mv_map");
        QVERIFY(MapFileWriter::write(map(), mapPath));
        for (const bool withLine : {false, true}) {
            QProcess program;
            QStringList arguments{"--export-jpeg", mapPath, dir.filePath("cli.jpg")};
            if (withLine) {
                arguments << "--with-line";
            }
            program.start(qEnvironmentVariable("MV_CLI_PROGRAM"), arguments);
            QVERIFY(program.waitForFinished(60000));
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(darkBlueNear(QImage(dir.filePath("cli.jpg")), {400, 200}), withLine);
        }
        QProcess wrong;
        wrong.start(qEnvironmentVariable("MV_CLI_PROGRAM"),
                    {"--course-report", mapPath, "--with-line"});
        QVERIFY(wrong.waitForFinished(60000));
        QCOMPARE(wrong.exitCode(), 2);
        QVERIFY(wrong.readAllStandardError().contains("--with-line goes with --export-jpeg"));
    }

private:
    MapDocument& map() { return window->map(); }
    QString measured() const {
        return window->statusBar()->findChild<QLabel*>("measureLabel")->text();
    }
    QImage grab() const { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static bool anyNear(const QImage& picture, QPoint at, bool (*wanted)(QRgb)) {
        for (int dx = -12; dx <= 12; ++dx) {
            for (int dy = -3; dy <= 3; ++dy) {
                if (wanted(picture.pixel(at + QPoint(dx, dy)))) {
                    return true;
                }
            }
        }
        return false;
    }
    static bool hasYellowNear(const QImage& picture, QPoint at) {
        return anyNear(picture, at,
                       [](QRgb p) { return qRed(p) > 180 && qGreen(p) > 200 && qBlue(p) < 110; });
    }
    static bool darkBlueNear(const QImage& picture, QPoint at) {
        return anyNear(picture, at,
                       [](QRgb p) { return qBlue(p) > 120 && qRed(p) < 80 && qGreen(p) < 100; });
    }
};

QTEST_MAIN(TestCoursePanel)
#include "test_course_panel.moc"
