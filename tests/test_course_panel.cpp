// The run along the driving line as the window tells it: the Course panel with the line's
// figures (hidden at first), Tools > Vehicle... as one undo step, View > Speed Colours with its
// legend, the speed and time under the pointer, and the driving line in the JPEG export when
// File > Export Options or --with-line asks for it.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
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
#include "document/ObjectKinds.h"
#include "palettes/WindowState.h"
#include "support/PdfFile.h"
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

    // The course check in the panel: what the course breaks, a line each, followed by the
    // edits; a click selects the cones concerned; the view marks them and numbers the cones.
    void theCheckListsWhatTheCourseBreaks() {
        map().setLine({{100, 200}, {700, 200}});
        map().setScale(SiteScale{10.0, "m"});
        const ObjectKind* kind = ObjectKinds::find("cone");
        // A slalom 12 m apart (45 ft = 13.7 m), a metre either side of the line.
        for (const QPointF at : {QPointF(300, 190), QPointF(420, 210), QPointF(540, 190)}) {
            canvas->AddObject(kind->picture(), {}, "cone");
            const CanvasObjectRef& cone = canvas->mCanvasObjects.back();
            canvas->MoveObject(cone, qRound64(at.x() - cone->Width() / 2.0),
                               qRound64(at.y() - cone->Height() / 2.0));
        }
        map().deselectAll();
        CoursePanel& panel = *window->CourseInfo;
        window->Menus->ToolsCoursePanel->trigger();
        // Two spacings and the run time.
        QTRY_VERIFY2_WITH_TIMEOUT(panel.checkList->count() == 3, qPrintable(listed(panel)), 2000);
        QCOMPARE(panel.checkList->item(0)->text(),
                 QString("slalom spacing 12.2 m < 13.72 m at cones 1, 2"));

        // A click on it selects the two cones.
        QListWidgetItem* first = panel.checkList->item(0);
        panel.checkList->setCurrentItem(first);
        Q_EMIT panel.checkList->itemClicked(first);
        QCOMPARE(map().flagged().size(), size_t(2));

        // Marks on the map: red rings round the cones, their pylon numbers (the view is
        // narrower beside the panel, and centred on the cones).
        const QPoint second = canvas->toCanvas(QPointF(420, 210)).toPoint();
        const QRect ring(second - QPoint(20, 20), QSize(41, 41));
        const QRect number(second + QPoint(5, -20), QSize(15, 16));
        const QImage plain = grab();
        window->Menus->ViewCourseElements->trigger();
        QImage marked = grab();
        QVERIFY(count(marked, ring, isRed) > 20);
        QCOMPARE(count(plain, ring, isRed), 0);
        window->Menus->ViewPylonNumbers->trigger();
        QVERIFY(count(grab(), number, isBlack) > count(marked, number, isBlack) + 5);

        // The cones moved 15 m apart: the spacings are kept; the check follows the edits.
        map().setPlace(map().objects()[1], map().objects()[1]->Left + 30, map().objects()[1]->Top);
        map().setPlace(map().objects()[2], map().objects()[2]->Left + 60, map().objects()[2]->Top);
        QTRY_VERIFY2(panel.checkList->count() == 1, qPrintable(listed(panel)));
        QVERIFY(panel.checkList->item(0)->text().startsWith("run time"));
        window->Menus->ViewCourseElements->trigger();
        window->Menus->ViewPylonNumbers->trigger();
    }

    // Tools > Course Rules proposes the map's rules in the shown unit; the answer is one undo
    // step that the check follows; rules that make no sense change nothing.
    void theRulesAreOneUndoStep() {
        map().setLine({{100, 200}, {700, 200}});
        map().setScale(SiteScale{10.0, "m"});
        map().clearHistory();
        CoursePanel& panel = *window->CourseInfo;
        window->Menus->ToolsCoursePanel->trigger();
        QTRY_VERIFY(listed(panel).contains("run time 5.2 s < 50 s"));

        dialogs->answerRules([](std::vector<Dialogs::Rule>& rules) {
            rules[2].fields[0].value = 12.0;  // slalom spacing, m
            rules[5].on = false;              // run time
        });
        window->Menus->ToolsCourseRules->trigger();
        const std::vector<Dialogs::Rule>& proposed = dialogs->rulesProposed();
        QCOMPARE(proposed.size(), size_t(9));
        QCOMPARE(proposed[6].name, QString("Clear of solid hazards"));
        QVERIFY(std::abs(proposed[7].fields[0].value - 30.48) < 1e-9);  // 100 ft
        QCOMPARE(proposed[2].name, QString("Slalom spacing"));
        QCOMPARE(proposed[2].fields[0].suffix, QString("m"));
        QVERIFY(std::abs(proposed[2].fields[0].value - 13.716) < 1e-9);  // 45 ft
        QVERIFY(std::abs(proposed[4].fields[0].value - 96.56) < 0.01);   // 60 mph in km/h
        QVERIFY(!proposed[0].switchable);
        QCOMPARE(map().course().rules.leastSlalomSpacing, 12.0);
        QVERIFY(!map().course().rules.runTimeOn);
        QCOMPARE(map().course().rules.leastWidth, CourseCheck::Rules().leastWidth);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Course Rules"));
        QTRY_VERIFY(listed(panel) == "The course keeps every rule.");

        dialogs->answerRules([](std::vector<Dialogs::Rule>& rules) {
            rules[5].fields[0].value = 70.0;  // from 70 s to 60 s
        });
        dialogs->expectMessage();
        window->Menus->ToolsCourseRules->trigger();
        QCOMPARE(map().history().count(), 1);
        window->Menus->EditUndo->trigger();
        QCOMPARE(map().course().rules, CourseCheck::Rules());
    }

    // File > Export Setup Sheets asks how many sections, then where; without a line it says
    // why before asking anything.
    void setupSheetsFromTheMenu() {
        dialogs->expectMessage();
        window->Menus->FileExportSetup->trigger();
        QVERIFY(dialogs->calls().back().text.contains("The map has no driving line."));
        map().setLine({{100, 200}, {700, 200}});
        map().setScale(SiteScale{10.0, "m"});
        QTemporaryDir dir;
        dialogs->answerCount(2);
        dialogs->answerSave(dir.filePath("course-setup.pdf"));
        window->Menus->FileExportSetup->trigger();
        QCOMPARE(
            PdfFile::text(dir.filePath("course-setup.pdf")).split('\f', Qt::SkipEmptyParts).size(),
            3);
        dialogs->answerCount(std::nullopt);  // cancelled: nothing more is asked
        window->Menus->FileExportSetup->trigger();
    }

private:
    MapDocument& map() { return window->map(); }
    static QString listed(const CoursePanel& panel) {
        QStringList texts;
        for (int i = 0; i < panel.checkList->count(); ++i) {
            texts << panel.checkList->item(i)->text();
        }
        return texts.join('\n');
    }
    static bool isRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 60 && qBlue(p) < 60; }
    static bool isBlack(QRgb p) { return qGray(p) < 40; }
    static int count(const QImage& picture, const QRect& area, bool (*wanted)(QRgb)) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                found += wanted(picture.pixel(x, y)) ? 1 : 0;
            }
        }
        return found;
    }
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
