// Compares the web page as headless Chromium shows it with the JPEG export of the same map.
//
//   web_compare make MAP          writes the map the browser test exports
//   web_compare compare JPEG SHOT MAP LEFT TOP WIDTH
//
// compare takes the JPEG export, the page's screenshot, the map and where the page's view of the
// site begins on the screen and how wide it is (the view reaches the screenshot's bottom). It
// fits the site into the view as the page's Fit does, scales the export to that size, and finds
// each object of the map in the screenshot: where its picture matches the export's best, which
// must be within 2 pixels of where the export has it, with colours within a tolerance. The
// whole site must match within a looser tolerance (captions and the driving line are drawn by
// other hands). As a check of the check, an export moved by 6 pixels must not match.
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>

#include "document/MapDocument.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "support/WebMap.h"

namespace {
// Mean difference per channel (0 to 255) between a patch of a and the same-sized one of b.
double difference(const QImage& a, QRect patch, const QImage& b, QPoint at) {
    double sum = 0.0;
    qint64 count = 0;
    for (int y = 0; y < patch.height(); ++y) {
        const int ay = patch.top() + y;
        const int by = at.y() + y;
        if (ay < 0 || ay >= a.height() || by < 0 || by >= b.height()) {
            return 255.0;
        }
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(ay));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(by));
        for (int x = 0; x < patch.width(); ++x) {
            const int ax = patch.left() + x;
            const int bx = at.x() + x;
            if (ax < 0 || ax >= a.width() || bx < 0 || bx >= b.width()) {
                return 255.0;
            }
            sum += std::abs(qRed(la[ax]) - qRed(lb[bx])) +
                   std::abs(qGreen(la[ax]) - qGreen(lb[bx])) +
                   std::abs(qBlue(la[ax]) - qBlue(lb[bx]));
            ++count;
        }
    }
    return count > 0 ? sum / (3.0 * count) : 255.0;
}

struct Found {
    int misplaced = 0;
    double worstOffset = 0.0;
    double worstDifference = 0.0;
};

constexpr double kObjectTolerance = 28.0;
constexpr double kSiteTolerance = 10.0;
constexpr int kSearch = 4;

// Finds each object of the map in the shot; `shift` moves the export's places (for the check of
// the check).
Found findObjects(const MapDocument& map, const QImage& fitted, const QImage& shot, QPointF origin,
                  double k, int shift) {
    Found found;
    for (const CanvasObjectRef& object : map.objects()) {
        const QRectF box(object->Left * k, object->Top * k, object->Width() * k,
                         object->Height() * k);
        QRectF inner(QPointF(), box.size() * 0.6);
        inner.moveCenter(box.center());
        const QRect patch = inner.toAlignedRect().translated(shift, 0);
        const QPoint at = (inner.topLeft() + origin).toPoint();
        double best = 1e9;
        QPoint bestOffset;
        for (int dy = -kSearch; dy <= kSearch; ++dy) {
            for (int dx = -kSearch; dx <= kSearch; ++dx) {
                const double d = difference(fitted, patch, shot, at + QPoint(dx, dy));
                if (d < best - 1e-9) {
                    best = d;
                    bestOffset = QPoint(dx, dy);
                }
            }
        }
        const double offset = std::max(std::abs(bestOffset.x()), std::abs(bestOffset.y()));
        if (offset > 2 || best > kObjectTolerance) {
            ++found.misplaced;
        }
        found.worstOffset = std::max(found.worstOffset, offset);
        found.worstDifference = std::max(found.worstDifference, best);
    }
    return found;
}

int compare(const QStringList& args) {
    const QImage exported = QImage(args[0]).convertToFormat(QImage::Format_RGB32);
    const QImage shot = QImage(args[1]).convertToFormat(QImage::Format_RGB32);
    MapFile::Content content;
    QString error;
    if (exported.isNull() || shot.isNull() || !MapFile::readFile(args[2], content, &error)) {
        std::fprintf(stderr, "cannot read the export, the screenshot or the map %s\n",
                     qPrintable(error));
        return 1;
    }
    MapDocument map;
    MapFile::load(map, std::move(content));
    const double left = args[3].toDouble();
    const double top = args[4].toDouble();
    const double width = args[5].toDouble();
    const double height = shot.height() - top;
    const double W = exported.width();
    const double H = exported.height();
    const double k = std::min(width / W, height / H);
    const QPointF origin(left + (width - W * k) / 2.0, top + (height - H * k) / 2.0);
    const QImage fitted = exported.scaled(qRound(W * k), qRound(H * k), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
    const Found found = findObjects(map, fitted, shot, origin, k, 0);
    const double site = difference(fitted, fitted.rect(), shot, origin.toPoint());
    std::printf(
        "scale %.4f at %.1f,%.1f: %d of %zu objects misplaced, worst offset %.0f px, worst "
        "difference %.1f; the site differs by %.1f\n",
        k, origin.x(), origin.y(), found.misplaced, map.objects().size(), found.worstOffset,
        found.worstDifference, site);
    const Found moved = findObjects(map, fitted, shot, origin, k, 6);
    std::printf("moved 6 px: %d misplaced\n", moved.misplaced);
    if (moved.misplaced < static_cast<int>(map.objects().size()) / 2) {
        std::fprintf(stderr, "the comparison does not see objects moved by 6 pixels\n");
        return 1;
    }
    return found.misplaced == 0 && site <= kSiteTolerance ? 0 : 1;
}
}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("make")) {
        MapDocument map;
        WebMap::fill(map);
        QString error;
        if (!MapFileWriter::write(map, args[1], &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (args.size() == 7 && args[0] == QLatin1String("compare")) {
        return compare(args.mid(1));
    }
    std::fprintf(stderr, "usage: web_compare make MAP | compare JPEG SHOT MAP LEFT TOP WIDTH\n");
    return 2;
}
