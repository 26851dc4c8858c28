// Draws the pictures used by Marvane Map Tool: traffic cones seen from above, cones laid on
// their side (used as pointers), the arrows painted on a course and the matching button icons.
//
// Everything is seen from directly above, as on an aerial photograph, and drawn on a transparent
// background so that it can be placed over asphalt or grass.
//
// Usage: draw-pictures <output-folder> [<icon-folder>]
// With an icon folder, the program's icon is painted there too, as NxN/marvane-map-tool.png at
// each size of the desktop's icon theme.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------

// The colours of one cone: a rubber base, a plastic body that is lighter where it faces the
// viewer, and dark outlines that keep the shape readable on light concrete.
struct ConeColours {
    QColor base;
    QColor baseEdge;
    QColor bodyLight;
    QColor bodyDark;
    QColor bodyEdge;
};

const ConeColours kOrangeCone{
    QColor(178, 62, 0),    // base
    QColor(82, 28, 0),     // baseEdge
    QColor(255, 150, 40),  // bodyLight
    QColor(232, 92, 0),    // bodyDark
    QColor(110, 40, 0),    // bodyEdge
};

const ConeColours kGreenCone{
    QColor(24, 102, 34),   // base
    QColor(8, 46, 14),     // baseEdge
    QColor(120, 230, 90),  // bodyLight
    QColor(36, 168, 48),   // bodyDark
    QColor(12, 64, 20),    // bodyEdge
};

// The reflective collar of a cone.
const QColor kReflective(246, 246, 240);

// The small hole at the top of a cone.
const QColor kTipHole(40, 20, 10);

// Course arrows are yellow, so that they stand apart from the white lines of a car park, with a
// dark outline so that they also read on light concrete and on grass.
const QColor kArrowFill(255, 214, 32);
const QColor kArrowOutline(28, 28, 28);
const double kArrowOutlineWidth = 2.0;

// Button icons are plain dark arrows that read on a light button face.
const QColor kIconFill(48, 48, 48);

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

