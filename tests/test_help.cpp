// The help pages as the user reaches them: F1 opens the page that the build put beside the
// program (or, when no browser shows it, tells where it is), that page is the current one with
// every picture and link it names, and an installed program finds the page installed with it.
// In German, the German page when there is one. The menus, keys, windows, fields and status
// texts a page names are the program's own, in the page's language.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/App.h"
#include "app/MainWindow.h"
#include "app/SheetDialog.h"
#include "document/CourseSettings.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "platform/Browser.h"
#include "platform/Translations.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

namespace {
// Drives the help lookup at three levels: real F1 key presses in a window, direct calls of
// App::helpPageFrom, and a real installation into a temporary folder. The F1 tests replace the
// browser with a lambda that records or counts requests, and MV_HELP_BASE steers which page the
// key asks for. Two other tests read the built help itself, comparing it with the sources and
// following its references. The environment must supply MV_PROGRAM, MV_TEST_DATA, MV_CMAKE and
// MV_BUILD, from which the folders and the install command come.
const QString kPage = QStringLiteral("help/mvmap/index.htm");

// The folder of the built program, where the build copies the help.
QDir programFolder() {
    return QFileInfo(qEnvironmentVariable("MV_PROGRAM")).absoluteDir();
}

// The help folder of the sources.
QDir sourceHelp() {
    // The help lies two levels above the test data: /src/tests/data gives /src/help.
    return QDir(qEnvironmentVariable("MV_TEST_DATA") + QStringLiteral("/../../help"));
}

// The ids of a page's elements, the anchors that links can name.
QSet<QString> idsOf(const QString& pagePath) {
    const QString page = QString::fromUtf8(fileBytes(pagePath));
    QSet<QString> ids;
    const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : id.globalMatch(page)) {
        ids << m.captured(1);
    }
    return ids;
}

// A piece of a page as its reader sees it: without tags, entities written out, white space made
// single spaces.
QString readable(QString html) {
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QLatin1String("&deg;"), QStringLiteral("\u00B0"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html.simplified();
}

// What the elements of a page with the tag show ("strong", "q", "kbd").
QStringList elementTexts(const QString& page, const QString& tag) {
    QStringList texts;
    const QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(tag),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : element.globalMatch(page)) {
        texts << readable(m.captured(1));
    }
    return texts;
}

// A text of the program as the screen shows it: the "&" of its access key taken out.
QString shown(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

// A field's label as a page names it: shown, without its colon.
QString fieldName(const QString& label) {
    QString name = shown(label);
    if (name.endsWith(u':')) {
        name.chop(1);
    }
    return name;
}

// Every menu and menu item of a menu bar by its path as the screen shows it ("File > Save..."),
// with its shortcuts as the menus write them.
QHash<QString, QStringList> menuItems(const QMenuBar* bar) {
    QHash<QString, QStringList> items;
    std::function<void(const QList<QAction*>&, const QString&)> add =
        [&](const QList<QAction*>& actions, const QString& within) {
            for (const QAction* action : actions) {
                if (action->isSeparator() || action->text().isEmpty()) {
                    continue;
                }
                const QString path = within + shown(action->text());
                QStringList& keys = items[path];
                for (const QKeySequence& key : action->shortcuts()) {
                    keys << key.toString(QKeySequence::NativeText);
                }
                if (action->menu()) {
                    add(action->menu()->actions(), path + QStringLiteral(" > "));
                }
            }
        };
    add(bar->actions(), QString());
    return items;
}

// A key as the program's language names it: a modifier alone ("Ctrl", in German "Strg"), or a
// key with its modifiers spelt as the menus spell them ("Ctrl+Shift+G", "Strg+Umschalt+G"). A
// key without modifiers may go by another of its names ("Page Up" for "PgUp").
bool isKeyName(const QString& name) {
    for (const Qt::Modifier modifier : {Qt::CTRL, Qt::SHIFT, Qt::ALT, Qt::META}) {
        // "Strg+A" without its "+A".
        if (QKeySequence(modifier | Qt::Key_A).toString(QKeySequence::NativeText).chopped(2) ==
            name) {
            return true;
        }
    }
    const QKeySequence keys = QKeySequence::fromString(name, QKeySequence::NativeText);
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown) {
        return false;
    }
    const Qt::Key key = keys[0].key();
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
        key == Qt::Key_Meta) {
        return false;  // a modifier by a name the menus do not give it
    }
    return keys[0].keyboardModifiers() == Qt::NoModifier ||
           keys.toString(QKeySequence::NativeText) == name;
}

