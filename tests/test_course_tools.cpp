// The course tools in the window: the scale set from a line dragged on the site and a typed
// length, measuring distances and paths at any zoom, where the pointer is on the site, how far
// a dragged object moved, the unit of distances as a preference, and the cone count.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include "app/CourseCommands.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "app/SheetDialog.h"
#include "canvas/CourseTools.h"
#include "canvas/ObjectContainerCanvas.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "platform/TextFile.h"
#include "support/PdfFile.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
QImage site(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(70, 90, 60));
    return picture;
}

void moveTo(QWidget* widget, QPoint at) {
    dragTo(widget, at, Qt::NoButton);
}

void click(QWidget* widget, QPoint at) {
    press(widget, at);
    release(widget, at);
}

// Fills in the sheet dialog and chooses OK.
std::function<void(QWidget*)> sheetAnswer(const QString& title, const QString& page) {
    return [title, page](QWidget* shown) {
        auto* sheet = qobject_cast<SheetDialog*>(shown);
        QVERIFY(sheet);
        sheet->title->setText(title);
        sheet->page->setCurrentIndex(sheet->page->findData(page));
        QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    };
}
}  // namespace

class TestCourseTools : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        canvas->setBackdrop(site(3000, 2000));
        QVERIFY(dir.isValid());
    }
    void cleanup() {
        closeWindow();
        Globals::DistanceUnit.clear();
    }

    void theScaleComesFromADragAndATypedLength_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("length");  // 0: the length dialog is cancelled
        QTest::addColumn<QString>("unit");
        QTest::newRow("metres at 100 %") << 1.0 << 20.0 << "m";
        QTest::newRow("feet at 50 %") << 0.5 << 100.0 << "ft";
        QTest::newRow("metres at 200 %") << 2.0 << 5.0 << "m";
        QTest::newRow("cancelled") << 1.0 << 0.0 << "m";
    }
    void theScaleComesFromADragAndATypedLength() {
        QFETCH(double, zoom);
        QFETCH(double, length);
        QFETCH(QString, unit);
        canvas->setZoom(zoom, QPointF(0, 0));
        window->Menus->ToolsSetScale->trigger();
        QVERIFY(dynamic_cast<ScaleTool*>(canvas->tool()));
        QVERIFY(measured().startsWith("Set Scale: drag along something of known length"));

        // 240 canvas pixels across; a press that hardly moves asks nothing.
        click(canvas, QPoint(50, 50));
        QVERIFY(canvas->tool());
        dialogs->answerLength(length, unit);
        press(canvas, QPoint(100, 120));
        dragTo(canvas, QPoint(200, 120));
        dragTo(canvas, QPoint(340, 120));
        release(canvas, QPoint(340, 120));
        QVERIFY(!canvas->tool());
        QCOMPARE(measured(), QString());
        const double pixels = 240.0 / zoom;
        QVERIFY2(dialogs->calls().back().text.contains(QString::number(pixels, 'f', 1) + " pixels"),
                 qPrintable(dialogs->calls().back().text));

        const SiteScale& scale = window->map().course().scale;
        if (length == 0.0) {
            QVERIFY(!scale.isSet());
            QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Background Image"));
            return;
        }
        QVERIFY(std::abs(scale.pixelsPerMetre - pixels / (length * SiteScale::metresPer(unit))) <
                1e-9);
        QCOMPARE(scale.unit, unit);
        QVERIFY(window->dirty());
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Set Scale"));

        // Saved, and opened again.
        const SiteScale set = scale;
        const QString path = dir.filePath("scaled.mv_map");
        dialogs->answerSave(path);
        window->Menus->FileSave->trigger();
        auto* reopened = new MainWindow();
        QVERIFY(reopened->openMapFile(path));
        QCOMPARE(reopened->map().course().scale, set);
        delete reopened;
    }

    // Set Scale makes the grid's division width the ground length of one grid cell, in the
    // same undo step; the Grid palette then shows the unit and what the scale makes a cell,
    // and keeps a width typed by hand, saying that the two differ.
    void theGridFollowsTheScale_data() {
        QTest::addColumn<QString>("shownUnit");  // Tools > Distance Unit; empty: the scale's
        QTest::addColumn<qint64>("division");
        QTest::addColumn<QString>("cell");
        // The grid cell is 50 pixels; 240 pixels are 48 m, so 5 pixels make a metre.
        QTest::newRow("metres") << QString() << qint64(10) << "10.00 m";
        QTest::newRow("shown in feet") << "ft" << qint64(33) << "32.81 ft";
    }
    void theGridFollowsTheScale() {
        QFETCH(QString, shownUnit);
        QFETCH(qint64, division);
        QFETCH(QString, cell);
        Globals::DistanceUnit = shownUnit;
        window->Menus->WindowGrid->trigger();
        wGrid* grid = wGrid::existing();
        QVERIFY(grid);
        grid->slGridSize->setValue(50);
        QVERIFY(!grid->lbUnits[0]->isVisible());  // no scale: the palette as it always was
        QVERIFY(!grid->lbScaleCell->isVisible());
        const int steps = window->map().history().count();
        const qint64 before = window->map().settings().GateDivWidth;

        window->Menus->ToolsSetScale->trigger();
        dialogs->answerLength(48.0, "m");
        press(canvas, QPoint(100, 120));
        dragTo(canvas, QPoint(340, 120));
        release(canvas, QPoint(340, 120));
        QCOMPARE(window->map().settings().GateDivWidth, division);
        QCOMPARE(window->map().history().count(), steps + 1);
        QCOMPARE(grid->tfGateDivWidth->text(), QString::number(division));
        const QString unit = shownUnit.isEmpty() ? QString("m") : shownUnit;
        for (QLabel* label : grid->lbUnits) {
            QVERIFY(label->isVisible());
            QCOMPARE(label->text(), unit);
        }
        QCOMPARE(grid->lbScaleCell->text(), "The scale makes a grid cell " + cell);

        // Typed by hand, the width stays, and the palette says what the scale makes.
        grid->tfGateDivWidth->setText("12");
        QCOMPARE(window->map().settings().GateDivWidth, qint64(12));
        QCOMPARE(grid->lbScaleCell->text(), "The scale makes a grid cell " + cell + ", not 12");

        // One undo takes back the width typed, the next the scale and the width it set.
        window->Menus->EditUndo->trigger();
        window->Menus->EditUndo->trigger();
        QVERIFY(!window->map().course().scale.isSet());
        QCOMPARE(window->map().settings().GateDivWidth, before);
        QVERIFY(!grid->lbScaleCell->isVisible());
    }

    void measuringShowsDistancesAtAnyZoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("path");
        QTest::newRow("25 %") << 0.25 << "Distance: 20.00 m"
                              << "Path: 44.00 m over 3 points";
        QTest::newRow("100 %") << 1.0 << "Distance: 5.00 m"
                               << "Path: 11.00 m over 3 points";
        QTest::newRow("200 %") << 2.0 << "Distance: 2.50 m"
                               << "Path: 5.50 m over 3 points";
        QTest::newRow("400 %") << 4.0 << "Distance: 1.25 m"
                               << "Path: 2.75 m over 3 points";
    }
    void measuringShowsDistancesAtAnyZoom() {
        QFETCH(double, zoom);
        QFETCH(QString, distance);
        QFETCH(QString, path);
        window->map().setScale(SiteScale{10.0, "m"});
        canvas->setZoom(zoom, QPointF(0, 0));
        canvas->scrollTo(QPoint(int(300 * zoom), int(200 * zoom)));
        window->Menus->ToolsMeasure->trigger();

        // A drag of 50 canvas pixels, shown while the button is held.
        press(canvas, QPoint(100, 100));
        dragTo(canvas, QPoint(140, 130));
        QCOMPARE(measured(), distance);
        release(canvas, QPoint(140, 130));
        QCOMPARE(measured(), distance);
        // The line shows over the map.
        QCOMPARE(canvas->grab().toImage().pixel(120, 115), qRgb(255, 0, 200));

        // Clicks lay out a path: 50 and 60 canvas pixels.
        click(canvas, QPoint(100, 100));
        click(canvas, QPoint(130, 140));
        click(canvas, QPoint(130, 200));
        QCOMPARE(measured(), path);

        // Escape ends it.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!canvas->tool());
        QCOMPARE(measured(), QString());
    }

    void thePointerShowsWhereItIsOnTheSite() {
        canvas->setZoom(2.0, QPointF(0, 0));
        moveTo(canvas, QPoint(200, 120));
        QCOMPARE(position(), QString("x 100 px, y 60 px"));
        window->map().setScale(SiteScale{10.0, "m"});
        QCOMPARE(position(), QString("x 10.00 m, y 6.00 m"));

        // Without a scale, a measured distance is in pixels.
        window->map().undo();
        window->Menus->ToolsMeasure->trigger();
        press(canvas, QPoint(100, 100));
        dragTo(canvas, QPoint(160, 180));
        QCOMPARE(measured(), QString("Distance: 50 px"));
        release(canvas, QPoint(160, 180));
        QCOMPARE(window->windowTitle(), QString("Marvane Map Tool"));
    }

    // The unit shown is the user's: kept in the preferences file after its other members,
    // and only once chosen.
    void theUnitShownIsAPreference() {
        window->map().setScale(SiteScale{10.0, "m"});
        moveTo(canvas, QPoint(100, 60));
        window->Menus->ToolsUnitFeet->trigger();
        QCOMPARE(position(), QString("x 32.81 ft, y 19.69 ft"));

        Globals::SavePrefs();
        QByteArray written;
        QVERIFY(TextFile::readBytes(Globals::prefFilePath(), written));
        QVERIFY2(written.endsWith(R"("showSizeOnOpen":false,"DistanceUnit":"ft"})"),
                 written.constData());
        Globals::DistanceUnit.clear();
        Globals::ReadPrefs();
        QCOMPARE(Globals::DistanceUnit, QString("ft"));

        window->Menus->ToolsUnitAsScale->trigger();
        QCOMPARE(position(), QString("x 10.00 m, y 6.00 m"));
        Globals::SavePrefs();
        QVERIFY(TextFile::readBytes(Globals::prefFilePath(), written));
        QVERIFY(!written.contains("DistanceUnit"));
    }

    void aDraggedObjectShowsHowFarItMoved() {
        window->map().setScale(SiteScale{10.0, "m"});
        window->toolOrangeCone_Action();
        const CanvasObjectRef cone = canvas->mCanvasObjects.back();
        canvas->MoveObject(cone, 200, 150);
        const QPoint middle(200 + int(cone->Width() / 2), 150 + int(cone->Height() / 2));
        press(canvas, middle);
        dragTo(canvas, middle);
        dragTo(canvas, middle + QPoint(30, 40));
        QCOMPARE(measured(), QString("Moved: 5.00 m"));
        release(canvas, middle + QPoint(30, 40));
        QCOMPARE(cone->Left, 230);
        QCOMPARE(measured(), QString("Moved: 5.00 m"));
        press(canvas, QPoint(600, 400));
        QCOMPARE(measured(), QString());
        release(canvas, QPoint(600, 400));
    }

    void theConeCountFollowsEveryChange() {
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        }
        QTest::mouseClick(window->toolGreenCone, Qt::LeftButton);
        QTest::mouseClick(window->toolArrowLeft, Qt::LeftButton);
        QTest::mouseClick(window->toolArrowLeft, Qt::LeftButton);
        QCOMPARE(counts(), QString("3 1 0 0 2 0 0 Total 6"));

        window->Menus->EditDelete->trigger();
        QCOMPARE(counts(), QString("3 1 0 0 1 0 0 Total 5"));
        window->Menus->EditUndo->trigger();
        QCOMPARE(counts(), QString("3 1 0 0 2 0 0 Total 6"));
        window->Menus->EditRedo->trigger();
        QCOMPARE(counts(), QString("3 1 0 0 1 0 0 Total 5"));

        window->Menus->EditCopyConeCount->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("Orange cones: 3\nGreen cones: 1\nOrange pointers: 0\n"
                         "Green pointers: 0\nLeft arrows: 1\nRight arrows: 0\n"
                         "Straight arrows: 0\nTotal: 5\n"));

        const QString path = dir.filePath("counted.mv_map");
        dialogs->answerSave(path);
        window->Menus->FileSave->trigger();
        window->Menus->FileNewMap->trigger();
        QCOMPARE(counts(), QString("0 0 0 0 0 0 0 Total 0"));
        QVERIFY(window->openMapFile(path));
        QCOMPARE(counts(), QString("3 1 0 0 1 0 0 Total 5"));
    }

    void printAndExportTheSheetFromTheMenus() {
        // Print: the sheet's settings, then the print dialog.
        dialogs->answerModal(sheetAnswer("Club Sprint", "A4"));
        const QString printed = dir.filePath("printed.pdf");
        dialogs->answerPrint(printed);
        window->Menus->FilePrint->trigger();
        QVERIFY2(PdfFile::text(printed).contains("Club Sprint"),
                 qPrintable(PdfFile::text(printed)));
        QCOMPARE(window->map().course().sheet.title, QString("Club Sprint"));
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Sheet Setup"));
        QVERIFY(window->dirty());

        // Export Sheet: cancelled settings ask nothing more; then a PNG of the A4 page.
        dialogs->answerModal();
        window->Menus->FileExportSheet->trigger();
        dialogs->answerModal(sheetAnswer("Club Sprint", "A4"));
        dialogs->answerSave(dir.filePath("sheet.png"));
        window->Menus->FileExportSheet->trigger();
        QCOMPARE(QImage(dir.filePath("sheet.png")).size(), QSize(2339, 1653));  // 200 dpi

        // A cancelled print dialog prints nothing.
        dialogs->answerModal(sheetAnswer("Club Sprint", "Letter"));
        dialogs->answerPrint(QString());
        window->Menus->FilePrint->trigger();
        QCOMPARE(window->map().course().sheet.page, QString("Letter"));

        // Without a site there is nothing to print.
        dialogs->answerAsk(Dialogs::Answer::No);
        window->Menus->FileNewMap->trigger();
        QVERIFY(window->map().course().sheet.isDefault());
        dialogs->expectMessage();
        window->Menus->FilePrint->trigger();
    }

    void theSheetIsProposedUnderTheMapsName_data() {
        QTest::addColumn<QString>("mapName");  // empty: the map was never saved
        QTest::addColumn<QString>("proposed");
        QTest::newRow("never saved") << QString() << "Untitled.pdf";
        QTest::newRow("saved") << "course.mv_map"
                               << "course.pdf";
        QTest::newRow("a name with dots") << "club.sprint.mv_map"
                                          << "club.sprint.pdf";
    }
    void theSheetIsProposedUnderTheMapsName() {
        QFETCH(QString, mapName);
        QFETCH(QString, proposed);
        if (!mapName.isEmpty()) {
            dialogs->answerSave(dir.filePath(mapName));
            window->Menus->FileSaveAs->trigger();
            QVERIFY(QFileInfo(dir.filePath(mapName)).isFile());
        }
        dialogs->answerModal(sheetAnswer("Club Sprint", "A4"));
        dialogs->answerSave(QString());
        window->Menus->FileExportSheet->trigger();
        QCOMPARE(dialogs->calls().back().kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(dialogs->calls().back().proposed, proposed);

        // The map's picture keeps its name of old.
        dialogs->answerSave(QString());
        window->Menus->FileExporttoPNG->trigger();
        QCOMPARE(dialogs->calls().back().proposed, QString("Untitled.jpg"));
    }

private:
    QString label(const char* name) const {
        return window->statusBar()->findChild<QLabel*>(name)->text();
    }
    QString measured() const { return label("measureLabel"); }
    QString position() const { return label("positionLabel"); }
    // The count of each kind as the status bar shows it, in the count's order, and the total.
    QString counts() const {
        QStringList shown;
        for (const char* kind : {"cone", "marker", "pointer", "marker_pointer", "directional_left",
                                 "directional_right", "directional"}) {
            shown << label(qPrintable(QString("count_") + kind));
        }
        return shown.join(' ') + ' ' + label("countTotal");
    }

    QTemporaryDir dir;
};

QTEST_MAIN(TestCourseTools)
#include "test_course_tools.moc"
