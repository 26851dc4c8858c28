// Draws the sample site of Marvane Map Tool and lays the sample course on it with the program's
// own map code, as the tutorial in the help does it step by step.
//
// The site is an aerial-style picture of a car park, 1600 x 1100 pixels at exactly 10 pixels a
// metre (160 m x 110 m): asphalt with its wear, a grass edge, a row of 16 parking bays 2.5 m
// wide at the top (40 m from its first line to its last, the length the tutorial sets the scale
// with), a second row along the left edge, a curb island with two light poles in the middle, a
// few more poles and a flat building roof at the top right. Everything random comes from a
// fixed seed, so that the same program draws the same picture.
//
// The course: a start gate of green cones, a straight arrow, a slalom of five orange cones
// 15 m apart, a gate 8 m wide, a left arrow and a turn of three pointer cones around the right
// end of the car park, and a finish gate of green cones; the scale set to 10 pixels a metre,
// the grid of 5 m squares with gates of 8 m and slaloms of 15 m, and the course sheet's title.
// It is saved with the site picture kept compressed, as File > Keep Site Picture Compressed
// saves it.
//
// Usage: draw-sample <output-folder>   (writes sample-site.jpg and sample-course.mv_map)

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "document/Arrange.h"
#include "document/CourseSettings.h"
#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "document/MapSettings.h"
#include "editing/MapEditor.h"
#include "platform/Pictures.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1100;
constexpr double kPixelsPerMetre = 10.0;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Random numbers: the Mersenne Twister's sequence is the same everywhere; the conversion to a
// fraction is done here rather than by a distribution, whose results the library may choose.
// ---------------------------------------------------------------------------------------------

class Random {
public:
    explicit Random(unsigned seed) : mEngine(seed) {}
    // A fraction from 0 up to 1.
    double unit() { return static_cast<double>(mEngine()) / 4294967296.0; }
    // A number from low up to high.
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::mt19937 mEngine;
};

int clampByte(double value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// A ground texture of the site's size: the colour, mottled over patches about `patch` pixels
// across by up to `mottle` levels, and grainy pixel by pixel by up to `grain` levels.
QImage groundTexture(Random& random, QColor colour, int patch, double mottle, double grain) {
    // The mottling: a coarse field of random levels, smoothly scaled up.
    const int columns = kWidth / patch + 2;
    const int rows = kHeight / patch + 2;
    QImage coarse(columns, rows, QImage::Format_Grayscale8);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            coarse.scanLine(y)[x] = static_cast<uchar>(clampByte(random.between(0.0, 255.0)));
        }
    }
    const QImage field = coarse.scaled(columns * patch, rows * patch, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    QImage texture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
        const uchar* levels = field.constScanLine(y + patch / 2);
        for (int x = 0; x < kWidth; ++x) {
            const double shift = (levels[x + patch / 2] / 255.0 - 0.5) * 2.0 * mottle +
                                 random.between(-grain, grain);
            line[x] = qRgb(clampByte(colour.red() + shift), clampByte(colour.green() + shift * 1.1),
                           clampByte(colour.blue() + shift * 0.9));
        }
    }
    return texture;
}

// ---------------------------------------------------------------------------------------------
// The site
// ---------------------------------------------------------------------------------------------

// The asphalt of the car park, its edge a curb against the grass.
QPainterPath asphaltArea() {
    QPainterPath area;
    area.addRoundedRect(QRectF(40, 170, 1520, 890), 36, 36);
    return area;
}

// The curb island between the two lanes of the course.
const QRectF kIsland(550, 665, 400, 70);

// The light poles: on the island's ends and along the car park's edge.
const QPointF kPoles[] = {{575, 700},   {925, 700},  {250, 1045},
                          {1000, 1045}, {1545, 560}, {60, 300}};

const QColor kPaint(236, 236, 228);

// A painted line, worn: drawn solid, then with a few gaps of the asphalt's colour.
void paintLine(QPainter& g, Random& random, QPointF from, QPointF to, double width) {
    g.setPen(QPen(kPaint, width, Qt::SolidLine, Qt::FlatCap));
    g.drawLine(from, to);
    const QPointF along = to - from;
    for (int wear = 0; wear < 3; ++wear) {
        const QPointF at = from + along * random.between(0.1, 0.9);
        g.setPen(QPen(QColor(92, 92, 96, 110), width + 0.6, Qt::SolidLine, Qt::FlatCap));
        g.drawLine(at, at + along * random.between(0.01, 0.04));
    }
}