// Returns a fully transparent picture of the given size, ready to be painted on.
QImage blankPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Paints a picture with the given drawing function on a painter with anti-aliasing switched on.
QImage paintPicture(int width, int height, const std::function<void(QPainter&)>& draw) {
    QImage image = blankPicture(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter);
    painter.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// Cone seen from directly above (40 x 40)
// ---------------------------------------------------------------------------------------------

const int kConeTopSize = 40;

// A standing cone seen from above: the square rubber base with rounded corners, the round body
// (the widest circle is where the body meets the base), the white reflective collar as a ring
// part of the way up, and the small open tip in the middle.
void drawConeTop(QPainter& painter, const ConeColours& colours) {
    const QPointF centre(kConeTopSize / 2.0, kConeTopSize / 2.0);

    // Rubber base: a square with well rounded corners.
    const QRectF baseRect(2.5, 2.5, kConeTopSize - 5.0, kConeTopSize - 5.0);
    painter.setPen(QPen(colours.baseEdge, 1.0));
    painter.setBrush(colours.base);
    painter.drawRoundedRect(baseRect, 7.0, 7.0);

    // Body: lighter towards the centre, which is the part closest to the viewer.
    const double bodyRadius = 13.5;
    QRadialGradient bodyShade(centre, bodyRadius);
    bodyShade.setColorAt(0.0, colours.bodyLight);
    bodyShade.setColorAt(1.0, colours.bodyDark);
    painter.setPen(QPen(colours.bodyEdge, 1.25));
    painter.setBrush(bodyShade);
    painter.drawEllipse(centre, bodyRadius, bodyRadius);

    // Reflective collar: a white ring around the upper part of the body.
    const double collarOuter = 9.5;
    const double collarInner = 6.5;
    QPainterPath collar;
    collar.addEllipse(centre, collarOuter, collarOuter);
    collar.addEllipse(centre, collarInner, collarInner);
    collar.setFillRule(Qt::OddEvenFill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kReflective);
    painter.drawPath(collar);

    // Open tip: a dark hole with a thin rim of body colour around it.
    painter.setPen(QPen(colours.bodyEdge, 1.0));
    painter.setBrush(kTipHole);
    painter.drawEllipse(centre, 2.5, 2.5);
}

// ---------------------------------------------------------------------------------------------
// Cone laid on its side, pointing right (48 x 26)
// ---------------------------------------------------------------------------------------------

const int kPointerWidth = 48;
const int kPointerHeight = 26;

// A cone lying on its side seen from above. The rubber base, seen edge on, is a thick bar at the
// left; the body narrows from the base to the tip at the right, so the cone points towards +x.
void drawConePointer(QPainter& painter, const ConeColours& colours) {
    const double midY = kPointerHeight / 2.0;

    // Body: a long trapezoid with a rounded tip.
    const double bodyStartX = 8.0;
    const double bodyStartHalf = 9.5;
    const double tipX = 43.5;
    const double tipHalf = 2.5;
    QPainterPath body;
    body.moveTo(bodyStartX, midY - bodyStartHalf);
    body.lineTo(tipX, midY - tipHalf);
    body.arcTo(QRectF(tipX - tipHalf, midY - tipHalf, 2.0 * tipHalf, 2.0 * tipHalf), 90.0, -180.0);
    body.lineTo(bodyStartX, midY + bodyStartHalf);
    body.closeSubpath();

    // The body is round, so it is lightest along its middle and darker towards its sides.
    QLinearGradient bodyShade(0.0, midY - bodyStartHalf, 0.0, midY + bodyStartHalf);
    bodyShade.setColorAt(0.0, colours.bodyDark);
    bodyShade.setColorAt(0.45, colours.bodyLight);
    bodyShade.setColorAt(1.0, colours.bodyDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bodyShade);
    painter.drawPath(body);

    // Reflective collar: a white band across the body, nearer the tip than the base.
    painter.save();
    painter.setClipPath(body);
    painter.setBrush(kReflective);
    painter.drawRect(QRectF(26.0, 0.0, 6.0, kPointerHeight));
    painter.restore();

    // Outline of the body, drawn last so that it also frames the collar.
    painter.setPen(QPen(colours.bodyEdge, 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);

    // Rubber base seen edge on: a thick bar across the wide end of the body.
    const QRectF baseRect(2.5, 2.5, 6.0, kPointerHeight - 5.0);
    painter.setPen(QPen(colours.baseEdge, 1.0));
    painter.setBrush(colours.base);
    painter.drawRoundedRect(baseRect, 1.5, 1.5);
}

// ---------------------------------------------------------------------------------------------
// Arrows
// ---------------------------------------------------------------------------------------------

enum class ArrowTurn { Straight, Left, Right };

// The proportions of a bold painted arrow, in pixels. Whole numbers keep the straight edges of
// the shaft on pixel boundaries, so that they stay crisp.
struct ArrowShape {
    double shaftWidth;
    double headLength;
    double headHalfWidth;
    double straightLength;  // shaft of the straight arrow
    double riseLength;      // upward part of a turning arrow's shaft
    double turnRadius;      // radius of the bend, measured on the middle of the shaft
    double runLength;       // sideways part of a turning arrow's shaft after the bend
};

// Returns the outline of a straight arrow or of a left-turn arrow. The shaft starts at (0, 0)
// and goes up (towards -y); a turning arrow then bends through a quarter circle to the left and
// its head points left. A right-turn arrow is drawn as the mirror image of a left-turn arrow.
QPainterPath arrowPath(ArrowTurn turn, const ArrowShape& shape) {
    // Middle line of the shaft, and where and which way the head points at its end.
    QPainterPath middle(QPointF(0.0, 0.0));
    QPointF end;
    QPointF direction;
    if (turn == ArrowTurn::Straight) {
        end = QPointF(0.0, -shape.straightLength);
        direction = QPointF(0.0, -1.0);
        middle.lineTo(end);
    } else {
        const double r = shape.turnRadius;
        const double rise = shape.riseLength;
        middle.lineTo(0.0, -rise);
        middle.arcTo(QRectF(-2.0 * r, -rise - r, 2.0 * r, 2.0 * r), 0.0, 90.0);
        end = QPointF(-r - shape.runLength, -rise - r);
        direction = QPointF(-1.0, 0.0);
        middle.lineTo(end);
    }

    // The shaft is the middle line widened to the shaft width, with square ends.
    QPainterPathStroker stroker;
    stroker.setWidth(shape.shaftWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    const QPainterPath shaft = stroker.createStroke(middle);

    // The head is a triangle whose base slightly overlaps the end of the shaft, so that the
    // two join without a seam.
    const double overlap = 1.0;
    const QPointF across(-direction.y(), direction.x());
    const QPointF headBase = end - overlap * direction;
    QPolygonF head;
    head << headBase + shape.headHalfWidth * across << headBase + shape.headLength * direction
         << headBase - shape.headHalfWidth * across;
    head << head.first();
    QPainterPath headPath;
    headPath.addPolygon(head);

    return shaft.united(headPath).simplified();
}

// Moves a path so that it sits in the middle of a picture of the given size. The move is rounded
// to whole pixels so that the straight edges of the shaft stay crisp.
QPainterPath centredInPicture(const QPainterPath& path, int width, int height) {
    const QRectF bounds = path.boundingRect();
    const double dx = std::round(width / 2.0 - bounds.center().x());
    const double dy = std::round(height / 2.0 - bounds.center().y());
    return QTransform::fromTranslate(dx, dy).map(path);
}

// Paints the arrow; a right-turn arrow is the exact mirror image of the left-turn arrow.
void drawArrow(QPainter& painter, ArrowTurn turn, const ArrowShape& shape, int width, int height) {
    if (turn == ArrowTurn::Right) {
        painter.translate(width, 0.0);
        painter.scale(-1.0, 1.0);
        turn = ArrowTurn::Left;
    }
    painter.drawPath(centredInPicture(arrowPath(turn, shape), width, height));
}

const int kArrowWidth = 40;
const int kArrowHeight = 48;

// A course arrow: bold yellow with a dark outline, 42 pixels from tail to tip.
void drawCourseArrow(QPainter& painter, ArrowTurn turn) {
    const ArrowShape shape{
        10.0,  // shaftWidth
        15.0,  // headLength
        12.0,  // headHalfWidth
        28.0,  // straightLength
        20.0,  // riseLength
        10.0,  // turnRadius
        5.0,   // runLength
    };
    painter.setPen(
        QPen(kArrowOutline, kArrowOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kArrowFill);
    drawArrow(painter, turn, shape, kArrowWidth, kArrowHeight);
}

const int kIconWidth = 40;
const int kIconHeight = 26;

// A button icon: the same arrow, smaller, a little bolder and plain dark, 24 pixels tall.
void drawArrowIcon(QPainter& painter, ArrowTurn turn) {
    const ArrowShape shape{
        6.0,   // shaftWidth
        9.0,   // headLength
        7.0,   // headHalfWidth
        16.0,  // straightLength
        10.0,  // riseLength
        7.0,   // turnRadius
        3.0,   // runLength
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(kIconFill);
    drawArrow(painter, turn, shape, kIconWidth, kIconHeight);
}

// ---------------------------------------------------------------------------------------------
// The program's icon, at each size of the desktop's icon theme
// ---------------------------------------------------------------------------------------------

// The sizes, in pixels, that the desktop finds the icon at (share/icons/hicolor/NxN/apps).
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Paints a cone seen from above with its middle at the given point, scaled from its 40 pixels.
void drawScaledConeTop(QPainter& painter, const ConeColours& colours, QPointF middle,
                       double scale) {
    painter.save();
    painter.translate(middle);
    painter.scale(scale, scale);
    painter.translate(-kConeTopSize / 2.0, -kConeTopSize / 2.0);
    // A soft shadow to the lower right lifts the cone off the site.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(QRectF(3.7, 4.1, kConeTopSize - 5.0, kConeTopSize - 5.0), 7.0, 7.0);
    drawConeTop(painter, colours);
    painter.restore();
}

// The icon, drawn on a square of 256 units that the painter scales to the size: a tile of
// asphalt with the map's grid, a driving line and a small green cone, under a large orange
// cone. The small sizes keep only the tile and the large cone, made larger, so that the icon
// still reads at 16 pixels.
void drawAppIcon(QPainter& painter, int size) {
    painter.scale(size / 256.0, size / 256.0);
    const bool small = size < 32;

    // The tile: asphalt, a little lighter at the top, with a dark rim.
    const QRectF tile = small ? QRectF(8, 8, 240, 240) : QRectF(14, 14, 228, 228);
    QLinearGradient asphalt(0.0, tile.top(), 0.0, tile.bottom());
    asphalt.setColorAt(0.0, QColor(104, 108, 114));
    asphalt.setColorAt(1.0, QColor(66, 69, 74));
    painter.setPen(QPen(QColor(36, 38, 41), small ? 12.0 : 6.0));
    painter.setBrush(asphalt);
    painter.drawRoundedRect(tile, 40.0, 40.0);

    if (!small) {
        painter.save();
        QPainterPath inside;
        inside.addRoundedRect(tile, 40.0, 40.0);
        painter.setClipPath(inside);

        // The map's grid.
        painter.setPen(QPen(QColor(255, 255, 255, 46), 3.0));
        for (double at = tile.left() + 57.0; at < tile.right() - 1.0; at += 57.0) {
            painter.drawLine(QPointF(at, tile.top()), QPointF(at, tile.bottom()));
            painter.drawLine(QPointF(tile.left(), at), QPointF(tile.right(), at));
        }

        // The driving line, from the lower left round to the upper right.
        QPainterPath line(QPointF(tile.left() - 4.0, 206.0));
        line.cubicTo(QPointF(90.0, 230.0), QPointF(40.0, 60.0), QPointF(120.0, 52.0));
        line.cubicTo(QPointF(180.0, 46.0), QPointF(200.0, 120.0),
                     QPointF(tile.right() + 4.0, 96.0));
        QPen linePen(kArrowFill, size >= 64 ? 9.0 : 12.0, Qt::DashLine, Qt::FlatCap);
        linePen.setDashPattern({2.0, 1.4});
        painter.setPen(linePen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.restore();

        drawScaledConeTop(painter, kGreenCone, QPointF(194.0, 62.0), 1.45);
        drawScaledConeTop(painter, kOrangeCone, QPointF(122.0, 142.0), 3.7);
    } else {
        drawScaledConeTop(painter, kOrangeCone, QPointF(128.0, 128.0), 5.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Writing the pictures
// ---------------------------------------------------------------------------------------------

struct Picture {
    const char* fileName;
    int width;
    int height;
    std::function<void(QPainter&)> draw;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Usage: %s <output-folder> [<icon-folder>]\n", argv[0]);
        return 2;
    }

    // The pictures need no screen: run without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    QGuiApplication app(argc, argv);

    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot create folder %s\n", qPrintable(folder));
        return 1;
    }

    const Picture pictures[] = {
        {"Cone_Top.png", kConeTopSize, kConeTopSize,
         [](QPainter& p) { drawConeTop(p, kOrangeCone); }},
        {"Cone_Top_Green.png", kConeTopSize, kConeTopSize,
         [](QPainter& p) { drawConeTop(p, kGreenCone); }},
        {"Cone_Pointer_Orange.png", kPointerWidth, kPointerHeight,
         [](QPainter& p) { drawConePointer(p, kOrangeCone); }},
        {"Cone_Pointer_Green.png", kPointerWidth, kPointerHeight,
         [](QPainter& p) { drawConePointer(p, kGreenCone); }},
        {"direction_arrow.png", kArrowWidth, kArrowHeight,
         [](QPainter& p) { drawCourseArrow(p, ArrowTurn::Straight); }},
        {"direction_left_arrow.png", kArrowWidth, kArrowHeight,
         [](QPainter& p) { drawCourseArrow(p, ArrowTurn::Left); }},
        {"direction_right_arrow.png", kArrowWidth, kArrowHeight,
         [](QPainter& p) { drawCourseArrow(p, ArrowTurn::Right); }},
        {"direction_icon.png", kIconWidth, kIconHeight,
         [](QPainter& p) { drawArrowIcon(p, ArrowTurn::Straight); }},
        {"direction_left_icon.png", kIconWidth, kIconHeight,
         [](QPainter& p) { drawArrowIcon(p, ArrowTurn::Left); }},
        {"direction_right_icon.png", kIconWidth, kIconHeight,
         [](QPainter& p) { drawArrowIcon(p, ArrowTurn::Right); }},
    };

    const QDir dir(folder);
    for (const Picture& picture : pictures) {
        const QImage image = paintPicture(picture.width, picture.height, picture.draw);
        const QString path = dir.filePath(QString::fromLatin1(picture.fileName));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s (%d x %d)\n", qPrintable(path), picture.width, picture.height);
    }

    // The program's icon, one folder for each size as the icon theme has them.
    if (argc == 3) {
        const QDir icons(QString::fromLocal8Bit(argv[2]));
        for (const int size : kIconSizes) {
            const QString sizeFolder = QStringLiteral("%1x%1").arg(size);
            if (!icons.mkpath(sizeFolder)) {
                std::fprintf(stderr, "Cannot create folder %s\n",
                             qPrintable(icons.filePath(sizeFolder)));
                return 1;
            }
            const QImage image =
                paintPicture(size, size, [size](QPainter& p) { drawAppIcon(p, size); });
            const QString path =
                icons.filePath(sizeFolder + QStringLiteral("/marvane-map-tool.png"));
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s (%d x %d)\n", qPrintable(path), size, size);
        }
    }
    return 0;
}
