// A large site is usable at once: while its whole picture is decoded, the map is open and shows
// the site fitted from a reduced decode, and what is done meanwhile is kept and drawn as it
// would be over the whole picture. What cannot be opened leaves the map as it was.
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUndoStack>
#include <QtEndian>
#include <random>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "palettes/WindowState.h"
#include "platform/JpegBands.h"
#include "platform/Pictures.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowFixture.h"

namespace {
// A site with broad patches of colour, as a photograph of a car park has, so that a reduced
// picture and the whole one agree where they are compared.
QImage site(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb(40 + 160 * x / width, 60 + 150 * y / height,
                           ((x / 400 + y / 300) % 2) * 90 + 60);
        }
    }
    return picture;
}

// The mean difference of two pictures of the same size, per channel.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) {
        return 255.0;
    }
    double sum = 0.0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += std::abs(qRed(p[col]) - qRed(q[col])) +
                   std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}
}  // namespace

class TestSitePreview : public QObject, public WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        window->resize(1200, 900);
        QImage small(300, 200, QImage::Format_RGB32);
        small.fill(QColor(200, 30, 30));
        canvas->setBackdrop(small);
        window->map().clearHistory();
        QCoreApplication::processEvents();
    }
    void cleanup() { closeWindow(); }

    void reducedDecodeIsLibjpegsScaledDecode_data() {
        QTest::addColumn<int>("reduction");
        QTest::newRow("half") << 2;
        QTest::newRow("quarter") << 4;
        QTest::newRow("eighth") << 8;
    }
    void reducedDecodeIsLibjpegsScaledDecode() {
        QFETCH(int, reduction);
        const QByteArray jpeg = Pictures::encodeJpeg(site(1203, 901));
        QSize full;
        const QImage reduced = JpegBands::readReduced(jpeg, reduction, &full);
        QCOMPARE(full, QSize(1203, 901));
        QCOMPARE(JpegBands::declaredSize(jpeg), full);
        // libjpeg rounds the reduced sides up.
        QCOMPARE(reduced.size(),
                 QSize((1203 + reduction - 1) / reduction, (901 + reduction - 1) / reduction));
        const QImage whole = Pictures::decode(jpeg);
        const QImage shrunk =
            whole.scaled(reduced.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(meanDifference(reduced, shrunk) < 4.0,
                 qPrintable(QString::number(meanDifference(reduced, shrunk))));
        QVERIFY(JpegBands::readReduced("not a jpeg", reduction).isNull());
        QVERIFY(JpegBands::readReduced(jpeg.left(2), reduction).isNull());
    }

    // The scale of the view decides: the smallest share of the site that still has a pixel
    // for every pixel shown.
    void reductionCoversTheView_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("reduction");
        QTest::newRow("100 %") << 1.0 << 1;
        QTest::newRow("60 %") << 0.6 << 1;
        QTest::newRow("50 %") << 0.5 << 2;
        QTest::newRow("30 %") << 0.3 << 2;
        QTest::newRow("25 %") << 0.25 << 4;
        QTest::newRow("17 %") << 0.17 << 4;
        QTest::newRow("12.5 %") << 0.125 << 8;
        QTest::newRow("5 %") << 0.05 << 8;
    }
    void reductionCoversTheView() {
        QFETCH(double, scale);
        QFETCH(int, reduction);
        QCOMPARE(Pictures::reductionFor(scale), reduction);
    }

    // Open and Background Image of a large JPEG site: the map opens at once with its objects,
    // the site fitted and painted from the reduced picture, and sharpens once the whole picture
    // is in, as an open of the whole picture shows it, with nothing changed by the swap.
    void aLargeJpegSiteIsUsableAtOnce_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "open";
        QTest::newRow("background") << "background";
    }
    void aLargeJpegSiteIsUsableAtOnce() {
        QFETCH(QString, command);
        const QImage picture = site(4000, 3000);
        const QByteArray jpeg = Pictures::encodeJpeg(picture);
        const QString path = writeSite(command, jpeg);
        const size_t objectsBefore = window->map().objects().size();
        run(command, path);
        QVERIFY(window->decodingSite());
        QVERIFY(window->map().sitePending());
        QVERIFY(window->map().background().isNull());
        QCOMPARE(window->map().siteSize(), QSize(4000, 3000));
        QCOMPARE(window->map().objects().size(), command == "open" ? size_t(3) : objectsBefore);
        // The smallest share that has a pixel for every two of the fit of 4000 x 3000 in a
        // canvas of about 1100 x 850.
        const double fit = canvas->zoom();
        QVERIFY(fit < 0.5);
        const int reduction = Pictures::reductionFor(fit / 2.0);
        QVERIFY(reduction > 1);
        QVERIFY(4000 / reduction >= 4000 * fit / 2.0);
        QVERIFY(reduction == 8 || 4000 / (2 * reduction) < 4000 * fit / 2.0);
        QCOMPARE(window->map().sitePreview().size(), QSize(4000, 3000) / reduction);
        const QImage previewPaint = canvas->grab().toImage();
        const bool dirty = window->dirty();
        const int steps = window->map().history().count();
        QCOMPARE(dirty, command == "background");

        // The decode's end taken in here, with no events seen: until the smooth copy of the
        // whole picture at the zoom is made, the view shows the reduced picture as before.
        QThreadPool::globalInstance()->waitForDone();
        window->finishSiteDecode();
        QVERIFY(!window->decodingSite());
        QCOMPARE(canvas->grab().toImage(), previewPaint);
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().background().size(), QSize(4000, 3000));
        QCOMPARE(window->map().backgroundBytes(), jpeg);
        QCOMPARE(window->dirty(), dirty);
        QCOMPARE(window->map().history().count(), steps);
        QCOMPARE(canvas->zoom(), fit);
        // The fitted site as the whole picture gives it, and the reduced picture close to it
        // wherever the site lies (no objects in the part compared).
        canvas->settleBackground();  // the smooth copy at the fitted zoom
        const QImage after = canvas->grab().toImage();
        QCOMPARE(previewPaint.size(), after.size());
        const QRect part(QPoint(0, 0), QSize(int(4000 * fit) - 2, int(3000 * fit) - 2) / 2);
        QVERIFY2(
            meanDifference(previewPaint.copy(part), after.copy(part)) < 6.0,
            qPrintable(QString::number(meanDifference(previewPaint.copy(part), after.copy(part)))));
        // What the canvas shows after the swap is what a fresh paint of the map shows.
        canvas->repaintAll();
        QCOMPARE(canvas->grab().toImage(), after);
    }

    // Panning, zooming, placing, moving, selecting and undoing while the picture is decoded:
    // afterwards the map holds every edit, the view is where it was left, the canvas shows what
    // a whole repaint shows and, at 100 %, the export's pixels; the history undoes on as usual.
    void editsWhileTheSiteDecodesAreKept() {
        const QString path = writeSite("open", Pictures::encodeJpeg(site(4000, 3000)));
        QVERIFY(window->openMapFile(path));
        QVERIFY(window->map().sitePending());
        MapDocument& map = window->map();
        canvas->setZoom(0.5, QPointF(300, 200));
        canvas->scrollTo(canvas->scrollPosition() + QPoint(150, 90));
        const CanvasObjectRef placed = canvas->placeObject("marker", QPointF(1500.0, 1200.0));
        QVERIFY(placed);
        const CanvasObjectRef first = map.objects()[0];
        const CanvasObjectRef second = map.objects()[1];
        const QPoint secondAt(int(second->Left), int(second->Top));
        const QPoint firstAt(int(first->Left), int(first->Top));
        canvas->MoveObject(first, 2000, 1400);
        canvas->MoveObject(second, 2100, 1500);
        map.undo();
        canvas->setSelectedObject(placed);
        // A driving line: the canvas keeps what lies under the objects as a picture of the view.
        map.setLine({QPointF(600.0, 500.0), QPointF(1800.0, 900.0), QPointF(2600.0, 2200.0)});
        const double zoom = canvas->zoom();
        const QPoint scroll = canvas->scrollPosition();
        const int steps = map.history().count();
        const int index = map.history().index();
        QVERIFY(window->dirty());
        QVERIFY(map.sitePending());
        // Meanwhile the canvas painted a part at a time, as repaints paint it, comes out as
        // painted whole.
        const auto painted = [this](const std::vector<QRect>& pieces) {
            QImage picture(canvas->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter g(&picture);
            for (const QRect& piece : pieces) {
                canvas->paintRegion(g, QRegion(piece));
            }
            return picture;
        };
        const QRect all = canvas->rect();
        std::vector<QRect> pieces;
        for (int x = 0; x < all.width(); x += 137) {
            for (int y = 0; y < all.height(); y += 89) {
                pieces.emplace_back(x, y, 137, 89);
            }
        }
        QCOMPARE(painted(pieces), painted({all}));

        QTRY_VERIFY_WITH_TIMEOUT(!window->decodingSite(), 30000);
        QVERIFY(!map.sitePending());
        QCOMPARE(map.background().size(), QSize(4000, 3000));
        QVERIFY(window->dirty());
        QCOMPARE(map.history().count(), steps);
        QCOMPARE(map.history().index(), index);
        QCOMPARE(QPoint(int(first->Left), int(first->Top)), QPoint(2000, 1400));
        QCOMPARE(QPoint(int(second->Left), int(second->Top)), secondAt);
        QCOMPARE(map.objects().size(), size_t(4));
        QCOMPARE(canvas->SelectedObject(), placed);
        QCOMPARE(canvas->zoom(), zoom);
        QCOMPARE(canvas->scrollPosition(), scroll);
        canvas->settleBackground();
        const QImage shown = canvas->grab().toImage();
        canvas->repaintAll();
        QCOMPARE(canvas->grab().toImage(), shown);

        canvas->DeselectAll();
        canvas->setShowLine(false);  // the export draws no line unless told
        canvas->setZoom(1.0, QPointF(0.0, 0.0));
        canvas->scrollTo(QPoint(1300, 1000));
        const QRect view = canvas->viewport();
        const QImage actual = canvas->grab(view).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage exported =
            MapExport::render(map, MapExport::title(), canvas->logicalDpiX(), canvas->logicalDpiY())
                .copy(view.translated(canvas->scrollPosition()))
                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(actual, exported);

        map.undo();
        QVERIFY(map.course().line.empty());
        map.undo();
        QCOMPARE(QPoint(int(first->Left), int(first->Top)), firstAt);
        map.undo();
        QCOMPARE(map.objects().size(), size_t(3));
        QCOMPARE(map.background().size(), QSize(4000, 3000));
    }

    // A background picture set while decoding is a step like any other: undone, the earlier
    // site comes back; redone, the whole picture that came in meanwhile, with nothing to wait
    // for.
    void undoAcrossAPendingBackground() {
        const QImage earlier = window->map().background();
        run("background", writeSite("background", Pictures::encodeJpeg(site(4000, 3000))));
        QVERIFY(window->map().sitePending());
        canvas->placeObject("cone", QPointF(100.0, 100.0));
        window->map().undo();
        window->map().undo();
        QCOMPARE(window->map().background(), earlier);
        window->map().redo();
        QVERIFY(window->map().sitePending());
        QTRY_VERIFY_WITH_TIMEOUT(!window->decodingSite(), 30000);
        QCOMPARE(window->map().background().size(), QSize(4000, 3000));
        window->map().undo();
        QCOMPARE(window->map().background(), earlier);
        window->map().redo();
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().background().size(), QSize(4000, 3000));
        QVERIFY(!window->decodingSite());
    }

    // Another map, a new one or closing the window while the picture is decoded: the decode is
    // dropped and its picture never shows up on the map that took its place.
    void aDecodeGivenUpIsDropped_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("open another") << "open";
        QTest::newRow("new map") << "new";
        QTest::newRow("close") << "close";
    }
    void aDecodeGivenUpIsDropped() {
        QFETCH(QString, command);
        QVERIFY(window->openMapFile(writeSite("open", Pictures::encodeJpeg(site(4000, 3000)))));
        QVERIFY(window->decodingSite());
        if (command == "open") {
            QImage small(500, 400, QImage::Format_RGB32);
            small.fill(QColor(20, 90, 200));
            MapDocument other;
            other.setBackground(small);
            const QString path = dir.filePath("other.mv_map");
            QVERIFY(MapFileWriter::write(other, path));
            QVERIFY(window->openMapFile(path));
        } else if (command == "new") {
            window->Menus->FileNewMap->trigger();
        } else {
            closeWindow();
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (command == "close") {
            openWindow();  // for cleanup()
            return;
        }
        QVERIFY(!window->decodingSite());
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().siteSize(), command == "open" ? QSize(500, 400) : QSize());
        QVERIFY(!window->dirty());
    }

    // A whole picture that cannot be decoded after the map opened with its reduced picture
    // (here: no memory for its pixels): the usual message, and the map as it was before.
    void aFailedDecodeBringsBackTheMap_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "open";
        QTest::newRow("background") << "background";
    }
    void aFailedDecodeBringsBackTheMap() {
        QFETCH(QString, command);
        const QString path = writeSite(command, Pictures::encodeJpeg(site(4000, 3000)));
        const QImage before = canvas->grab().toImage();
        const QImage background = window->map().background();
        const std::vector<CanvasObjectRef> objects = window->map().objects();
        // Less than the 46 MiB of the whole picture, more than its reduced one takes.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(20);
        run(command, path);
        QVERIFY(window->map().sitePending());
        canvas->placeObject("cone", QPointF(200.0, 150.0));
        dialogs->expectMessage();
        QTRY_VERIFY_WITH_TIMEOUT(!window->decodingSite(), 30000);
        QImageReader::setAllocationLimit(limit);
        QCOMPARE(dialogs->pending(), 0);
        QVERIFY2(dialogs->calls().back().text.contains("could not be opened") ||
                     dialogs->calls().back().text.contains("too large for the memory"),
                 qPrintable(dialogs->calls().back().text));
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().background(), background);
        if (command == "open") {
            QCOMPARE(window->map().objects(), objects);
            QVERIFY(!window->dirty());
            QCOMPARE(canvas->grab().toImage(), before);
        } else {
            // The objects placed meanwhile stay, over the earlier site.
            QCOMPARE(window->map().objects().size(), objects.size() + 1);
        }
    }

    // What needs the site's pixels waits for them, and then works from the whole picture; a
    // save that keeps the site compressed writes the JPEG file's bytes as they are.
    void whatNeedsThePixelsWaitsForThem_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("export") << "export";
        QTest::newRow("web page") << "web page";
        QTest::newRow("save as bitmap") << "save";
        QTest::newRow("save kept compressed") << "save compressed";
    }
    void whatNeedsThePixelsWaitsForThem() {
        QFETCH(QString, command);
        const QByteArray jpeg = Pictures::encodeJpeg(site(4000, 3000));
        QVERIFY(window->openMapFile(writeSite("open", jpeg)));
        QVERIFY(window->map().sitePending());
        const QString written = dir.filePath(command == "export"     ? "export.jpg"
                                             : command == "web page" ? "page.html"
                                                                     : "saved.mv_map");
        dialogs->answerSave(written);
        Globals::keepSiteCompressed = command == "save compressed";
        if (command == "export") {
            window->Menus->FileExporttoPNG->trigger();
        } else if (command == "web page") {
            window->Menus->FileExportWebPage->trigger();
        } else {
            QVERIFY(window->saveMapFileAs());
        }
        Globals::keepSiteCompressed = false;
        if (command == "save compressed") {
            // Nothing waited for; the file holds the site's own bytes.
            MapFile::Content content;
            QVERIFY(MapFile::readFile(written, content));
            QCOMPARE(content.backgroundBytes, jpeg);
            QTRY_VERIFY_WITH_TIMEOUT(!window->decodingSite(), 30000);
            return;
        }
        QVERIFY(!window->decodingSite());
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().background().size(), QSize(4000, 3000));
        if (command == "export") {
            QCOMPARE(QImageReader(written).size(), QSize(4000, 3000));
        } else if (command == "web page") {
            QVERIFY(QFileInfo(written).size() > 1000);
        } else {
            MapFile::Content content;
            QVERIFY(MapFile::readFile(written, content));
            QVERIFY(content.backgroundBytes.startsWith("BM"));
            QCOMPARE(content.background.size(), QSize(4000, 3000));
            QVERIFY(!window->dirty());
        }
    }

    // A large BMP site in a map file is seen as its rows stream in: the preview is every few
    // rows and columns of the rows read so far, the rows not read yet empty; then the whole
    // picture opens as it always did.
    void aLargeBmpSiteIsSeenAsItsRowsStreamIn() {
        const QString command = "open";
        const QImage picture = site(2400, 1800);
        MapDocument map;
        map.setBackground(picture);
        const QString path = dir.filePath("bmp.mv_map");
        QVERIFY(MapFileWriter::write(map, path));
        std::vector<QImage> previews;
        QSize previewSite;
        connect(canvas, &ObjectContainerCanvas::sitePreviewShown, this, [&] {
            previews.push_back(canvas->sitePreview());
            previewSite = canvas->sitePreview().size();
        });
        run(command, path);
        QVERIFY(!previews.empty());
        const int reduction = (2400 + previewSite.width() - 1) / previewSite.width();
        QVERIFY(reduction > 1);
        QCOMPARE(reduction, canvas->sitePreviewReduction(QSize(2400, 1800)));
        QCOMPARE(previewSite, QSize(2400 / reduction, 1800 / reduction));
        bool partial = false;
        for (const QImage& preview : previews) {
            int opaque = 0;
            for (int y = 0; y < preview.height(); ++y) {
                for (int x = 0; x < preview.width(); x += 7) {
                    const QRgb shown = preview.pixel(x, y);
                    if (qAlpha(shown) == 0) {
                        continue;
                    }
                    ++opaque;
                    QCOMPARE(shown, picture.pixel(x * reduction, y * reduction));
                }
            }
            QVERIFY(opaque > 0);
            partial = partial || opaque < preview.height() * ((preview.width() + 6) / 7);
        }
        // The map file is read on this thread, a piece at a time: the first rows show before
        // the last are in.
        QVERIFY(partial);
        QVERIFY(!canvas->showsSitePreview());
        QVERIFY(!window->decodingSite());
        QCOMPARE(window->map().background().convertToFormat(QImage::Format_RGB32), picture);
    }

    // A map file that holds two BMP sites of different sizes (of duplicate keys the last
    // counts): the rows shown while it is read follow each in turn, and the last one opens.
    void aFileOfTwoBmpSitesShowsTheLast() {
        MapDocument first;
        first.setBackground(site(3000, 600));
        MapDocument last;
        const QImage picture = site(2400, 1800);
        last.setBackground(picture);
        const QByteArray firstText = MapFileWriter::documentText(first);
        QByteArray text = MapFileWriter::documentText(last);
        const qsizetype from = firstText.indexOf("\"background\":");
        const qsizetype to = firstText.indexOf("\",\"", from + 14);
        QVERIFY(from > 0 && to > from);
        text.insert(text.indexOf("\"background\":"), firstText.mid(from, to - from + 2));
        const QString path = dir.filePath("two.mv_map");
        QVERIFY(writeFile(path, text));
        QSignalSpy shown(canvas, &ObjectContainerCanvas::sitePreviewShown);
        QVERIFY(window->openMapFile(path));
        QVERIFY(shown.count() > 0);
        QCOMPARE(canvas->sitePreviewReduction(QSize(2400, 1800)), 4);
        QCOMPARE(window->map().background().convertToFormat(QImage::Format_RGB32), picture);
    }

    // Background Image of a large BMP file: the map takes it at once as a pending site of the
    // header's size, the rows read so far (every few rows and columns) as its reduced picture,
    // the rest empty, and is edited meanwhile; once read, the picture is the file's as a plain
    // load gives it, with one step in the history for the background and nothing changed by
    // the swap.
    void aLargeBmpBackgroundIsUsableAtOnce() {
        const QImage picture = site(2400, 1800);
        const QString path = writeBmp(picture);
        const int stepsBefore = window->map().history().count();
        run("background", path);
        QVERIFY(window->decodingSite());
        QVERIFY(window->map().sitePending());
        QCOMPARE(window->map().siteSize(), QSize(2400, 1800));
        QCOMPARE(window->map().history().count(), stepsBefore + 1);
        QVERIFY(window->dirty());
        const int reduction = canvas->sitePreviewReduction(QSize(2400, 1800));
        QVERIFY(reduction > 1);
        QCOMPARE(window->map().sitePreview().size(), QSize(2400, 1800) / reduction);
        const CanvasObjectRef placed = canvas->placeObject("cone", QPointF(600.0, 500.0));
        QVERIFY(placed);
        canvas->MoveObject(placed, 900, 700);
        QCOMPARE(window->map().history().count(), stepsBefore + 3);

        // The rows read so far show on the map and in the canvas, sampled from the file.
        QThreadPool::globalInstance()->waitForDone();
        window->showSiteRows();
        QVERIFY(window->map().sitePending());
        const QImage rows = window->map().sitePreview();
        QCOMPARE(rows.size(), QSize(2400, 1800) / reduction);
        int opaque = 0;
        for (int y = 0; y < rows.height(); y += 3) {
            for (int x = 0; x < rows.width(); x += 7) {
                const QRgb shown = rows.pixel(x, y);
                if (qAlpha(shown) != 0) {
                    ++opaque;
                    QCOMPARE(shown, picture.pixel(x * reduction, y * reduction));
                }
            }
        }
        QVERIFY(opaque > 0);
        const QImage rowsPaint = canvas->grab().toImage();
        canvas->repaintAll();
        QCOMPARE(canvas->grab().toImage(), rowsPaint);

        window->finishSiteDecode();
        QVERIFY(!window->decodingSite());
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().background().convertToFormat(QImage::Format_RGB32),
                 Pictures::load(path).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(window->map().background().convertToFormat(QImage::Format_RGB32), picture);
        QVERIFY(window->map().backgroundBytes().isEmpty());
        QCOMPARE(window->map().history().count(), stepsBefore + 3);
        QVERIFY(window->dirty());
        QCOMPARE(QPoint(int(placed->Left), int(placed->Top)), QPoint(900, 700));
        canvas->settleBackground();
        const QImage shown = canvas->grab().toImage();
        canvas->repaintAll();
        QCOMPARE(canvas->grab().toImage(), shown);
        // Undone, the move, the cone and the background go, each a step.
        window->map().undo();
        window->map().undo();
        window->map().undo();
        QCOMPARE(window->map().background().size(), QSize(300, 200));
        window->map().redo();
        QCOMPARE(window->map().background().size(), QSize(2400, 1800));
    }

    // Another background chosen while a BMP file's rows are read: the read is finished first,
    // so that each background is a step of its own that brings a picture back.
    void anotherBackgroundDuringABmpReadIsAStepOfItsOwn() {
        const QImage earlier = window->map().background();
        const QImage first = site(2400, 1800);
        const int stepsBefore = window->map().history().count();
        run("background", writeBmp(first));
        QVERIFY(window->decodingSite());
        QImage second(500, 400, QImage::Format_RGB32);
        second.fill(QColor(20, 90, 200));
        const QString secondPath = dir.filePath("second.png");
        QVERIFY(second.save(secondPath));
        run("background", secondPath);
        QTRY_VERIFY_WITH_TIMEOUT(!window->decodingSite(), 30000);
        QCOMPARE(window->map().background().convertToFormat(QImage::Format_RGB32), second);
        QCOMPARE(window->map().history().count(), stepsBefore + 2);
        window->map().undo();
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().background().convertToFormat(QImage::Format_RGB32), first);
        window->map().undo();
        QCOMPARE(window->map().background(), earlier);
    }

    // A BMP file whose rows cannot all be read: the earlier background comes back, what was
    // placed meanwhile stays, and the user is told as a plain load tells it.
    void aBmpBackgroundThatCannotBeReadBringsBackTheEarlier_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("rows beyond its end") << "rows beyond its end";
    }
    void aBmpBackgroundThatCannotBeReadBringsBackTheEarlier() {
        QFETCH(QString, damage);
        const QString path = writeBmp(site(2400, 1800));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == "cut short") {
            QVERIFY(file.resize(file.size() / 2));
        } else {
            // Where the header says the rows start.
            QVERIFY(file.seek(10));
            const quint32 start = qToLittleEndian<quint32>(0x7FFFFFF0u);
            QVERIFY(file.write(reinterpret_cast<const char*>(&start), 4) == 4);
        }
        file.close();
        const QImage earlier = window->map().background();
        const size_t objects = window->map().objects().size();
        run("background", path);
        QVERIFY(window->map().sitePending());
        canvas->placeObject("cone", QPointF(200.0, 150.0));
        dialogs->expectMessage();
        QTRY_VERIFY_WITH_TIMEOUT(!window->decodingSite(), 30000);
        QCOMPARE(dialogs->pending(), 0);
        QCOMPARE(dialogs->calls().back().text, QString("The picture could not be opened."));
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().background(), earlier);
        QCOMPARE(window->map().objects().size(), objects + 1);
        canvas->repaintAll();
        const QImage shown = canvas->grab().toImage();
        QCOMPARE(shown.pixel(20, 20), qRgb(200, 30, 30));
    }

    // A new map or another map opened while the rows are read: the read is dropped, and
    // nothing of it shows up on the map that took its place.
    void aBmpBackgroundReadGivenUpIsDropped_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("new map") << "new";
        QTest::newRow("open another") << "open";
    }
    void aBmpBackgroundReadGivenUpIsDropped() {
        QFETCH(QString, command);
        run("background", writeBmp(site(2400, 1800)));
        QVERIFY(window->decodingSite());
        if (command == "new") {
            dialogs->answerAsk(Dialogs::Answer::No);
            window->Menus->FileNewMap->trigger();
        } else {
            QImage small(500, 400, QImage::Format_RGB32);
            small.fill(QColor(20, 90, 200));
            MapDocument other;
            other.setBackground(small);
            const QString path = dir.filePath("other.mv_map");
            QVERIFY(MapFileWriter::write(other, path));
            QVERIFY(window->openMapFile(path));
        }
        QCOMPARE(dialogs->pending(), 0);
        QVERIFY(!window->decodingSite());
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(250);  // past the time the rows would show
        QVERIFY(!window->decodingSite());
        QVERIFY(!window->map().sitePending());
        QCOMPARE(window->map().siteSize(), command == "open" ? QSize(500, 400) : QSize());
        QVERIFY(!window->dirty());
        QCOMPARE(window->map().history().count(), 0);
    }

    // What needs the pixels of a BMP background picture still being read waits for them: a
    // save that keeps sites compressed too, as the file holds no JPEG or PNG to keep.
    void whatNeedsTheBmpRowsWaitsForThem_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("export") << "export";
        QTest::newRow("save kept compressed") << "save compressed";
    }
    void whatNeedsTheBmpRowsWaitsForThem() {
        QFETCH(QString, command);
        const QImage picture = site(2400, 1800);
        run("background", writeBmp(picture));
        QVERIFY(window->map().sitePending());
        const QString written = dir.filePath(command == "export" ? "export.png" : "saved.mv_map");
        dialogs->answerSave(written);
        if (command == "export") {
            window->Menus->FileExporttoPNG->trigger();
        } else {
            Globals::keepSiteCompressed = true;
            QVERIFY(window->saveMapFileAs());
            Globals::keepSiteCompressed = false;
        }
        QVERIFY(!window->decodingSite());
        QVERIFY(!window->map().sitePending());
        if (command == "export") {
            QCOMPARE(QImageReader(written).size(), QSize(2400, 1800));
        } else {
            MapFile::Content content;
            QVERIFY(MapFile::readFile(written, content));
            QVERIFY(content.backgroundBytes.startsWith("BM"));
            QCOMPARE(content.background.convertToFormat(QImage::Format_RGB32), picture);
            QVERIFY(!window->dirty());
        }
    }

