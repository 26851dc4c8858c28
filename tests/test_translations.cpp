// The program in the user's language: asked for German, the texts of each part of the program
// and Qt's own come out German where the user sees them, in the window's process as in the
// programs run from a shell; in English or at the C locale every text is the English of the
// code. An installed program finds its translations under share/.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "cli/CommandLine.h"
#include "palettes/wGrid.h"
#include "platform/Translations.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowFixture.h"

namespace {
// The folder of the built programs, with the built translations in "translations" beside them.
QString programFolder() {
    return QFileInfo(qEnvironmentVariable("MV_PROGRAM")).absolutePath();
}

// The languages a user asks for, as LANGUAGE gives them ("de", "en:de"); "C" for none: the C
// locale.
QStringList languagesOf(const QString& language) {
    return language == QLatin1String("C") ? QStringList{QStringLiteral("C")} : language.split(u':');
}

// What a program (the path in the environment variable) prints, run as a shell runs it at the
// C locale with LANGUAGE set to `language` (unset for "C").
QString printed(const char* program, const QStringList& arguments, const QString& language) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    if (language != QLatin1String("C")) {
        environment.insert(QStringLiteral("LANGUAGE"), language);
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable(program), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("(%1 did not finish)").arg(QString::fromLatin1(program));
    }
    return QString::fromUtf8(process.readAll());
}

QString missingMap() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-map-here.mv_map"));
}

// Where the user sees a text: given the language asked for, the text as shown there. Texts of
// this process are made after Translations has installed that language.
using Seen = std::function<QString(const QString& language)>;

// What marvane-map-tool-cli prints for the arguments.
Seen cli(const QStringList& arguments) {
    return [arguments](const QString& language) {
        return printed("MV_CLI_PROGRAM", arguments, language);
    };
}

// What marvane-map-tool prints for the arguments, on its headless path.
Seen editorHeadless(const QStringList& arguments) {
    return
        [arguments](const QString& language) { return printed("MV_PROGRAM", arguments, language); };
}

// The text of a standard button, as Qt's own catalogue words it.
Seen standardButton(QDialogButtonBox::StandardButton which) {
    return [which](const QString&) {
        QDialogButtonBox box(which);
        return box.button(which)->text();
    };
}

// What the main window shows, opened afresh after the language was installed (as the program
// opens it after installing the user's), found by `look`; the window is closed afterwards.
struct OpenWindow : WindowFixture {
    OpenWindow() { openActiveWindow(400, 300); }
    ~OpenWindow() { closeWindow(); }
    MainWindow& shown() { return *window; }
    ScriptedDialogs& scripted() { return *dialogs; }
};
Seen inWindow(std::function<QString(OpenWindow&)> look) {
    return [look](const QString&) {
        OpenWindow opened;
        return look(opened);
    };
}

// The message the window gives for a map file that is not JSON, opened through File > Open.
QString messageForDamagedMap(OpenWindow& opened) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.mv_map"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("not a map") < 0) {
        return QStringLiteral("(the damaged map could not be written)");
    }
    file.close();
    opened.scripted().answerOpen(path);
    opened.scripted().expectMessage();
    opened.shown().Menus->FileOpen->trigger();
    const auto& calls = opened.scripted().calls();
    return calls.empty() ? QString() : calls.back().text;
}

// The texts checked, one row each: the area of the program, the English the user sees there
// as the code has it, the German expected in its place, and where it shows. A text of another
// area is checked by one more row here.
struct Row {
    const char* area;
    const char* english;
    const char* german;
    Seen seen;
};

