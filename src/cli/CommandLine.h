#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What the program was asked to do on its command line.
struct CommandLine {
    // The program that reads the line: the map editor (marvane-map-tool), or the headless
    // program that only exports (marvane-map-tool-cli) and opens no window.
    enum class Program { Editor, Exports };

    enum class Action {
        Window,        // show the window, with `map` open when one was given
        ExportJpeg,    // write `output` as File > Export to JPG would, with no window
        ExportPdf,     // write the course sheet as a PDF, with the sheet settings in the map
        ExportPng,     // the same as a PNG picture
        CourseReport,  // print the driving line's length, run time and top speed
        Check,         // print what the course breaks of the rules
        ExportSetup,   // write the setup sheets as a PDF
        ExportHtml,    // write the course as one web page
        Help,
        Version,
        Wrong,  // the arguments make no sense: `problem` says why
    };
    Action action = Action::Window;
    QString map;
    QString output;
    // --halo: the JPEG export's captions have a thin white outline.
    bool halo = false;
    // --with-line: the JPEG export draws the map's driving line.
    bool withLine = false;
    // --sections N: how many parts the setup sheets cut the course into.
    int sections = 4;
    QString problem;
    // The arguments it was read from.
    QStringList arguments;
    // A map or output name given in bytes that are not text in the system's encoding: it
    // cannot name the file meant, so an export refuses it.
    QString unusableName;

    // Reads the arguments after the program's name.
    static CommandLine parse(const QStringList& arguments);
    // The same for main()'s arguments, as the shell passed them.
    static CommandLine parse(int argc, char* argv[]);
    // True when the action needs no window and no display.
    bool headless() const { return action != Action::Window; }

    // The usage text of --help; its first line is the usage line of a wrong call.
    static QString usage(Program program = Program::Editor);
    static QString version();

    // The exit code of an export stopped by Ctrl+C, as a shell gives for a program that the
    // signal ended.
    static constexpr int kStopped = 130;
    // The exit code of --check when the course breaks a rule.
    static constexpr int kBrokenRules = 3;

    // Runs a headless action, printing to standard output and error as a command-line tool
    // does; returns the exit code (0 done, 1 failed, 2 wrong arguments, kStopped when Ctrl+C
    // stopped an export, which then wrote nothing). Needs a QGuiApplication. Asked for the window,
    // the editor does nothing here and the headless program says it has none.
    int run(Program program = Program::Editor) const;
    // Runs a headless action as the program's main(): on a QGuiApplication made from `argc`
    // and `argv`, with no display unless QT_QPA_PLATFORM names one.
    int runHeadless(int& argc, char* argv[], Program program = Program::Editor) const;

    // What it says to the user goes through the translation layer, in the context
    // "CommandLine".
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};
