/*
 * Turns a program's arguments into one CommandLine record, then carries out what it asks and gives
 * back the exit status. parse() only fills in the record: an action, the map, the output and the
 * problem of a wrong call, and it prints nothing. run() acts on the record: help, version and
 * wrong calls are answered at once, the other actions read the map first and then check, report or
 * export it. runHeadless() sets up an application without a window around run(), and the exports
 * that take a Progress can be stopped by a signal through one shared flag.
 */
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <csignal>
#include <cstdio>

#include "document/CourseCheck.h"
#include "document/CourseSheet.h"
#include "document/DrivingLine.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFile.h"
#include "document/WebPage.h"
#include "platform/Identity.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/Progress.h"
#include "platform/Translations.h"

namespace {
// For the free functions and tables here. The context has to be the one in the QT_TRANSLATE_NOOP
// marks, or the lookup finds nothing and gives the English text back.
QString translated(const char* text) {
    return QCoreApplication::translate("CommandLine", text);
}

// Written in the system's own encoding and flushed at once, so that lines sent to stdout and
// stderr come out in the order of the calls even when stdout is redirected and therefore buffered.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The reason on one line: a message of several lines is joined.
QString oneLine(QString text) {
    // simplified() also trims the ends and makes one blank of each run of white space: "Disk
    // full.\n\n  Try again.\n" becomes "Disk full. Try again."
    return text.replace(u'\n', u' ').simplified();
}

QString programName(CommandLine::Program program) {
    return program == CommandLine::Program::Editor ? QStringLiteral("marvane-map-tool")
                                                   : QStringLiteral("marvane-map-tool-cli");
}

// The only thing the signal handler and the export share. A handler may interrupt the program at
// any point, and volatile sig_atomic_t is the plain type that the language lets it write.
volatile std::sig_atomic_t stopAsked = 0;

// Does no more than set the flag, since printing, allocating or deleting a file is not allowed
// inside a handler. The work of stopping is left to the export, which sees the flag at its next
// step().
extern "C" void askToStop(int) {
    stopAsked = 1;
}

// Ctrl+C (or a plain kill) while an export is drawn: the export stops at its next step and
// leaves no file behind, not even a part of one. Before and after, the signals do as usual.
class StopOnSignal : public Progress {
public:
    // The flag is cleared before the handlers go in: the other way round, a signal arriving
    // between the two would be wiped out. std::signal() returns the handler it replaces, which is
    // kept for the destructor.
    StopOnSignal() {
        stopAsked = 0;
        mInterrupt = std::signal(SIGINT, askToStop);
        mTerminate = std::signal(SIGTERM, askToStop);
    }
    ~StopOnSignal() override {
        std::signal(SIGINT, mInterrupt);
        std::signal(SIGTERM, mTerminate);
    }
    // A copy would put the old handlers back when it is destroyed, while the export still relies
    // on the new ones.
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    // False tells the export to stop. The amounts done and to do are ignored, as nothing is shown
    // of the progress.
    bool step(qint64, qint64) override { return stopAsked == 0; }
    bool asked() const { return stopAsked != 0; }

private:
    void (*mInterrupt)(int);
    void (*mTerminate)(int);
};

// A wrong call: the problem, then the usage line.
int wrongCall(CommandLine::Program program, const QString& problem) {
    // usage() has its call line first, and section() keeps just what stands before the first line
    // break, so the long list of options is left out here. The status 2 is the one --help promises
    // for wrong arguments.
    print(stderr, QStringLiteral("%1: %2\n%3\n")
                      .arg(programName(program), problem,
                           CommandLine::usage(program).section(u'\n', 0, 0)));
    return 2;
}
}  // namespace

