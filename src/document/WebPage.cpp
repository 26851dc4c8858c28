/*
 * Turns a map document into one self-contained HTML page: the site picture as an embedded JPEG, an
 * SVG drawing over it, a legend, and a script that pans and zooms. The drawing and the legend are
 * built first, because their byte count decides how much of the caller's limit is left for the
 * JPEG. Building them also collects the object pictures as shared definitions, so these can be
 * joined to the page only once both are complete. The drawing stays in map pixels even when the
 * embedded picture was shrunk. An empty byte array stands for failure from the encoder up to the
 * public calls.
 */
#include "document/WebPage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/ConeCount.h"
#include "document/CourseCheck.h"
#include "document/CourseSheet.h"
#include "document/DrivingLine.h"
#include "document/MapDocument.h"
#include "document/ObjectKinds.h"
#include "document/OutOfMemory.h"
#include "platform/TextFile.h"

namespace {
// Callers may pass null when they don't want the reason; it is then dropped.
void setError(QString* error, const QString& reason) {
    if (error) {
        *error = reason;
    }
}

// The quality, size and byte count of the last site picture that fitted its budget. siteJpeg sets
// it on success only, so a failed page leaves the earlier values standing.
WebPage::Embedded gLastEmbedded;

// A text as HTML: safe between tags and inside a quoted attribute alike.
QByteArray escaped(const QString& text) {
    // Works on UTF-16 units. The two halves of a character outside the basic plane both take the
    // default branch and stay side by side, so the conversion to UTF-8 at the end still sees a
    // whole pair.
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                out += QLatin1String("&amp;");
                break;
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'>':
                out += QLatin1String("&gt;");
                break;
            case u'"':
                out += QLatin1String("&quot;");
                break;
            case u'\'':
                out += QLatin1String("&#39;");
                break;
            // HTML doesn't allow a NUL character, so the Unicode replacement character takes its
            // place.
            case u'\0':
                out += QChar(0xFFFD);
                break;
            default:
                out += c;
        }
    }
    return out.toUtf8();
}

// A coordinate to a tenth of a map pixel, without a needless ".0".
QByteArray num(double value) {
    // SVG can't read "nan" or "inf" as a number, and one such word would spoil the attribute it
    // stands in.
    if (!std::isfinite(value)) {
        return QByteArrayLiteral("0");
    }
    // 12.34 becomes "12.3", and 12.0 becomes "12.0" and then "12". Thousands of coordinates may be
    // written, so the two bytes saved on each count towards the room for the site picture.
    QByteArray text = QByteArray::number(value, 'f', 1);
    if (text.endsWith(".0")) {
        text.chop(2);
    }
    // A small negative value such as -0.04 rounds to "-0.0", which the step above has cut to "-0".
    if (text == "-0") {
        text = "0";
    }
    return text;
}

// PNG keeps the transparency of the object pictures, which a JPEG would lose. The result is text
// that can go straight into a data address.
QByteArray pngBase64(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(picture);
    return bytes.toBase64();
}

// Gives the raw bytes rather than base64, since siteJpeg compares their size with its budget. An
// empty result means that the encoder wrote nothing.
QByteArray jpegOf(const QImage& picture, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(picture);
    return bytes;
}

// Every eighth band of 16 rows of the picture (whole blocks of the encoder), for guessing what
// the whole picture costs at a quality from an eighth of the work.
constexpr int kSampleRows = 16;
// One band of 16 rows is taken from each 128 rows of the picture.
constexpr int kSampleEvery = 8;
QImage sampleOf(const QImage& picture) {
    // Rounds up, so that a last, partly filled stretch of 128 rows is sampled too. A height of
    // 1000 gives 1127 / 128 = 8 bands, a sample of 128 rows.
    const int bands =
        (picture.height() + kSampleRows * kSampleEvery - 1) / (kSampleRows * kSampleEvery);
    QImage sample(picture.width(), std::max(1, bands) * kSampleRows, picture.format());
    if (sample.isNull()) {
        return {};
    }
    for (int b = 0; b < bands; ++b) {
        for (int r = 0; r < kSampleRows; ++r) {
            // The last band may reach past the bottom of the picture; its last row is then
            // repeated. At a height of 900 the eighth band starts at row 896, and from the fifth
            // row on it reads row 899 again.
            const int from = std::min(picture.height() - 1, b * kSampleRows * kSampleEvery + r);
            // Copies rows as raw bytes, which is why the sample is made with the picture's own
            // width and format. No colour table is carried over; siteJpeg passes only pictures it
            // has already brought to plain RGB.
            std::copy_n(picture.constScanLine(from), picture.bytesPerLine(),
                        sample.scanLine(b * kSampleRows + r));
        }
    }
    return sample;
}

