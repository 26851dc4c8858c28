/*
 * Paints a map's site, features, driving line, objects, legend and scale bar onto a page and
 * writes the result as a one-page PDF, a PNG or a setup PDF with a page for each stretch of the
 * run. All output goes through paint, which sets headings from the top, reserves legend and scale
 * rows at the bottom and gives the map what is left between. It returns a Layout saying where
 * things landed and whether the progress stopped it. Sizes are kept in millimetres or points and
 * turned into page pixels with the dpi. The writers build the file's bytes in memory and hand them
 * to TextFile::writeReplace only once painting and encoding have succeeded.
 */
#include "document/CourseSheet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "document/ConeCount.h"
#include "document/CourseCheck.h"
#include "document/DrivingLine.h"
#include "document/FeatureDrawing.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapRenderer.h"
#include "document/ObjectKinds.h"
#include "document/OutOfMemory.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"

namespace {
// Sizes on paper, in millimetres and points.
constexpr double kMarginMm = 10.0;
constexpr double kGapMm = 3.0;
constexpr double kTitlePt = 18.0;
constexpr double kSubtitlePt = 11.0;
constexpr double kLegendPt = 9.0;
constexpr double kCaptionPt = 7.0;
constexpr double kSmallPt = 7.0;
constexpr double kLegendPictureMm = 6.0;
// A row holds the 6 mm picture and leaves 2 mm between it and the next row, so it must stay taller
// than kLegendPictureMm or pictures in neighbouring rows touch.
constexpr double kLegendRowMm = 8.0;
constexpr double kScaleRowMm = 10.0;
// An object's picture is drawn at the site's scale, but never smaller than this across.
constexpr double kLeastSymbolMm = 3.0;
constexpr double kNorthRadiusMm = 7.0;

const QColor kInk(0, 0, 0);
const QColor kFaint(110, 110, 110);

// Lets the writers report a reason without each checking whether the caller passed a null error.
void setError(QString* error, const QString& reason) {
    if (error) {
        *error = reason;
    }
}

QFont fontOf(double points, double dpi, bool bold = false) {
    QFont font;
    // The size is set in pixels so that text scales with the dpi handed to paint, not with the
    // paint device's own: 18 pt at 300 dpi is 18 * 300 / 72 = 75 pixels. The floor of 1 is there
    // because Qt takes no pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
    font.setBold(bold);
    return font;
}

// A timing device as the legend lists it, after "Timing: ".
QString timingListed(SiteFeatures::Timing::Kind kind) {
    switch (kind) {
        case SiteFeatures::Timing::Kind::StartLights:
            return QCoreApplication::translate("CourseSheet", "start lights");
        case SiteFeatures::Timing::Kind::FinishLights:
            return QCoreApplication::translate("CourseSheet", "finish lights");
        case SiteFeatures::Timing::Kind::Trailer:
            return QCoreApplication::translate("CourseSheet", "timing trailer");
    }
    return {};
}

// Six significant digits with no trailing zeros: 50 feet reads "50 ft" and half a metre "0.5 m".
QString lengthText(double length, const QString& unit) {
    return QString::number(length, 'g', 6) + u' ' + unit;
}

// The part of the map that the sheet shows: the site picture, else where the objects lie.
QRectF siteOf(const MapDocument& map) {
    if (map.hasBackground()) {
        return QRectF(QPointF(0.0, 0.0), QSizeF(map.siteSize()));
    }
    QRectF bounds;
    for (const CanvasObjectRef& object : map.objects()) {
        if (object) {
            bounds |=
                QRectF(static_cast<double>(object->Left), static_cast<double>(object->Top),
                       static_cast<double>(object->Width()), static_cast<double>(object->Height()));
        }
    }
    // An empty map still gets an area with a size, because paint divides by the site's width and
    // height to find its scale.
    return bounds.isEmpty() ? QRectF(0, 0, 1000, 1000) : bounds;
}

// Draws the site picture into its place on the page, embedding no more of it, and at no
// higher a resolution, than the page shows.
void drawSite(QPainter& g, const QImage& site, const QTransform& mapToPage, const QRectF& area,
              double dpi) {
    // The page area is taken back into map pixels to find which part of the picture shows;
    // toAlignedRect then rounds outward to whole pixels, and the second intersection keeps that
    // rounding from reaching past the picture's edge.
    const QRectF shown = mapToPage.inverted().mapRect(area) & QRectF(site.rect());
    const QRect source = shown.toAlignedRect() & site.rect();
    if (source.isEmpty()) {
        return;
    }
    // The target comes from the rounded source, not from the area, so the picture stays in
    // register with objects drawn through the same transform. The fraction of a pixel that may
    // hang over is cut by the clip that paint sets.
    const QRectF target = mapToPage.mapRect(QRectF(source));
    const double resolution = std::min(1.0, CourseSheet::kPdfDpi / dpi);
    QImage part = source == site.rect() ? site : site.copy(source);
    // The pixels the page has room for, never more than the part has.
    const auto room = [resolution](double side, int pixels) {
        // A side that takes 1500.2 page pixels needs 1501, so a part 4000 wide is shrunk to 1501,
        // while one 800 wide stays at 800 and is stretched only when drawn. The lower bound of 1
        // keeps a tiny site from scaling to an empty image.
        return static_cast<int>(std::clamp(std::ceil(side * resolution), 1.0, double(pixels)));
    };
    const QSize needed(room(target.width(), part.width()), room(target.height(), part.height()));
    if (needed != part.size()) {
        part = part.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    g.drawImage(target, part);
}

// Each numbered cone's pylon number beside it, bold with a white halo.
void drawPylonNumbers(QPainter& g, const MapDocument& map, const std::vector<int>& numbers,
                      const QTransform& mapToPage, const QRectF& area, double dpi) {
    QFont font;
    font.setPointSizeF(8.0);
    font.setBold(true);
    font.setPixelSize(std::max(1, qRound(8.0 * dpi / 72.0)));
    g.setFont(font);
    const double offset = 1.2 * dpi / 25.4;  // 1.2 mm up and to the right of the middle
    // The numbers run parallel to the map's objects: entry i belongs to object i, and zero or less
    // means the object has no number. The loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < numbers.size() && i < map.objects().size(); ++i) {
        const CanvasObjectRef& object = map.objects()[i];
        if (numbers[i] <= 0 || !object) {
            continue;
        }
        const QPointF middle =
            mapToPage.map(QPointF(static_cast<double>(object->Left) + object->Width() / 2.0,
                                  static_cast<double>(object->Top) + object->Height() / 2.0));
        // Judged by the object's middle, so a cone whose picture only pokes into the area gets no
        // number.
        if (!area.contains(middle)) {
            continue;
        }
        QPainterPath path;
        path.addText(middle + QPointF(offset, -offset), font, QString::number(numbers[i]));
        // The pen is centred on the letters' outline, so half of its 0.5 mm falls inside them. The
        // black fill has to come second to cover that inner half, leaving a halo 0.25 mm wide.
        g.setPen(QPen(QColor(255, 255, 255), 0.5 * dpi / 25.4, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPath(path);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 0, 0));
        g.drawPath(path);
    }
}

// Collected while the objects are drawn and painted after the last of them, so that no object
// covers a caption.
struct Caption {
    QPointF at;  // the middle of the caption's top
    QString text;
};

// How many objects or captions are drawn between two steps of the progress.
constexpr qint64 kStepEvery = 16;

// The progress of drawing objects and then their captions, each counted as one unit.
struct SheetSteps {
    Progress* progress = nullptr;
    // Starts as twice the number of objects, the most there can be, and is lowered by paint once
    // the number of captions is known.
    qint64 total = 0;
    // Stays true once set, so later calls of at() return false whatever the progress says then,
    // and paint can tell a stopped drawing from a finished one.
    bool stopped = false;