// A failing QVERIFY returns from this helper only; the test is marked as failed, but its caller
// carries on.
void makeFile(const QString& path) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html>\n");
}
}  // namespace

class TestHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        ScriptedDialogs::uninstall();
        Browser::override({});
        qunsetenv("MV_HELP_BASE");
        Translations::remove();
    }

    void f1OpensTheHelpPageOfTheProgram() {
        Globals::resetToStart();
        MainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        // The key press reaches the window's shortcuts only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QList<QUrl> opened;
        Browser::override([&opened](const QUrl& address) {
            opened << address;
            return true;
        });

        // From the program's folder, the page is the one the build copied there.
        const QUrl built = QUrl::fromLocalFile(programFolder().filePath(kPage));
        QCOMPARE(App::helpPageFrom(programFolder().path()), built);
        // Checked separately because helpPageFrom names the page beside the program even when no
        // page exists.
        QVERIFY(QFileInfo(built.toLocalFile()).isFile());

        // Through MV_HELP_BASE, that folder's page.
        qputenv("MV_HELP_BASE", QUrl::fromLocalFile(programFolder().filePath("help")).toEncoded());
        // The base ends at "help" and the program appends mvmap/index.htm, which gives the same
        // address as built. Without the variable, F1 would look beside this test's own executable.
        QTest::keyClick(&window, Qt::Key_F1);
        // Comparing the whole list also catches a page opened twice.
        QCOMPARE(opened, QList<QUrl>{built});
    }

    // Where no browser shows the page, or there is no page, F1 tells where the page is.
    void f1TellsWhereTheHelpIsWhenItCannotBeShown_data() {
        QTest::addColumn<QString>("base");  // MV_HELP_BASE; empty: the program's own page
        QTest::addColumn<bool>("browserWorks");
        QTest::addColumn<QString>("named");  // what the message names
        QTest::addColumn<int>("opened");     // how often the browser was asked
        const QString built = QDir::toNativeSeparators(programFolder().filePath(kPage));
        const QString helpFolder = QUrl::fromLocalFile(programFolder().filePath("help")).toString();
        // The base is a file address, yet the message must name a local path with native
        // separators; the web address in the next row stays an address.
        QTest::newRow("no browser") << helpFolder << false << built << 1;
        QTest::newRow("a web address, no browser")
            << "https://example.org/help" << false << "https://example.org/help/mvmap/index.htm"
            << 1;
        // This test runs in its own folder, where no help was put.
        QTest::newRow("no page") << QString() << true
                                 << QDir::toNativeSeparators(
                                        QCoreApplication::applicationDirPath() + "/" + kPage)
                                 << 0;
    }
    void f1TellsWhereTheHelpIsWhenItCannotBeShown() {
        QFETCH(QString, base);
        QFETCH(bool, browserWorks);
        QFETCH(QString, named);
        QFETCH(int, opened);
        Globals::resetToStart();
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        MainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int asked = 0;
        Browser::override([&asked, browserWorks](const QUrl&) {
            ++asked;
            return browserWorks;
        });
        // An empty base leaves the variable unset, so the page is sought in the test's own folder.
        // That row has a working browser and expects no request: the message must come from the
        // missing page, not from a failed browser.
        if (!base.isEmpty()) {
            qputenv("MV_HELP_BASE", base.toUtf8());
        }
        // Announced before the key press, because the checks follow keyClick without waiting: by
        // then the message must have come and been answered.
        dialogs.expectMessage();
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(asked, opened);
        QCOMPARE(dialogs.pending(), 0);
        // Must come before back(), which needs at least one call.
        QCOMPARE(dialogs.calls().size(), size_t(1));
        QVERIFY2(dialogs.calls().back().text.contains(named),
                 qPrintable(dialogs.calls().back().text));
    }

    void theBuiltHelpIsTheCurrentOne() {
        // Every file of the sources' help is beside the program, the same bytes.
        int files = 0;
        QDirIterator it(sourceHelp().path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // For example, mvmap/index.htm under the sources' help is compared with
            // help/mvmap/index.htm beside the program. The walk goes one way, so extra files in
            // the copy go unnoticed.
            const QString copy = programFolder().filePath(QStringLiteral("help/") +
                                                          sourceHelp().relativeFilePath(source));
            QVERIFY2(fileBytes(copy) == fileBytes(source), qPrintable(copy));
            ++files;
        }
        // A wrong or empty source folder would let the loop pass without comparing anything.
        QVERIFY(files > 1);
    }

    // Every page of the help: its links and pictures are there, anchors included (in the page
    // itself or in the one it links to), nothing comes from elsewhere, and the start pages
    // lead with the tutorial.
    void everyLinkAndPictureOfEachPageIsThere_data() {
        QTest::addColumn<QString>("page");       // under help/mvmap beside the program
        QTest::addColumn<int>("leastPictures");  // what the page shows at least
        QTest::addColumn<QString>("firstLink");  // the first link of its text
        QTest::newRow("reference") << "index.htm" << 4 << "tutorial.htm";
        QTest::newRow("tutorial") << "tutorial.htm" << 10 << "index.htm";
        QTest::newRow("German start page") << "de/index.htm" << 0 << "tutorial.htm";
        QTest::newRow("German tutorial") << "de/tutorial.htm" << 10 << "index.htm";
    }
    void everyLinkAndPictureOfEachPageIsThere() {
        QFETCH(QString, page);
        QFETCH(int, leastPictures);
        QFETCH(QString, firstLink);
        const QDir help(programFolder().filePath("help/mvmap"));
        const QString pagePath = help.filePath(page);
        const QString text = QString::fromUtf8(fileBytes(pagePath));
        QVERIFY(text.contains(QLatin1String("<title>")));
        const QRegularExpression reference(QStringLiteral("\\b(href|src)=\"([^\"]*)\""));
        int pictures = 0;
        QStringList links;
        for (const QRegularExpressionMatch& m : reference.globalMatch(text)) {
            const QString target = m.captured(2);
            // The pages are read offline: nothing comes from elsewhere.
            QVERIFY2(!target.contains(u':'), qPrintable(target));
            const QString file = target.section(u'#', 0, 0);
            const QString anchor = target.section(u'#', 1);
            const QString targetPath =
                file.isEmpty() ? pagePath : QFileInfo(pagePath).dir().filePath(file);
            QVERIFY2(QFileInfo(targetPath).isFile(), qPrintable(target));
            if (!anchor.isEmpty()) {
                QVERIFY2(idsOf(targetPath).contains(anchor), qPrintable(target));
            }
            if (m.captured(1) == QLatin1String("src")) {
                ++pictures;
            } else if (text.indexOf(QLatin1String("<main>")) < m.capturedStart() &&
                       !file.isEmpty() && !file.endsWith(QLatin1String(".css"))) {
                links << file;
            }
        }
        QVERIFY2(pictures >= leastPictures, qPrintable(QString::number(pictures)));
        QVERIFY(!links.isEmpty());
        QCOMPARE(links.first(), firstLink);
    }

    // Each menu path a page names ("File > Save...") is one of the program's menus and items as
    // the menus show them in the page's language, the key in brackets after it is that item's
    // shortcut, and every key it names is named as the program's language names it.
    void theMenusAndKeysOfEachPageAreTheProgramsOwn_data() {
        QTest::addColumn<QString>("page");      // under help/mvmap beside the program
        QTest::addColumn<QString>("language");  // of its texts; empty: English
        QTest::newRow("reference") << "index.htm" << QString();
        QTest::newRow("tutorial") << "tutorial.htm" << QString();
        QTest::newRow("German start page") << "de/index.htm"
                                           << "de";
        QTest::newRow("German tutorial") << "de/tutorial.htm"
                                         << "de";
    }
    void theMenusAndKeysOfEachPageAreTheProgramsOwn() {
        QFETCH(QString, page);
        QFETCH(QString, language);
        if (!language.isEmpty()) {
            QCOMPARE(Translations::install({language}, programFolder().path()), language);
        }
        Globals::resetToStart();
        MainWindow window;
        const QHash<QString, QStringList> items = menuItems(window.menuBar());
        const QString text =
            QString::fromUtf8(fileBytes(programFolder().filePath("help/mvmap/" + page)));

        const QRegularExpression menu(
            QStringLiteral("<span class=\"menu\">(.*?)</span>(\\s*\\((<kbd>[^)]*)\\))?"),
            QRegularExpression::DotMatchesEverythingOption);
        // Every wrong one at once, for the one who mends the page.
        QStringList wrong;
        int paths = 0;
        for (const QRegularExpressionMatch& m : menu.globalMatch(text)) {
            const QString path = readable(m.captured(1));
            // A name alone is a button's, a context menu's or a menu's, told by the text.
            if (!path.contains(QLatin1String(" > "))) {
                continue;
            }
            ++paths;
            if (!items.contains(path)) {
                wrong << QStringLiteral("no menu item ") + path;
            }
            // The keys in brackets after it ("(<kbd>Ctrl++</kbd> or <kbd>Ctrl+=</kbd>)").
            for (const QString& key : elementTexts(m.captured(3), QStringLiteral("kbd"))) {
                if (!items.value(path).contains(key)) {
                    wrong << path + QStringLiteral(" has no shortcut ") + key;
                }
            }
        }
        QVERIFY(paths > 0);
        for (const QString& key : elementTexts(text, QStringLiteral("kbd"))) {
            if (!isKeyName(key)) {
                wrong << QStringLiteral("no key ") + key;
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // The tutorials name the windows, fields and buttons they go through in bold and quote the
    // status bar's texts on the way, in the page's language, as the program shows them.
    void theTutorialNamesTheProgramsTextsAsItShowsThem_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("language");
        QTest::newRow("tutorial") << "tutorial.htm" << QString();
        QTest::newRow("German tutorial") << "de/tutorial.htm"
                                         << "de";
    }
    void theTutorialNamesTheProgramsTextsAsItShowsThem() {
        QFETCH(QString, page);
        QFETCH(QString, language);
        if (!language.isEmpty()) {
            QCOMPARE(Translations::install({language}, programFolder().path()), language);
        }
        Globals::resetToStart();
        MainWindow window;
        wGrid grid;
        SheetDialog sheet(&window, SheetSettings(), true);
        const auto* sheetForm = qobject_cast<QFormLayout*>(sheet.layout());
        QVERIFY(sheetForm);
        const auto tip = [&window](const char* button) {
            return window.findChild<QToolButton*>(QLatin1String(button))->toolTip();
        };
        const auto gridLabel = [&grid](const char* label) {
            return fieldName(grid.findChild<QLabel*>(QLatin1String(label))->text());
        };
        const auto translated = [](const char* context, const char* source) {
            return QCoreApplication::translate(context, source);
        };

        const QStringList bold = {
            // Set Scale
            translated("QtDialogs", "Set Scale"),
            fieldName(translated("QtDialogs", "Length:")),
            fieldName(translated("QtDialogs", "Unit:")),
            translated("QtDialogs", "metres"),
            // the Grid palette
            gridLabel("lbGridWidth2"),
            gridLabel("lbGridWidth1"),
            gridLabel("lbGridWidth3"),
            shown(grid.findChild<QCheckBox*>(QStringLiteral("dbGrid"))->text()),
            // the tool buttons
            tip("toolGreenCone"),
            tip("toolArrow"),
            tip("toolOrangeCone"),
            tip("toolArrowLeft"),
            tip("toolOrangePointer"),
            // Make Slalom
            translated("QtDialogs", "Orange cones"),
            fieldName(translated("QtDialogs", "Spacing:")),
            // Course Sheet
            sheet.windowTitle(),
            fieldName(qobject_cast<QLabel*>(sheetForm->labelForField(sheet.title))->text()),
            fieldName(qobject_cast<QLabel*>(sheetForm->labelForField(sheet.subtitle))->text()),
            shown(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text()),
        };
        // The sample site has 10 pixels a metre.
        const SiteScale scale{10.0, QStringLiteral("m")};
        const QStringList quoted = {
            translated("MainWindow", "Untitled"),
            translated("CourseCommands",
                       "Set Scale: drag along something of known length on the site; Esc ends"),
            translated("CourseCommands", "x %1, y %2")
                .arg(Distances::text(200.0, scale), Distances::text(900.0, scale)),
            translated("MainWindow", "Click on the map to place: %1. Escape ends.")
                .arg(tip("toolGreenCone")),
            translated("CourseCommands", "Total %1").arg(16),
            translated("MeasureTool", "Distance: %1").arg(Distances::text(200.0, scale)),
        };

        // Within a sentence a name may start in lower case ("the green cone button").
        const QString text =
            QString::fromUtf8(fileBytes(programFolder().filePath("help/mvmap/" + page)));
        const QStringList strong = elementTexts(text, QStringLiteral("strong"));
        const QStringList quotes = elementTexts(text, QStringLiteral("q"));
        QStringList missing;
        for (const QString& name : bold) {
            if (!strong.contains(name, Qt::CaseInsensitive)) {
                missing << name;
            }
        }
        for (const QString& status : quoted) {
            if (!quotes.contains(status, Qt::CaseInsensitive)) {
                missing << QStringLiteral("\"") + status + QStringLiteral("\"");
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    }

    // No page of the help is left out of the checks above.
    void everyPageIsChecked() {
        QStringList pages;
        const QDir help(sourceHelp().filePath("mvmap"));
        QDirIterator it(help.path(), {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            pages << help.relativeFilePath(it.next());
        }
        pages.sort();
        QCOMPARE(pages,
                 QStringList({"de/index.htm", "de/tutorial.htm", "index.htm", "tutorial.htm"}));
    }

    void helpPageFromAProgramFolder_data() {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        const QString beside = QStringLiteral("bin/help/mvmap/index.htm");
        const QString installed = QStringLiteral("share/marvane-map-tool/help/mvmap/index.htm");
        QTest::newRow("built") << true << false << beside;
        QTest::newRow("installed") << false << true << installed;
        QTest::newRow("both: the one beside") << true << true << beside;
        // With no page anywhere a path still comes back, which gives the F1 message a place to
        // name.
        QTest::newRow("none: the one beside") << false << false << beside;
    }
    void helpPageFromAProgramFolder() {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        // Made in every row, so the program's folder exists even when no help is put in it.
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        if (beside) {
            makeFile(prefix.filePath("bin/help/mvmap/index.htm"));
        }
        if (installed) {
            makeFile(prefix.filePath("share/marvane-map-tool/help/mvmap/index.htm"));
        }
        QCOMPARE(App::helpPageFrom(prefix.filePath("bin")),
                 QUrl::fromLocalFile(prefix.filePath(expected)));
    }

    // The page in the language of the program's texts where that folder has one, else the
    // English page as always.
    void helpPageInTheUsersLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("pages");  // the pages there are, under the prefix
        QTest::addColumn<QString>("expected");
        const QString english = QStringLiteral("bin/help/mvmap/index.htm");
        const QString german = QStringLiteral("bin/help/mvmap/de/index.htm");
        const QString installedEnglish =
            QStringLiteral("share/marvane-map-tool/help/mvmap/index.htm");
        const QString installedGerman =
            QStringLiteral("share/marvane-map-tool/help/mvmap/de/index.htm");
        QTest::newRow("German") << "de" << QStringList{english, german} << german;
        QTest::newRow("English") << QString() << QStringList{english, german} << english;
        QTest::newRow("German, no German page") << "de" << QStringList{english} << english;
        QTest::newRow("French, no French page") << "fr" << QStringList{english, german} << english;
        QTest::newRow("German, installed")
            << "de" << QStringList{installedEnglish, installedGerman} << installedGerman;
        QTest::newRow("German, installed in English only")
            << "de" << QStringList{installedEnglish} << installedEnglish;
        QTest::newRow("German, no help at all") << "de" << QStringList() << english;
    }
    void helpPageInTheUsersLanguage() {
        QFETCH(QString, language);
        QFETCH(QStringList, pages);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        for (const QString& page : pages) {
            makeFile(prefix.filePath(page));
        }
        QCOMPARE(App::helpPageFrom(prefix.filePath("bin"), language),
                 QUrl::fromLocalFile(prefix.filePath(expected)));
    }

    // F1 opens the German page with the program's texts in German, the English one in English;
    // of help on the web, where no page can be seen to be there, the English one.
    void f1OpensTheHelpInTheLanguageOfTheTexts_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<bool>("onTheWeb");
        QTest::addColumn<QString>("expected");  // the page opened, under the help folder
        QTest::newRow("German") << true << false << "mvmap/de/index.htm";
        QTest::newRow("English") << false << false << "mvmap/index.htm";
        QTest::newRow("German, help on the web") << true << true << "mvmap/index.htm";
    }
    void f1OpensTheHelpInTheLanguageOfTheTexts() {
        QFETCH(bool, german);
        QFETCH(bool, onTheWeb);
        QFETCH(QString, expected);
        QTemporaryDir help;
        QVERIFY(help.isValid());
        makeFile(help.filePath("mvmap/index.htm"));
        makeFile(help.filePath("mvmap/de/index.htm"));
        const QUrl base = onTheWeb ? QUrl("https://example.org/help/")
                                   : QUrl::fromLocalFile(help.path() + QStringLiteral("/"));
        qputenv("MV_HELP_BASE", base.toEncoded());
        if (german) {
            QCOMPARE(Translations::install({QStringLiteral("de")}, programFolder().path()),
                     QStringLiteral("de"));
        }
        Globals::resetToStart();
        MainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QList<QUrl> opened;
        Browser::override([&opened](const QUrl& address) {
            opened << address;
            return true;
        });
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(opened, QList<QUrl>{base.resolved(QUrl(expected))});
    }

    void anInstalledProgramFindsItsHelp() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(qEnvironmentVariable("MV_CMAKE"),
                      {"--install", qEnvironmentVariable("MV_BUILD"), "--prefix", prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());

        const QString bin = prefix.filePath("bin");
        QVERIFY(QFileInfo(QDir(bin).filePath("marvane-map-tool")).isExecutable());
        QVERIFY(QFileInfo(QDir(bin).filePath("marvane-map-tool-cli")).isExecutable());
        const QString page = prefix.filePath("share/marvane-map-tool/help/mvmap/index.htm");
        QCOMPARE(fileBytes(page), fileBytes(sourceHelp().filePath("mvmap/index.htm")));
        QVERIFY(QFileInfo(QFileInfo(page).dir().filePath("images/main-window.png")).isFile());
        QCOMPARE(App::helpPageFrom(bin), QUrl::fromLocalFile(page));
        // The translations are installed with it, where the installed program finds them.
        QVERIFY(QFileInfo(prefix.filePath("share/marvane-map-tool/translations/"
                                          "marvane-map-tool_de.qm"))
                    .isFile());
        QCOMPARE(Translations::install({QStringLiteral("de")}, bin), QStringLiteral("de"));
        QVERIFY(QFileInfo(QFileInfo(page).dir().filePath("de/tutorial.htm")).isFile());

        // The sample course of the tutorial, with its site, where Help > Open Sample Course
        // finds it.
        const QString sample = prefix.filePath("share/marvane-map-tool/sample");
        for (const QString name : {"sample-course.mv_map", "sample-site.jpg"}) {
            QCOMPARE(fileBytes(QDir(sample).filePath(name)),
                     fileBytes(sourceHelp().filePath("../resources/sample/" + name)));
        }
        QCOMPARE(App::sampleCourseFrom(bin), QDir(sample).filePath("sample-course.mv_map"));
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
