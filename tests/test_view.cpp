// The canvas as a view of the map: zoom and scroll, the mouse in map pixels at any zoom, a
// drag that repaints only where the object was and is, the View menu, the wheel and panning.
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapRenderer.h"
#include "document/ObjectPictures.h"
#include "palettes/WindowState.h"
#include "platform/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
// Draws a checker of stripes two pixels wide: red is 60 or 200 by column, green 40 or 180 by row,
// and blue is 90 throughout. Pixel (2, 1) gets red 200 and green 40. The zoomed-out test depends
// on these exact values, both for the average colour and for telling the cone from the site.
QImage site(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, qRgb((x / 2) % 2 ? 200 : 60, (y / 2) % 2 ? 180 : 40, 90));
        }
    }
    return picture;
}

// The parts of a widget painted while it is watched.
struct PaintedParts : QObject {
    QRegion region;
    explicit PaintedParts(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Qt counts 120 units to a wheel notch, so -2 notches become an angle delta of -240, which turns
// the wheel towards the user. The pixel delta is left null, so only the angle carries the
// movement. sendEvent delivers at once, so a caller can check the canvas on the next line.
void wheel(QWidget* widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(),
                      QPoint(0, notches * 120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}
}  // namespace

class TestView : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup() {
        Keyboard::overrideSpace({});
        Keyboard::overrideShift({});
        closeWindow();
    }

    void aFreshStartIsAtActualSize() {
        QCOMPARE(canvas->zoom(), 1.0);
        QCOMPARE(canvas->scrollPosition(), QPoint(0, 0));
        QVERIFY(!canvas->horizontalScrollBar()->isVisible());
        QVERIFY(!canvas->verticalScrollBar()->isVisible());
        // Zoom 1 with no scroll is the identity transform: map and canvas coordinates are then the
        // same numbers, which several tests below rely on.
        QCOMPARE(canvas->viewTransform(), QTransform());
        QCOMPARE(zoomShown(), QString("100 %"));
    }

    void mapAndCanvasPointsRoundTrip_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("scroll");
        QTest::newRow("100 %") << 1.0 << QPoint(0, 0);
        QTest::newRow("50 %, scrolled") << 0.5 << QPoint(300, 120);
        QTest::newRow("200 %, scrolled") << 2.0 << QPoint(1500, 900);
        QTest::newRow("5 %") << 0.05 << QPoint(0, 0);
        // The scroll must lie within what the zoomed site allows, or the check of the scroll
        // position fails. At 800 % the 4000 by 3000 site is 32000 by 24000 canvas pixels, so
        // (20000, 15000) fits; at 5 % it is only 200 by 150, hence no scroll in that row.
        QTest::newRow("800 %, scrolled") << 8.0 << QPoint(20000, 15000);
    }
    void mapAndCanvasPointsRoundTrip() {
        QFETCH(double, zoom);
        QFETCH(QPoint, scroll);
        canvas->setBackdrop(site(4000, 3000));
        canvas->setZoom(zoom, QPointF(0, 0));
        canvas->scrollTo(scroll);
        QCOMPARE(canvas->zoom(), zoom);
        QCOMPARE(canvas->scrollPosition(), scroll);
        for (const QPointF map : {QPointF(0, 0), QPointF(123.5, 77.25), QPointF(3999, 2999)}) {
            const QPointF on = canvas->toCanvas(map);
            // Zoom applies first, then the scroll, which is counted in canvas pixels. At 200 %
            // with scroll (1500, 900), map point (123.5, 77.25) lands at (247 - 1500, 154.5 - 900)
            // = (-1253, -745.5): points outside the view convert as well.
            QCOMPARE(on, QPointF(map.x() * zoom - scroll.x(), map.y() * zoom - scroll.y()));
            const QPointF back = canvas->toMap(on);
            QVERIFY(std::abs(back.x() - map.x()) < 1e-9 && std::abs(back.y() - map.y()) < 1e-9);
        }
    }

