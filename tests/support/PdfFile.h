#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// What poppler's tools read from a PDF file: its text, and the pictures placed on its pages.
namespace PdfFile {
// The text of every page, as pdftotext reads it; empty when the file cannot be read.
QString text(const QString& path);

struct Picture {
    QSize size;  // the embedded picture's own pixels
    int object;  // the PDF object that holds it: a picture drawn twice is held once
    double ppi;  // its resolution where it is placed on the page (across)
};
// Every placing of a picture, as pdfimages -list lists them.
QList<Picture> pictures(const QString& path);

// Every page drawn at the resolution, as pdftoppm draws it; empty when the file cannot be read.
QList<QImage> pages(const QString& path, int dpi);
}  // namespace PdfFile