// The site picture as a JPEG of at most `budget` bytes: as large as kMostSide allows, at the
// best of a few qualities that fits, else smaller. Empty when nothing fits.
QByteArray siteJpeg(const QImage& site, qint64 budget) {
    // Must stay ordered from best to worst: both loops below take the first entry that fits as the
    // best one.
    static constexpr int kQualities[] = {75, 60, 45, 30, 20};
    QImage picture = site;
    // The picture is only ever made smaller here; one within the limit keeps its size.
    const int longest = std::max(site.width(), site.height());
    if (longest > WebPage::kMostSide) {
        picture = site.scaled(site.size() * (double(WebPage::kMostSide) / longest),
                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // JPEG has no transparency, so see-through parts are laid on white instead of being left to
    // the encoder. Pictures in other formats, such as those with a colour table, come out as RGB32
    // the same way.
    if (picture.hasAlphaChannel() ||
        (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_RGB888)) {
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        opaque.setDevicePixelRatio(1.0);
        {
            // The inner block ends the painter before the image is assigned to picture, so the
            // image isn't shared while it is still being painted on.
            QPainter painter(&opaque);
            painter.drawImage(0, 0, picture);
        }
        picture = opaque;
    }
    while (!picture.isNull()) {
        // The sample says which quality should fit; the whole picture is encoded once at it,
        // and again a step lower when the guess was short.
        const QImage sample = sampleOf(picture);
        // Blows the sample's byte count up to the whole picture: a height of 1000 with a sample of
        // 128 rows gives 7.8125.
        const double scale = sample.isNull() ? 1.0 : double(picture.height()) / sample.height();
        std::size_t first = 0;
        // Stops one short of the end, so first is always a valid index; the lowest quality is
        // taken without sampling it when none of the others seems to fit. Without a sample the
        // search starts at the best quality.
        for (; first + 1 < std::size(kQualities) && !sample.isNull(); ++first) {
            // The factor 1.03 leaves a margin for the guess. A sample of 100,000 bytes at a scale
            // of 7.8125 counts as about 804,700 bytes, which passes for a budget of 900,000.
            if (jpegOf(sample, kQualities[first]).size() * scale * 1.03 <= double(budget)) {
                break;
            }
        }
        for (std::size_t q = first; q < std::size(kQualities); ++q) {
            QByteArray jpeg = jpegOf(picture, kQualities[q]);
            // An encoder that gives nothing won't do better at another quality or size, so this
            // gives up at once instead of shrinking the picture step by step.
            if (jpeg.isEmpty()) {
                return {};
            }
            // The real size decides, not the guess; a wrong guess costs a further encoding but
            // can't break the budget.
            if (jpeg.size() <= budget) {
                gLastEmbedded = {kQualities[q], picture.width(), picture.height(), jpeg.size()};
                return jpeg;
            }
        }
        // Even the lowest quality is too much: smaller, while the site stays recognisable.
        if (std::max(picture.width(), picture.height()) <= 512) {
            break;
        }
        // 0.7 on each side leaves about half the pixels. A longest side of 2000 goes to 1400, 980,
        // 686 and 480; at 480 the qualities are tried a last time before the loop ends. Each
        // smaller picture is sampled afresh and may get a better quality again.
        picture =
            picture.scaled(picture.size() * 0.7, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {};
}

// The page's style and script, written here and nowhere else; the page's policy names them by
// their hashes, so nothing else can run or style it.
// clang-format off
constexpr char kStyle[] = R"style(
html,body{margin:0;background:#fff;color:#111;font:15px/1.35 sans-serif}
header{padding:6px 10px 2px}
h1{font-size:1.3em;margin:0}
header p{margin:2px 0 0}
#tools{display:flex;flex-wrap:wrap;gap:4px 12px;align-items:center;padding:4px 10px}
#tools label{white-space:nowrap}
#tools button{display:none;font:inherit;min-width:2.6em;min-height:2.2em;padding:0 .6em}
.js #tools button{display:inline-block}
#stage svg{display:block;width:100%;height:auto}
#legend{padding:4px 10px}
#legend summary{font-weight:bold;cursor:pointer;padding:4px 0}
#legend ul{list-style:none;margin:0;padding:0}
#legend li{display:flex;align-items:center;gap:6px;padding:2px 0}
#legend svg{width:22px;height:22px;flex:none}
.made{color:#666;font-size:.85em;margin:8px 0 4px}
.js body{display:flex;flex-direction:column;height:100vh;height:100dvh;overflow:hidden}
.js main{flex:1;display:flex;min-height:0;position:relative}
.js #view{flex:1;position:relative;overflow:hidden;touch-action:none;cursor:grab;background:#d8d8d8}
.js #stage{position:absolute;left:0;top:0;transform-origin:0 0}
.js #legend{width:270px;flex:none;overflow:auto;border-left:1px solid #bbb;box-sizing:border-box}
@media (max-width:700px){
.js #legend{position:absolute;left:0;right:0;bottom:0;width:auto;max-height:60%;border:0;border-top:1px solid #bbb;background:rgba(255,255,255,.94)}
}
body:has(#show-captions:not(:checked)) #captions,
body:has(#show-line:not(:checked)) #line,
body:has(#show-numbers:not(:checked)) #numbers,
body:has(#show-features:not(:checked)) #features{display:none}
)style";
// clang-format on

// clang-format off
constexpr char kScript[] = R"script(
(function () {
  "use strict";
  var d = document, v = d.getElementById("view"), s = d.getElementById("stage");
  var m = s.firstElementChild, W = +m.getAttribute("width"), H = +m.getAttribute("height");
  d.documentElement.classList.add("js");
  m.style.width = W + "px";
  m.style.height = H + "px";
  var k = 1, x = 0, y = 0, f = 1, fitted = true, down = new Map(), pinch = null;
  function show() {
    fitted = false;
    s.style.transform = "translate(" + x + "px," + y + "px) scale(" + k + ")";
  }
  function fit() {
    var r = v.getBoundingClientRect();
    f = Math.min(r.width / W, r.height / H) || 1;
    k = f;
    x = (r.width - W * k) / 2;
    y = (r.height - H * k) / 2;
    show();
    fitted = true;
    v.setAttribute("data-fit", [r.left + x, r.top + y, W * k, H * k].map(function (n) {
      return n.toFixed(2);
    }).join(" "));
    v.setAttribute("data-view", [r.left, r.top, r.width].join(" "));
  }
  function zoom(by, px, py) {
    var n = Math.min(Math.max(k * by, f / 2), Math.max(f * 64, 4));
    x = px - (px - x) * n / k;
    y = py - (py - y) * n / k;
    k = n;
    show();
  }
  function at(e) {
    var r = v.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }
  v.addEventListener("wheel", function (e) {
    e.preventDefault();
    var p = at(e);
    zoom(Math.exp(-e.deltaY * (e.deltaMode ? 0.05 : 0.002)), p[0], p[1]);
  }, { passive: false });
  function pair() {
    var a = Array.from(down.values());
    return {
      gap: Math.hypot(a[0][0] - a[1][0], a[0][1] - a[1][1]),
      c: [(a[0][0] + a[1][0]) / 2, (a[0][1] + a[1][1]) / 2]
    };
  }
  v.addEventListener("pointerdown", function (e) {
    try {
      v.setPointerCapture(e.pointerId);
    } catch (err) {
      /* a pointer that is already gone */
    }
    down.set(e.pointerId, at(e));
    pinch = down.size === 2 ? pair() : null;
  });
  v.addEventListener("pointermove", function (e) {
    if (!down.has(e.pointerId)) return;
    var p = at(e), o = down.get(e.pointerId);
    down.set(e.pointerId, p);
    if (down.size === 1) {
      x += p[0] - o[0];
      y += p[1] - o[1];
      show();
    } else if (down.size === 2) {
      var now = pair();
      if (pinch && pinch.gap > 0) {
        x += now.c[0] - pinch.c[0];
        y += now.c[1] - pinch.c[1];
        zoom(now.gap / pinch.gap, now.c[0], now.c[1]);
      }
      pinch = now;
    }
  });
  function up(e) {
    down.delete(e.pointerId);
    pinch = null;
  }
  v.addEventListener("pointerup", up);
  v.addEventListener("pointercancel", up);
  v.addEventListener("dblclick", function (e) {
    var p = at(e);
    zoom(2, p[0], p[1]);
  });
  function middle(by) {
    var r = v.getBoundingClientRect();
    zoom(by, r.width / 2, r.height / 2);
  }
  d.getElementById("fit").addEventListener("click", fit);
  d.getElementById("zoom-in").addEventListener("click", function () { middle(1.5); });
  d.getElementById("zoom-out").addEventListener("click", function () { middle(1 / 1.5); });
  /* A new size of the window refits the site unless the user has zoomed or moved it. */
  window.addEventListener("resize", function () {
    if (fitted) fit();
  });
  if (window.innerWidth <= 700) d.getElementById("legend").open = false;
  fit();
})();
)script";
// clang-format on

QByteArray hashOf(const char* text) {
    // The hash covers exactly the bytes of the text. The page must therefore put the style and the
    // script between their tags with nothing added, not even a line break, or the browser refuses
    // them.
    return QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Sha256).toBase64();
}

// Hands out ids for the pictures used by the drawing and the legend, and writes each definition
// when its picture is first asked for. It refers to the map without owning it.
struct Builder {
    const MapDocument& map;
    QByteArray out;
    // The embedded pictures, by what they show: an id for each.
    QHash<qint64, int> pictureIds;
    // The definitions written so far. It may still grow with every call of pictureId, so it must
    // not be read before the last user has asked for its id.
    QByteArray defs;

    // The id of the picture's definition: a picture of one map pixel square about its middle,
    // which each use scales to its size, so that a picture is embedded once at every size.
    int pictureId(const QImage& picture) {
        // The cache key is the same for images that share their data, so sharing is found without
        // comparing pixels. Two separate images with equal pixels get a definition each.
        const auto found = pictureIds.constFind(picture.cacheKey());
        if (found != pictureIds.constEnd()) {
            return found.value();
        }
        // The count before the insertion is the new id, so ids run 0, 1, 2 and so on without gaps.
        const int id = static_cast<int>(pictureIds.size());
        pictureIds.insert(picture.cacheKey(), id);
        defs += "<image id=\"p" + QByteArray::number(id) +
                "\" x=\"-.5\" y=\"-.5\" width=\"1\" height=\"1\" preserveAspectRatio=\"none\" "
                "href=\"data:image/png;base64," +
                pngBase64(picture) + "\"/>\n";
        return id;
    }

    // The picture an object is drawn with: its own, which it shares with every object of its
    // kind at its size.
    int objectPicture(const CanvasObject& object) { return pictureId(object.pix->picture()); }

    // The picture the legend shows for a kind: that of its first object.
    int kindPicture(const ObjectKind& kind) {
        // Takes the picture from the map where it can, so that the legend reuses a definition the
        // drawing needs anyway and adds no bytes.
        for (const CanvasObjectRef& object : map.objects()) {
            if (object && object->pix && object->pix->hasPicture() &&
                object->type == QLatin1String(kind.name)) {
                return objectPicture(*object);
            }
        }
        // Reached when no object of the kind on the map has a picture. This adds a new definition,
        // which is why the legend has to be built before the definitions are read.
        return pictureId(kind.picture());
    }
};

// A checkbox that hides its layer through the style's rules alone, so it works without the script.
// The id goes in unescaped and must match the one the style names: "show-line" governs the group
// "line".
void addToggle(QByteArray& out, const char* id, const QString& text, bool on) {
    out += QByteArray("<label><input type=\"checkbox\" id=\"") + id + '"' + (on ? " checked" : "") +
           "> " + escaped(text) + "</label>\n";
}

QByteArray pageOf(const MapDocument& map, QString* error, qint64 mostBytes) {
    if (!map.hasBackground()) {
        setError(error, WebPage::tr(WebPage::kNoBackground));
        return {};
    }
    const QImage& site = map.background();
    const double W = site.width();
    const double H = site.height();
    // Sizes of texts and marks follow the longer side, so that they look alike on small and large
    // site pictures once the page has fitted them to the window.
    const double longest = std::max(W, H);
    const CourseSettings& course = map.course();
    const SheetSettings& sheet = course.sheet;
    Builder b{map, {}, {}, {}};

    // What the map draws over the site, first: its size tells what is left for the picture.
    QByteArray over;
    // The site's features.
    const SiteFeatures::Features& features = course.features;
    const bool hasFeatures = !features.empty();
    if (hasFeatures) {
        // A side of 4000 gives labels of about 26.7 pixels; below 1800 the lower bound of 12
        // holds.
        const double label = std::max(12.0, longest / 150.0);
        over += "<g id=\"features\" font-size=\"" + num(label) +
                "\" paint-order=\"stroke\" stroke-linejoin=\"round\">\n";
        // Writes "x,y x,y" as the points attribute wants it; the space after the last pair is
        // trimmed off.
        const auto points = [](const std::vector<QPointF>& list) {
            QByteArray text;
            for (const QPointF& p : list) {
                text += num(p.x()) + ',' + num(p.y()) + ' ';
            }
            return text.trimmed();
        };
        if (features.cable.size() >= 2) {
            over += "<polyline points=\"" + points(features.cable) +
                    "\" fill=\"none\" stroke=\"#222\" stroke-width=\"2\" stroke-dasharray=\"2 4\" "
                    "vector-effect=\"non-scaling-stroke\"/>\n";
        }
        for (const SiteFeatures::Hazard& hazard : features.hazards) {
            // Such a hazard has nothing to draw, and front() below needs at least one point.
            if (hazard.points.empty()) {
                continue;
            }
            const QByteArray colour = hazard.paddock ? "#8a2be2" : "#d01010";
            const QPointF first = hazard.points.front();
            switch (hazard.shape) {
                case SiteFeatures::Hazard::Shape::Point:
                    // A radius under 4 map pixels, 0 included, is drawn as 4, so that the hazard
                    // can still be seen.
                    over += "<circle cx=\"" + num(first.x()) + "\" cy=\"" + num(first.y()) +
                            "\" r=\"" + num(std::max(hazard.radius, 4.0)) + "\" fill=\"" + colour +
                            "\" fill-opacity=\".35\" stroke=\"" + colour +
                            "\" stroke-width=\"2\" vector-effect=\"non-scaling-stroke\"/>\n";
                    break;
                case SiteFeatures::Hazard::Shape::Line:
                    over += "<polyline points=\"" + points(hazard.points) +
                            "\" fill=\"none\" stroke=\"" + colour +
                            "\" stroke-width=\"3\" vector-effect=\"non-scaling-stroke\"/>\n";
                    break;
                case SiteFeatures::Hazard::Shape::Area:
                    over += "<polygon points=\"" + points(hazard.points) + "\" fill=\"" + colour +
                            "\" fill-opacity=\".25\" stroke=\"" + colour +
                            "\" stroke-width=\"2\" vector-effect=\"non-scaling-stroke\"/>\n";
                    break;
            }
            // The name stands half a label above the first point, for lines and areas too, not at
            // their middle.
            if (!hazard.name.isEmpty()) {
                over += "<text x=\"" + num(first.x()) + "\" y=\"" + num(first.y() - label / 2) +
                        "\" text-anchor=\"middle\" fill=\"" + colour +
                        "\" stroke=\"#fff\" stroke-width=\"3\">" + escaped(hazard.name) +
                        "</text>\n";
            }
        }
        for (const SiteFeatures::Station& station : features.stations) {
            // SVG places text by its baseline, so the number is lowered by 0.35 of its size to sit
            // in the middle of the disc. With a label of 20 the disc has a radius of 18 and the
            // baseline lies 7 below the centre.
            over += "<circle cx=\"" + num(station.at.x()) + "\" cy=\"" + num(station.at.y()) +
                    "\" r=\"" + num(label * 0.9) +
                    "\" fill=\"#ffd400\" stroke=\"#222\" stroke-width=\"1.5\" "
                    "vector-effect=\"non-scaling-stroke\"/><text x=\"" +
                    num(station.at.x()) + "\" y=\"" + num(station.at.y() + label * 0.35) +
                    "\" text-anchor=\"middle\" fill=\"#000\">" +
                    QByteArray::number(station.number) + "</text>\n";
        }
        for (const SiteFeatures::Timing& timing : features.timing) {
            // The square reaches 0.6 of a label to each side of its place, and its name begins a
            // full label to the right of the centre, clear of the square.
            over += "<rect x=\"" + num(timing.at.x() - label * 0.6) + "\" y=\"" +
                    num(timing.at.y() - label * 0.6) + "\" width=\"" + num(label * 1.2) +
                    "\" height=\"" + num(label * 1.2) +
                    "\" fill=\"#0a7d2c\" stroke=\"#fff\" stroke-width=\"1.5\" "
                    "vector-effect=\"non-scaling-stroke\"/><text x=\"" +
                    num(timing.at.x() + label) + "\" y=\"" + num(timing.at.y() + label * 0.35) +
                    "\" fill=\"#0a7d2c\" stroke=\"#fff\" stroke-width=\"3\">" +
                    escaped(SiteFeatures::timingName(timing.kind)) + "</text>\n";
        }
        over += "</g>\n";
    }

    // The driving line, dashed as the window draws it.
    const bool hasLine = course.line.size() >= 2;
    // One point makes no line. The same flag later decides whether the pylon numbers are worked
    // out and whether the line gets its checkbox.
    if (hasLine) {
        const std::vector<QPointF> curve =
            DrivingLine::curve(course.line, 2.0, DrivingLine::kMostDrawnPoints);
        over +=
            "<path id=\"line\" fill=\"none\" stroke=\"rgb(20,50,170)\" stroke-width=\"2.5\" "
            "stroke-dasharray=\"8 6\" vector-effect=\"non-scaling-stroke\" d=\"";
        // Moves to the first point and draws straight pieces to the others, as in "M10 20 L12.5
        // 21".
        for (std::size_t i = 0; i < curve.size(); ++i) {
            over += (i == 0 ? "M" : " L") + num(curve[i].x()) + ' ' + num(curve[i].y());
        }
        over += "\"/>\n";
    }

    // The objects at their places and turns, as the JPEG export places them.
    over += "<g id=\"objects\">\n";
    // What was really drawn, kept for the captions, so that an object skipped below gets no
    // caption either. The pointers are those of the map's objects and hold only while the map
    // keeps them.
    struct Placed {
        QPointF centre;
        const CanvasObject* object;
    };
    std::vector<Placed> placed;
    placed.reserve(map.objects().size());
    for (const CanvasObjectRef& object : map.objects()) {
        if (!object || !object->pix || !object->pix->hasPicture()) {
            continue;
        }
        const PictureShape& pix = *object->pix;
        const QPointF centre(static_cast<double>(object->Left) + pix.X,
                             static_cast<double>(object->Top) + pix.Y);
        // num would write a place that isn't finite as 0 and show the object at the map's edge, so
        // such objects are left out, as are those absurdly far away.
        if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) ||
            std::abs(centre.x()) > 1e9 || std::abs(centre.y()) > 1e9) {
            continue;
        }
        placed.push_back({centre, object.get()});
        // SVG turns by degrees while the angle is in radians: 1.5708 becomes 90.
        const double degrees = PictureShape::drawableAngle(object->rotation) * 180.0 / M_PI;
        // SVG applies the rightmost step first: the unit picture is scaled, then turned, then
        // moved. Turning before an uneven scaling would skew the picture. For an unturned object
        // at 100, 50 and 32 wide, the picture runs from 84 to 116.
        over += "<use href=\"#p" + QByteArray::number(b.objectPicture(*object)) +
                "\" transform=\"translate(" + num(centre.x()) + ' ' + num(centre.y()) + ')';
        if (degrees != 0.0) {
            over += " rotate(" + QByteArray::number(degrees, 'f', 2) + ')';
        }
        over += " scale(" + num(pix.width()) + ' ' + num(pix.height()) + ")\"/>\n";
    }
    over += "</g>\n";

    // The captions, centred under their objects' boxes in the program's caption font.
    const QFont captionFont;
    const QFontMetricsF captionMetrics(captionFont);
    const double lineHeight = captionMetrics.height();
    bool hasCaptions = false;
    QByteArray captions;
    for (const Placed& p : placed) {
        const CanvasObject& object = *p.object;
        if (object.Caption.isEmpty()) {
            continue;
        }
        hasCaptions = true;
        const double x = static_cast<double>(object.Left) + object.Width() / 2.0;
        // The baseline lies one line height below the box, less 2 pixels. A box with its top at
        // 100 and a height of 30 has it at 144 for a line height of 16.
        const double baseline = lineHeight + static_cast<double>(object.Top) +
                                static_cast<double>(object.Height()) - 2.0;
        captions += "<text x=\"" + num(x) + "\" y=\"" + num(baseline) + "\">" +
                    escaped(object.Caption) + "</text>\n";
    }
    // An empty group would only cost bytes, and the flag also keeps a checkbox without effect off
    // the page.
    if (hasCaptions) {
        // The size is asked for in pixels, not points, because one unit of the drawing is one map
        // pixel.
        over += "<g id=\"captions\" font-size=\"" + num(QFontInfo(captionFont).pixelSize()) +
                "\" text-anchor=\"middle\" fill=\"#000\" stroke=\"#fff\" stroke-width=\"2\" "
                "paint-order=\"stroke\" stroke-linejoin=\"round\">\n" +
                captions + "</g>\n";
    }

    // The pylon numbers, when the course can be checked.
    bool hasNumbers = false;
    if (hasLine) {
        const CourseCheck::Result check =
            CourseCheck::check(map, course.rules, Distances::shownUnit(course.scale));
        // A course that can't be checked isn't a failure of the page; it is made without numbers.
        if (check.problem.isEmpty()) {
            const double size = std::max(11.0, longest / 180.0);
            QByteArray numbers;
            // The numbers run parallel to the map's objects: entry i belongs to object i. The
            // index is held within both lists.
            for (std::size_t i = 0; i < check.numbers.size() && i < map.objects().size(); ++i) {
                const CanvasObjectRef& object = map.objects()[i];
                // Zero or less means that the object has no number.
                if (check.numbers[i] <= 0 || !object) {
                    continue;
                }
                // The middle of the object's box. The number is set up and to the right of it by
                // 0.4 of its size, 8 pixels at a size of 20, so that it doesn't cover the cone.
                const double cx = static_cast<double>(object->Left) + object->Width() / 2.0;
                const double cy = static_cast<double>(object->Top) + object->Height() / 2.0;
                numbers += "<text x=\"" + num(cx + size * 0.4) + "\" y=\"" + num(cy - size * 0.4) +
                           "\">" + QByteArray::number(check.numbers[i]) + "</text>\n";
                hasNumbers = true;
            }
            if (hasNumbers) {
                over += "<g id=\"numbers\" font-size=\"" + num(size) +
                        "\" font-weight=\"bold\" fill=\"#000\" stroke=\"#fff\" "
                        "stroke-width=\"3\" paint-order=\"stroke\" stroke-linejoin=\"round\">\n" +
                        numbers + "</g>\n";
            }
        }
    }

    // The scale bar at the bottom left and north at the top right, when the map has a scale.
    const SiteScale& scale = course.scale;
    if (scale.isSet()) {
        // Map pixels for one of the map's own units: 10 pixels to the metre and a unit of 0.3048 m
        // give 3.048.
        const double perUnit = scale.pixelsPerMetre * SiteScale::metresPer(scale.unit);
        // Asks for a length to suit a fifth of the site's width. With 3000 pixels and 10 pixels to
        // the unit that is 60 units.
        const double length = CourseSheet::scaleBarLength(W / 5.0 / perUnit);
        const double font = std::max(12.0, longest / 70.0);
        const double margin = longest / 60.0;
        // Without a usable length only the bar is left out; the north arrow below is still drawn.
        if (length > 0.0) {
            const double bar = length * perUnit;
            const double barHeight = font * 0.45;
            const double left = margin;
            // Counts up from the bottom edge and leaves 1.4 font sizes under the bar for its
            // figures.
            const double top = H - margin - barHeight - font * 1.4;
            const QString text = QString::number(length, 'g', 6) + u' ' + scale.unit;
            // The pale ground has to be sized without measuring the text, so 0.6 of the font size
            // is allowed for each letter, plus a fixed 1.2.
            over += "<g id=\"scale\" font-size=\"" + num(font) + "\">\n<rect x=\"" +
                    num(left - font * 0.4) + "\" y=\"" + num(top - font * 0.4) + "\" width=\"" +
                    num(bar + font * (1.2 + 0.6 * text.size())) + "\" height=\"" +
                    num(barHeight + font * 2.2) + "\" fill=\"#fff\" fill-opacity=\".8\"/>\n";
            // Four equal pieces, black and white in turn; a bar of 400 pixels has them at 0, 100,
            // 200 and 300 from its left end.
            for (int i = 0; i < 4; ++i) {
                over += "<rect x=\"" + num(left + i * bar / 4.0) + "\" y=\"" + num(top) +
                        "\" width=\"" + num(bar / 4.0) + "\" height=\"" + num(barHeight) +
                        "\" fill=\"" + (i % 2 == 0 ? "#000" : "#fff") +
                        "\" stroke=\"#000\" stroke-width=\"1\" "
                        "vector-effect=\"non-scaling-stroke\"/>\n";
            }
            over += "<text x=\"" + num(left) + "\" y=\"" + num(top + barHeight + font * 1.1) +
                    "\">0</text><text x=\"" + num(left + bar) + "\" y=\"" +
                    num(top + barHeight + font * 1.1) + "\" text-anchor=\"middle\">" +
                    escaped(text) + "</text>\n</g>\n";
        }
        const double r = std::max(14.0, longest / 40.0);
        // One margin plus the radius in from the right edge, so the whole disc stays on the
        // picture; the next line does the same from the top.
        const double cx = W - margin - r;
        const double cy = margin + r;
        // The arrow is drawn pointing up around 0, 0, then turned clockwise by the sheet's angle
        // and moved to its place. The letter is in the same group and turns with it. An angle that
        // isn't finite counts as 0, straight up.
        over +=
            "<g id=\"north\"><circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) +
            "\" fill=\"#fff\" fill-opacity=\".86\" stroke=\"#000\" stroke-width=\"1\" "
            "vector-effect=\"non-scaling-stroke\"/><g transform=\"translate(" +
            num(cx) + ' ' + num(cy) + ") rotate(" +
            QByteArray::number(std::isfinite(sheet.north) ? sheet.north : 0.0, 'f', 2) +
            ")\"><polygon points=\"0," + num(-0.55 * r) + ' ' + num(0.3 * r) + ',' + num(0.5 * r) +
            " 0," + num(0.25 * r) + ' ' + num(-0.3 * r) + ',' + num(0.5 * r) +
            "\" fill=\"#000\"/><text y=\"" + num(-0.62 * r) +
            "\" text-anchor=\"middle\" font-weight=\"bold\" font-size=\"" + num(r * 0.5) + "\">" +
            //: The letter by the web page's north arrow: the initial of North.
            escaped(WebPage::tr("N")) + "</text></g></g>\n";
    }

    // The legend: the course sheet's, each kind with its picture.
    const ConeCount count(map.objects());
    QByteArray legend;
    // Entries without a kind are lines of text alone.
    for (const CourseSheet::LegendEntry& entry : CourseSheet::legend(map, count)) {
        legend += "<li>";
        if (entry.kind) {
            // The view box is the very square the definitions fill, so the picture needs no
            // transform here.
            legend += "<svg viewBox=\"-.5 -.5 1 1\" aria-hidden=\"true\"><use href=\"#p" +
                      QByteArray::number(b.kindPicture(*entry.kind)) + "\"/></svg>";
        }
        legend += "<span>" + escaped(entry.text) + "</span></li>\n";
    }
    if (scale.isSet()) {
        //: The web page's legend line of the map's scale: "Scale: 1 m is 12.5 pixels".
        legend +=
            "<li><span>" +
            escaped(WebPage::tr("Scale: 1 %1 is %2 pixels")
                        .arg(scale.unit)
                        .arg(scale.pixelsPerMetre * SiteScale::metresPer(scale.unit), 0, 'f', 1)) +
            "</span></li>\n";
    }

    const QString program = QStringLiteral("Marvane Map Tool " MV_VERSION_TEXT);
    // The browser's title and the drawing's label must say something, so they fall back to a
    // general text. The heading on the page appears only when the sheet has a title of its own.
    const QString title = sheet.title.isEmpty() ? WebPage::tr("Course map") : sheet.title;
    QByteArray head;
    // The policy forbids everything by default and then allows pictures held in the page itself
    // and the one style and one script whose hashes match. The page therefore loads nothing from
    // elsewhere, and anything new it should show or run needs a change here too.
    head += "<!DOCTYPE html>\n<html lang=\"" +
            //: The language of the web page's own texts, as HTML names it.
            escaped(WebPage::tr("en")) +
            "\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "img-src data:; style-src 'sha256-" +
            hashOf(kStyle) + "'; script-src 'sha256-" + hashOf(kScript) +
            "'; base-uri 'none'; form-action 'none'\">\n<meta name=\"generator\" content=\"" +
            escaped(program) + "\">\n<title>" + escaped(title) + "</title>\n<style>" + kStyle +
            "</style>\n</head>\n<body>\n<header>\n";
    if (!sheet.title.isEmpty()) {
        head += "<h1>" + escaped(sheet.title) + "</h1>\n";
    }
    if (!sheet.subtitle.isEmpty()) {
        head += "<p>" + escaped(sheet.subtitle) + "</p>\n";
    }
    // The style hides these buttons until the script marks the document with the class js, since
    // they do nothing without it.
    head += "</header>\n<div id=\"tools\">\n<button type=\"button\" id=\"fit\">" +
            escaped(WebPage::tr("Fit")) + "</button><button type=\"button\" id=\"zoom-in\" " +
            "aria-label=\"" + escaped(WebPage::tr("Zoom in")) +
            "\">+</button><button type=\"button\" id=\"zoom-out\" aria-label=\"" +
            escaped(WebPage::tr("Zoom out")) + "\">&#8722;</button>\n";
    // Each checkbox is written only when its layer is in the drawing.
    if (hasCaptions) {
        addToggle(head, "show-captions", WebPage::tr("Captions"), true);
    }
    if (hasFeatures) {
        addToggle(head, "show-features", WebPage::tr("Site features"), true);
    }
    if (hasLine) {
        addToggle(head, "show-line", WebPage::tr("Driving line"), true);
    }
    if (hasNumbers) {
        // The only layer that starts hidden: its box is unchecked, and the style hides the group
        // until it is checked.
        addToggle(head, "show-numbers", WebPage::tr("Pylon numbers"), false);
    }
    // The script takes the first element in the stage as the drawing and reads its width and
    // height attributes, so no other element may come before it.
    head += "</div>\n<main>\n<div id=\"view\">\n<div id=\"stage\"><svg width=\"" + num(W) +
            "\" height=\"" + num(H) + "\" viewBox=\"0 0 " + num(W) + ' ' + num(H) +
            "\" role=\"img\" aria-label=\"" + escaped(title) + "\">\n";

    // The script runs as soon as it is read and looks up the view, the buttons and the legend by
    // their ids, so it has to come after all of them.
    QByteArray tail = "</svg></div>\n</div>\n<details id=\"legend\" open>\n<summary>" +
                      escaped(WebPage::tr("Legend")) + "</summary>\n<ul>\n" + legend +
                      "</ul>\n<p class=\"made\">" +
                      //: The web page's last line; %1 is the program and its version.
                      escaped(WebPage::tr("Made with %1").arg(program)) +
                      "</p>\n</details>\n</main>\n<script>" + kScript +
                      "</script>\n</body>\n</html>\n";

    // Read only now, when the drawing and the legend have asked for all their pictures.
    const QByteArray defs = "<defs>\n" + b.defs + "</defs>\n";
    // Width and height are the map's, not those of the JPEG. A shrunk picture is stretched back,
    // so that everything drawn over it still lies in the right place; its sides may have been
    // rounded, hence no fixed aspect ratio.
    const QByteArray imageStart = "<image width=\"" + num(W) + "\" height=\"" + num(H) +
                                  "\" preserveAspectRatio=\"none\" href=\"data:image/jpeg;base64,";
    const QByteArray imageEnd = "\"/>\n";
    // Everything on the page except the base64 text of the JPEG.
    const qint64 rest =
        head.size() + defs.size() + imageStart.size() + imageEnd.size() + over.size() + tail.size();
    // Base64 turns 3 bytes into 4 characters. Dividing first rounds down to whole groups:
    // 1,000,003 free bytes give a budget of 750,000, which takes exactly 1,000,000 characters, so
    // padding can't push the page over the limit.
    const qint64 budget = (mostBytes - rest) / 4 * 3;
    // The budget is negative when the rest alone exceeds the limit. With 1024 bytes or fewer no
    // encoding is tried.
    const QByteArray jpeg = budget > 1024 ? siteJpeg(site, budget) : QByteArray();
    if (jpeg.isEmpty()) {
        setError(error, WebPage::tr(WebPage::kTooLarge));
        return {};
    }
    QByteArray page;
    // The exact final size, padding included: a JPEG of 1000 bytes takes 1336 characters. The page
    // can be large, and this spares growing and copying it.
    page.reserve(rest + (jpeg.size() + 2) / 3 * 4);
    // SVG paints in the order of writing, so the site picture has to come before the drawing that
    // lies over it.
    page += head;
    page += defs;
    page += imageStart;
    page += jpeg.toBase64();
    page += imageEnd;
    page += over;
    page += tail;
    return page;
}
}  // namespace

QByteArray WebPage::page(const MapDocument& map, QString* error, qint64 mostBytes) {
    QByteArray made;
    // pageOf sets the reason for its own failures; the text handed over here is for running out of
    // memory. If that happens midway, made is still empty, as it is assigned only after pageOf has
    // returned.
    failOnNoMemory(error, tr(kNoMemory), [&] {
        made = pageOf(map, error, mostBytes);
        return !made.isEmpty();
    });
    return made;
}

// When no page could be made the file isn't touched, and the reason is the one page has set.
// Otherwise writeReplace gets the error pointer for its own failures.
bool WebPage::write(const MapDocument& map, const QString& path, QString* error, qint64 mostBytes) {
    const QByteArray made = page(map, error, mostBytes);
    return !made.isEmpty() && TextFile::writeReplace(path, made, error);
}

// Hands out a copy, so a later page doesn't change what the caller holds.
WebPage::Embedded WebPage::lastEmbedded() {
    return gLastEmbedded;
}