// Works from the parser's two lists, the option names and the plain names. The options that only
// adjust an export are taken out of the first list, and what is then left must be a single option
// that says what to do.
CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine line;
    // Kept as given, since runHeadless() may have to read them a second time.
    line.arguments = arguments;
    // Returns a copy of the record as filled so far, so each check below can end with one return
    // and run() finds the problem in it.
    const auto wrong = [&line](const QString& problem) {
        line.action = Action::Wrong;
        line.problem = problem;
        return line;
    };
    // Every option may be written with one dash or two; after "--" every argument is a name,
    // even one that starts with '-'.
    QCommandLineParser parser;
    // Without this, -help would be read as the four short options h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The output column also sorts the options: nullptr marks one that takes no names at all,
    // while "" is not null and so passes that test, for the two actions that take a map and write
    // no file.
    const struct {
        QCommandLineOption option;
        Action action;
        const char* output;  // what an export writes
    } options[] = {
        {QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}), Action::Help,
         nullptr},
        {QCommandLineOption(QStringLiteral("version")), Action::Version, nullptr},
        {QCommandLineOption(QStringLiteral("export-jpeg")), Action::ExportJpeg,
         QT_TRANSLATE_NOOP("CommandLine", "a JPEG file")},
        {QCommandLineOption(QStringLiteral("export-pdf")), Action::ExportPdf,
         QT_TRANSLATE_NOOP("CommandLine", "a PDF file")},
        {QCommandLineOption(QStringLiteral("export-png")), Action::ExportPng,
         QT_TRANSLATE_NOOP("CommandLine", "a PNG file")},
        {QCommandLineOption(QStringLiteral("course-report")), Action::CourseReport, ""},
        {QCommandLineOption(QStringLiteral("check")), Action::Check, ""},
        {QCommandLineOption(QStringLiteral("export-setup")), Action::ExportSetup,
         QT_TRANSLATE_NOOP("CommandLine", "a PDF file")},
        {QCommandLineOption(QStringLiteral("export-html")), Action::ExportHtml,
         QT_TRANSLATE_NOOP("CommandLine", "an HTML file")},
    };
    for (const auto& known : options) {
        parser.addOption(known.option);
    }
    // These three stand outside the table because they choose no action. They must be taken out of
    // the found options before the table is searched.
    const QCommandLineOption halo(QStringLiteral("halo"));
    parser.addOption(halo);
    const QCommandLineOption withLine(QStringLiteral("with-line"));
    parser.addOption(withLine);
    // The value name N is what makes the option take a value; without it the number would count as
    // a file name.
    const QCommandLineOption sections(QStringLiteral("sections"), QString(), QStringLiteral("N"));
    parser.addOption(sections);
    // The parser takes the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("marvane-map-tool")} + arguments)) {
        // An option it does not know is named as it was typed.
        for (const QString& argument : arguments) {
            // What follows is a file name, and one like -foo must not be blamed for an unknown
            // option of the same name.
            if (argument == QLatin1String("--")) {
                break;
            }
            QString name = argument;
            while (name.startsWith(u'-')) {
                name.remove(0, 1);
            }
            // The parser lists unknown options without their dashes, so the bare name is compared
            // and the argument shown as typed. For --foo=3 the bare name is "foo=3", which is not
            // in the list, and the parser's own message below is used.
            if (argument.startsWith(u'-') && parser.unknownOptionNames().contains(name)) {
                return wrong(tr("unknown option %1").arg(argument));
            }
        }
        // Any other failure, such as --sections without its number. The text is set after
        // "program: " in wrongCall(), hence the small first letter and no full stop at the end.
        QString problem = parser.errorText();
        if (!problem.isEmpty()) {
            problem[0] = problem[0].toLower();
        }
        return wrong(problem.endsWith(u'.') ? problem.chopped(1) : problem);
    }
    const QStringList names = parser.positionalArguments();
    // Names as they were typed, in order, with one entry for each time an option is given. "-h
    // --check" gives "h" and "check", and --check given twice gives two entries, which the size
    // tests below turn down.
    QStringList found = parser.optionNames();
    // --halo and --with-line go with the JPEG export, before or after it.
    line.halo = found.removeAll(QStringLiteral("halo")) > 0;
    // removeAll() also swallows repeats, so giving --with-line twice is the same as giving it
    // once.
    line.withLine = found.removeAll(QStringLiteral("with-line")) > 0;
    const bool exportsJpeg = !found.isEmpty() && found.first() == QLatin1String("export-jpeg");
    if (line.halo && !exportsJpeg) {
        return wrong(tr("--halo goes with --export-jpeg"));
    }
    if (line.withLine && !exportsJpeg) {
        return wrong(tr("--with-line goes with --export-jpeg"));
    }
    // --sections N goes with the setup sheets.
    if (found.removeAll(QStringLiteral("sections")) > 0) {
        bool number = false;
        // For text that is no whole number, such as "4x", toInt() gives 0 and leaves number false.
        // When the option is repeated, the last value counts.
        line.sections = parser.value(sections).toInt(&number);
        if (found.isEmpty() || found.first() != QLatin1String("export-setup")) {
            return wrong(tr("--sections goes with --export-setup"));
        }
        if (!number || line.sections < 1 || line.sections > CourseSheet::kMostSections) {
            return wrong(
                tr("--sections takes a number from 1 to %1").arg(CourseSheet::kMostSections));
        }
    }
    if (found.isEmpty()) {
        if (names.size() > 1) {
            return wrong(tr("one map file at a time"));
        }
        // value(0) gives an empty string when there is no name, where names[0] would not be
        // allowed. The action stays at its default.
        line.map = names.value(0);
        return line;
    }
    // The first option says what to do; anything else besides it is too much.
    for (const auto& known : options) {
        // Looks through all the names of an option, so "h" finds the help entry; messages then use
        // its first name, as in "--help takes nothing more".
        if (!known.option.names().contains(found.first())) {
            continue;
        }
        const QString option = QStringLiteral("--") + known.option.names().first();
        if (!known.output) {
            if (found.size() > 1 || !names.isEmpty()) {
                return wrong(tr("%1 takes nothing more").arg(option));
            }
            line.action = known.action;
            return line;
        }
        if (known.action == Action::CourseReport || known.action == Action::Check) {
            if (found.size() > 1 || names.size() != 1) {
                return wrong(tr("%1 takes a map file").arg(option));
            }
            line.action = known.action;
            line.map = names[0];
            return line;
        }
        // Exactly two names, in this order: the map to read and the file to write. A second option
        // is refused here too, as --halo, --with-line and --sections have already been removed.
        if (found.size() > 1 || names.size() != 2) {
            //: %2 is what the export writes: "a JPEG file", "a PDF file" or "a PNG file".
            return wrong(tr("%1 takes a map file and %2").arg(option, translated(known.output)));
        }
        line.action = known.action;
        line.map = names[0];
        line.output = names[1];
        return line;
    }
    return wrong(tr("unknown option %1").arg(found.first()));
}