// A light pole seen from above: its shadow falls to the lower right, the sun being at the top
// left; the lamp's head is a small dark disc with a light top.
void paintPole(QPainter& g, QPointF at) {
    g.setPen(QPen(QColor(0, 0, 0, 90), 3.0, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(at, at + QPointF(46, 30));
    g.setPen(QPen(QColor(40, 40, 42), 1.0));
    g.setBrush(QColor(70, 72, 76));
    g.drawEllipse(at, 5.5, 5.5);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(190, 190, 180));
    g.drawEllipse(at - QPointF(1.2, 1.2), 2.2, 2.2);
}

// A tree on the grass: its shadow, then its crown of overlapping discs.
void paintTree(QPainter& g, Random& random, QPointF at, double radius) {
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(20, 30, 10, 110));
    g.drawEllipse(at + QPointF(radius * 0.6, radius * 0.45), radius, radius * 0.9);
    for (int part = 0; part < 7; ++part) {
        const QPointF offset(random.between(-0.4, 0.4) * radius,
                             random.between(-0.4, 0.4) * radius);
        const double r = radius * random.between(0.45, 0.7);
        QRadialGradient crown(at + offset - QPointF(r * 0.3, r * 0.3), r * 1.2);
        crown.setColorAt(0.0, QColor(88, 128, 52));
        crown.setColorAt(1.0, QColor(38, 70, 28));
        g.setBrush(crown);
        g.drawEllipse(at + offset, r, r);
    }
}

// The flat roof of the building at the top right, with its shadow on the ground, its parapet,
// the plant on it and a row of skylights.
void paintBuilding(QPainter& g, Random& random) {
    const QRectF roof(1190, 8, 400, 142);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 0, 0, 80));
    QPolygonF shadow;
    shadow << roof.bottomLeft() << roof.bottomLeft() + QPointF(22, 16)
           << roof.bottomRight() + QPointF(22, 16) << roof.topRight() + QPointF(22, 16)
           << roof.topRight();
    g.drawPolygon(shadow);

    const QImage felt = groundTexture(random, QColor(142, 138, 130), 12, 5.0, 6.0);
    g.drawImage(roof, felt, roof.translated(-roof.topLeft()));
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(196, 192, 184), 5.0));
    g.drawRect(roof.adjusted(2.5, 2.5, -2.5, -2.5));
    g.setPen(QPen(QColor(90, 88, 84), 1.0));
    g.drawRect(roof);

    // The plant: boxes with their shadows.
    const QRectF boxes[] = {{1240, 40, 50, 34}, {1310, 44, 28, 26}, {1500, 92, 56, 36}};
    for (const QRectF& box : boxes) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 0, 0, 70));
        g.drawRect(box.translated(8, 6));
        QLinearGradient face(box.topLeft(), box.bottomRight());
        face.setColorAt(0.0, QColor(214, 214, 210));
        face.setColorAt(1.0, QColor(160, 162, 160));
        g.setBrush(face);
        g.setPen(QPen(QColor(110, 110, 110), 1.0));
        g.drawRect(box);
    }
    // Skylights.
    for (int i = 0; i < 5; ++i) {
        const QRectF light(1380 + i * 36, 40, 22, 14);
        g.setPen(QPen(QColor(200, 200, 196), 1.5));
        g.setBrush(QColor(96, 118, 136));
        g.drawRect(light);
    }
}

