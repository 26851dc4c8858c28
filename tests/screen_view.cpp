// The canvas as the X server shows it, in a real window (Xvfb, the xcb platform), not as a test
// paints it into an image: the canvas's pixels are read back from the server and compared with
//  - the map drawn by the renderer straight through the view's transform into an image: every
//    object must lie where the map says, at every zoom and scroll;
//  - the same canvas repainted whole: an edit, its undo and its redo must leave nothing behind.
// CTest runs it at device pixel ratios of 1, 1.5 and 2 (QT_SCALE_FACTOR).
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWindow>
#include <cmath>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "document/MapRenderer.h"
#include "document/ObjectKinds.h"
#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"
#include "platform/Keyboard.h"
#include "platform/Pictures.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
// A site with no sharp detail: scaled any way it looks the same, so whatever differs from it
// on the screen is an object, a frame or a caption.
QImage site(QRgb tint = qRgb(0, 0, 0)) {
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            row[x] = qRgb(110 + x * 60 / 1600 + qRed(tint) / 4, 120 + y * 50 / 1200,
                          100 + (x + y) * 30 / 2800);
        }
    }
    return picture;
}

int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Where two pictures of one size differ by more than a smoothing step, within `area`.
QImage differing(const QImage& a, const QImage& b, const QRect& area) {
    QImage mask(a.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = std::max(0, area.top()); y <= std::min(a.height() - 1, area.bottom()); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        uchar* out = mask.scanLine(y);
        for (int x = std::max(0, area.left()); x <= std::min(a.width() - 1, area.right()); ++x) {
            out[x] = difference(ra[x], rb[x]) > 40 ? 1 : 0;
        }
    }
    return mask;
}

// The mask with each mark spread over `reach` pixels around it.
QImage spread(const QImage& mask, int reach) {
    QImage across(mask.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = mask.constScanLine(y);
        uchar* out = across.scanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            uchar any = 0;
            for (int ox = std::max(0, x - reach); ox <= std::min(mask.width() - 1, x + reach);
                 ++ox) {
                any |= in[ox];
            }
            out[x] = any;
        }
    }
    QImage result(mask.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height(); ++y) {
        uchar* out = result.scanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            uchar any = 0;
            for (int oy = std::max(0, y - reach); oy <= std::min(mask.height() - 1, y + reach);
                 ++oy) {
                any |= across.constScanLine(oy)[x];
            }
            out[x] = any;
        }
    }
    return result;
}

// How many marked pixels of `mask` have no marked pixel of `other` within `reach` pixels.
int unmatched(const QImage& mask, const QImage& other, int reach) {
    const QImage near = spread(other, reach);
    int count = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            count += mask.constScanLine(y)[x] && !near.constScanLine(y)[x] ? 1 : 0;
        }
    }
    return count;
}

int marked(const QImage& mask) {
    int count = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            count += mask.constScanLine(y)[x];
        }
    }
    return count;
}

// Where the marks of two masks disagree, beyond a screen pixel of smoothing: the pixels that
// are marked in one and not within reach in the other.
struct Match {
    int shown = 0;    // object pixels in the oracle
    int astray = 0;   // object pixels on the screen where the oracle has none near
    int missing = 0;  // object pixels of the oracle with none near on the screen
    bool holds() const { return astray + missing <= std::max(8, shown / 100); }
};

Match match(const QImage& screen, const QImage& oracle, const QImage& siteOnly, const QRect& area,
            int reach) {
    const QImage onScreen = differing(screen, siteOnly, area);
    const QImage inOracle = differing(oracle, siteOnly, area);
    return Match{marked(inOracle), unmatched(onScreen, inOracle, reach),
                 unmatched(inOracle, onScreen, reach)};
}
}  // namespace