// Starts at 1 to pass over the program's own name. The names are decoded before parsing, and the
// raw bytes are only at hand here, so this is the place to find out which names cannot stand for
// their files.
CommandLine CommandLine::parse(int argc, char* argv[]) {
    QStringList arguments;
    QStringList unusable;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString name = QFile::decodeName(bytes);
        // Bytes that are not text in the system's encoding read as U+FFFD, which would name
        // another file, the same for every such name.
        if (QFile::encodeName(name) != bytes) {
            // Only noted for now: whether it matters depends on parse() taking it as the map or
            // the output.
            unusable << name;
        }
        arguments << name;
    }
    CommandLine line = parse(arguments);
    // The map is looked at first, so when both names are unusable the map is the one reported.
    // run() refuses the call before it touches a file.
    for (const QString& name : {line.map, line.output}) {
        if (!name.isEmpty() && unusable.contains(name) && line.unusableName.isEmpty()) {
            line.unusableName = name;
        }
    }
    return line;
}

namespace {
// What --help says of each option: the option as it is typed, and what it does, in lines that
// --help sets below one another beside the option.
const struct {
    const char* option;
    // Only marked for translation: the table is filled before runHeadless() installs the
    // translations, so the lookup waits until optionHelp() runs.
    const char* text;
} kOptionHelp[] = {
    {"--export-jpeg MAP OUT",
     QT_TRANSLATE_NOOP("CommandLine",
                       "writes the map as File > Export to JPG does, without a window\n"
                       "or a display; the exit status is 0 when OUT was written, 1\n"
                       "when the map could not be read or OUT not written (OUT is\n"
                       "then left as it was), 2 for wrong arguments, 130 when Ctrl+C\n"
                       "stopped it (nothing is then written).")},
    {"--export-pdf MAP OUT",
     QT_TRANSLATE_NOOP("CommandLine",
                       "writes the map's course sheet as File > Export Sheet does, as\n"
                       "a PDF, with the sheet settings saved in the map; the exit\n"
                       "status is that of --export-jpeg.")},
    {"--halo", QT_TRANSLATE_NOOP("CommandLine",
                                 "with --export-jpeg: captions with a thin white outline, as\n"
                                 "File > Export Options > Captions with halo draws them.")},
    {"--with-line",
     QT_TRANSLATE_NOOP("CommandLine",
                       "with --export-jpeg: the map's driving line, as File > Export\n"
                       "Options > Include driving line draws it.")},
    {"--export-png MAP OUT", QT_TRANSLATE_NOOP("CommandLine", "the same as a PNG picture.")},
    {"--export-setup MAP OUT",
     QT_TRANSLATE_NOOP("CommandLine",
                       "writes the setup sheets as File > Export Setup Sheets does: a\n"
                       "page of the whole course with pylon numbers, then one page for\n"
                       "each section along the driving line (--sections N, 4 at first).")},
    {"--export-html MAP OUT",
     QT_TRANSLATE_NOOP("CommandLine",
                       "writes the course as one web page, as File > Export Web Page\n"
                       "does: the site, the objects, the legend and the rest in a\n"
                       "single HTML file that needs nothing else; the exit status is\n"
                       "that of --export-jpeg.")},
    {"--course-report MAP",
     QT_TRANSLATE_NOOP("CommandLine",
                       "prints the length, the estimated run time and the top speed\n"
                       "of the map's driving line, one a line, in the unit of its\n"
                       "scale; exit status 1 when it has no line or no scale.")},
    {"--check MAP",
     QT_TRANSLATE_NOOP("CommandLine",
                       "prints what the course breaks of the club-autocross rules, one\n"
                       "line each (\"slalom spacing 41.2 ft < 45 ft at cones 12, 13\"); exit\n"
                       "status 0 when nothing, 3 when something, 1 when the map has no\n"
                       "line or no scale.")},
    {"--help", QT_TRANSLATE_NOOP("CommandLine", "shows this text.")},
    {"--version", QT_TRANSLATE_NOOP("CommandLine", "shows the program's name and version.")},
    {"--", QT_TRANSLATE_NOOP("CommandLine",
                             "every argument after it is a file name, even one that starts\n"
                             "with '-'.")},
};

// The options and what they do, each line of the text indented to the column after the widest
// option.
QString optionHelp() {
    // The length of "--export-setup MAP OUT", the widest entry. leftJustified() pads but does not
    // shorten, so a longer option would push its first line out of the column. Further lines are
    // indented by 2 + 22 + 1 = 25 blanks: the margin, the column and the gap.
    constexpr qsizetype kOptionWidth = 22;
    const QString indent(2 + kOptionWidth + 1, u' ');
    QString said;
    for (const auto& entry : kOptionHelp) {
        const QStringList lines = translated(entry.text).split(u'\n');
        said += QStringLiteral("  ") +
                QString::fromLatin1(entry.option).leftJustified(kOptionWidth) + u' ' +
                lines.join(u'\n' + indent) + u'\n';
    }
    return said;
}
}  // namespace

