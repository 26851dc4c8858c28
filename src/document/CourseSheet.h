#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <span>
#include <vector>

class MapDocument;
class ConeCount;
class Progress;
class QPainter;
struct ObjectKind;

// The course sheet: one printable page for the setup crew, laid out from the map and its sheet
// settings. The title and subtitle at the top; the site with every object drawn whole (turned
// pictures are not cut at their box) and captions with a light halo, fitted to the page or at
// the chosen scale, with a north arrow; below it the legend (each kind's picture and count, and
// the total) and, when the map has a scale, a scale bar and the scale on paper.
//
// Printing, the PDF and the PNG all draw through paint(); the JPEG export is another thing.
class CourseSheet {
    Q_DECLARE_TR_FUNCTIONS(CourseSheet)

public:
    // Resolution of the PDF's page (the site picture is embedded at no more than this) and of
    // the PNG.
    static constexpr int kPdfDpi = 300;
    static constexpr int kPngDpi = 200;

    struct LegendEntry {
        const ObjectKind* kind = nullptr;  // null: the total
        qint64 count = 0;
        QString text;  // "Orange cones: 12", "Total: 40"
        QRectF picture;
        QRectF label;
    };

    // Where paint() put things, in the painter's device pixels.
    struct Layout {
        QRectF page;
        QRectF title;  // empty when there is no title
        QRectF subtitle;
        QRectF mapArea;  // where the site shows
        // Map pixels to device pixels.
        QTransform mapToPage;
        // The scale on paper, 1:ratio (0 without a site scale).
        double ratio = 0.0;
        std::vector<LegendEntry> legend;
        // The scale bar from its 0 to its end, and its length in the scale's unit (none without a
        // site scale).
        QLineF scaleBar;
        double scaleBarLength = 0.0;
        QString scaleBarText;  // "50 m"
        QString ratioText;     // "Scale 1:1000"
        QRectF north;
        // The progress said stop: the sheet was left unfinished.
        bool cancelled = false;
    };

    // A part of the course on a page of its own, for the helper who sets it up: the part of
    // the site shown (empty: the whole site), a heading under the subtitle, the cones' pylon
    // numbers (by the map's objects; empty: none drawn) and the objects the legend counts
    // (their places among the map's objects; all when `counted` is false).
    struct Section {
        QRectF area;
        QString heading;
        std::vector<int> numbers;
        bool counted = false;
        std::vector<std::size_t> objects;
    };

    // The legend's entries as the sheet lists them, their places not yet set: each kind the
    // count holds with its count, the total, the driving line with its figures when the map has
    // one, and the site's features by kind.
    static std::vector<LegendEntry> legend(const MapDocument& map, const ConeCount& count);

    // The page the map's sheet settings ask for (no margins: the sheet keeps its own).
    static QPageLayout pageLayout(const MapDocument& map);

    // Lays out and draws the sheet on a page of the painter's device: `page` is the page's
    // rectangle in device pixels, dpi their resolution. The progress counts the objects drawn
    // and then their captions; when it says stop, the drawing ends there and the layout says
    // it was cancelled.
    static Layout paint(QPainter& painter, const MapDocument& map, const QRectF& page, double dpi,
                        Progress* progress = nullptr, const Section* section = nullptr);

    // The setup sheets: the pages of a PDF for the setup crew. The first shows the whole course
    // with its cones' pylon numbers; then the course is cut into `sections` parts of equal
    // length along the driving line, and each has a page: its part of the site, as large as the
    // page holds it, its cones numbered, and the count of each kind among them. The file is
    // replaced only once it is whole. False, with the reason in error: a map without a site, a
    // driving line or a scale, or the reasons of writePdf.
    static constexpr int kMostSections = 50;
    static bool writeSetupPdf(const MapDocument& map, int sections, const QString& path,
                              QString* error = nullptr, Progress* progress = nullptr);
    // The pages writeSetupPdf draws, in order.
    static std::vector<Section> setupSections(const MapDocument& map, int sections,
                                              QString* error = nullptr);

    // The sheet as a picture at dpi (white paper); a null picture when it was cancelled.
    static QImage render(const MapDocument& map, int dpi = kPngDpi, Layout* layout = nullptr,
                         Progress* progress = nullptr);

    // Writes the sheet as a one-page PDF or a PNG file, replacing the file only once it is
    // whole: a failed or cancelled write leaves an earlier file as it was. False, with the
    // reason in error (kCancelled when the progress said stop).
    static bool writePdf(const MapDocument& map, const QString& path, QString* error = nullptr,
                         Progress* progress = nullptr);
    static bool writePng(const MapDocument& map, const QString& path, QString* error = nullptr,
                         Progress* progress = nullptr);

    // A caption as the sheet prints it: at most kCaptionChars characters, the last an ellipsis
    // when it was cut (the map keeps it whole).
    static constexpr int kCaptionChars = 100;
    static QString sheetCaption(const QString& caption);
    // The length a scale bar shows: the largest 1, 2 or 5 times a power of ten that is at most
    // `most` (0 for none).
    static double scaleBarLength(double most);

    // Why a write failed, in English; the writes give them translated.
    static constexpr const char* kNoBackground =
        QT_TRANSLATE_NOOP("CourseSheet", "There is no background image in this Map File.");
    static constexpr const char* kNoMemory =
        QT_TRANSLATE_NOOP("CourseSheet", "There is not enough memory to draw the sheet.");
    // The progress said stop. Given as it is, never translated: callers tell a stopped export
    // by it, and they say so in their own words.
    static constexpr char kCancelled[] = "The export was cancelled.";

private:
    static bool writePdfPage(const MapDocument& map, const QString& path, QString* error,
                             Progress* progress);
    // The pages as a PDF, each drawn as its section says (sections) or as the whole sheet.
    static bool writePdfPages(const MapDocument& map, std::span<const Section> pages, bool sections,
                              const QString& path, QString* error, Progress* progress);
    static bool writePngPicture(const MapDocument& map, const QString& path, QString* error,
                                Progress* progress);
};