    // Press, drag and paste work in map pixels at any zoom: a drag of 30 canvas pixels at
    // 200 % moves an object 15 map pixels.
    void theMouseWorksInMapPixels_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("50 %") << 0.5;
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }
    void theMouseWorksInMapPixels() {
        QFETCH(double, zoom);
        canvas->setBackdrop(site(3000, 2000));
        window->toolOrangeCone_Action();
        const CanvasObjectRef cone = canvas->mCanvasObjects.back();
        canvas->MoveObject(cone, 200, 150);
        canvas->DeselectAll();
        canvas->setZoom(zoom, QPointF(0, 0));
        // Scrolls by 100 by 50 map pixels at every zoom, so the cone's corner at (200, 150) shows
        // at (100, 100) times the zoom.
        canvas->scrollTo(QPoint(int(100 * zoom), int(50 * zoom)));

        // A press on the object's middle, as the canvas shows it, takes it.
        const QPoint middle =
            canvas->toCanvas(QPointF(200 + cone->Width() / 2.0, 150 + 10)).toPoint();
        press(canvas, middle);
        QCOMPARE(canvas->SelectedObject(), cone);
        dragTo(canvas, middle);
        dragTo(canvas, middle + QPoint(30, 20));
        release(canvas, middle + QPoint(30, 20));
        // A canvas distance is divided by the zoom and rounded down to whole map pixels: 30 across
        // and 20 down give 60 and 40 at 50 %, but 15 and 10 at 200 %.
        QCOMPARE(cone->Left, 200 + qint64(std::floor(30 / zoom)));
        QCOMPARE(cone->Top, 150 + qint64(std::floor(20 / zoom)));

        // A press beside it, in map pixels just past its right edge, misses it.
        press(canvas, canvas->toCanvas(QPointF(cone->RIght() + 2, cone->Top + 5)).toPoint());
        // The cone was still selected from the drag, so this also shows that a press on bare site
        // clears the selection.
        QVERIFY(!canvas->SelectedObject());

        // Paste from the context menu puts the copy where the right-click was, in map pixels.
        window->copySelection = cone;
        // The answer has to be in place before the right-click that opens the menu.
        dialogs->answerPopup("Paste");
        const QPoint click(400, 300);
        rightClick(canvas, click);
        const CanvasObjectRef copy = canvas->mCanvasObjects.back();
        QVERIFY(copy != cone);
        // With the scroll set above, the click at (400, 300) is map point (900, 650) at 50 %,
        // (500, 350) at 100 % and (300, 200) at 200 %.
        const QPointF wanted = canvas->toMap(QPointF(click));
        QCOMPARE(copy->Left, qint64(std::floor(wanted.x())));
        QCOMPARE(copy->Top, qint64(std::floor(wanted.y())));
    }

    // At 100 % the site shows pixel for pixel where it lies, repainted again and again at one
    // view (as a drag repaints it), scrolled elsewhere, and after another site took its place.
    void theSiteShowsAsItLiesRepaintedAgainAndScrolled() {
        canvas->setBackdrop(site(3000, 2000));
        const auto showsSite = [this](const QImage& picture) {
            const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPoint scroll = canvas->scrollPosition();
            // The map's left edge is drawn over its first column.
            const QRect part =
                canvas->viewport() & QRect(-scroll, picture.size()).adjusted(2, 0, 0, 0);
            int wrong = 0;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    wrong += shown.pixel(x, y) != picture.pixel(x + scroll.x(), y + scroll.y());
                }
            }
            return part.width() > 300 && part.height() > 300 && wrong == 0;
        };
        const QImage first = site(3000, 2000);
        for (const QPoint scroll : {QPoint(0, 0), QPoint(37, 21), QPoint(1200, 900)}) {
            canvas->scrollTo(scroll);
            QCOMPARE(canvas->scrollPosition(), scroll);
            for (int repaint = 0; repaint < 3; ++repaint) {
                QVERIFY(showsSite(first));
            }
        }
        QImage other = first.mirrored(true, false);
        canvas->setBackdrop(other);
        canvas->scrollTo(QPoint(1200, 900));
        for (int repaint = 0; repaint < 3; ++repaint) {
            QVERIFY(showsSite(other));
        }
    }

    void aDragStepRepaintsWhereTheObjectWasAndIs() {
        canvas->setBackdrop(site(800, 500));
        for (int i = 0; i < 20; ++i) {
            window->toolGreenCone_Action();
            // Five columns and four rows, spaced 150 by 110. Object 7 is in column 2 of row 1, at
            // (330, 140), with neighbours on all sides that a step should leave alone.
            canvas->MoveObject(qint64(i), 30 + (i % 5) * 150, 30 + (i / 5) * 110);
        }
        const CanvasObjectRef dragged = canvas->mCanvasObjects[7];
        canvas->SelectObject(7);
        QApplication::processEvents();  // the repaints asked for so far are done
        QVERIFY(canvas->pendingRepaint().isEmpty());

        const QRectF before = MapRenderer::paintedArea(*dragged, canvas->fontMetrics());
        const QPoint grab =
            canvas->toCanvas(QPointF(dragged->Left + 5, dragged->Top + 5)).toPoint();
        press(canvas, grab);
        dragTo(canvas, grab);
        // Flushes what the press and the first, motionless drag asked for, so that only the 12 by
        // 7 step is left to measure.
        QApplication::processEvents();
        dragTo(canvas, grab + QPoint(12, 7));
        const QRectF after = MapRenderer::paintedArea(*dragged, canvas->fontMetrics());
        QVERIFY(!canvas->wholeRepaintPending());
        // Read before events are processed again, since painting would empty the region. The view
        // is at 100 % and unscrolled, so the painted areas can be compared with it directly.
        const QRegion pending = canvas->pendingRepaint();
        const QRect old = before.toAlignedRect();
        const QRect now = after.toAlignedRect();
        // Both areas must be covered, or the step would leave a trail or draw the object in part.
        // The check after this one bounds the other side: shrunk by 3 pixels on each edge, the
        // pending rectangle must add nothing to the union of the two areas.
        QVERIFY(pending.contains(old) && pending.contains(now));
        // Nothing much beyond the two areas (a few pixels of margin for smoothed edges).
        QVERIFY(pending.boundingRect().adjusted(3, 3, -3, -3).united(old.united(now)) ==
                old.united(now));
        release(canvas, grab + QPoint(12, 7));
    }

    // A press that selects or deselects asks for the old and the new selection's areas to be
    // repainted, frames and circles with them, and nothing else: not the whole canvas, at fit
    // zoom on a big site no more than at 100 %, also when the press takes the keys back.
    void aPressRepaintsOnlyTheSelectionThatChanged_data() {
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<bool>("circles");  // Shift held: the gate and slalom circles shown
        QTest::addColumn<QString>("press");
        for (const bool fitted : {false, true}) {
            for (const bool circles : {false, true}) {
                for (const char* press : {"select", "ctrl adds", "empty ground", "another",
                                          "keys elsewhere", "one of a group"}) {
                    QTest::addRow("%s, %s%s", press, fitted ? "fit" : "100 %",
                                  circles ? ", Shift" : "")
                        << fitted << circles << QString(press);
                }
            }
        }
    }
    void aPressRepaintsOnlyTheSelectionThatChanged() {
        QFETCH(bool, fitted);
        QFETCH(bool, circles);
        QFETCH(QString, press);
        canvas->setBackdrop(site(3000, 2000));
        if (fitted) {
            canvas->fitSite();
        }
        canvas->settleBackground();  // its smooth copy at this zoom is in, and shown
        for (int i = 0; i < 24; ++i) {
            window->toolGreenCone_Action();
            canvas->MoveObject(qint64(i), 60 + (i % 5) * 150, 60 + (i / 5) * 100);
        }
        const std::vector<CanvasObjectRef> cones = canvas->mCanvasObjects;
        if (press == "one of a group") {
            // More than a handful: a press on one of them keeps the group as it is shown.
            window->map().setSelection({cones.begin() + 2, cones.end()}, cones[2]);
        } else {
            canvas->setSelectedObject(cones[5]);
        }
        Keyboard::overrideShift([circles] { return circles; });
        canvas->setShowGate(circles);
        if (press == "keys elsewhere") {
            // The canvas lost the keys (to a palette, say): the press takes them back.
            canvas->clearFocus();
            QVERIFY(!canvas->hasFocus());
        }
        QApplication::processEvents();  // the repaints asked for so far are done
        QVERIFY(canvas->pendingRepaint().isEmpty() && !canvas->wholeRepaintPending());

        const std::vector<CanvasObjectRef> before = canvas->selection();
        const auto middle = [this](const CanvasObjectRef& object) {
            return canvas
                ->toCanvas(QPointF(object->Left + object->Width() / 2.0,
                                   object->Top + object->Height() / 2.0))
                .toPoint();
        };
        const QPoint at = press == "empty ground" ? canvas->toCanvas(QPointF(160, 140)).toPoint()
                                                  : middle(cones[press == "another" ? 10 : 6]);
        const Qt::KeyboardModifiers keys =
            (press == "ctrl adds" ? Qt::ControlModifier : Qt::NoModifier) |
            (circles ? Qt::ShiftModifier : Qt::NoModifier);
        // Through the window, as the window system's clicks come, which hand the keys over.
        const bool throughWindow = press == "keys elsewhere";
        if (throughWindow) {
            QTest::mousePress(canvas, Qt::LeftButton, keys, at);
        } else {
            ::press(canvas, at, Qt::LeftButton, keys);
        }
        const std::vector<CanvasObjectRef> after = canvas->selection();
        QCOMPARE(after.empty(), press == "empty ground");
        QCOMPARE(after == before, press == "one of a group");
        if (press == "keys elsewhere") {
            QVERIFY(canvas->hasFocus());
        }
        QVERIFY(!canvas->wholeRepaintPending());

        // Where each of the old and new selection is drawn, its frame and circles with it: those
        // that joined or left it must be repainted, those that stay may be.
        const MapRenderer::Style style =
            MapRenderer::canvasStyle(window->map().settings(), circles, canvas->gridSteps());
        QRegion expected;
        std::vector<QRect> needed;
        const auto in = [](const std::vector<CanvasObjectRef>& list, const CanvasObjectRef& one) {
            return std::find(list.begin(), list.end(), one) != list.end();
        };
        for (const auto* selection : {&before, &after}) {
            for (const CanvasObjectRef& object : *selection) {
                const bool changed = !in(before, object) || !in(after, object);
                for (const QRectF& area :
                     {MapRenderer::paintedArea(*object, canvas->fontMetrics()),
                      circles ? MapRenderer::circlesArea(*object, style) : QRectF()}) {
                    if (area.isNull()) {
                        continue;
                    }
                    const QRect shown =
                        canvas->viewTransform().mapRect(area).toAlignedRect() & canvas->rect();
                    if (changed && !shown.isEmpty()) {
                        needed.push_back(shown);
                    }
                    expected += shown.adjusted(-3, -3, 3, 3);
                }
            }
        }
        QCOMPARE(needed.empty(), press == "one of a group");
        const QRegion pending = canvas->pendingRepaint();
        for (const QRect& area : needed) {
            QVERIFY2(pending.contains(area) && (pending & area) == QRegion(area),
                     qPrintable(QString("(%1, %2, %3 x %4) is not repainted")
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
        QVERIFY2((pending - expected).isEmpty(), "more than the selections is repainted");
        // And what the canvas then paints is that, nothing more (Qt's own repaints too).
        PaintedParts painted(canvas);
        QApplication::processEvents();
        QCOMPARE(painted.region.isEmpty(), needed.empty());
        QVERIFY2((painted.region - expected).isEmpty(),
                 qPrintable(QString("painted (%1, %2, %3 x %4)")
                                .arg(painted.region.boundingRect().x())
                                .arg(painted.region.boundingRect().y())
                                .arg(painted.region.boundingRect().width())
                                .arg(painted.region.boundingRect().height())));
        if (throughWindow) {
            QTest::mouseRelease(canvas, Qt::LeftButton, keys, at);
        } else {
            release(canvas, at);
        }
        Keyboard::overrideShift({});
    }

    void theViewMenuZoomsAndFitsAndShowsTheZoom() {
        canvas->setBackdrop(site(4000, 3000));
        QCOMPARE(canvas->zoom(), 1.0);  // a site put in place by itself keeps the view
        QVERIFY(canvas->horizontalScrollBar()->isVisible());
        window->Menus->ViewZoomIn->trigger();
        QCOMPARE(canvas->zoom(), 1.25);
        QCOMPARE(zoomShown(), QString("125 %"));
        window->Menus->ViewZoomOut->trigger();
        window->Menus->ViewZoomOut->trigger();
        // Zooming out goes from 1.25 back through 1.0 to 0.75.
        QCOMPARE(canvas->zoom(), 0.75);
        window->Menus->ViewFitSite->trigger();
        QVERIFY(canvas->zoom() < 0.3);
        // The extra pixel allows for rounding of the fitted size.
        QVERIFY(4000 * canvas->zoom() <= canvas->width() + 1);
        QVERIFY(3000 * canvas->zoom() <= canvas->height() + 1);
        QVERIFY(!canvas->horizontalScrollBar()->isVisible());
        window->Menus->ViewActualSize->trigger();
        QCOMPARE(canvas->zoom(), 1.0);
        // The zoom stays within 5 % and 800 %.
        for (int i = 0; i < 30; ++i) {
            window->Menus->ViewZoomOut->trigger();
        }
        // Thirty steps are more than the way down needs, so the last ones also show that a step at
        // the limit changes nothing.
        QCOMPARE(canvas->zoom(), ObjectContainerCanvas::kMinZoom);
        for (int i = 0; i < 40; ++i) {
            window->Menus->ViewZoomIn->trigger();
        }
        QCOMPARE(canvas->zoom(), ObjectContainerCanvas::kMaxZoom);
        // And through the keys.
        QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(canvas->zoom(), 1.0);
        QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(canvas->zoom(), 1.25);
        QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(canvas->zoom(), 1.0);
        QTest::keyClick(window, Qt::Key_9, Qt::ControlModifier);
        QVERIFY(canvas->zoom() < 0.3);
    }

    void aLargeSiteOpensFittedAndASmallOneAtActualSize() {
        QTemporaryDir folder;
        const QString large = folder.filePath("large.png");
        const QString small = folder.filePath("small.png");
        QVERIFY(site(3000, 2000).save(large));
        QVERIFY(site(300, 200).save(small));
        dialogs->answerOpen(large);
        window->Menus->FileLoadImage->trigger();
        // Loading through the menu fits a large site, unlike setBackdrop(), which leaves the zoom
        // as it was.
        QVERIFY(canvas->zoom() < 1.0);
        QVERIFY(!canvas->horizontalScrollBar()->isVisible());
        dialogs->answerOpen(small);
        window->Menus->FileLoadImage->trigger();
        // The small site neither keeps the fitted zoom of the one before nor is enlarged to fill
        // the view.
        QCOMPARE(canvas->zoom(), 1.0);
        QCOMPARE(canvas->scrollPosition(), QPoint(0, 0));
    }

    void aFittedSiteNeedsNoScrollBarAtAnyWidth_data() {
        QTest::addColumn<int>("width");
        // Widths at which 1600 * (width / 1600) comes out above the width itself.
        QTest::newRow("805") << 805;
        QTest::newRow("830") << 830;
        QTest::newRow("1005") << 1005;
    }
    void aFittedSiteNeedsNoScrollBarAtAnyWidth() {
        QFETCH(int, width);
        window->resize(window->width() + width - canvas->width(), window->height());
        QTRY_COMPARE(canvas->width(), width);
        canvas->setBackdrop(site(1600, 300));
        window->Menus->ViewFitSite->trigger();
        QCOMPARE(canvas->zoom(), width / 1600.0);
        QVERIFY(!canvas->horizontalScrollBar()->isVisible());
        QVERIFY(!canvas->verticalScrollBar()->isVisible());
        QCOMPARE(canvas->horizontalScrollBar()->maximum(), 0);
    }

    void theWheelScrollsAndZoomsAboutThePointer() {
        canvas->setBackdrop(site(4000, 3000));
        wheel(canvas, QPoint(300, 200), -2, Qt::NoModifier);
        // One notch scrolls 60 canvas pixels; with Shift the same amount goes sideways.
        QCOMPARE(canvas->scrollPosition(), QPoint(0, 120));
        wheel(canvas, QPoint(300, 200), -1, Qt::ShiftModifier);
        QCOMPARE(canvas->scrollPosition(), QPoint(60, 120));
        const QPointF under = canvas->toMap(QPointF(300, 200));
        wheel(canvas, QPoint(300, 200), 1, Qt::ControlModifier);
        QCOMPARE(canvas->zoom(), 1.25);
        const QPointF still = canvas->toMap(QPointF(300, 200));
        // The pointer is over map point (360, 320). At 125 % that lies at (450, 400), so the
        // scroll must become (150, 200) to hold it at (300, 200). The tolerance of one map pixel
        // leaves room for a scroll in whole pixels.
        QVERIFY(std::abs(still.x() - under.x()) < 1.0 && std::abs(still.y() - under.y()) < 1.0);
        wheel(canvas, QPoint(300, 200), -1, Qt::ControlModifier);
        QCOMPARE(canvas->zoom(), 1.0);
    }

    void theMiddleButtonOrSpaceDragsTheView() {
        canvas->setBackdrop(site(4000, 3000));
        canvas->scrollTo(QPoint(500, 400));
        press(canvas, QPoint(300, 300), Qt::MiddleButton);
        dragTo(canvas, QPoint(250, 280), Qt::MiddleButton);
        release(canvas, QPoint(250, 280), Qt::MiddleButton);
        // The site follows the pointer, so dragging 50 left and 20 up raises the scroll by 50 and
        // 20.
        QCOMPARE(canvas->scrollPosition(), QPoint(550, 420));

        // Space held with the left button drags the view, and takes no object.
        window->toolOrangeCone_Action();
        canvas->DeselectAll();
        const QPoint onCone = canvas->toCanvas(QPointF(15, 15)).toPoint();
        canvas->scrollTo(QPoint(0, 0));
        bool space = true;
        // Set before the press, so that space already counts as held when the button goes down.
        Keyboard::overrideSpace([&space] { return space; });
        press(canvas, QPoint(15, 15));
        dragTo(canvas, QPoint(5, 15));
        release(canvas, QPoint(5, 15));
        QCOMPARE(canvas->scrollPosition(), QPoint(10, 0));
        QVERIFY(!canvas->SelectedObject());
        Q_UNUSED(onCone);
    }

    void aDragPastTheEdgeScrollsTheViewAlong() {
        canvas->setBackdrop(site(4000, 3000));
        window->toolOrangeCone_Action();
        const CanvasObjectRef cone = canvas->mCanvasObjects.back();
        const QPoint grab(15, 15);
        press(canvas, grab);
        dragTo(canvas, grab);
        const QPoint past(canvas->viewport().right() + 30, 200);
        dragTo(canvas, past);
        QVERIFY(canvas->scrollPosition().x() > 0);
        // Held there, the view and the object keep going.
        const qint64 left = cone->Left;
        // No more mouse events are sent, so the cone can only move on by itself while this waits
        // and runs the event loop.
        QTRY_VERIFY(cone->Left > left + 20);
        release(canvas, past);
        // The cone travels with the scrolling view instead of being left behind or running out
        // past the right edge.
        QVERIFY(canvas->toCanvas(QPointF(cone->Left, cone->Top)).x() <= canvas->width());
    }

    // Zoomed out, the site shows smoothly (every pixel averaged), and the objects at their
    // zoomed places.
    void zoomedOutTheSiteIsSmoothAndObjectsScale() {
        canvas->setBackdrop(site(1600, 1000));
        window->toolOrangeCone_Action();
        canvas->MoveObject(qint64(0), 400, 200);
        canvas->DeselectAll();
        canvas->setZoom(0.25, QPointF(0, 0));
        // The colour check below needs the finished background, so it is settled after the zoom
        // and before painting.
        canvas->settleBackground();
        QImage shown(canvas->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        {
            QPainter painter(&shown);
            canvas->paintView(painter, canvas->rect());
        }
        // The 2-pixel stripes of the site average to one even colour at a quarter.
        const QRgb middle = shown.pixel(200, 150);
        QVERIFY2(std::abs(qRed(middle) - 130) <= 8 && std::abs(qGreen(middle) - 110) <= 8,
                 qPrintable(QString::number(middle, 16)));
        // The cone lies at a quarter of its place, a quarter of its size.
        const CanvasObjectRef cone = canvas->mCanvasObjects[0];
        const QRect box(100, 50, int(cone->Width() / 4), int(cone->Height() / 4));
        int orange = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb p = shown.pixel(x, y);
                // Each comparison adds 0 or 1 to the count.
                orange += qRed(p) > 200 && qGreen(p) > 60 && qGreen(p) < 180 && qBlue(p) < 80;
            }
        }
        // (The site has no orange: blue is 90 everywhere.)
        QVERIFY2(orange >= box.width() * box.height() / 10, qPrintable(QString::number(orange)));
    }

private:
    QString zoomShown() const {
        // The label is found by its object name, so the name set in the window and the one here
        // must stay the same.
        return window->statusBar()->findChild<QLabel*>("zoomLabel")->text();
    }
};

QTEST_MAIN(TestView)
#include "test_view.moc"
