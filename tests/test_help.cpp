// The help pages as the user reaches them: F1 opens the page that the build put beside the
// program (or, when no browser shows it, tells where it is), that page is the current one with
// every picture and link it names, and an installed program finds the page installed with it.
// In German, the German page when there is one.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "app/App.h"
#include "app/MainWindow.h"
#include "palettes/WindowState.h"
#include "platform/Browser.h"
#include "platform/Translations.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

namespace {
const QString kPage = QStringLiteral("help/mvmap/index.htm");

// The folder of the built program, where the build copies the help.
QDir programFolder() {
    return QFileInfo(qEnvironmentVariable("MV_PROGRAM")).absoluteDir();
}

// The help folder of the sources.
QDir sourceHelp() {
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
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QList<QUrl> opened;
        Browser::override([&opened](const QUrl& address) {
            opened << address;
            return true;
        });

        // From the program's folder, the page is the one the build copied there.
        const QUrl built = QUrl::fromLocalFile(programFolder().filePath(kPage));
        QCOMPARE(App::helpPageFrom(programFolder().path()), built);
        QVERIFY(QFileInfo(built.toLocalFile()).isFile());

        // Through MV_HELP_BASE, that folder's page.
        qputenv("MV_HELP_BASE", QUrl::fromLocalFile(programFolder().filePath("help")).toEncoded());
        QTest::keyClick(&window, Qt::Key_F1);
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
        if (!base.isEmpty()) {
            qputenv("MV_HELP_BASE", base.toUtf8());
        }
        dialogs.expectMessage();
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(asked, opened);
        QCOMPARE(dialogs.pending(), 0);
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
            const QString copy = programFolder().filePath(QStringLiteral("help/") +
                                                          sourceHelp().relativeFilePath(source));
            QVERIFY2(fileBytes(copy) == fileBytes(source), qPrintable(copy));
            ++files;
        }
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

    // No page of the help is left out of the check above.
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
        QTest::newRow("none: the one beside") << false << false << beside;
    }
    void helpPageFromAProgramFolder() {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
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