// The call has to stay on the first line, by itself, because wrongCall() prints just that line.
// Only the editor's call offers a map without an option.
QString CommandLine::usage(Program program) {
    const bool editor = program == Program::Editor;
    const QString call =
        programName(program) + (editor ? QStringLiteral(" [MAP.mv_map] |") : QString()) +
        QStringLiteral(
            " --export-jpeg MAP.mv_map OUT.jpg [--halo] [--with-line] | --export-pdf MAP.mv_map "
            "OUT.pdf | --export-png MAP.mv_map OUT.png | --course-report MAP.mv_map | --check "
            "MAP.mv_map | --help | --version");
    //: The first line of --help and of a wrong call's message; %1 is the program with its
    //: options.
    return tr("Usage: %1").arg(call) + QStringLiteral("\n\n") +
           (editor ? tr("With no options, shows the map editor, with MAP.mv_map open when one "
                        "is given.")
                   : tr("Writes the exports of marvane-map-tool, the map editor, and opens no "
                        "window.")) +
           QStringLiteral("\n\n") + optionHelp();
}

QString CommandLine::version() {
    // The version macro must be a string literal, as it is joined to the name when compiling.
    return QStringLiteral("Marvane Map Tool " MV_VERSION_TEXT);
}

// The status is 0 for success, 1 when the work failed, 2 for a wrong call, kBrokenRules when a
// check finds something and kStopped after a signal. The order of the steps matters: each action
// returns as soon as it has what it needs, so the later conditions hold only for the actions still
// left.
int CommandLine::run(Program program) const {
    switch (action) {
        case Action::Window:
            // The editor has nothing to do here for a call without an action, while the other
            // program has no window to offer and treats it as a wrong call.
            if (program == Program::Editor) {
                return 0;
            }
            return wrongCall(
                program,
                map.isEmpty()
                    ? tr("nothing to export")
                    : tr("%1 opens in marvane-map-tool, this program shows no window").arg(map));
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
        case Action::ExportSetup:
        case Action::ExportPng:
        case Action::ExportHtml:
        case Action::CourseReport:
        case Action::Check:
            break;
    }

    // Comes before any reading or writing, since the decoded name could point to a different file
    // from the one that was typed.
    if (!unusableName.isEmpty()) {
        print(stderr, Paths::unusableNameReason(unusableName) + QLatin1Char('\n'));
        return 1;
    }
    // Shared by the reading and all the exports; each fills it with its reason when it fails.
    QString error;
    MapFile::Content content;
    // Nothing here saves the map: what is kept of its site is the picture alone.
    if (!MapFile::readFile(map, content, &error, nullptr, nullptr, MapFile::Keep::PictureOnly)) {
        print(stderr,
              tr("%1: The map file could not be opened. %2").arg(map, oneLine(error)) + u'\n');
        return 1;
    }
    MapDocument document;
    // The content is moved into the document and must not be used after this.
    MapFile::load(document, std::move(content));
    if (action == Action::Check) {
        const CourseCheck::Result checked = CourseCheck::check(
            document, document.course().rules, Distances::shownUnit(document.course().scale));
        // A course that cannot be checked gives 1, not kBrokenRules, so a script can tell it from
        // a course that was checked and breaks a rule.
        if (!checked.problem.isEmpty()) {
            print(stderr,
                  tr("%1: The course cannot be checked. %2").arg(map, checked.problem) + u'\n');
            return 1;
        }
        // Stays empty when no rule is broken, so nothing is printed and the status alone gives the
        // answer.
        QString said;
        for (const CourseCheck::Violation& violation : checked.violations) {
            said += violation.text + u'\n';
        }
        print(stdout, said);
        return checked.violations.empty() ? 0 : kBrokenRules;
    }
    if (action == Action::CourseReport) {
        const CourseSettings& course = document.course();
        QString problem;
        // Without a result, the reason is in problem, and nothing goes to stdout.
        const auto run = DrivingLine::estimate(course.line, course.scale, course.vehicle, &problem);
        if (!run) {
            print(stderr, QStringLiteral("%1: %2\n").arg(map, problem));
            return 1;
        }
        print(stdout,
              DrivingLine::report(*run, Distances::shownUnit(course.scale)).join(u'\n') + u'\n');
        return 0;
    }
    // Text is measured as the canvas on this screen would measure it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // There may be no screen, and then the default stands in. Only the JPEG export at the end uses
    // these two values.
    const int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : MapExport::kDefaultDpi;
    const int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : MapExport::kDefaultDpi;
    // Asked only now, so that the check and the report also work for a map without a picture.
    if (!document.hasBackground()) {
        print(stderr, tr("%1: There is no background image in this Map File.").arg(map) + u'\n');
        return 1;
    }
    // Takes no Progress, so it is done before the signals are caught: Ctrl+C ends the program here
    // as usual.
    if (action == Action::ExportHtml) {
        if (!WebPage::write(document, output, &error)) {
            print(stderr,
                  tr("%1: Unable to export the web page. %2").arg(output, oneLine(error)) + u'\n');
            return 1;
        }
        return 0;
    }
    // Lives until run() returns, which covers all the exports below; leaving by any return puts
    // the former handlers back.
    StopOnSignal signals;
    // Called only when an export failed with the cancel text as its error. The flag itself is not
    // asked, so a signal that comes after the last step, with the file already written, still ends
    // in status 0.
    const auto stopped = [&] {
        print(stderr, tr("%1: The export was stopped; no file was written.").arg(output) + u'\n');
        return kStopped;
    };
    if (action == Action::ExportSetup) {
        if (!CourseSheet::writeSetupPdf(document, sections, output, &error, &signals)) {
            if (error == QLatin1String(CourseSheet::kCancelled)) {
                return stopped();
            }
            print(stderr,
                  tr("%1: Unable to export the setup sheets. %2").arg(output, oneLine(error)) +
                      u'\n');
            return 1;
        }
        return 0;
    }
    // Both write the same sheet and fail in the same way, so they share the handling of errors.
    if (action == Action::ExportPdf || action == Action::ExportPng) {
        const bool written = action == Action::ExportPdf
                                 ? CourseSheet::writePdf(document, output, &error, &signals)
                                 : CourseSheet::writePng(document, output, &error, &signals);
        if (!written) {
            if (error == QLatin1String(CourseSheet::kCancelled)) {
                return stopped();
            }
            print(stderr,
                  tr("%1: Unable to export the course sheet. %2").arg(output, oneLine(error)) +
                      u'\n');
            return 1;
        }
        return 0;
    }
    // Drawn and written a band at a time, as File > Export to JPG does.
    if (!MapExport::writeJpeg(document, MapExport::title(), dpiX, dpiY, output, &error, &signals,
                              MapExport::kBandRows, halo, withLine)) {
        // The JPEG export has a cancel text of its own, apart from that of the course sheet.
        if (error == QLatin1String(MapExport::kCancelled)) {
            return stopped();
        }
        print(stderr,
              tr("%1: Unable to export the map picture. %2").arg(output, oneLine(error)) + u'\n');
        return 1;
    }
    return 0;
}

// The platform and the message handler must be set before the application is made, as it picks its
// platform and may already print notes while starting. QGuiApplication keeps the reference to
// argc, so argc and argv have to outlive it.
int CommandLine::runHeadless(int& argc, char* argv[], Program program) const {
    // Exports need no display: unless told otherwise, draw without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A command-line tool speaks for itself: Qt's own notes would only clutter its one line
    // of reason.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Qt ends the program after a fatal message, so this text is the only word on why it
        // stopped.
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    QGuiApplication application(argc, argv);
    Identity::apply();
    Translations::install();
    Pictures::allowLargePictures();
    // A wrong call was put into words before there was an application to translate them: it
    // is read again, for its problem in the user's language.
    if (action == Action::Wrong) {
        // The same arguments give the same wrong call again, this time with tr() finding the
        // installed translations. This record's own problem text is not used.
        return parse(arguments).run(program);
    }
    return run(program);
}