    // Tells the progress every kStepEvery units; false once it said stop.
    bool at(qint64 done) {
        // The first unit, 0, already asks, then 16, 32 and so on, so a stop can take up to 16
        // units to be noticed.
        if (done % kStepEvery == 0 && !Progress::tell(progress, done, total)) {
            stopped = true;
        }
        return !stopped;
    }
};

// Draws every object whole, turned about its centre, at the site's scale but at least the
// least symbol size; returns the captions to draw, in order.
std::vector<Caption> drawObjects(QPainter& g, const MapDocument& map, const QTransform& mapToPage,
                                 const QRectF& area, double dpi, SheetSteps& steps) {
    std::vector<Caption> captions;
    qint64 done = 0;
    // One factor serves both directions, because paint builds the transform with equal horizontal
    // and vertical scales and no rotation.
    const double scale = mapToPage.m11();
    const double least = kLeastSymbolMm * dpi / 25.4;
    const double gap = 0.4 * dpi / 25.4;
    for (const CanvasObjectRef& object : map.objects()) {
        // Counted before the checks below, so objects that are skipped still move the progress on.
        if (!steps.at(done++)) {
            break;
        }
        if (!object || !object->pix || !object->pix->hasPicture()) {
            continue;
        }
        const PictureShape& pix = *object->pix;
        const QImage& picture = pix.picture();
        const double pw = pix.width();
        const double ph = pix.height();
        const double w = static_cast<double>(object->Width());
        const double h = static_cast<double>(object->Height());
        // The picture is first centred over the object's box, then moved by the shape's X and Y.
        // With a box 20 wide at Left 100 and a picture 30 wide, that gives 100 - (15 - 10) + X =
        // 95 + X.
        const QPointF centre(static_cast<double>(object->Left) - (pw / 2.0 - w / 2.0) + pix.X,
                             static_cast<double>(object->Top) - (ph / 2.0 - h / 2.0) + pix.Y);
        const QPointF at = mapToPage.map(centre);
        // Page pixels to a picture pixel. At 300 dpi the least size is 3 * 300 / 25.4 = 35.4
        // pixels, so a 20 by 10 picture at a site scale of 0.5 is drawn at 35.4 / 20 = 1.77
        // instead.
        const double k = std::max(scale, least / std::max(pw, ph));
        // Half the diagonal covers the picture at whatever angle it is turned, so an object is
        // left out, together with its caption, only when no part of it can show in the area.
        const double reach = std::hypot(pw, ph) / 2.0 * k;
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()) ||
            !area.adjusted(-reach, -reach, reach, reach).contains(at)) {
            continue;
        }
        // The shape's angle is in radians, as the sine and cosine below need it, while
        // QPainter::rotate takes degrees.
        const double angle = PictureShape::drawableAngle(object->rotation);
        g.save();
        // Painter transforms apply to the drawing in reverse order: the picture is turned about
        // its own middle, then scaled, then moved to its place. Translating last would scale and
        // turn the position as well.
        g.translate(at);
        g.scale(k, k);
        g.rotate(angle * 180.0 / M_PI);
        g.drawImage(QPointF(-pw / 2.0, -ph / 2.0), picture);
        g.restore();
        // The offset is half the height of the turned picture's bounding box: a 30 by 10 picture
        // turned a quarter gives (30 * 1 + 10 * 0) / 2 = 15, times k. The caption therefore clears
        // the picture at any angle.
        if (!object->Caption.isEmpty()) {
            // Under the picture as it is turned.
            const double below =
                (std::abs(pw * std::sin(angle)) + std::abs(ph * std::cos(angle))) / 2.0 * k;
            captions.push_back({QPointF(at.x(), at.y() + below + gap),
                                CourseSheet::sheetCaption(object->Caption)});
        }
    }
    return captions;
}

