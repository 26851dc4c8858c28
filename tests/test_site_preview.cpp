// A large site is seen at once: while its whole picture is decoded, the canvas shows the site
// fitted from a reduced decode, and the map that opens afterwards is the one that opened
// before, pixel for pixel. What cannot be opened leaves the map as it was.
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <random>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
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

    // Open and Background Image of a large JPEG site: the first paint is the reduced picture,
    // fitted where the site will be, over the map as it was; then the site opens as it always
    // did.
    void aLargeJpegSiteIsSeenFromItsReducedPicture_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "open";
        QTest::newRow("background") << "background";
    }
    void aLargeJpegSiteIsSeenFromItsReducedPicture() {
        QFETCH(QString, command);
        const QImage picture = site(4000, 3000);
        const QByteArray jpeg = Pictures::encodeJpeg(picture);
        const QString path = writeSite(command, jpeg);
        const size_t objectsBefore = window->map().objects().size();
        QImage previewPaint;
        QImage mapWhileShown;
        QSize reducedSize;
        connect(canvas, &ObjectContainerCanvas::sitePreviewShown, this, [&] {
            previewPaint = canvas->grab().toImage();
            mapWhileShown = window->map().background();
            reducedSize = canvas->sitePreview().size();
        });
        run(command, path);
        QVERIFY(!previewPaint.isNull());
        // The smallest share that covers the fit of 4000 x 3000 in a canvas of about 1100 x 850.
        const double fit = canvas->zoom();
        QVERIFY(fit < 0.5);
        const int reduction = Pictures::reductionFor(fit);
        QVERIFY(reduction > 1);
        QVERIFY(4000 / reduction >= 4000 * fit);
        QCOMPARE(reducedSize, QSize(4000, 3000) / reduction);
        // The map was the earlier one while the preview showed.
        QCOMPARE(mapWhileShown.size(), QSize(300, 200));
        QVERIFY(!canvas->showsSitePreview());
        QCOMPARE(window->map().background().size(), QSize(4000, 3000));
        if (command == "open") {
            QCOMPARE(window->map().objects().size(), size_t(3));
        } else {
            QCOMPARE(window->map().objects().size(), objectsBefore);
        }
        // The fitted site as the whole picture gives it, and the reduced picture close to it
        // wherever the site lies (no objects in the part compared).
        canvas->settleBackground();  // the smooth copy at the fitted zoom
        const QImage after = canvas->grab().toImage();
        QCOMPARE(previewPaint.size(), after.size());
        const QRect part(QPoint(0, 0), QSize(int(4000 * fit) - 2, int(3000 * fit) - 2) / 2);
        QVERIFY2(
            meanDifference(previewPaint.copy(part), after.copy(part)) < 6.0,
            qPrintable(QString::number(meanDifference(previewPaint.copy(part), after.copy(part)))));
        // What the canvas shows after the preview is what a fresh paint of the map shows.
        canvas->repaintAll();
        QCOMPARE(canvas->grab().toImage(), after);
    }

    // A site that opens at its own size shows no reduced picture.
    void aSiteThatFitsShowsNoPreview() {
        const QString path = writeSite("open", Pictures::encodeJpeg(site(900, 600)));
        QSignalSpy shown(canvas, &ObjectContainerCanvas::sitePreviewShown);
        run("open", path);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(canvas->zoom(), 1.0);
        QCOMPARE(window->map().background().size(), QSize(900, 600));
    }

    // A whole picture that cannot be decoded after its reduced picture showed: the usual
    // message, and the map as it was, shown as before.
    void aFailedOpenAfterThePreviewLeavesTheMap_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << "open";
        QTest::newRow("background") << "background";
    }
    void aFailedOpenAfterThePreviewLeavesTheMap() {
        QFETCH(QString, command);
        // Cut short far below what the picture's size needs: the reduced decode makes what
        // it can of the head, the whole decode refuses the file.
        const QByteArray jpeg = Pictures::encodeJpeg(site(4000, 3000)).left(1000);
        const QString path = writeSite(command, jpeg);
        const QImage before = canvas->grab().toImage();
        const QImage background = window->map().background();
        const int undoSteps = window->map().history().count();
        QSignalSpy shown(canvas, &ObjectContainerCanvas::sitePreviewShown);
        if (command == "background") {
            dialogs->answerOpen(path);
        }
        dialogs->expectMessage();
        run(command, path, command != "background");
        QCOMPARE(shown.count(), 1);
        QCOMPARE(dialogs->pending(), 0);
        QVERIFY(dialogs->calls().back().text.contains("could not be opened"));
        QVERIFY(!canvas->showsSitePreview());
        QCOMPARE(window->map().background(), background);
        QCOMPARE(window->map().history().count(), undoSteps);
        QCOMPARE(canvas->grab().toImage(), before);
    }

private:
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