class ScreenView : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        window->move(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        clearOfCanvas();
        window->map().setBackground(site());
        canvas->settleBackground();
        layOutObjects();
    }
    void cleanup() {
        Globals::speedColours = false;
        Keyboard::overrideShift({});
        closeWindow();
    }

    // Screen = the map drawn straight: objects of every kind, turned, captioned, one selected,
    // at zooms from 25 % to 400 % and scrolled away from the top-left.
    void objectsAreShownWhereTheyLie_data() {
        QTest::addColumn<double>("zoom");      // 0: fit the site
        QTest::addColumn<QPointF>("topLeft");  // the map point the view starts at
        QTest::addColumn<bool>("circles");
        QTest::newRow("25 %") << 0.25 << QPointF(0, 0) << false;
        QTest::newRow("fit") << 0.0 << QPointF(0, 0) << false;
        QTest::newRow("50 %, scrolled") << 0.5 << QPointF(500, 300) << false;
        QTest::newRow("100 %") << 1.0 << QPointF(0, 0) << false;
        QTest::newRow("100 %, scrolled") << 1.0 << QPointF(900, 640) << false;
        QTest::newRow("150 %, scrolled") << 1.5 << QPointF(120, 100) << false;
        QTest::newRow("150 %, circles") << 1.5 << QPointF(0, 0) << true;
        QTest::newRow("400 %, scrolled") << 4.0 << QPointF(180, 150) << false;
    }
    void objectsAreShownWhereTheyLie() {
        QFETCH(double, zoom);
        QFETCH(QPointF, topLeft);
        QFETCH(bool, circles);
        view(zoom, topLeft);
        canvas->setShowGate(circles);
        const QImage screen = grabCanvas();
        const QImage siteOnly = drawn(false);
        const int reach = static_cast<int>(std::ceil(ratio()));
        const QRect area = siteArea();
        const Match straight = match(screen, drawn(true), siteOnly, area, reach);
        QVERIFY2(straight.shown > 200, "the view shows too little of the map to tell");
        if (!straight.holds()) {
            keep(screen, "screen");
            keep(drawn(true), "drawn");
        }
        QVERIFY2(straight.holds(), qPrintable(QString("%1 object pixels: %2 astray, %3 missing")
                                                  .arg(straight.shown)
                                                  .arg(straight.astray)
                                                  .arg(straight.missing)));
        // The comparison sees a shift of two screen pixels.
        const Match shifted =
            match(screen, drawn(true, QPointF(2.0, 2.0) * ratio()), siteOnly, area, reach);
        QVERIFY2(!shifted.holds(), "objects moved by two pixels would still pass");
    }

    // Screen = the canvas repainted whole, once a large site that opened from its reduced
    // picture has sharpened: the view set (fitted, or zoomed and panned) and an object placed
    // while the whole picture was decoded. The site is a map file's JPEG, or a BMP file set as
    // the background picture, seen from its rows read so far.
    void aSiteSeenFromItsPreviewShowsAsRepaintedWhole_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("topLeft");
        QTest::addColumn<bool>("bmp");
        QTest::newRow("fit") << 0.0 << QPointF(0, 0) << false;
        QTest::newRow("100 %") << 1.0 << QPointF(0, 0) << false;
        QTest::newRow("25 % panned while decoding") << 0.25 << QPointF(900, 700) << false;
        QTest::newRow("100 % panned while decoding") << 1.0 << QPointF(2300, 1700) << false;
        QTest::newRow("BMP background, fit") << 0.0 << QPointF(0, 0) << true;
        QTest::newRow("BMP background, 25 % panned while read")
            << 0.25 << QPointF(900, 700) << true;
    }
    void aSiteSeenFromItsPreviewShowsAsRepaintedWhole() {
        QFETCH(double, zoom);
        QFETCH(QPointF, topLeft);
        QFETCH(bool, bmp);
        QImage picture = site().scaled(4000, 3000);
        const QTemporaryDir dir;
        if (bmp) {
            const QString path = dir.filePath(QStringLiteral("large.bmp"));
            QVERIFY(picture.save(path, "BMP"));
            dialogs->answerOpen(path);
            window->Menus->FileLoadImage->trigger();
        } else {
            MapDocument large;
            const QByteArray jpeg = Pictures::encodeJpeg(picture);
            large.setBackground(Pictures::decode(jpeg), jpeg);
            const QString path = dir.filePath(QStringLiteral("large.mv_map"));
            QVERIFY(MapFileWriter::write(large, path, nullptr, nullptr, MapFileWriter::kPieceBytes,
                                         true));
            QVERIFY(window->openMapFile(path));
        }
        QVERIFY(window->map().sitePending());
        view(zoom, topLeft);
        const QPointF middle = canvas->toMap(QRectF(canvas->viewport()).center());
        const CanvasObjectRef cone =
            canvas->placeObject(QLatin1String(ObjectKinds::all()[0].name), middle);
        QVERIFY(cone);
        // Nothing is swapped in before the events are seen again.
        QVERIFY(window->map().sitePending());
        // Dragged with the mouse, while the picture is decoded or across its arrival.
        const QPointF before(cone->Left, cone->Top);
        drag(onCanvas(cone), onCanvas(cone) + QPoint(40, 24));
        QVERIFY(QPointF(cone->Left, cone->Top) != before);
        QTRY_VERIFY_WITH_TIMEOUT(!window->decodingSite(), 30000);
        QCOMPARE(window->map().background().size(), QSize(4000, 3000));
        canvas->settleBackground();
        settle();
        QVERIFY(sameAsRepaintedWhole("opening from the reduced picture"));
    }

    // Screen = the canvas repainted whole: what an edit, its undo and its redo repaint leaves
    // the very pixels that a fresh repaint of the whole canvas shows.
    void editsLeaveNoGhosts_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("edit");
        for (const double zoom : {0.25, 1.0}) {
            for (const char* edit : {"add",
                                     "drag",
                                     "group drag",
                                     "group drag with circles",
                                     "drag of everything",
                                     "nudge",
                                     "delete",
                                     "paste",
                                     "duplicate",
                                     "turn",
                                     "turn by handle",
                                     "driving line",
                                     "speed colours",
                                     "site features",
                                     "caption",
                                     "resize group",
                                     "size slider drag",
                                     "align",
                                     "background",
                                     "rubber band"}) {
                QTest::addRow("%s at %d %%", edit, int(zoom * 100)) << zoom << QString(edit);
            }
        }
    }
    void editsLeaveNoGhosts() {
        QFETCH(double, zoom);
        QFETCH(QString, edit);
        view(zoom, QPointF(0, 0));
        const QImage before = grabCanvas();
        makeEdit(edit);
        QVERIFY(sameAsRepaintedWhole("the edit"));
        if (edit == "rubber band") {
            QVERIFY(canvas->selection().size() >= 2);
            return;  // a selection, not a step to undo
        }
        // The edit shows (but a caption is too small to show at 25 % on a screen of pixel ratio 1).
        QVERIFY(grabCanvas() != before || (edit == "caption" && zoom * ratio() < 0.5));
        window->Menus->EditUndo->trigger();
        QVERIFY(sameAsRepaintedWhole("its undo"));
        window->Menus->EditRedo->trigger();
        QVERIFY(sameAsRepaintedWhole("its redo"));
    }

    // Screen = the canvas repainted whole: presses that select, add with Ctrl, deselect on empty
    // ground and select again repaint the old and new selection's frames (and, with Shift held,
    // their circles) and leave nothing of them behind; also when the press takes the keys back.
    void selectingLeavesNoGhosts_data() {
        QTest::addColumn<double>("zoom");  // 0: fit the site
        QTest::addColumn<bool>("circles");
        for (const double zoom : {0.0, 1.0}) {
            for (const bool circles : {false, true}) {
                QTest::addRow("%s%s", zoom == 0.0 ? "fit" : "100 %", circles ? ", Shift" : "")
                    << zoom << circles;
            }
        }
    }
    void selectingLeavesNoGhosts() {
        QFETCH(double, zoom);
        QFETCH(bool, circles);
        view(zoom, QPointF(0, 0));
        Keyboard::overrideShift([circles] { return circles; });
        const Qt::KeyboardModifiers shift = circles ? Qt::ShiftModifier : Qt::NoModifier;
        const auto click = [&](QPoint at, Qt::KeyboardModifiers keys) {
            press(canvas, at, Qt::LeftButton, keys | shift);
            release(canvas, at);
        };
        click(onCanvas(placed[4]), Qt::NoModifier);
        QVERIFY(canvas->SelectedObject() == placed[4]);
        QVERIFY(sameAsRepaintedWhole("selecting another object"));
        click(onCanvas(placed[6]), Qt::ControlModifier);
        QCOMPARE(canvas->selection().size(), size_t(2));
        QVERIFY(sameAsRepaintedWhole("adding one with Ctrl"));
        click(canvas->toCanvas(QPointF(40, 60)).toPoint(), Qt::NoModifier);
        QVERIFY(canvas->selection().empty());
        QVERIFY(sameAsRepaintedWhole("deselecting on empty ground"));
        click(onCanvas(placed[1]), Qt::NoModifier);
        QVERIFY(sameAsRepaintedWhole("selecting again"));
        // The keys elsewhere: a click through the window hands them back to the canvas.
        canvas->clearFocus();
        QTest::mouseClick(canvas, Qt::LeftButton, shift, onCanvas(placed[5]));
        QVERIFY(canvas->SelectedObject() == placed[5]);
        QVERIFY(sameAsRepaintedWhole("selecting with the keys elsewhere"));
        Keyboard::overrideShift({});
    }