private:
    QString writeBmp(const QImage& picture) {
        const QString path = dir.filePath("site.bmp");
        if (!picture.save(path, "BMP")) {
            qFatal("the picture was not written");
        }
        return path;
    }
    // A map of the site with a few objects, or the picture file itself for Background Image.
    QString writeSite(const QString& command, const QByteArray& jpeg) {
        if (command == "background") {
            const QString path = dir.filePath("site.jpg");
            if (!writeFile(path, jpeg)) {
                qFatal("the picture was not written");
            }
            return path;
        }
        // A damaged picture cannot be opened to make its map: the map is made with a good
        // picture of its size and the damaged bytes are stored as its file.
        QImage picture = Pictures::decode(jpeg);
        if (picture.isNull()) {
            picture = site(4000, 3000);
        }
        MapDocument map;
        map.setBackground(picture, jpeg);
        const auto kinds = ObjectKinds::all();
        std::vector<CanvasObjectRef> objects;
        for (int i = 0; i < 3; ++i) {
            CanvasObjectRef object =
                map.makeObject(kinds[0].picture(), QString(), QLatin1String(kinds[0].name));
            object->Left = 3000 + 100 * i;
            object->Top = 2500;
            objects.push_back(object);
        }
        map.insertObjects(0, objects);
        const QString path = dir.filePath("site.mv_map");
        if (!MapFileWriter::write(map, path, nullptr, nullptr, MapFileWriter::kPieceBytes, true)) {
            qFatal("the site's map file was not written");
        }
        return path;
    }
    // Opens the map, or sets the picture as the background (answering the file dialog unless
    // that answer was scripted already).
    void run(const QString& command, const QString& path, bool answerOpen = true) {
        if (command == "open") {
            window->openMapFile(path);
        } else {
            if (answerOpen) {
                dialogs->answerOpen(path);
            }
            window->Menus->FileLoadImage->trigger();
        }
    }

    QTemporaryDir dir;
};

QTEST_MAIN(TestSitePreview)
#include "test_site_preview.moc"
