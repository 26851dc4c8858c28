#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class MapDocument;

// The course as one web page that drivers open on a phone: a single HTML file that needs
// nothing else and loads nothing. The site picture is embedded once as a JPEG; over it an SVG
// draws the objects (each of the pictures embedded once) at their places and turns, their
// captions, the site's features, the driving line and the pylon numbers when the map has them,
// and the scale bar and north when it has a scale. Beside it (below on a narrow screen, where
// it folds away) the sheet's title and subtitle and the legend with the cone count. A small
// script of the page's own zooms with the wheel and by pinching, pans by dragging and fits the
// site; without the script the page is a still picture with the legend below. Every text from
// the map is escaped, and the page's policy lets it run nothing but its own script and style.
class WebPage {
    Q_DECLARE_TR_FUNCTIONS(WebPage)

public:
    // The longest side of the embedded site picture, in pixels: a larger site is scaled down.
    static constexpr int kMostSide = 4096;
    // The most bytes a page may have. The site picture's quality, and when even its lowest is
    // too much its size, is chosen to keep the page below it.
    static constexpr qint64 kMostBytes = 3'000'000;

    // The page's bytes (UTF-8); empty, with the reason in error, when the map has no site or
    // the page cannot be kept within mostBytes.
    static QByteArray page(const MapDocument& map, QString* error = nullptr,
                           qint64 mostBytes = kMostBytes);
    // Writes the page, replacing the file only once it is whole: a failed write leaves an
    // earlier file as it was and no new one. False, with the reason in error.
    static bool write(const MapDocument& map, const QString& path, QString* error = nullptr,
                      qint64 mostBytes = kMostBytes);

    // The quality the site picture was last embedded at, and its size (for the tests).
    struct Embedded {
        int quality = 0;
        int width = 0;
        int height = 0;
        qint64 jpegBytes = 0;
    };
    static Embedded lastEmbedded();

    // Why a page could not be made, in English; page() and write() give them translated.
    static constexpr const char* kNoBackground =
        QT_TRANSLATE_NOOP("WebPage", "There is no background image in this Map File.");
    static constexpr const char* kTooLarge =
        QT_TRANSLATE_NOOP("WebPage", "The site is too large to embed in a web page.");
    static constexpr const char* kNoMemory =
        QT_TRANSLATE_NOOP("WebPage", "There is not enough memory to make the web page.");
};