QImage drawSite() {
    Random random(20240611);
    QImage site(kWidth, kHeight, QImage::Format_RGB32);
    QPainter g(&site);
    g.setRenderHint(QPainter::Antialiasing, true);

    // Grass everywhere, then the asphalt with a concrete curb around it.
    g.drawImage(0, 0, groundTexture(random, QColor(92, 124, 58), 24, 14.0, 5.0));
    const QPainterPath asphalt = asphaltArea();
    g.save();
    g.setClipPath(asphalt);
    g.drawImage(0, 0, groundTexture(random, QColor(84, 85, 88), 40, 6.0, 4.0));

    // Patches of newer asphalt, darker, and oil stains where cars stand.
    g.setPen(Qt::NoPen);
    const QRectF patches[] = {{300, 560, 180, 90}, {1080, 420, 120, 240}, {700, 960, 260, 60}};
    for (const QRectF& patch : patches) {
        g.setBrush(QColor(40, 40, 44, 40));
        g.drawRect(patch);
    }
    for (int stain = 0; stain < 16; ++stain) {
        const QPointF at(772 + stain * 25 + random.between(-4, 4), 222 + random.between(-6, 6));
        QRadialGradient oil(at, random.between(6, 10));
        oil.setColorAt(0.0, QColor(30, 30, 32, 120));
        oil.setColorAt(1.0, QColor(30, 30, 32, 0));
        g.setBrush(oil);
        g.drawEllipse(at, 10, 10);
    }
    // Cracks: short random walks of a thin dark line.
    g.setBrush(Qt::NoBrush);
    for (int crack = 0; crack < 14; ++crack) {
        QPointF at(random.between(80, 1520), random.between(200, 1030));
        double heading = random.between(0, 2 * kPi);
        QPainterPath path(at);
        for (int step = 0; step < 12; ++step) {
            heading += random.between(-0.6, 0.6);
            at += QPointF(std::cos(heading), std::sin(heading)) * random.between(4, 10);
            path.lineTo(at);
        }
        g.setPen(QPen(QColor(50, 50, 52, 150), 1.0));
        g.drawPath(path);
    }

    // The row of 16 bays at the top: 2.5 m wide, 5 m deep, 40 m from the first line to the
    // last.
    const double bay = 2.5 * kPixelsPerMetre;
    for (int line = 0; line <= 16; ++line) {
        const double x = 760 + line * bay;
        paintLine(g, random, QPointF(x, 180), QPointF(x, 180 + 5 * kPixelsPerMetre), 1.6);
    }
    // The row along the left edge, bays opening to the right.
    for (int line = 0; line <= 12; ++line) {
        const double y = 330 + line * bay;
        paintLine(g, random, QPointF(50, y), QPointF(50 + 5 * kPixelsPerMetre, y), 1.6);
    }
    // A drain grate or two.
    g.setPen(QPen(QColor(40, 40, 40), 1.0));
    g.setBrush(QColor(58, 58, 60));
    g.drawRect(QRectF(1180, 700, 9, 6));
    g.drawRect(QRectF(420, 420, 9, 6));
    g.restore();

    // The curb around the car park and around the island, grass inside the island.
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(176, 174, 166), 4.0));
    g.drawPath(asphalt);
    QPainterPath island;
    island.addRoundedRect(kIsland, 35, 35);
    g.save();
    g.setClipPath(island);
    g.drawImage(0, 0, groundTexture(random, QColor(98, 132, 60), 10, 10.0, 5.0));
    g.restore();
    g.setPen(QPen(QColor(186, 184, 176), 4.0));
    g.drawPath(island);

    // Trees on the grass at the top left and along the bottom.
    const QPointF trees[] = {{90, 60},  {190, 90}, {320, 50},   {460, 95},   {610, 60},
                             {760, 80}, {950, 70}, {1100, 100}, {120, 1085}, {520, 1090}};
    for (const QPointF& tree : trees) {
        paintTree(g, random, tree, random.between(22, 34));
    }
    paintBuilding(g, random);
    for (const QPointF& pole : kPoles) {
        paintPole(g, pole);
    }
    g.end();
    return site;
}

// ---------------------------------------------------------------------------------------------
// The course
// ---------------------------------------------------------------------------------------------

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Places an object with its middle at the point, turned clockwise by the degrees, with the
// caption.
void place(MapEditor& editor, const char* kind, QPointF at, double degrees = 0.0,
           const QString& caption = QString()) {
    const CanvasObjectRef object = editor.placeObject(QLatin1String(kind), at);
    if (degrees != 0.0) {
        editor.document().setRotation(object, radians(degrees));
    }
    if (!caption.isEmpty()) {
        editor.document().setCaption(object, caption);
    }
}