private:
    std::vector<CanvasObjectRef> placed;

    double ratio() const { return window->devicePixelRatio(); }

    // An object of every kind near the top-left, where every view of the tests shows them,
    // turned and captioned; a few more far off, seen only when scrolled there.
    void layOutObjects() {
        MapDocument& map = window->map();
        placed.clear();
        int i = 0;
        for (const ObjectKind& kind : ObjectKinds::all()) {
            const QPointF at(90 + (i % 4) * 150, 110 + (i / 4) * 170);
            placed.push_back(canvas->placeObject(QLatin1String(kind.name), at));
            ++i;
        }
        for (int k = 0; k < 4; ++k) {
            placed.push_back(canvas->placeObject(QLatin1String(ObjectKinds::all()[k % 2].name),
                                                 QPointF(1000 + k * 120, 760 + k * 60)));
        }
        map.setRotation(placed[2], 0.6);
        map.setRotation(placed[5], 2.4);
        map.setRotation(placed[8], 1.1);
        map.setCaption(placed[0], QStringLiteral("Start"));
        map.setCaption(placed[4], QStringLiteral("Gate 3"));
        map.setCaption(placed[9], QStringLiteral("Finish"));
        map.setSelection({placed[1]}, placed[1]);
        QVERIFY(canvas->SelectedObject() == placed[1]);
    }

    void view(double zoom, QPointF topLeft) {
        if (zoom == 0.0) {
            canvas->fitSite();
        } else {
            canvas->setZoom(zoom, QPointF(0, 0));
            canvas->scrollTo((topLeft * zoom).toPoint());
        }
        canvas->settleBackground();
    }

    // The part of the canvas's viewport that the window shows (the canvas reaches a pixel
    // past the window's edges).
    QRect shownArea() const { return canvas->viewport() & canvas->visibleRegion().boundingRect(); }

    // Waits until the canvas has painted what it was asked to and the window has shown it.
    void settle() {
        for (int i = 0;
             i < 50 && (!canvas->pendingRepaint().isEmpty() || canvas->wholeRepaintPending());
             ++i) {
            QTest::qWait(10);
        }
        QTest::qWait(30);
    }

    // The canvas's viewport as the X server shows it, in device pixels.
    QImage grabCanvas() {
        settle();
        const QRect shown = shownArea();
        const QPoint at = canvas->mapTo(window, shown.topLeft());
        const QPixmap shot = window->screen()->grabWindow(window->winId(), at.x(), at.y(),
                                                          shown.width(), shown.height());
        return shot.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The site, with the objects when asked, drawn by the renderer through the view's
    // transform into an image of the viewport's device pixels; the objects moved by `shift`
    // device pixels when asked.
    QImage drawn(bool objects, QPointF shift = QPointF()) {
        const QRect shown = shownArea();
        const double r = ratio();
        QImage picture(QSize(qRound(shown.width() * r), qRound(shown.height() * r)),
                       QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter g(&picture);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.setFont(canvas->font());
        const QTransform toDevice =
            QTransform::fromTranslate(-shown.left(), -shown.top()) * QTransform::fromScale(r, r);
        g.setTransform(canvas->viewTransform() * toDevice);
        const QImage& site = window->map().background();
        g.drawImage(0, 0, site);
        MapRenderer::drawLeftEdge(g, site.height(), canvas->palette().color(QPalette::Dark));
        if (objects) {
            g.setTransform(canvas->viewTransform() * toDevice *
                           QTransform::fromTranslate(shift.x(), shift.y()));
            const MapRenderer::Style style = MapRenderer::canvasStyle(
                window->map().settings(), canvas->ShowGate(), canvas->gridSteps());
            for (const CanvasObjectRef& object : canvas->mCanvasObjects) {
                MapRenderer::drawObject(g, *object, object->rotation, style);
            }
        }
        return picture;
    }

    // Where the site shows in the viewport, in device pixels, less a pixel of smoothing at its
    // edges: what lies beside it is the window's own background.
    QRect siteArea() const {
        const QRect shown = shownArea();
        const QTransform toDevice = canvas->viewTransform() *
                                    QTransform::fromTranslate(-shown.left(), -shown.top()) *
                                    QTransform::fromScale(ratio(), ratio());
        const QRect site =
            toDevice.mapRect(QRectF(window->map().background().rect())).toAlignedRect();
        const QRect all(QPoint(0, 0),
                        QSize(qRound(shown.width() * ratio()), qRound(shown.height() * ratio())));
        return (site & all).adjusted(1, 1, -1, -1);
    }

    // True when the canvas on the screen equals the canvas repainted whole; otherwise both
    // are kept for a look, and the difference is told.
    bool sameAsRepaintedWhole(const char* after) {
        const QImage painted = grabCanvas();
        canvas->repaintAll();
        const QImage whole = grabCanvas();
        const QImage apart = differing(painted, whole, painted.rect());
        const int count = marked(apart);
        if (count > 0) {
            keep(painted, "painted");
            keep(whole, "whole");
            qWarning("after %s, %d pixels differ from a whole repaint", after, count);
        }
        return count == 0;
    }

    // Saves a picture where a failing run can be looked at.
    void keep(const QImage& picture, const char* what) {
        const QString folder = QDir::temp().filePath(QStringLiteral("screen_view"));
        QDir().mkpath(folder);
        QString name = QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('-') +
                       QLatin1String(what) + QStringLiteral(".png");
        name.replace(QLatin1Char(' '), QLatin1Char('_'))
            .replace(QLatin1Char('%'), QLatin1Char('p'));
        picture.save(QDir(folder).filePath(name));
        qWarning("kept %s", qPrintable(QDir(folder).filePath(name)));
    }

    QPoint onCanvas(const CanvasObjectRef& object) const {
        return canvas
            ->toCanvas(
                QPointF(object->Left + object->Width() / 2.0, object->Top + object->Height() / 2.0))
            .toPoint();
    }

    void drag(QPoint from, QPoint to) {
        press(canvas, from);
        dragTo(canvas, from + QPoint(1, 1));
        dragTo(canvas, (from + to) / 2);
        dragTo(canvas, to);
        release(canvas, to);
    }

    void makeEdit(const QString& edit) {
        MapDocument& map = window->map();
        const CanvasObjectRef selected = placed[1];
        if (edit == "add") {
            window->toolOrangeCone_Action();
        } else if (edit == "drag") {
            drag(onCanvas(selected), onCanvas(selected) + QPoint(37, 23));
        } else if (edit == "group drag") {
            map.setSelection({placed[1], placed[2], placed[5]}, placed[1]);
            drag(onCanvas(selected), onCanvas(selected) + QPoint(-29, 41));
        } else if (edit == "group drag with circles") {
            // The gate and slalom circles go along with their objects.
            canvas->setShowGate(true);
            map.setSelection({placed[1], placed[2], placed[5]}, placed[1]);
            drag(onCanvas(selected), onCanvas(selected) + QPoint(-29, 41));
        } else if (edit == "drag of everything") {
            // More objects than the canvas repaints one by one: 30 more, then all of them.
            for (int k = 0; k < 30; ++k) {
                canvas->placeObject(QLatin1String(ObjectKinds::all()[k % 7].name),
                                    QPointF(60 + (k % 10) * 70, 420 + (k / 10) * 60));
            }
            window->Menus->EditSelectAll->trigger();
            drag(onCanvas(selected), onCanvas(selected) + QPoint(23, -17));
        } else if (edit == "size slider drag") {
            // The slider held and moved step by step: one undo step.
            paletteFrom(window->Menus->WindowObjectSize);
            QSlider* slider = wObjectSize::existing()->slConeSize;
            const int steps = window->map().history().count();
            slider->setSliderDown(true);
            for (const int size : {90, 70, 50, 40}) {
                slider->setValue(size);
                QApplication::processEvents();
            }
            slider->setSliderDown(false);
            QCOMPARE(window->map().history().count(), steps + 1);
        } else if (edit == "nudge") {
            canvas->setFocus();
            QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        } else if (edit == "delete") {
            window->Menus->EditDelete->trigger();
        } else if (edit == "paste") {
            window->Menus->EditCopy->trigger();
            window->Menus->EditPaste->trigger();
        } else if (edit == "duplicate") {
            window->Menus->EditDuplicate->trigger();
        } else if (edit == "turn") {
            paletteFrom(window->Menus->WindowRotate);
            wRotateTool::existing()->Slider1->setValue(9);
        } else if (edit == "turn by handle") {
            // The Rotate palette shows the handle; a drag of it turns the object.
            paletteFrom(window->Menus->WindowRotate);
            QVERIFY(canvas->showsTurnHandle());
            const QPoint handle = canvas->toCanvas(MapRenderer::turnHandle(*selected)).toPoint();
            drag(handle, onCanvas(selected) + QPoint(60, 10));
            QVERIFY(selected->rotation > 1.0);
        } else if (edit == "speed colours") {
            // The line coloured by speed: a move of a waypoint changes its colours all along.
            map.setScale(SiteScale{4.0, "m"});
            window->Menus->ViewSpeedColours->trigger();
            window->Menus->ToolsDrivingLine->trigger();
            for (const QPointF& at : {QPointF(150, 120), QPointF(420, 160), QPointF(700, 420)}) {
                const QPoint point = canvas->toCanvas(at).toPoint();
                press(canvas, point);
                release(canvas, point);
            }
            drag(canvas->toCanvas(QPointF(420, 160)).toPoint(),
                 canvas->toCanvas(QPointF(380, 300)).toPoint());
            QVERIFY(canvas->speedColours() && window->map().lineRun());
        } else if (edit == "driving line") {
            // Three waypoints clicked, then the finish dragged back: the old line reaches past
            // the new one's area.
            window->Menus->ToolsDrivingLine->trigger();
            for (const QPointF& at : {QPointF(150, 120), QPointF(420, 160), QPointF(700, 420)}) {
                const QPoint point = canvas->toCanvas(at).toPoint();
                press(canvas, point);
                release(canvas, point);
            }
            drag(canvas->toCanvas(QPointF(700, 420)).toPoint(),
                 canvas->toCanvas(QPointF(560, 300)).toPoint());
            QCOMPARE(window->map().course().line.size(), size_t(3));
        } else if (edit == "site features") {
            // A named area clicked corner by corner (a double click finishes it), then a
            // numbered station placed and dragged across it: labels and handles come and go.
            dialogs->answerHazard(std::pair(QString("Paddock and spectators"), true));
            window->Menus->ToolsHazardArea->trigger();
            for (const QPointF& at :
                 {QPointF(150, 120), QPointF(420, 160), QPointF(300, 330), QPointF(300, 330)}) {
                const QPoint point = canvas->toCanvas(at).toPoint();
                press(canvas, point);
                release(canvas, point);
            }
            window->Menus->ToolsWorkerStation->trigger();
            const QPoint station = canvas->toCanvas(QPointF(500, 150)).toPoint();
            press(canvas, station);
            release(canvas, station);
            drag(station, canvas->toCanvas(QPointF(260, 200)).toPoint());
            const SiteFeatures::Features& features = window->map().course().features;
            QCOMPARE(features.hazards.size(), size_t(1));
            QCOMPARE(features.stations.size(), size_t(1));
        } else if (edit == "caption") {
            paletteFrom(window->Menus->WindowCaption);
            QTest::keyClicks(CaptionEdit::existing()->tfCaption, "Slalom 1");
        } else if (edit == "resize group") {
            paletteFrom(window->Menus->WindowObjectSize);
            wObjectSize::existing()->slConeSize->setValue(60);
        } else if (edit == "align") {
            map.setSelection({placed[1], placed[4], placed[6]}, placed[1]);
            window->Menus->ArrangeAlignLeft->trigger();
        } else if (edit == "background") {
            QTemporaryDir folder;
            const QString path = folder.filePath("site.png");
            QVERIFY(site(qRgb(200, 0, 0)).save(path));
            dialogs->answerOpen(path);
            window->Menus->FileLoadImage->trigger();
            canvas->settleBackground();
        } else if (edit == "rubber band") {
            const QPoint from = canvas->toCanvas(QPointF(60, 60)).toPoint();
            drag(from, canvas->toCanvas(QPointF(400, 330)).toPoint());
        } else {
            QFAIL(qPrintable("no such edit: " + edit));
        }
    }

    // Opens a palette from its menu item.
    void paletteFrom(QAction* item) {
        item->trigger();
        clearOfCanvas();
    }

    // Moves every other window beside the main window, where it covers none of the canvas.
    void clearOfCanvas() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != window && top->isVisible() && top->isWindow()) {
                top->move(window->frameGeometry().right() + 10, top->y());
            }
        }
        QTest::qWait(30);
    }
};

QTEST_MAIN(ScreenView)
#include "screen_view.moc"
