// Drawing the driving line on the map: clicks place waypoints, drags move them, a press on the
// line puts one in, a right-click takes one away, a double click or Escape ends; each change
// is one undo step; View > Driving Line shows or hides the line; the status bar gives its
// figures.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/CourseTools.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

class TestDrivingLineTool : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(openActiveWindow(800, 500)); }
    void cleanup() { closeWindow(); }

    void clicksDragsAndRightClicksEditTheLine() {
        window->Menus->ToolsDrivingLine->trigger();
        QVERIFY(dynamic_cast<DrivingLineTool*>(canvas->tool()));
        click({100, 100});
        QVERIFY(measured().startsWith("Driving Line: click the waypoints"));
        click({300, 100});
        click({300, 300});
        QCOMPARE(map().course().line, (std::vector<QPointF>{{100, 100}, {300, 100}, {300, 300}}));
        QCOMPARE(map().history().count(), 3);  // a step a waypoint
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Driving Line"));
        QVERIFY(measured().startsWith("The map has no scale"));

        // A drag of a waypoint is one step.
        press(canvas, {300, 100});
        dragTo(canvas, {320, 90});
        dragTo(canvas, {340, 80});
        release(canvas, {340, 80});
        QCOMPARE(map().course().line[1], QPointF(340, 80));
        QCOMPARE(map().history().count(), 4);

        // A press on the line between the first two waypoints puts one in there.
        const std::vector<QPointF>& curve = canvas->lineCurve();
        const QPointF onLine = curve[curve.size() / 5];
        press(canvas, onLine.toPoint());
        release(canvas, onLine.toPoint());
        QCOMPARE(map().course().line.size(), size_t(4));
        QVERIFY(QLineF(map().course().line[1], onLine).length() < 1.5);
        QCOMPARE(map().history().count(), 5);

        // A right-click takes a waypoint away.
        press(canvas, {300, 300}, Qt::RightButton);
        release(canvas, {300, 300}, Qt::RightButton);
        QCOMPARE(map().course().line.size(), size_t(3));
        QCOMPARE(map().course().line.back(), QPointF(340, 80));

        // With a scale, the status bar gives the line's figures.
        map().setScale(SiteScale{10.0, "m"});
        QVERIFY2(measured().startsWith("Line "), qPrintable(measured()));
        QVERIFY(measured().contains(" \u00B7 about ") && measured().contains(" km/h"));

        // Undo takes the changes back one at a time.
        for (int i = 0; i < 7; ++i) {
            window->Menus->EditUndo->trigger();
        }
        QVERIFY(map().course().line.empty());
    }

    void aDoubleClickOrEscapeEndsTheTool() {
        window->Menus->ToolsDrivingLine->trigger();
        click({100, 100});
        click({200, 150});
        click({200, 150});  // the second click of a double click
        QVERIFY(!canvas->tool());
        QCOMPARE(map().course().line.size(), size_t(2));

        window->Menus->ToolsDrivingLine->trigger();
        QVERIFY(canvas->tool());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!canvas->tool());
    }

    // The line shows on the map, dashed over a light band; View > Driving Line hides it.
    void theViewShowsOrHidesTheLine() {
        map().setLine({{100, 200}, {700, 200}});
        const QImage shown = grab();
        QVERIFY(darkBlueNear(shown, {400, 200}));
        window->Menus->ViewDrivingLine->trigger();
        QVERIFY(!canvas->showsLine());
        QVERIFY(!darkBlueNear(grab(), {400, 200}));
        window->Menus->ViewDrivingLine->trigger();
        QVERIFY(darkBlueNear(grab(), {400, 200}));
    }

private:
    MapDocument& map() { return window->map(); }
    QString measured() const {
        return window->statusBar()->findChild<QLabel*>("measureLabel")->text();
    }
    void click(QPoint at) {
        press(canvas, at);
        release(canvas, at);
    }
    QImage grab() const { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A pixel of the dashes within a few pixels of the point.
    static bool darkBlueNear(const QImage& picture, QPoint at) {
        for (int dx = -12; dx <= 12; ++dx) {
            for (int dy = -3; dy <= 3; ++dy) {
                const QRgb p = picture.pixel(at + QPoint(dx, dy));
                if (qBlue(p) > 120 && qRed(p) < 80 && qGreen(p) < 100) {
                    return true;
                }
            }
        }
        return false;
    }
};

QTEST_MAIN(TestDrivingLineTool)
#include "test_driving_line_tool.moc"
