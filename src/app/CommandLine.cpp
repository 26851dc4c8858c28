/*
 * Turns the program's arguments into one action and carries it out without a window. Parsing only
 * fills in the action, the file names or the problem text, and touches no file; running then
 * prints a text or exports a map, and returns the exit status. An export reads the map file into a
 * content object, loads that into a document and hands the document to the writer for the chosen
 * format. Failures are reported on stderr, with status 1 for a failed export and 2 for wrong
 * arguments.
 */
#include "app/CommandLine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "document/CourseSheet.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFile.h"

namespace {
// Writes by byte count in the local encoding, and flushes at once so that the text is out before
// the program goes on or ends.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The reason on one line: a message of several lines is joined.
QString oneLine(QString text) {
    // Runs of spaces shrink to one and the ends are trimmed, so "a\n  b\n" becomes "a b".
    return text.replace(u'\n', u' ').simplified();
}
}  // namespace

// The first argument alone decides the case, so the list must not include the program's name.
CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine line;
    // Overwrites an action already set, so "--help x" ends as Wrong although Help was stored
    // first. The line is returned by value, as a copy.
    const auto wrong = [&line](const QString& problem) {
        line.action = Action::Wrong;
        line.problem = problem;
        return line;
    };
    if (arguments.isEmpty()) {
        return line;
    }
    const QString& first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        line.action = Action::Help;
        return arguments.size() == 1 ? line : wrong(QStringLiteral("--help takes nothing more"));
    }
    if (first == QLatin1String("--version")) {
        line.action = Action::Version;
        return arguments.size() == 1 ? line : wrong(QStringLiteral("--version takes nothing more"));
    }
    // The last column is only the wording for the error message; the format itself follows from
    // the action.
    const struct {
        const char* option;
        Action action;
        const char* output;
    } exports[] = {{"--export-jpeg", Action::ExportJpeg, "a JPEG file"},
                   {"--export-pdf", Action::ExportPdf, "a PDF file"},
                   {"--export-png", Action::ExportPng, "a PNG file"}};
    for (const auto& option : exports) {
        if (first != QLatin1String(option.option)) {
            continue;
        }
        // Three counts the option itself: "--export-png a.mv_map" has two and gives "--export-png
        // takes a map file and a PNG file".
        if (arguments.size() != 3) {
            return wrong(QStringLiteral("%1 takes a map file and %2")
                             .arg(QLatin1String(option.option), QLatin1String(option.output)));
        }
        line.action = option.action;
        line.map = arguments[1];
        line.output = arguments[2];
        return line;
    }
    // Known options have returned by now. A map whose name begins with "-" therefore has to be
    // given with a folder, as in "./-a.mv_map".
    if (first.startsWith(u'-')) {
        return wrong(QStringLiteral("unknown option %1").arg(first));
    }
    if (arguments.size() > 1) {
        return wrong(QStringLiteral("one map file at a time"));
    }
    line.map = first;
    return line;
}

QString CommandLine::usage() {
    return QStringLiteral(
        "Usage: marvane-map-tool [MAP.mv_map] | --export-jpeg MAP.mv_map OUT.jpg | "
        "--export-pdf MAP.mv_map OUT.pdf | --export-png MAP.mv_map OUT.png | --help | --version\n"
        "\n"
        "With no options, shows the map editor, with MAP.mv_map open when one is given.\n"
        "\n"
        "  --export-jpeg MAP OUT  writes the map as File > Export to JPG does, without a window\n"
        "                         or a display; the exit status is 0 when OUT was written, 1\n"
        "                         when the map could not be read or OUT not written (OUT is\n"
        "                         then left as it was), 2 for wrong arguments.\n"
        "  --export-pdf MAP OUT   writes the map's course sheet as File > Export Sheet does, as\n"
        "                         a PDF, with the sheet settings saved in the map; the exit\n"
        "                         status is that of --export-jpeg.\n"
        "  --export-png MAP OUT   the same as a PNG picture.\n"
        "  --help                 shows this text.\n"
        "  --version              shows the program's name and version.\n");
}

QString CommandLine::version() {
    return QStringLiteral("Marvane Map Tool " MV_VERSION_TEXT);
}

int CommandLine::run() const {
    switch (action) {
        // Nothing is done or printed here; showing the window is left to the caller.
        case Action::Window:
            return 0;
        case Action::Help:
            print(stdout, usage());
            return 0;
        case Action::Version:
            print(stdout, version() + u'\n');
            return 0;
        case Action::Wrong:
            // Only the first line of the usage text follows the problem. Both values are filled in
            // by one call, so a "%2" typed by the user inside the problem stays as it is.
            print(stderr, QStringLiteral("marvane-map-tool: %1\n%2\n")
                              .arg(problem, usage().section(u'\n', 0, 0)));
            return 2;
        case Action::ExportJpeg:
        case Action::ExportPdf:
        case Action::ExportPng:
            break;
    }

    QString error;
    MapFile::Content content;
    // A failed read ends here, before any document is made or the output is touched.
    if (!MapFile::readFile(map, content, &error)) {
        print(
            stderr,
            QStringLiteral("%1: The map file could not be opened. %2\n").arg(map, oneLine(error)));
        return 1;
    }
    MapDocument document;
    // The content is moved from and must not be used after this.
    MapFile::load(document, std::move(content));
    // Text is measured as the canvas on this screen would measure it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen to ask, the default resolution stands in; otherwise a fractional value is
    // rounded, 95.8 giving 96.
    const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : MapExport::kDefaultDpi;
    const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : MapExport::kDefaultDpi;
    // Checked before a writer is called, so a map without a background leaves an existing output
    // file alone.
    if (!document.hasBackground()) {
        print(stderr,
              QStringLiteral("%1: There is no background image in this Map File.\n").arg(map));
        return 1;
    }
    // Both sheet formats take everything from the document; the screen resolution matters only to
    // the JPEG export below.
    if (action == Action::ExportPdf || action == Action::ExportPng) {
        const bool written = action == Action::ExportPdf
                                 ? CourseSheet::writePdf(document, output, &error)
                                 : CourseSheet::writePng(document, output, &error);
        if (!written) {
            // The message names the output file, since the map itself has been read by this point.
            print(stderr, QStringLiteral("%1: Unable to export the course sheet. %2\n")
                              .arg(output, oneLine(error)));
            return 1;
        }
        return 0;
    }
    // Drawn and written a band at a time, as File > Export to JPG does.
    if (!MapExport::writeJpeg(document, MapExport::title(), dpiX, dpiY, output, &error)) {
        print(stderr, QStringLiteral("%1: Unable to export the map picture. %2\n")
                          .arg(output, oneLine(error)));
        return 1;
    }
    return 0;
}
