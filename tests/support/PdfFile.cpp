/*
 * Runs poppler's command-line tools and turns what they produce into Qt values. Text and picture
 * lists come from standard output through one shared helper, while drawn pages go through PNG
 * files in a temporary folder. Failure is reported only as an empty result, so a failed pdfimages
 * run looks the same as a PDF without pictures.
 */
#include "support/PdfFile.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait also fails when the program could not be started, so a missing tool gives an empty
    // string too.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
}  // namespace

QString PdfFile::text(const QString& path) {
    return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}

QList<PdfFile::Picture> PdfFile::pictures(const QString& path) {
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    QList<Picture> found;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(u'\n', Qt::SkipEmptyParts);
    // The first two lines are the column headings and the dashes under them.
    for (const QString& line : lines.mid(2)) {
        const QStringList columns =
            line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // "object ID" fills two columns (10 and 11), which puts x-ppi at 12.
        if (columns.size() >= 14) {
            found.append({QSize(columns[3].toInt(), columns[4].toInt()), columns[10].toInt(),
                          columns[12].toDouble()});
        }
    }
    return found;
}

QList<QImage> PdfFile::pages(const QString& path, int dpi) {
    QTemporaryDir folder;
    QList<QImage> drawn;
    const QString stem = folder.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), path, stem});
    if (!folder.isValid() || !process.waitForFinished(60000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return drawn;
    }
    // pdftoppm numbers the pages page-1.png, page-2.png ... (with leading zeros for more).
    const QStringList files =
        QDir(folder.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // The pixels are loaded into memory here, because the folder is deleted on return.
        drawn.append(QImage(folder.filePath(file)).convertToFormat(QImage::Format_RGB32));
    }
    return drawn;
}
