#include "cli/CommandLine.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "document/CourseSheet.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFile.h"
#include "platform/Identity.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"

namespace {
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The reason on one line: a message of several lines is joined.
QString oneLine(QString text) {
    return text.replace(u'\n', u' ').simplified();
}

QString programName(CommandLine::Program program) {
    return program == CommandLine::Program::Editor ? QStringLiteral("marvane-map-tool")
                                                   : QStringLiteral("marvane-map-tool-cli");
}

// A wrong call: the problem, then the usage line.
int wrongCall(CommandLine::Program program, const QString& problem) {
    print(stderr, QStringLiteral("%1: %2\n%3\n")
                      .arg(programName(program), problem,
                           CommandLine::usage(program).section(u'\n', 0, 0)));
    return 2;
}
}  // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine line;
    const auto wrong = [&line](const QString& problem) {
        line.action = Action::Wrong;
        line.problem = problem;
        return line;
    };
    if (arguments.isEmpty()) {
        return line;
    }
    // After "--" every argument is a name, even one that starts with '-'.
    if (arguments.first() == QLatin1String("--")) {
        if (arguments.size() > 2) {
            return wrong(QStringLiteral("one map file at a time"));
        }
        line.map = arguments.value(1);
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
        QStringList names = arguments.mid(1);
        const qsizetype dashes = names.indexOf(QLatin1String("--"));
        if (dashes >= 0) {
            names.removeAt(dashes);
        }
        if (names.size() != 2) {
            return wrong(QStringLiteral("%1 takes a map file and %2")
                             .arg(QLatin1String(option.option), QLatin1String(option.output)));
        }
        line.action = option.action;
        line.map = names[0];
        line.output = names[1];
        return line;
    }
    if (first.startsWith(u'-')) {
        return wrong(QStringLiteral("unknown option %1").arg(first));
    }
    if (arguments.size() > 1) {
        return wrong(QStringLiteral("one map file at a time"));
    }
    line.map = first;
    return line;
}

CommandLine CommandLine::parse(int argc, char* argv[]) {
    QStringList arguments;
    QStringList unusable;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString name = QFile::decodeName(bytes);
        // Bytes that are not text in the system's encoding read as U+FFFD, which would name
        // another file, the same for every such name.
        if (QFile::encodeName(name) != bytes) {
            unusable << name;
        }
        arguments << name;
    }
    CommandLine line = parse(arguments);
    for (const QString& name : {line.map, line.output}) {
        if (!name.isEmpty() && unusable.contains(name) && line.unusableName.isEmpty()) {
            line.unusableName = name;
        }
    }
    return line;
}

QString CommandLine::usage(Program program) {
    const bool editor = program == Program::Editor;
    return QStringLiteral("Usage: ") + programName(program) +
           (editor ? QStringLiteral(" [MAP.mv_map] |") : QString()) +
           QStringLiteral(
               " --export-jpeg MAP.mv_map OUT.jpg | --export-pdf MAP.mv_map OUT.pdf | "
               "--export-png MAP.mv_map OUT.png | --help | --version\n\n") +
           (editor ? QStringLiteral("With no options, shows the map editor, with MAP.mv_map "
                                    "open when one is given.\n\n")
                   : QStringLiteral("Writes the exports of marvane-map-tool, the map editor, "
                                    "and opens no window.\n\n")) +
           QStringLiteral(
               "  --export-jpeg MAP OUT  writes the map as File > Export to JPG does, without a "
               "window\n"
               "                         or a display; the exit status is 0 when OUT was written, "
               "1\n"
               "                         when the map could not be read or OUT not written (OUT "
               "is\n"
               "                         then left as it was), 2 for wrong arguments.\n"
               "  --export-pdf MAP OUT   writes the map's course sheet as File > Export Sheet "
               "does, as\n"
               "                         a PDF, with the sheet settings saved in the map; the "
               "exit\n"
               "                         status is that of --export-jpeg.\n"
               "  --export-png MAP OUT   the same as a PNG picture.\n"
               "  --help                 shows this text.\n"
               "  --version              shows the program's name and version.\n");
}

QString CommandLine::version() {
    return QStringLiteral("Marvane Map Tool " MV_VERSION_TEXT);
}

int CommandLine::run(Program program) const {
    switch (action) {
        case Action::Window:
            if (program == Program::Editor) {
                return 0;
            }
            return wrongCall(program, map.isEmpty()
                                          ? QStringLiteral("nothing to export")
                                          : QStringLiteral("%1 opens in marvane-map-tool, "
                                                           "this program shows no window")
                                                .arg(map));
        case Action::Help:
            print(stdout, usage(program));
            return 0;
        case Action::Version:
            print(stdout, version() + u'\n');
            return 0;
        case Action::Wrong:
            return wrongCall(program, problem);
        case Action::ExportJpeg:
        case Action::ExportPdf:
        case Action::ExportPng:
            break;
    }

    if (!unusableName.isEmpty()) {
        print(stderr, Paths::unusableNameReason(unusableName) + QLatin1Char('\n'));
        return 1;
    }
    QString error;
    MapFile::Content content;
    if (!MapFile::readFile(map, content, &error)) {
        print(
            stderr,
            QStringLiteral("%1: The map file could not be opened. %2\n").arg(map, oneLine(error)));
        return 1;
    }
    MapDocument document;
    MapFile::load(document, std::move(content));
    // Text is measured as the canvas on this screen would measure it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : MapExport::kDefaultDpi;
    const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : MapExport::kDefaultDpi;
    if (!document.hasBackground()) {
        print(stderr,
              QStringLiteral("%1: There is no background image in this Map File.\n").arg(map));
        return 1;
    }
    if (action == Action::ExportPdf || action == Action::ExportPng) {
        const bool written = action == Action::ExportPdf
                                 ? CourseSheet::writePdf(document, output, &error)
                                 : CourseSheet::writePng(document, output, &error);
        if (!written) {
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

int CommandLine::runHeadless(int& argc, char* argv[], Program program) const {
    // Exports need no display: unless told otherwise, draw without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A command-line tool speaks for itself: Qt's own notes would only clutter its one line
    // of reason.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    QGuiApplication application(argc, argv);
    Identity::apply();
    Pictures::allowLargePictures();
    return run(program);
}