std::vector<Row> rows() {
    return {
        {"cli", "Usage: marvane-map-tool-cli --export-jpeg",
         "Aufruf: marvane-map-tool-cli --export-jpeg", cli({"--help"})},
        {"cli", "  --version              shows the program's name and version.\n",
         "  --version              zeigt den Namen und die Version des Programms.\n",
         cli({"--help"})},
        {"cli", "--halo                 with --export-jpeg: captions with a thin white outline",
         "--halo                 zu --export-jpeg: Beschriftungen mit dünnem weißem Rand",
         cli({"--help"})},
        {"cli", "Writes the exports of marvane-map-tool, the map editor, and opens no window.",
         "Schreibt die Exporte von marvane-map-tool, dem Karteneditor, und öffnet kein Fenster.",
         cli({"--help"})},
        {"cli", ": The map file could not be opened.", ": Die Kartendatei konnte nicht geöffnet",
         cli({"--check", missingMap()})},
        {"cli", "marvane-map-tool-cli: unknown option --bogus\nUsage: ",
         "marvane-map-tool-cli: unbekannte Option --bogus\nAufruf: ", cli({"--bogus"})},
        {"cli", "--export-png takes a map file and a PNG file",
         "--export-png erwartet eine Kartendatei und eine PNG-Datei", cli({"--export-png", "a"})},
        {"cli (marvane-map-tool)", "marvane-map-tool: --course-report takes a map file",
         "marvane-map-tool: --course-report erwartet eine Kartendatei",
         editorHeadless({"--course-report"})},
        {"cli (marvane-map-tool)", ": The map file could not be opened.",
         ": Die Kartendatei konnte nicht geöffnet",
         editorHeadless({"--course-report", missingMap()})},
        // The window: its menus, messages, status texts, undo steps and palettes.
        {"menus", "&File", "&Datei",
         inWindow([](OpenWindow& opened) { return opened.shown().Menus->FileMenu->title(); })},
        {"menus", "Open &Sample Course", "Beispiel&parcours öffnen",
         inWindow([](OpenWindow& opened) { return opened.shown().Menus->HelpSample->text(); })},
        {"messages", "The map file could not be opened.\nThe file is not valid JSON.",
         "Die Kartendatei konnte nicht geöffnet werden.\nDie Datei ist kein gültiges JSON.",
         inWindow(messageForDamagedMap)},
        {"status texts", "Measure: drag for a distance, click the points of a path; Esc ends",
         "Messen: Ziehen misst eine Entfernung, Klicken setzt die Punkte eines Wegs; Esc beendet",
         inWindow([](OpenWindow& opened) {
             opened.shown().Menus->ToolsMeasure->trigger();
             auto* readout = opened.shown().statusBar()->findChild<QLabel*>("measureLabel");
             return readout ? readout->text() : QString();
         })},
        {"undo steps", "&Undo Add Orange cone", "&Rückgängig: Orange Pylone hinzufügen",
         inWindow([](OpenWindow& opened) {
             opened.shown().toolOrangeCone_Action();
             return opened.shown().Menus->EditUndo->text();
         })},
        {"palettes", "Grid", "Raster", inWindow([](OpenWindow& opened) {
             opened.shown().Menus->WindowGrid->trigger();
             wGrid* grid = wGrid::existing();
             const QString title = grid ? grid->windowTitle() : QString();
             if (grid) {
                 grid->close();
             }
             return title;
         })},
        // Qt's own words, from its catalogue: the command-line parser's, and a standard
        // button's in a real widget.
        {"Qt", "missing value after '--sections'", "nach '--sections' fehlt der Wert",
         cli({"--export-setup", "a", "b", "--sections"})},
        {"Qt", "Cancel", "Abbrechen", standardButton(QDialogButtonBox::Cancel)},
    };
}
}  // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Translations::remove(); }

    void textsComeOutInTheLanguageAskedFor_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("language");
        const std::vector<Row> table = rows();
        for (int i = 0; i < int(table.size()); ++i) {
            const QString name = QStringLiteral("%1, \"%2\"")
                                     .arg(QLatin1String(table[i].area),
                                          QString::fromUtf8(table[i].english).simplified());
            // German first, then English after it, and LANGUAGE empty at the C locale.
            for (const char* language : {"de", "en:de", "C"}) {
                QTest::addRow("%s: %s", qPrintable(name), language) << i << language;
            }
        }
    }
    void textsComeOutInTheLanguageAskedFor() {
        QFETCH(int, row);
        QFETCH(QString, language);
        const Row entry = rows()[size_t(row)];
        const bool german = language == QLatin1String("de");
        QCOMPARE(Translations::install(languagesOf(language), programFolder()),
                 german ? QStringLiteral("de") : QString());
        const QString seen = entry.seen(language);
        const QString expected = QString::fromUtf8(german ? entry.german : entry.english);
        const QString other = QString::fromUtf8(german ? entry.english : entry.german);
        QVERIFY2(seen.contains(expected), qPrintable(seen));
        QVERIFY2(!seen.contains(other), qPrintable(seen));
    }

    // With no translation the command line's help is, to the character, the English of the
    // code; in German, only the words change: the options and their places stay.
    void theHelpIsTheEnglishOfTheCodeWithNoTranslation() {
        const QString english = CommandLine::usage(CommandLine::Program::Exports);
        QVERIFY(english.startsWith(QLatin1String("Usage: marvane-map-tool-cli ")));
        QCOMPARE(cli({"--help"})(QStringLiteral("C")), english);
        QCOMPARE(cli({"--help"})(QStringLiteral("en_US")), english);

        const QString german = cli({"--help"})(QStringLiteral("de"));
        QVERIFY2(german != english, qPrintable(german));
        const auto options = [](const QString& help) {
            QStringList found;
            for (const QString& line : help.split(u'\n')) {
                if (line.startsWith(QLatin1String("  --"))) {
                    found << line.left(25);
                }
            }
            return found;
        };
        QCOMPARE(options(german), options(english));
        QCOMPARE(options(english).size(), 12);
    }

    // The first of the user's languages that the program has a catalogue for, until English
    // comes: it speaks English itself.
    void theLanguageIsTheFirstOneThereIsACatalogueFor_data() {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("installed");
        QTest::newRow("German") << QStringList{"de"} << "de";
        QTest::newRow("German of Germany") << QStringList{"de-DE"} << "de";
        QTest::newRow("as QLocale lists it") << QStringList{"de", "de-Latn-DE", "de-DE"} << "de";
        QTest::newRow("Austrian, by the underscore") << QStringList{"de_AT"} << "de";
        QTest::newRow("French, then German") << QStringList{"fr-FR", "fr", "de"} << "de";
        QTest::newRow("English, then German") << QStringList{"en-GB", "de"} << QString();
        QTest::newRow("English") << QStringList{"en-US", "en"} << QString();
        QTest::newRow("the C locale") << QStringList{"C"} << QString();
        QTest::newRow("French alone") << QStringList{"fr"} << QString();
        QTest::newRow("none") << QStringList() << QString();
    }
    void theLanguageIsTheFirstOneThereIsACatalogueFor() {
        QFETCH(QStringList, languages);
        QFETCH(QString, installed);
        QCOMPARE(Translations::install(languages, programFolder()), installed);
        QCOMPARE(Translations::language(), installed);
        QCOMPARE(QCoreApplication::translate("CommandLine", "shows this text."),
                 installed.isEmpty() ? QStringLiteral("shows this text.")
                                     : QStringLiteral("zeigt diesen Text."));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 installed.isEmpty() ? QStringLiteral("Cancel") : QStringLiteral("Abbrechen"));
        // Taken out again, every text is English.
        Translations::remove();
        QCOMPARE(Translations::language(), QString());
        QCOMPARE(QCoreApplication::translate("CommandLine", "shows this text."),
                 QStringLiteral("shows this text."));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // Installed, the program finds its catalogues in ../share/marvane-map-tool/translations;
    // without them it speaks English.
    void anInstalledProgramFindsItsTranslations_data() {
        QTest::addColumn<QString>("folder");  // where the catalogue is put, under the prefix
        QTest::addColumn<QString>("installed");
        QTest::newRow("installed") << "share/marvane-map-tool/translations"
                                   << "de";
        QTest::newRow("beside the program") << "bin/translations"
                                            << "de";
        QTest::newRow("elsewhere") << "share/translations" << QString();
    }
    void anInstalledProgramFindsItsTranslations() {
        QFETCH(QString, folder);
        QFETCH(QString, installed);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(prefix.path()).mkpath(folder));
        const QString name = QStringLiteral("marvane-map-tool_de.qm");
        QVERIFY(QFile::copy(QDir(programFolder()).filePath(QStringLiteral("translations/") + name),
                            QDir(prefix.filePath(folder)).filePath(name)));
        QCOMPARE(
            Translations::install({QStringLiteral("de")}, prefix.filePath(QStringLiteral("bin"))),
            installed);
        QCOMPARE(CommandLine::usage().startsWith(QLatin1String("Aufruf: marvane-map-tool ")),
                 !installed.isEmpty());
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
