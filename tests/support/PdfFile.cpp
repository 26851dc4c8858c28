/*
 * Runs poppler's command-line tools on a PDF and parses what they print. A run that fails gives an
 * empty string, so the caller sees no text or no pictures.
 */
#include "support/PdfFile.h"

#include <QProcess>
#include <QRegularExpression>

namespace {
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program could not start.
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
    // The first two lines are the column names and a row of dashes.
    for (const QString& line : lines.mid(2)) {
        const QStringList columns =
            line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // "object ID" fills two columns, 10 and 11, which puts x-ppi at 12.
        if (columns.size() >= 14) {
            found.append({QSize(columns[3].toInt(), columns[4].toInt()), columns[10].toInt(),
                          columns[12].toDouble()});
        }
    }
    return found;
}
