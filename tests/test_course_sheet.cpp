// The course sheet as the crew gets it: the legend's counts beside each kind's picture, a scale
// bar as long as the scale says, the title, the north arrow, turned objects drawn whole,
// captions that read on dark asphalt, the PDF's text and its one site picture at no more than
// 300 dpi; the JPEG export as it was.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "document/ConeCount.h"
#include "document/CourseSheet.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/ObjectKinds.h"
#include "document/ObjectPictures.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"
#include "support/CanvasFixture.h"
#include "support/PdfFile.h"

namespace {
QImage plain(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Pixels of the area darker than `below` (grey level).
int darkPixels(const QImage& image, const QRectF& area, int below = 100) {
    int count = 0;
    const QRect inside = area.toAlignedRect() & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += qGray(image.pixel(x, y)) < below ? 1 : 0;
        }
    }
    return count;
}

// The box of the pixels of the area that are clearly lighter than the colour.
QRect paintedBox(const QImage& image, const QRectF& area, QRgb colour) {
    QRect box;
    const QRect inside = area.toAlignedRect() & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) > qGray(colour) + 40) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}
}  // namespace

class TestCourseSheet : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        setUpCanvas();
        QVERIFY(dir.isValid());
    }
    void cleanup() { tearDownCanvas(); }

    void theLegendShowsEachKindWithItsCount() {
        course(plain(1600, 1000, QColor(90, 110, 80)));
        CourseSheet::Layout layout;
        const QImage sheet = CourseSheet::render(map(), 100, &layout);
        QStringList texts;
        for (const CourseSheet::LegendEntry& entry : layout.legend) {
            texts << entry.text;
            QVERIFY2(darkPixels(sheet, entry.label) > 10, qPrintable(entry.text));
            if (entry.kind) {
                QVERIFY2(darkPixels(sheet, entry.picture, 240) > 10, qPrintable(entry.text));
            }
        }
        QCOMPARE(texts, QStringList({"Orange cones: 3", "Green pointers: 1", "Right arrows: 2",
                                     "Total: 6"}));
    }

    // The driving line is drawn dashed on the site, and its figures close the legend: only
    // its name while the map has no scale.
    void theDrivingLineAndItsFiguresShow() {
        course(plain(1600, 1000, QColor(90, 110, 80)));
        map().setLine({{100, 900}, {1500, 900}});
        CourseSheet::Layout layout;
        QImage sheet = CourseSheet::render(map(), 100, &layout);
        QCOMPARE(layout.legend.back().text, QString("Driving line (dashed)"));
        const QPointF middle = layout.mapToPage.map(QPointF(800, 900));
        int blue = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -20; dx <= 20; ++dx) {
                const QRgb p = sheet.pixel(middle.toPoint() + QPoint(dx, dy));
                blue += qBlue(p) > 120 && qRed(p) < 90 ? 1 : 0;
            }
        }
        QVERIFY(blue > 5);
        // 1400 px at 10 px/m: 140 m from a standing start, sqrt(2 L / a) = 8.0 s, 126.4 km/h.
        map().setScale(SiteScale{10.0, "m"});
        sheet = CourseSheet::render(map(), 100, &layout);
        QCOMPARE(layout.legend.back().text,
                 QString("Driving line (dashed): 140.0 m, about 8.0 s, top 126.4 km/h"));
        QVERIFY(darkPixels(sheet, layout.legend.back().label) > 10);
    }

    void theScaleBarIsAsLongAsTheScaleSays_data() {
        QTest::addColumn<qint64>("ratio");  // 0: fitted to the page
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("bar");
        QTest::newRow("fitted, metres") << qint64(0) << "m" << 100 << "";
        QTest::newRow("fitted, feet") << qint64(0) << "ft" << 150 << "";
        QTest::newRow("1:1000, metres") << qint64(1000) << "m" << 100 << "50 m";
        QTest::newRow("1:500, feet") << qint64(500) << "ft" << 200 << "50 ft";
    }
    void theScaleBarIsAsLongAsTheScaleSays() {
        QFETCH(qint64, ratio);
        QFETCH(QString, unit);
        QFETCH(int, dpi);
        QFETCH(QString, bar);
        course(plain(1600, 1000, QColor(90, 110, 80)));
        map().setScale(SiteScale{10.0, unit});
        SheetSettings sheet = map().course().sheet;
        sheet.ratio = ratio;
        map().setSheet(sheet);
        CourseSheet::Layout layout;
        const QImage image = CourseSheet::render(map(), dpi, &layout);

        // The bar's device length is its length in the unit at the site's scale, as drawn.
        const double perUnit = 10.0 * SiteScale::metresPer(unit) * layout.mapToPage.m11();
        QVERIFY(layout.scaleBarLength > 0);
        QVERIFY(std::abs(layout.scaleBar.length() - layout.scaleBarLength * perUnit) < 1e-6);
        QCOMPARE(layout.scaleBarText, QString::number(layout.scaleBarLength, 'g', 6) + " " + unit);
        // Drawn: black, white, black, white quarters.
        const double quarter = layout.scaleBar.length() / 4.0;
        const double y = layout.scaleBar.y1() + 0.8 * dpi / 25.4;
        QVERIFY(qGray(image.pixel(QPointF(layout.scaleBar.x1() + quarter / 2, y).toPoint())) < 60);
        QVERIFY(qGray(image.pixel(QPointF(layout.scaleBar.x1() + quarter * 1.5, y).toPoint())) >
                200);
        if (ratio > 0) {
            // On paper: at 1:ratio, the bar's length on the ground is ratio times its length.
            QCOMPARE(layout.scaleBarText, bar);
            const double paperMm =
                layout.scaleBarLength * SiteScale::metresPer(unit) * 1000.0 / double(ratio);
            QVERIFY(std::abs(layout.scaleBar.length() - paperMm * dpi / 25.4) < 1e-6);
            QCOMPARE(layout.ratioText, QString("Scale 1:%1").arg(ratio));
        } else {
            // Fitted: the site fills its area one way or the other.
            const QRectF site = layout.mapToPage.mapRect(QRectF(0, 0, 1600, 1000));
            QVERIFY(std::abs(site.width() - layout.mapArea.width()) < 1e-6 ||
                    std::abs(site.height() - layout.mapArea.height()) < 1e-6);
            QVERIFY(layout.ratioText.startsWith("Scale 1:"));
        }
    }

    void theTitleAndTheNorthArrowShow() {
        course(plain(1600, 1000, QColor(90, 110, 80)));
        CourseSheet::Layout layout;
        QImage image = CourseSheet::render(map(), 100, &layout);
        QVERIFY(darkPixels(image, layout.title) > 50);
        QVERIFY(darkPixels(image, layout.subtitle) > 20);
        QVERIFY(layout.mapArea.top() > layout.subtitle.bottom());
        // North to the right: the arrow's body lies right of the disc's middle, not above it.
        const QPointF middle = layout.north.center();
        const double r = layout.north.width() / 2;
        QVERIFY(darkPixels(image, QRectF(middle + QPointF(0.1 * r, -0.1 * r), QSizeF(4, 4))) > 0);
        QCOMPARE(darkPixels(image, QRectF(middle + QPointF(-2, -0.45 * r), QSizeF(4, 4))), 0);

        // No title: the site starts at the top margin.
        SheetSettings sheet = map().course().sheet;
        sheet.title.clear();
        sheet.subtitle.clear();
        sheet.north = 0;
        map().setSheet(sheet);
        image = CourseSheet::render(map(), 100, &layout);
        QVERIFY(layout.title.isNull());
        QVERIFY(std::abs(layout.mapArea.top() - 10.0 * 100 / 25.4) < 1e-6);
        QVERIFY(darkPixels(image, QRectF(middle + QPointF(-2, -0.45 * r), QSizeF(4, 4))) > 0);
    }

    // A turned object is drawn whole, not cut at its box, and its caption reads on asphalt.
    void turnedObjectsAreWholeAndCaptionsHaveAHalo() {
        const QRgb asphalt = qRgb(60, 60, 60);
        canvas->setBackdrop(plain(400, 300, QColor(asphalt)));
        canvas->AddObject(ObjectPictures::direction_arrow(), "", "directional");
        const CanvasObjectRef arrow = canvas->mCanvasObjects.back();
        canvas->MoveObject(arrow, 200 - arrow->Width() / 2, 60);
        QVERIFY(arrow->Width() != arrow->Height());

        CourseSheet::Layout layout;
        const QImage straight = CourseSheet::render(map(), 100, &layout);
        const QPointF centre = layout.mapToPage.map(QPointF(200, 60 + arrow->Height() / 2.0));
        const double reach = std::max(arrow->Width(), arrow->Height()) * layout.mapToPage.m11();
        const QRectF around(centre - QPointF(reach, reach), QSizeF(2 * reach, reach * 2));
        const QRect unturned = paintedBox(straight, around, asphalt);

        map().setRotation(arrow, M_PI / 2);
        QImage turned = CourseSheet::render(map(), 100, &layout);
        const QRect quarter = paintedBox(turned, around, asphalt);
        QVERIFY2(std::abs(quarter.width() - unturned.height()) <= 3 &&
                     std::abs(quarter.height() - unturned.width()) <= 3,
                 qPrintable(QString("%1x%2 turned, %3x%4 straight")
                                .arg(quarter.width())
                                .arg(quarter.height())
                                .arg(unturned.width())
                                .arg(unturned.height())));

        // Below the turned arrow, its caption: black letters in a white halo on the dark site.
        map().setCaption(arrow, "Gate 1");
        turned = CourseSheet::render(map(), 100, &layout);
        const QRectF caption(centre.x() - reach, centre.y() + reach * 0.3, 2 * reach, reach);
        int light = 0;
        int black = 0;
        const QRect inside = caption.toAlignedRect() & turned.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const int grey = qGray(turned.pixel(x, y));
                light += grey > 230 ? 1 : 0;
                black += grey < 30 ? 1 : 0;  // darker than the asphalt: the letters
            }
        }
        QVERIFY2(light > 30 && black > 10,
                 qPrintable(QString("%1 light, %2 black").arg(light).arg(black)));
    }

    // The PDF holds the sheet's text, and the site once, at no more than 300 dpi.
    // The setup sheets: the whole course, then a page for each section along the line with
    // its cones' numbers and the count of each kind among them.
    void theSetupSheetsHaveAPageForEachSection() {
        course(plain(4000, 1000, QColor(90, 110, 80)));
        const QString path = dir.filePath("setup.pdf");
        QString error;
        QVERIFY(!CourseSheet::writeSetupPdf(map(), 3, path, &error));
        QCOMPARE(error, QString("The map has no driving line."));
        map().setLine({{100, 250}, {3900, 250}});  // 380 m
        QVERIFY(!CourseSheet::writeSetupPdf(map(), 3, path, &error));
        QVERIFY(error.startsWith("The map has no scale"));
        QVERIFY(!QFile::exists(path));
        map().setScale(SiteScale{10.0, "m"});

        const std::vector<CourseSheet::Section> pages = CourseSheet::setupSections(map(), 3);
        QCOMPARE(pages.size(), size_t(4));
        QVERIFY(pages[0].area.isEmpty());
        for (std::size_t k = 1; k < pages.size(); ++k) {
            QVERIFY(pages[k].area.width() < 2000);  // a third of the line and its margins
        }
        QVERIFY2(CourseSheet::writeSetupPdf(map(), 3, path, &error), qPrintable(error));
        const QStringList text = PdfFile::text(path).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(text.size(), 4);
        QVERIFY2(text[0].contains("Setup: the whole course, 3 sections, 4 cones"),
                 qPrintable(text[0]));
        QVERIFY(text[0].contains("Total: 6"));
        // The cone and the pointer a quarter of the way along; a cone halfway; one at three
        // quarters.
        QVERIFY2(text[1].contains("Section 1 of 3: cones 1 to 2"), qPrintable(text[1]));
        QVERIFY(text[1].contains("Orange cones: 1") && text[1].contains("Green pointers: 1") &&
                text[1].contains("Total: 2"));
        QVERIFY2(text[2].contains("Section 2 of 3: cones 3 to 3"), qPrintable(text[2]));
        QVERIFY(text[2].contains("Orange cones: 1") && text[2].contains("Total: 1") &&
                !text[2].contains("Green pointers"));
        QVERIFY(text[3].contains("Section 3 of 3: cones 4 to 4") && text[3].contains("Total: 1"));
    }

    void thePdfHoldsTheTextAndTheSiteOnce() {
        course(plain(4000, 1000, QColor(90, 110, 80)));
        map().setScale(SiteScale{10.0, "m"});
        const QString path = dir.filePath("sheet.pdf");
        QString error;
        QVERIFY2(CourseSheet::writePdf(map(), path, &error), qPrintable(error));

        const QString text = PdfFile::text(path);
        for (const char* wanted :
             {"Club Sprint", "Round 3, 12 May", "Orange cones: 3", "Green pointers: 1",
              "Right arrows: 2", "Total: 6", "Scale 1:"}) {
            QVERIFY2(text.contains(wanted), qPrintable(wanted + QString(" in:\n") + text));
        }
        int sites = 0;
        for (const PdfFile::Picture& picture : PdfFile::pictures(path)) {
            if (picture.size.width() > 1000) {
                ++sites;
                QVERIFY2(
                    picture.size.width() < 4000 && picture.ppi <= 301,
                    qPrintable(
                        QString("%1 px at %2 ppi").arg(picture.size.width()).arg(picture.ppi)));
            }
        }
        QCOMPARE(sites, 1);
    }

    void captionsAreCutOnTheSheet_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("printed");
        const QString hundred = QString(CourseSheet::kCaptionChars, u'g');
        const QString cut = QString(CourseSheet::kCaptionChars - 1, u'g') + QChar(0x2026);
        QTest::newRow("short") << "Gate 1"
                               << "Gate 1";
        QTest::newRow("as long as kept") << hundred << hundred;
        QTest::newRow("one too long") << hundred + "h" << cut;
        QTest::newRow("very long") << QString(1000, u'g') << cut;
        // A character outside the basic plane is kept whole or not at all.
        const QString smile = QStringLiteral("\U0001F600");
        const QString beforeSmile = QString(CourseSheet::kCaptionChars - 2, u'g');
        QTest::newRow("cut inside a character")
            << beforeSmile + smile + "tail" << beforeSmile + QChar(0x2026);
    }
    void captionsAreCutOnTheSheet() {
        QFETCH(QString, caption);
        QFETCH(QString, printed);
        QCOMPARE(CourseSheet::sheetCaption(caption), printed);
    }

    // A long caption prints cut, and the map keeps it whole.
    void longCaptionsPrintCut() {
        course(plain(400, 300, QColor(90, 110, 80)));
        const QString caption = "Start " + QString(CourseSheet::kCaptionChars, u'x') + "TAILEND";
        canvas->AddObject(ObjectPictures::Cone_Top(), caption, "");
        const QString path = dir.filePath("caption.pdf");
        QString error;
        QVERIFY2(CourseSheet::writePdf(map(), path, &error), qPrintable(error));
        QCOMPARE(map().objects().back()->Caption, caption);
        const QString text = PdfFile::text(path);
        // The halo's copies of the caption come apart in the text read back: its start, and its
        // end at the ellipsis, not at the caption's own end.
        QVERIFY2(text.contains("Start") && text.contains(QStringLiteral("xxxx\u2026")),
                 qPrintable(text));
        QVERIFY(!text.contains("TAILEND"));
    }

    // A map of many long captions exports: the page's text grows with what is printed.
    void aMapOfManyLongCaptionsExports() {
        course(plain(2000, 1500, QColor(90, 110, 80)));
        constexpr int kObjects = 20000;
        const QString caption(1000, u'x');
        std::vector<CanvasObjectRef> many;
        many.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            CanvasObjectRef object = map().makeObject(ObjectPictures::Cone_Top(), caption, "");
            object->Left = (i * 37) % 1900;
            object->Top = (i * 53) % 1400;
            many.push_back(std::move(object));
        }
        map().insertObjects(0, many);
        const QString path = dir.filePath("crowded.pdf");
        QString error;
        QVERIFY2(CourseSheet::writePdf(map(), path, &error), qPrintable(error));
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void aSheetThatCannotBeWrittenKeepsTheEarlierFile() {
        const QString path = dir.filePath("sheet.png");
        QVERIFY(TextFile::writeReplace(path, "an earlier sheet"));
        QString error;
        QVERIFY(!CourseSheet::writePng(map(), path, &error));
        QCOMPARE(error, QString(CourseSheet::kNoBackground));
        QByteArray kept;
        QVERIFY(TextFile::readBytes(path, kept));
        QCOMPARE(kept, QByteArray("an earlier sheet"));

        course(plain(160, 100, Qt::gray));
        QVERIFY(!CourseSheet::writePdf(map(), dir.filePath("no/such/folder/sheet.pdf"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(CourseSheet::writePng(map(), path, &error));
        const QImage written(path);
        QCOMPARE(written.size(), QSize(2200, 1700));  // Letter, landscape as the site, 200 dpi
    }

    // The sheet tells its progress as it draws the objects and then their captions; told to
    // stop, it writes nothing and the earlier file stays.
    void aStoppedSheetKeepsTheEarlierFile_data() {
        QTest::addColumn<bool>("png");
        QTest::addColumn<int>("stopAt");  // the step that says stop; 0: never
        for (const bool png : {false, true}) {
            const char* format = png ? "png" : "pdf";
            QTest::addRow("%s, whole", format) << png << 0;
            QTest::addRow("%s, stopped at the first step", format) << png << 1;
            QTest::addRow("%s, stopped among the captions", format) << png << 30;
        }
    }
    void aStoppedSheetKeepsTheEarlierFile() {
        QFETCH(bool, png);
        QFETCH(int, stopAt);
        course(plain(600, 400, QColor(90, 110, 80)));
        std::vector<CanvasObjectRef> more;
        for (int i = 0; i < 400; ++i) {
            CanvasObjectRef object =
                map().makeObject(ObjectPictures::Cone_Top(), QStringLiteral("C%1").arg(i), "");
            object->Left = (i * 37) % 580;
            object->Top = (i * 53) % 380;
            more.push_back(std::move(object));
        }
        map().insertObjects(0, more);
        const qint64 objects = static_cast<qint64>(map().objects().size());
        struct Steps : Progress {
            int stopAt = 0;
            std::vector<std::pair<qint64, qint64>> told;
            bool step(qint64 done, qint64 total) override {
                told.emplace_back(done, total);
                return stopAt == 0 || static_cast<int>(told.size()) < stopAt;
            }
        } steps;
        steps.stopAt = stopAt;
        const QString path = dir.filePath(png ? "sheet.png" : "sheet.pdf");
        QVERIFY(TextFile::writeReplace(path, "an earlier sheet"));
        QString error;
        const bool written = png ? CourseSheet::writePng(map(), path, &error, &steps)
                                 : CourseSheet::writePdf(map(), path, &error, &steps);
        QByteArray bytes;
        QVERIFY(TextFile::readBytes(path, bytes));
        if (stopAt == 0) {
            QVERIFY2(written, qPrintable(error));
            QVERIFY(bytes.startsWith(png ? "\x89PNG" : "%PDF"));
            // Every object, then every caption (the 400 and "Start"), in order.
            QVERIFY(steps.told.size() > 20);
            QCOMPARE(steps.told.back().second, objects + 401);
            QVERIFY(std::is_sorted(steps.told.begin(), steps.told.end()));
            QVERIFY(steps.told.back().first > objects);
        } else {
            QVERIFY(!written);
            QCOMPARE(error, QString(CourseSheet::kCancelled));
            QCOMPARE(int(steps.told.size()), stopAt);
            QCOMPARE(bytes, QByteArray("an earlier sheet"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(QFileInfo(path).fileName()).size(),
                 1);  // nothing left beside it
    }

    void theJpegExportIsAsItWas() {
        course(plain(400, 300, QColor(90, 110, 80)));
        const SheetSettings sheet = map().course().sheet;
        map().setSheet(SheetSettings());
        const QImage before = MapExport::render(map(), MapExport::title());
        map().setScale(SiteScale{10.0, "ft"});
        map().setSheet(sheet);
        QCOMPARE(MapExport::render(map(), MapExport::title()), before);
    }

private:
    MapDocument& map() { return canvas->document(); }

    // A site with three orange cones, a green pointer, two right arrows (one turned, one
    // captioned), a title, a subtitle and north to the right.
    void course(const QImage& site) {
        canvas->setBackdrop(site);
        const int w = site.width();
        const int h = site.height();
        const auto add = [&](const QString& kind, int x, int y, const QString& caption = {}) {
            const ObjectKind* known = ObjectKinds::find(kind);
            canvas->AddObject(known->picture(), caption, kind);
            canvas->MoveObject(canvas->mCanvasObjects.back(), x, y);
        };
        add("cone", w / 4, h / 4);
        add("cone", w / 2, h / 4);
        add("cone", 3 * w / 4, h / 4);
        add("marker_pointer", w / 4, h / 2);
        add("directional_right", w / 2, h / 2, "Start");
        add("directional_right", 3 * w / 4, h / 2);
        map().setRotation(canvas->mCanvasObjects.back(), 0.8);
        SheetSettings sheet;
        sheet.title = "Club Sprint";
        sheet.subtitle = "Round 3, 12 May";
        sheet.north = 90;
        map().setSheet(sheet);
    }

    QTemporaryDir dir;
};

QTEST_MAIN(TestCourseSheet)
#include "test_course_sheet.moc"
