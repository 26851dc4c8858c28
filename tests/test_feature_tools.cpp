// Drawing the site's features from Tools > Features: hazards named through the Hazard dialog (a
// point dragged out to its radius, a line or an area clicked corner by corner and finished by a
// double click), numbered worker stations, timing equipment and the timing cable with its
// length; a drag moves a feature's point, a right-click takes a feature away; each change is one
// undo step, and what is drawn shows on the canvas.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/FeatureTools.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

using SiteFeatures::Hazard;

class TestFeatureTools : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(openActiveWindow(800, 500)); }
    void cleanup() { closeWindow(); }

    void theFeaturesMenuHoldsATool() {
        QStringList items;
        for (QAction* item : window->Menus->ToolsFeaturesMenu->actions()) {
            items << item->text();
        }
        QCOMPARE(items, QStringList({"Hazard &Point", "Hazard &Line", "Hazard &Area",
                                     "Worker &Station", "S&tart Lights", "&Finish Lights",
                                     "Timing T&railer", "Timing &Cable"}));
    }

    void hazardsAreDrawnAndNamed() {
        window->Menus->ToolsHazardPoint->trigger();
        QVERIFY(dynamic_cast<FeatureTool*>(canvas->tool()));
        QVERIFY(measured().startsWith("Hazard Point: press at its middle"));
        // Dragged out to its radius, then named.
        dialogs->answerHazard(std::pair(QString("Light pole"), false));
        press(canvas, {200, 200});
        dragTo(canvas, {215, 200});
        QCOMPARE(measured(), QString("Hazard: radius 15 px"));
        dragTo(canvas, {230, 200});
        release(canvas, {230, 200});
        QCOMPARE(dialogs->calls().back().text, QString("Hazard 1"));  // the name proposed
        QCOMPARE(features().hazards.size(), size_t(1));
        const Hazard& pole = features().hazards[0];
        QCOMPARE(pole.shape, Hazard::Shape::Point);
        QCOMPARE(pole.name, QString("Light pole"));
        QCOMPARE(pole.points.front(), QPointF(200, 200));
        QCOMPARE(pole.radius, 30.0);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Hazard"));
        QVERIFY(redNear(grab(), {200, 200}));
        // A hazard whose naming is cancelled is not drawn.
        dialogs->answerHazard(std::nullopt);
        click({500, 400});
        QCOMPARE(features().hazards.size(), size_t(1));

        // An area: its corners clicked, a double click finishes it.
        window->Menus->ToolsHazardArea->trigger();
        click({400, 100});
        click({600, 100});
        QVERIFY(measured().startsWith("Hazard Area: 2 corners"));
        dialogs->answerHazard(std::pair(QString("Paddock"), true));
        click({500, 250});
        QCOMPARE(features().hazards.size(), size_t(1));  // not finished yet
        click({500, 250});
        QCOMPARE(features().hazards.size(), size_t(2));
        const Hazard& paddock = features().hazards[1];
        QCOMPARE(paddock.shape, Hazard::Shape::Area);
        QVERIFY(paddock.paddock);
        QCOMPARE(paddock.points, (std::vector<QPointF>{{400, 100}, {600, 100}, {500, 250}}));
        QCOMPARE(map().history().count(), 2);

        // A line with one corner taken back by a right-click; Escape drops one not finished.
        window->Menus->ToolsHazardLine->trigger();
        click({100, 400});
        click({150, 420});
        press(canvas, {150, 420}, Qt::RightButton);
        release(canvas, {150, 420}, Qt::RightButton);
        auto* tool = dynamic_cast<FeatureTool*>(canvas->tool());
        QVERIFY(tool);
        QCOMPARE(tool->drawing(), (std::vector<QPointF>{{100, 400}}));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!canvas->tool());
        QCOMPARE(features().hazards.size(), size_t(2));
        QCOMPARE(map().history().count(), 2);
    }

    void stationsTimingAndTheCable() {
        window->Menus->ToolsWorkerStation->trigger();
        click({100, 100});
        click({300, 100});
        QCOMPARE(features().stations.size(), size_t(2));
        QCOMPARE(features().stations[1].number, 2);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Worker Station"));
        QVERIFY(blueNear(grab(), {300, 100}));

        window->Menus->ToolsFinishLights->trigger();
        click({700, 450});
        QCOMPARE(features().timing.size(), size_t(1));
        QCOMPARE(features().timing[0].kind, SiteFeatures::Timing::Kind::FinishLights);

        window->Menus->ToolsTimingCable->trigger();
        click({100, 300});
        click({400, 300});
        click({400, 700 - 300});
        QCOMPARE(features().cable.size(), size_t(3));
        QVERIFY2(measured().startsWith("Timing cable: 400 px"), qPrintable(measured()));
        map().setScale(SiteScale{10.0, "m"});
        click({500, 400});
        QVERIFY2(measured().startsWith("Timing cable: 50.00 m"), qPrintable(measured()));
        const int steps = map().history().count();

        // Whatever the tool, a drag moves a feature's point as one step, a right-click takes
        // the feature away.
        press(canvas, {300, 100});
        dragTo(canvas, {320, 120});
        dragTo(canvas, {340, 140});
        release(canvas, {340, 140});
        QCOMPARE(features().stations[1].at, QPointF(340, 140));
        QCOMPARE(map().history().count(), steps + 1);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Move Feature"));
        press(canvas, {100, 100}, Qt::RightButton);
        release(canvas, {100, 100}, Qt::RightButton);
        QCOMPARE(features().stations.size(), size_t(1));
        QCOMPARE(features().stations[0].number, 2);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Remove Feature"));
        window->Menus->EditUndo->trigger();
        window->Menus->EditUndo->trigger();
        QCOMPARE(features().stations[1].at, QPointF(300, 100));
    }

private:
    MapDocument& map() { return window->map(); }
    const SiteFeatures::Features& features() { return map().course().features; }
    QString measured() const {
        return window->statusBar()->findChild<QLabel*>("measureLabel")->text();
    }
    void click(QPoint at) {
        press(canvas, at);
        release(canvas, at);
    }
    QImage grab() const { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    template <typename Test>
    static bool near(const QImage& picture, QPoint at, Test test) {
        for (int dx = -6; dx <= 6; ++dx) {
            for (int dy = -6; dy <= 6; ++dy) {
                if (test(picture.pixel(at + QPoint(dx, dy)))) {
                    return true;
                }
            }
        }
        return false;
    }
    static bool redNear(const QImage& picture, QPoint at) {
        return near(picture, at, [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 80; });
    }
    static bool blueNear(const QImage& picture, QPoint at) {
        return near(picture, at, [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 60; });
    }
};

QTEST_MAIN(TestFeatureTools)
#include "test_feature_tools.moc"