bool writeCourse(const QString& sitePath, const QString& mapPath) {
    QByteArray compressed;
    QString error;
    QImage site = Pictures::load(sitePath, compressed, &error);
    if (site.isNull()) {
        std::fprintf(stderr, "Cannot read %s: %s\n", qPrintable(sitePath), qPrintable(error));
        return false;
    }
    MapDocument map;
    MapEditor editor(map);
    // The values a new map starts from in the window.
    map.setGateWidth(MapDefaults::kGateWidth);
    map.setGridSize(MapDefaults::kGridSize);
    map.setSlalomWidth(MapDefaults::kSlalomWidth);
    for (const SizeGroup group : {SizeGroup::Cones, SizeGroup::Directionals, SizeGroup::Pointers}) {
        map.setSize(group, MapDefaults::kObjectSize);
    }
    // File > Background Image...
    map.setBackground(std::move(site), std::move(compressed));
    // Tools > Set Scale... along the row of bays: 40 m. The grid's 50-pixel squares are 5 m,
    // gates 8 m wide and slalom cones 15 m apart (Window > Grid).
    map.setScale(SiteScale{kPixelsPerMetre, QStringLiteral("m")});
    map.setGridHorizMax(MapDefaults::kGridSize);
    map.setGridSteps(MapDefaults::kGridSize);
    map.setGateDivWidth(5);
    map.setGateWidth(8);
    map.setSlalomWidth(15);

    // The start gate, 10 m wide, and the arrow that points the way.
    place(editor, "marker", {200, 850});
    place(editor, "marker", {200, 950}, 0.0, QStringLiteral("Start"));
    place(editor, "directional", {290, 900}, 90.0);
    // Arrange > Make Slalom...: five orange cones 15 m apart, dragged to the right.
    const double spacing = Arrange::slalomSpacing(map.settings());
    editor.placeObjects(QStringLiteral("cone"),
                        Arrange::slalomPoints({400, 900}, {1050, 900}, 5, spacing),
                        QStringLiteral("Make Slalom"));
    // The gate, 8 m wide.
    place(editor, "cone", {1150, 860});
    place(editor, "cone", {1150, 940});
    // The turn to the left around the end of the car park: the arrow, then three pointer cones
    // on its outside pointing into it.
    place(editor, "directional_left", {1240, 965}, 90.0);
    place(editor, "pointer", {1441, 891}, 225.0);
    place(editor, "pointer", {1520, 700}, 180.0);
    place(editor, "pointer", {1441, 509}, 135.0);
    // The finish gate.
    place(editor, "marker", {300, 450});
    place(editor, "marker", {300, 550}, 0.0, QStringLiteral("Finish"));
    editor.deselectAll();

    // File > Export Sheet...: the course sheet's title.
    SheetSettings sheet;
    sheet.title = QStringLiteral("Club sprint");
    sheet.subtitle = QStringLiteral("Sample site");
    sheet.page = QStringLiteral("A4");
    map.setSheet(sheet);

    // File > Keep Site Picture Compressed, then File > Save...
    if (!MapFileWriter::write(map, mapPath, &error, nullptr, MapFileWriter::kPieceBytes, true)) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(mapPath), qPrintable(error));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    // The site needs no screen: run without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    QGuiApplication app(argc, argv);

    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot create folder %s\n", qPrintable(folder));
        return 1;
    }
    const QDir dir(folder);
    const QString sitePath = dir.filePath(QStringLiteral("sample-site.jpg"));
    QImageWriter writer(sitePath, "jpeg");
    writer.setQuality(80);
    writer.setOptimizedWrite(true);
    if (!writer.write(drawSite())) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(sitePath),
                     qPrintable(writer.errorString()));
        return 1;
    }
    std::printf("%s (%d x %d, %g pixels a metre)\n", qPrintable(sitePath), kWidth, kHeight,
                kPixelsPerMetre);
    const QString mapPath = dir.filePath(QStringLiteral("sample-course.mv_map"));
    if (!writeCourse(sitePath, mapPath)) {
        return 1;
    }
    std::printf("%s\n", qPrintable(mapPath));
    return 0;
}