// Captions in black with a white halo, so they read on dark asphalt as on grass. The halo is
// the caption in white, drawn a little off its place all round: text, which a PDF holds in a few
// bytes, where an outline stroked around the letters' shapes would cost many times more.
void drawCaptions(QPainter& g, const std::vector<Caption>& captions, double dpi,
                  SheetSteps& steps) {
    const QFont font = fontOf(kCaptionPt, dpi);
    const QFontMetricsF metrics(font);
    const double r = std::max(1.0, font.pixelSize() * 0.12);
    // Brings the four diagonal copies to the same distance r as the straight ones, so the halo is
    // equally wide all round.
    const double d = r * std::sqrt(0.5);
    const QPointF around[] = {{-r, 0}, {r, 0}, {0, -r}, {0, r}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    g.setFont(font);
    // Continues where the objects ended, which relies on paint having set the total to objects
    // plus captions: with 100 objects and 30 captions the total is 130 and this starts at 100.
    qint64 done = steps.total - static_cast<qint64>(captions.size());
    for (const Caption& caption : captions) {
        if (!steps.at(done++)) {
            return;
        }
        // The caption gives the middle of its top, while drawText wants the left end of the
        // baseline, hence half the width to the left and the ascent down.
        const QPointF at(caption.at.x() - metrics.horizontalAdvance(caption.text) / 2.0,
                         caption.at.y() + metrics.ascent());
        g.setPen(QColor(255, 255, 255));
        for (const QPointF& offset : around) {
            g.drawText(at + offset, caption.text);
        }
        g.setPen(kInk);
        g.drawText(at, caption.text);
    }
}

// The disc is slightly see-through, so the site under it is not lost altogether. North is in
// degrees clockwise from the top, which is also how QPainter::rotate turns on a page whose y grows
// downward, so the angle is used unchanged.
void drawNorth(QPainter& g, const QRectF& disc, double north, double dpi) {
    const QPointF centre = disc.center();
    const double r = disc.width() / 2.0;
    g.setPen(QPen(kInk, 0.25 * dpi / 25.4));
    g.setBrush(QColor(255, 255, 255, 220));
    g.drawEllipse(disc);
    g.save();
    g.translate(centre);
    g.rotate(north);
    // Drawn pointing up in shares of the radius, with a notch in the tail, and turned by the
    // rotation above.
    const QPolygonF arrow({QPointF(0, -0.5 * r), QPointF(0.28 * r, 0.45 * r), QPointF(0, 0.25 * r),
                           QPointF(-0.28 * r, 0.45 * r)});
    g.setPen(Qt::NoPen);
    g.setBrush(kInk);
    g.drawPolygon(arrow);
    g.restore();
    // The letter stays upright beyond the arrow's tip.
    const double angle = north * M_PI / 180.0;
    // The minus sign is for y growing downward: north 0 puts the letter above the centre, north 90
    // to its right at 0.76 of the radius.
    const QPointF letter(centre.x() + std::sin(angle) * 0.76 * r,
                         centre.y() - std::cos(angle) * 0.76 * r);
    const QFont font = fontOf(8.0, dpi, true);
    const QFontMetricsF metrics(font);
    g.setFont(font);
    g.setPen(kInk);
    //: The letter by the course sheet's north arrow: the initial of North.
    const QString initial = QCoreApplication::translate("CourseSheet", "N");
    // Centres the box from ascent to descent on the point: the baseline lies below the middle by
    // half their difference.
    g.drawText(QPointF(letter.x() - metrics.horizontalAdvance(initial) / 2.0,
                       letter.y() + (metrics.ascent() - metrics.descent()) / 2.0),
               initial);
}
}  // namespace

QPageLayout CourseSheet::pageLayout(const MapDocument& map) {
    const SheetSettings& sheet = map.course().sheet;
    // A page name that is neither "A4" nor "A3" gives Letter, and an orientation that is neither
    // "landscape" nor "auto" gives portrait. A square site under "auto" is portrait too, since its
    // width must exceed its height.
    const QPageSize::PageSizeId id = sheet.page == QLatin1String("A4")   ? QPageSize::A4
                                     : sheet.page == QLatin1String("A3") ? QPageSize::A3
                                                                         : QPageSize::Letter;
    const QRectF site = siteOf(map);
    const bool landscape =
        sheet.orientation == QLatin1String("landscape") ||
        (sheet.orientation == QLatin1String("auto") && site.width() > site.height());
    // The layout has no margins of its own because paint insets its content by kMarginMm; margins
    // here would be added to that.
    return QPageLayout(QPageSize(id), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

// Without a section the whole map is painted; a section can narrow the area, the cones counted and
// the heading, and adds pylon numbers. The order matters: the headings' height and the legend's
// number of rows must be known before the map area, and the map area before the scale.
CourseSheet::Layout CourseSheet::paint(QPainter& g, const MapDocument& map, const QRectF& page,
                                       double dpi, Progress* progress, const Section* section) {
    Layout layout;
    layout.page = page;
    const double mm = dpi / 25.4;
    const SheetSettings& sheet = map.course().sheet;
    const SiteScale& siteScale = map.course().scale;
    const QRectF inner =
        page.adjusted(kMarginMm * mm, kMarginMm * mm, -kMarginMm * mm, -kMarginMm * mm);
    // Undone at both ways out, the cancelled one and the normal one, so the caller gets its
    // painter back as it was.
    g.save();
    g.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                     QPainter::TextAntialiasing);

    // The title and subtitle.
    double top = inner.top();
    // Each heading takes its height off the top of the page. An empty text takes no room and
    // leaves its place in the layout untouched, and one too long for the page is cut with an
    // ellipsis.
    const auto heading = [&](const QString& text, const QFont& font, QRectF& place) {
        if (text.isEmpty()) {
            return;
        }
        const QFontMetricsF metrics(font);
        place = QRectF(inner.left(), top, inner.width(), metrics.height());
        g.setFont(font);
        g.setPen(kInk);
        g.drawText(QPointF(inner.left(), top + metrics.ascent()),
                   metrics.elidedText(text, Qt::ElideRight, inner.width()));
        top += metrics.height();
    };
    heading(sheet.title, fontOf(kTitlePt, dpi, true), layout.title);
    heading(sheet.subtitle, fontOf(kSubtitlePt, dpi), layout.subtitle);
    if (section) {
        QRectF place;
        heading(section->heading, fontOf(kSubtitlePt, dpi, true), place);
    }
    if (top > inner.top()) {
        top += kGapMm * mm;
    }

    // The legend's entries flow in rows across the page.
    std::vector<CanvasObjectRef> counted;
    // Only a section with counted set limits the legend to its own objects; the overview page of a
    // setup PDF counts the whole map.
    if (section && section->counted) {
        for (const std::size_t index : section->objects) {
            if (index < map.objects().size()) {
                counted.push_back(map.objects()[index]);
            }
        }
    }
    const ConeCount count(section && section->counted ? counted : map.objects());
    const QFont legendFont = fontOf(kLegendPt, dpi);
    const QFontMetricsF legendMetrics(legendFont);
    // Made before the map is drawn, as the number of rows the entries need decides how much height
    // the map loses.
    layout.legend = legend(map, count);
    const bool hasLine = map.course().line.size() >= 2;
    const SiteFeatures::Features& features = map.course().features;
    int rows = 1;
    {
        double x = inner.left();
        for (LegendEntry& entry : layout.legend) {
            const double pictureWidth = entry.kind ? (kLegendPictureMm + 1.5) * mm : 0.0;
            const double width = pictureWidth + legendMetrics.horizontalAdvance(entry.text);
            // The first entry in a row is placed even when it is wider than the page; without that
            // test it would wrap and leave an empty row behind.
            if (x > inner.left() && x + width > inner.right()) {
                x = inner.left();
                ++rows;
            }
            entry.picture =
                entry.kind ? QRectF(x, 0, kLegendPictureMm * mm, kLegendPictureMm * mm) : QRectF();
            entry.label = QRectF(x + pictureWidth, 0, legendMetrics.horizontalAdvance(entry.text),
                                 legendMetrics.height());
            entry.picture.moveTop((rows - 1) * kLegendRowMm * mm);  // rows from 0, placed below
            entry.label.moveTop((rows - 1) * kLegendRowMm * mm);
            x += width + 5.0 * mm;
        }
    }
    // Two rows of legend take 2 * 8 + 10 = 26 mm with the scale row.
    const double footer = rows * kLegendRowMm * mm + kScaleRowMm * mm;
    const double footerTop = inner.bottom() - footer;
    // At least 10 mm high however many rows the legend has, so the scale worked out from it stays
    // positive.
    layout.mapArea = QRectF(inner.left(), top, inner.width(),
                            std::max(10.0 * mm, footerTop - kGapMm * mm - top));

    // Where the site goes: fitted, or at the chosen scale, in the middle of its area.
    const bool part = section && !section->area.isEmpty();
    const QRectF site = part ? section->area : siteOf(map);
    // Page pixels to a map pixel, the smaller of the two fits so that the whole site shows: a 2000
    // by 1000 area and a 1000 by 1000 site give min(2, 1) = 1.
    double scale =
        std::min(layout.mapArea.width() / site.width(), layout.mapArea.height() / site.height());
    // Pages for part of the course are fitted even when a ratio is chosen. Otherwise dpi / 0.0254
    // is the pixels in a metre of paper: at 300 dpi, 10 map pixels to the metre and 1:1000, the
    // scale is 300 / (0.0254 * 10 * 1000) = 1.18.
    if (siteScale.isSet() && sheet.ratio > 0 && !part) {
        // Held to what a page can show: from the whole site in a speck to a pixel a page wide.
        scale =
            std::clamp(dpi / (0.0254 * siteScale.pixelsPerMetre * static_cast<double>(sheet.ratio)),
                       scale * 1e-3, page.width());
    }
    // Solves page = map * scale + offset for the site's centre landing on the area's centre.
    const QPointF offset = layout.mapArea.center() - site.center() * scale;
    layout.mapToPage = QTransform(scale, 0.0, 0.0, scale, offset.x(), offset.y());
    // Worked back from the scale in use, so a fitted or clamped sheet states the ratio it really
    // has and not the one asked for.
    if (siteScale.isSet()) {
        layout.ratio = dpi / (0.0254 * siteScale.pixelsPerMetre * scale);
    }

    // A second save, for the clip alone: the frame, arrow and legend that follow must be drawn
    // without it.
    g.save();
    g.setClipRect(layout.mapArea);
    if (!map.background().isNull()) {
        drawSite(g, map.background(), layout.mapToPage, layout.mapArea, dpi);
    }
    // The site's features and the driving line above the site and below the objects, drawn as
    // on screen at a quarter of a millimetre to the screen pixel.
    if (!features.empty()) {
        // With the transform combined into the painter, features are drawn in map pixels. Dividing
        // by the scale cancels its effect on line widths: at 300 dpi and a scale of 1.18, 0.25 mm
        // is 2.95 page pixels, or 2.5 map pixels.
        g.save();
        g.setTransform(layout.mapToPage, true);
        FeatureDrawing::draw(g, features, 0.25 * mm / scale, siteScale);
        g.restore();
    }
    if (hasLine) {
        const std::vector<QPointF> curve =
            DrivingLine::curve(map.course().line, 2.0, DrivingLine::kMostDrawnPoints);
        g.save();
        g.setTransform(layout.mapToPage, true);
        MapRenderer::drawDrivingLine(g, curve, map.course().line, 0.25 * mm / scale);
        g.restore();
    }
    // Objects, then one unit for each caption.
    SheetSteps steps{progress, static_cast<qint64>(map.objects().size()) * 2};
    std::vector<Caption> captions =
        drawObjects(g, map, layout.mapToPage, layout.mapArea, dpi, steps);
    // Must come before drawCaptions, which takes its starting count from this total.
    steps.total = static_cast<qint64>(map.objects().size()) + static_cast<qint64>(captions.size());
    if (!steps.stopped) {
        drawCaptions(g, captions, dpi, steps);
    }
    // Last inside the clip, so the numbers lie over objects and captions alike.
    if (!steps.stopped && section && !section->numbers.empty()) {
        drawPylonNumbers(g, map, section->numbers, layout.mapToPage, layout.mapArea, dpi);
    }
    g.restore();
    // The clip's save has been undone by now, so this branch restores only the outer one. The
    // layout goes back with what was worked out so far, and the callers drop the drawing.
    if (steps.stopped) {
        g.restore();
        layout.cancelled = true;
        return layout;
    }
    // Drawn after the clip is lifted, which would otherwise cut off the outer half of the line.
    g.setPen(QPen(kFaint, 0.3 * mm));
    g.setBrush(Qt::NoBrush);
    g.drawRect(layout.mapArea);

    const double radius = kNorthRadiusMm * mm;
    layout.north = QRectF(layout.mapArea.right() - 2.0 * mm - 2.0 * radius,
                          layout.mapArea.top() + 2.0 * mm, 2.0 * radius, 2.0 * radius);
    drawNorth(g, layout.north, sheet.north, dpi);

    // The legend below the site.
    g.setFont(legendFont);
    const double legendTop = footerTop;
    // Until here the entries' places count from the top of the legend; this moves them to the
    // page, so the returned layout holds page positions. Labels are also centred on the height of
    // the picture.
    for (LegendEntry& entry : layout.legend) {
        entry.picture.translate(0, legendTop);
        entry.label.translate(0,
                              legendTop + (kLegendPictureMm * mm - legendMetrics.height()) / 2.0);
        if (entry.kind) {
            const QImage& picture = entry.kind->picture();
            QSizeF fitted =
                QSizeF(picture.size()).scaled(entry.picture.size(), Qt::KeepAspectRatio);
            QRectF place(QPointF(), fitted);
            place.moveCenter(entry.picture.center());
            g.drawImage(place, picture);
        }
        g.setPen(kInk);
        g.drawText(QPointF(entry.label.left(), entry.label.top() + legendMetrics.ascent()),
                   entry.text);
    }

    // The scale bar and the scale on paper; the program's name at the right.
    const double row = inner.bottom() - kScaleRowMm * mm;
    const QFont small = fontOf(kSmallPt, dpi);
    const QFontMetricsF smallMetrics(small);
    g.setFont(small);
    if (siteScale.isSet()) {
        const QString& unit = siteScale.unit;
        // Page pixels to one metre or foot. With a scale of 1.18 and 10 map pixels to the metre, a
        // metre takes 11.8 and a foot 11.8 * 0.3048 = 3.6.
        const double perUnit = scale * siteScale.pixelsPerMetre * SiteScale::metresPer(unit);
        // The bar may take a third of the width but no more than 60 mm. At 300 dpi 60 mm is 709
        // pixels, so at 3.6 pixels to the foot there is room for 197 ft and the bar becomes 100 ft
        // long.
        const double length = scaleBarLength(std::min(inner.width() / 3.0, 60.0 * mm) / perUnit);
        if (length > 0.0) {
            const double barHeight = 1.6 * mm;
            const QPointF start(inner.left(), row + 2.0 * mm);
            layout.scaleBar = QLineF(start, start + QPointF(length * perUnit, 0.0));
            layout.scaleBarLength = length;
            layout.scaleBarText = lengthText(length, unit);
            const double quarter = layout.scaleBar.length() / 4.0;
            g.setPen(QPen(kInk, 0.2 * mm));
            // Four equal parts, black and white in turn, so quarters of the length can be read off
            // the bar.
            for (int i = 0; i < 4; ++i) {
                g.setBrush(i % 2 == 0 ? kInk : QColor(Qt::white));
                g.drawRect(QRectF(start.x() + i * quarter, start.y(), quarter, barHeight));
            }
            const double textY = start.y() + barHeight + 0.8 * mm + smallMetrics.ascent();
            g.drawText(QPointF(start.x(), textY), QStringLiteral("0"));
            g.drawText(QPointF(layout.scaleBar.x2() -
                                   smallMetrics.horizontalAdvance(layout.scaleBarText) / 2.0,
                               textY),
                       layout.scaleBarText);
            //: The scale of the sheet on paper: "Scale 1:1000".
            layout.ratioText =
                tr("Scale 1:%1")
                    .arg(QString::number(static_cast<qint64>(std::llround(layout.ratio))));
            g.drawText(QPointF(layout.scaleBar.x2() +
                                   smallMetrics.horizontalAdvance(layout.scaleBarText) + 6.0 * mm,
                               start.y() + barHeight),
                       layout.ratioText);
        }
    } else {
        g.setPen(kFaint);
        g.drawText(QPointF(inner.left(), row + 2.0 * mm + smallMetrics.ascent()),
                   tr("No scale set"));
    }
    g.setPen(kFaint);
    const QString program = MapExport::title();
    g.drawText(QPointF(inner.right() - smallMetrics.horizontalAdvance(program),
                       inner.bottom() - smallMetrics.descent()),
               program);
    g.restore();
    return layout;
}

// The entries come without places, which paint fills in. A null kind marks a line of text with no
// picture.
std::vector<CourseSheet::LegendEntry> CourseSheet::legend(const MapDocument& map,
                                                          const ConeCount& count) {
    std::vector<LegendEntry> entries;
    const SiteScale& siteScale = map.course().scale;
    for (int i = 0; i < ConeCount::kKinds; ++i) {
        if (count.at(i) > 0) {
            const ObjectKind* kind = ConeCount::order()[static_cast<size_t>(i)];
            entries.push_back(
                {kind,
                 count.at(i),
                 //: A legend line of the course sheet: a kind and how many of it there are,
                 //: "Orange cones: 12".
                 tr("%1: %2").arg(ConeCount::plural(*kind), QString::number(count.at(i))),
                 {},
                 {}});
        }
    }
    // Added even when the count is 0, so the legend has at least this one entry.
    entries.push_back({nullptr,
                       count.total(),
                       //: The legend's count of all cones and arrows.
                       tr("Total: %1").arg(count.total()),
                       {},
                       {}});
    // The driving line, with its figures when the map has a run.
    const bool hasLine = map.course().line.size() >= 2;
    if (hasLine) {
        QString text = tr("Driving line (dashed)");
        // A line can exist without a run, and then the entry keeps the plain text without figures.
        if (const auto& run = map.lineRun()) {
            const QString unit = Distances::shownUnit(siteScale);
            //: The legend's line of the driving line: its length, the estimated run time in
            //: seconds and the top speed.
            text = tr("Driving line (dashed): %1, about %2 s, top %3")
                       .arg(DrivingLine::lengthText(run->length, unit))
                       .arg(run->runTime, 0, 'f', 1)
                       .arg(DrivingLine::speedText(run->topSpeed, unit));
        }
        entries.push_back({nullptr, 0, text, {}, {}});
    }
    // The site's features, each kind counted.
    const SiteFeatures::Features& features = map.course().features;
    if (!features.hazards.empty()) {
        entries.push_back({nullptr, 0, tr("Hazards: %1").arg(features.hazards.size()), {}, {}});
    }
    if (!features.stations.empty()) {
        entries.push_back(
            {nullptr, 0, tr("Worker stations: %1").arg(features.stations.size()), {}, {}});
    }
    if (!features.timing.empty()) {
        // One name for each device in the map's order, repeats included: two sets of start lights
        // are listed twice.
        QStringList names;
        for (const SiteFeatures::Timing& timing : features.timing) {
            names << timingListed(timing.kind);
        }
        //: The legend's line of the timing equipment: "Timing: start lights, finish lights".
        entries.push_back(
            {nullptr, 0, tr("Timing: %1").arg(names.join(QStringLiteral(", "))), {}, {}});
    }
    if (features.cable.size() >= 2) {
        entries.push_back(
            {nullptr,
             0,
             tr("Timing cable: %1")
                 .arg(Distances::text(SiteFeatures::pathLength(features.cable), siteScale)),
             {},
             {}});
    }
    return entries;
}

// Gives a null image both when the picture cannot be allocated and when the progress stops it; the
// caller tells them apart by cancelled in the layout, which is not written in the first case.
QImage CourseSheet::render(const MapDocument& map, int dpi, Layout* layout, Progress* progress) {
    const QRect page = pageLayout(map).fullRectPixels(dpi);
    QImage image(page.size(), QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    // A new QImage holds undefined pixels, and paint draws no background of its own.
    image.fill(Qt::white);
    // Stored with the image so that it has the paper's size when printed: 300 dpi is 300 / 0.0254
    // = 11811 dots to the metre.
    const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    QPainter painter(&image);
    const Layout drawn = paint(painter, map, QRectF(image.rect()), dpi, progress);
    if (layout) {
        *layout = drawn;
    }
    if (drawn.cancelled) {
        return {};
    }
    return image;
}

// The limit counts UTF-16 units and includes the ellipsis, so the result is never longer than
// kCaptionChars.
QString CourseSheet::sheetCaption(const QString& caption) {
    if (caption.size() <= kCaptionChars) {
        return caption;
    }
    qsizetype kept = kCaptionChars - 1;
    if (caption.at(kept - 1).isHighSurrogate()) {
        --kept;  // a character is kept whole or not at all
    }
    return caption.left(kept) + QChar(0x2026);
}

bool CourseSheet::writePdf(const MapDocument& map, const QString& path, QString* error,
                           Progress* progress) {
    return failOnNoMemory(error, tr(kNoMemory),
                          [&] { return writePdfPage(map, path, error, progress); });
}

bool CourseSheet::writePng(const MapDocument& map, const QString& path, QString* error,
                           Progress* progress) {
    return failOnNoMemory(error, tr(kNoMemory),
                          [&] { return writePngPicture(map, path, error, progress); });
}

bool CourseSheet::writePdfPage(const MapDocument& map, const QString& path, QString* error,
                               Progress* progress) {
    // Stands only for the number of pages: with sections false, writePdfPages hands paint a null
    // section and the whole sheet is drawn.
    Section whole;
    return writePdfPages(map, {&whole, 1}, false, path, error, progress);
}

// One page for each entry in pages, all with the same paper and orientation. The progress starts
// again from 0 on each page, as paint counts its own units.
bool CourseSheet::writePdfPages(const MapDocument& map, std::span<const Section> pages,
                                bool sections, const QString& path, QString* error,
                                Progress* progress) {
    if (!map.hasBackground()) {
        setError(error, tr(kNoBackground));
        return false;
    }
    QByteArray bytes;
    {
        // The inner block ends the writer and the buffer before the bytes are used below.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        // The resolution has to match the dpi given to paint, since pdf.width() and pdf.height()
        // are measured in it; a mismatch would draw every millimetre at the wrong size.
        pdf.setResolution(kPdfDpi);
        pdf.setPageLayout(pageLayout(map));
        pdf.setCreator(MapExport::title());
        pdf.setTitle(map.course().sheet.title);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            setError(error, tr("The PDF could not be made."));
            return false;
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Beginning the painter already opens the first page, so a new one is asked for only
            // from the second on.
            if (i > 0) {
                pdf.newPage();
            }
            const Layout drawn = paint(painter, map, QRectF(0, 0, pdf.width(), pdf.height()),
                                       kPdfDpi, progress, sections ? &pages[i] : nullptr);
            if (drawn.cancelled) {
                painter.end();
                setError(error, QString::fromLatin1(kCancelled));
                return false;
            }
        }
        // Ending the painter completes the PDF; without it the bytes would lack the document's
        // closing parts.
        painter.end();
    }
    return TextFile::writeReplace(path, bytes, error);
}

// Gives the overview page first and then one page for each section, or an empty list with the
// reason in error when the check reports a problem or the map has no run.
std::vector<CourseSheet::Section> CourseSheet::setupSections(const MapDocument& map, int sections,
                                                             QString* error) {
    const CourseCheck::Result check =
        CourseCheck::check(map, map.course().rules, QStringLiteral("m"));
    const std::optional<DrivingLine::Run>& run = map.lineRun();
    if (!check.problem.isEmpty() || !run) {
        setError(error,
                 check.problem.isEmpty() ? tr("The map has no driving line.") : check.problem);
        return {};
    }
    sections = std::clamp(sections, 1, kMostSections);
    // The check and the run give positions in metres; multiplying by this turns them into the map
    // pixels that a section's area is in.
    const double perMetre = check.pixelsPerMetre;
    const std::size_t cones = check.cones.size();
    std::vector<Section> pages;
    Section overview;
    //: The heading of the first setup sheet: "Setup: the whole course, 4 sections, 62 cones".
    overview.heading =
        tr("Setup: the whole course, %1, %2")
            .arg(sections == 1 ? tr("%1 section").arg(sections) : tr("%1 sections").arg(sections),
                 cones == 1 ? tr("%1 cone").arg(cones) : tr("%1 cones").arg(cones));
    // Its area is left empty, which paint reads as the whole site.
    overview.numbers = check.numbers;
    pages.push_back(overview);
    const double length = run->length;
    for (int k = 0; k < sections; ++k) {
        // Sections are equal in distance along the line, not in cones: 300 m in 4 sections gives 0
        // to 75, 75 to 150 and so on. One section's end is computed by the same expression as the
        // next one's start, so no gap opens between them.
        const double from = length * k / sections;
        const double to = length * (k + 1) / sections;
        const bool last = k + 1 == sections;
        Section page;
        page.counted = true;
        page.numbers = check.numbers;
        QRectF area;
        int first = 0;
        int final = 0;
        for (const CourseCheck::Cone& cone : check.cones) {
            // The end is left out, so a cone at exactly 75 m belongs to the second section only.
            // The last section has no upper limit and takes cones level with the finish or beyond
            // it.
            if (cone.along >= from && (cone.along < to || last)) {
                page.objects.push_back(cone.object);
                // A size of 1 by 1 is needed because uniting a QRectF with a null rectangle
                // ignores it, and a bare point would not widen the area.
                area |= QRectF(cone.at * perMetre, QSizeF(1, 1));
                // Zero means no cone met yet. The heading names the first and last cone in the
                // check's order, not the lowest and highest number.
                first = first == 0 ? cone.number : first;
                final = cone.number;
            }
        }
        // The line's own points count as well, both ends included, so the page shows the whole
        // stretch even where it has few cones or none.
        for (std::size_t i = 0; i < run->points.size(); ++i) {
            if (run->distance[i] >= from && run->distance[i] <= to) {
                area |= QRectF(run->points[i] * perMetre, QSizeF(1, 1));
            }
        }
        // Room around it for the cones' pictures and numbers.
        const double margin = std::max(40.0, 0.1 * std::max(area.width(), area.height()));
        page.area = area.adjusted(-margin, -margin, margin, margin);
        page.heading = first > 0 ? tr("Section %1 of %2: cones %3 to %4")
                                       .arg(k + 1)
                                       .arg(sections)
                                       .arg(first)
                                       .arg(final)
                                 : tr("Section %1 of %2: no cones").arg(k + 1).arg(sections);
        pages.push_back(std::move(page));
    }
    return pages;
}

bool CourseSheet::writeSetupPdf(const MapDocument& map, int sections, const QString& path,
                                QString* error, Progress* progress) {
    if (!map.hasBackground()) {
        setError(error, tr(kNoBackground));
        return false;
    }
    // An empty list means setupSections has already put the reason in error, so nothing is added
    // here.
    const std::vector<Section> pages = setupSections(map, sections, error);
    if (pages.empty()) {
        return false;
    }
    return failOnNoMemory(error, tr(kNoMemory),
                          [&] { return writePdfPages(map, pages, true, path, error, progress); });
}

bool CourseSheet::writePngPicture(const MapDocument& map, const QString& path, QString* error,
                                  Progress* progress) {
    if (!map.hasBackground()) {
        setError(error, tr(kNoBackground));
        return false;
    }
    Layout drawn;
    const QImage sheet = render(map, kPngDpi, &drawn, progress);
    if (sheet.isNull()) {
        // A null picture has two causes, and the layout's cancelled flag decides which one is
        // reported.
        setError(error, drawn.cancelled ? QString::fromLatin1(kCancelled) : tr(kNoMemory));
        return false;
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(sheet)) {
            setError(error, writer.errorString());
            return false;
        }
    }
    return TextFile::writeReplace(path, bytes, error);
}

// Finds the longest round length, 1, 2 or 5 times a power of ten, that fits into most.
double CourseSheet::scaleBarLength(double most) {
    // Written as a negated comparison so that NaN is turned away as well; paint draws no bar for
    // 0.
    if (!(most > 0.0) || !std::isfinite(most)) {
        return 0.0;
    }
    // For 197 the power is 100: 500 and 200 are too long, so 100 is taken. For 60 it is 10, and 50
    // fits at once.
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (const double factor : {5.0, 2.0, 1.0}) {
        // The small allowance keeps a length that should fit exactly from being lost to rounding,
        // such as 50 when most comes out a hair below it.
        if (factor * power <= most * (1.0 + 1e-9)) {
            return factor * power;
        }
    }
    return power;
}
