// The course as one web page: what the page holds, what it leaves out, how large it may get and
// how a failed write ends, from the writer and from both command-line programs.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

#include "document/ConeCount.h"
#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "document/WebPage.h"
#include "support/Files.h"
#include "support/WebMap.h"

namespace {
// The page as HTML escapes a text.
QByteArray escapedText(const QString& text) {
    // toHtmlEscaped leaves the apostrophe alone, so it is replaced here. This must come second:
    // done first, the & of &#39; would itself be escaped, giving &amp;#39;.
    QString out = text.toHtmlEscaped();
    out.replace(u'\'', QStringLiteral("&#39;"));
    return out.toUtf8();
}

// The page with its embedded pictures' data cut out.
QByteArray withoutData(QByteArray page) {
    // Base64 uses the slash, so picture data can hold "//" by chance and would upset a search for
    // addresses. The pattern covers the whole alphabet with its = padding and so stops at the
    // closing quote.
    static const QRegularExpression data(
        QStringLiteral("data:image/(png|jpeg);base64,[A-Za-z0-9+/=]*"));
    return QString::fromUtf8(page).replace(data, QStringLiteral("data:")).toUtf8();
}

// A grainy site, the hard case for the encoder: patches of colour with noise on every pixel,
// of up to `grain` either way.
QImage grainySite(int width, int height, int grain = 8) {
    QImage picture = WebMap::site(width, height);
    // The fixed seed gives the same noise on every run, so page sizes and the chosen quality can
    // be compared from run to run.
    std::minstd_rand random(5);
    for (int y = 0; y < height; ++y) {
        // Reading the line as QRgb needs a picture of 32 bits a pixel.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // With a grain of 8 the remainder runs from 0 to 16, so d runs from -8 to 8. The cast
            // comes before the subtraction because the generator's numbers are unsigned and would
            // wrap below zero. One d serves all three channels, which makes the noise one of
            // brightness.
            const int d = static_cast<int>(random() % (2 * grain + 1)) - grain;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255),
                           std::clamp(qBlue(p) + d, 0, 255));
        }
    }
    return picture;
}

// How a program run ended: its exit code and what it wrote to standard error. A status of -1
// stands for a run that gave no exit code: not started, out of time or crashed.
struct Run {
    int status = -1;
    QByteArray err;
};

// Takes the name of an environment variable that holds the program's path, not the path itself.
// The language is set for the child alone, so expected messages do not depend on the tester's own
// settings.
Run runProgram(const char* program, const QStringList& arguments,
               const QString& language = QStringLiteral("en")) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), language);
    // The child is told of no display and no Qt platform, so the export has to work where there is
    // no screen.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable(program), arguments);
    // This is false after 60 seconds, and also when the program could not be started. Both end in
    // a default Run, with status -1 and no error text.
    if (!process.waitForFinished(60000)) {
        process.kill();
        return {};
    }
    // An exit code means something only after a normal exit, so a crash is reported as -1 and
    // cannot pass for a 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}
}  // namespace

// Checks the export at three levels: the bytes from page(), the file from write(), and the
// programs run as separate processes. Each test fills its own map, so the tests can run in any
// order.
class TestWebPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsFromTheMapAreEscaped_data() {
        // Each text needs at least one character that escaping changes: the test wants the escaped
        // form on the page and the raw form nowhere, which a plain text could not meet.
        QTest::addColumn<QString>("text");
        QTest::newRow("script caption") << WebMap::kScriptCaption;
        QTest::newRow("caption with quotes") << WebMap::kQuoteCaption;
        QTest::newRow("title") << WebMap::kTitle;
        QTest::newRow("subtitle") << WebMap::kSubtitle;
        QTest::newRow("hazard name") << WebMap::kHazardName;
    }
    void textsFromTheMapAreEscaped() {
        QFETCH(QString, text);
        MapDocument map;
        WebMap::fill(map);
        const QByteArray page = WebPage::page(map);
        QVERIFY(!page.isEmpty());
        QVERIFY(page.contains(escapedText(text)));
        QVERIFY(!page.contains(text.toUtf8()));
        // The page's own script is its only one.
        QCOMPARE(page.count("<script"), 1);
        QCOMPARE(page.count("<style"), 1);
    }

    void pageLoadsNothingAndRunsOnlyItsOwnScript() {
        MapDocument map;
        WebMap::fill(map);
        const QByteArray page = WebPage::page(map);
        const QByteArray text = withoutData(page);
        // The bare "//" also catches addresses without a scheme. The search covers the page's
        // script and style too, so a // comment or an http: namespace in them would fail here as
        // well.
        for (const char* far : {"http:", "https:", "//", "url(", "@import", "src=", "ftp:"}) {
            QVERIFY2(!text.contains(far), far);
        }
        // The links are read from the full page, not the stripped one, because withoutData also
        // cuts the "image/" that the check below looks for.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        int links = 0;
        for (const auto& found : href.globalMatch(QString::fromUtf8(page))) {
            const QString target = found.captured(1);
            QVERIFY2(target.startsWith(u'#') || target.startsWith(QLatin1String("data:image/")),
                     qPrintable(target));
            ++links;
        }
        // Guards against a loop that matched nothing and so checked nothing. The 28 objects and 7
        // legend entries alone give 35 links.
        QVERIFY(links > 28);
        // The policy names the page's own script and style by their hashes, and nothing else.
        const auto between = [&page](const QByteArray& open, const QByteArray& close) {
            // Takes the first place where the opening text occurs and looks for the closing text
            // only after it. The slice keeps every byte between the tags, line breaks included,
            // because the browser hashes exactly those.
            const qsizetype from = page.indexOf(open) + open.size();
            return page.mid(from, page.indexOf(close, from) - from);
        };
        const auto hash = [](const QByteArray& text) {
            return "'sha256-" +
                   QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() + "'";
        };
        const QByteArray policy = between("Content-Security-Policy\" content=\"", "\"");
        // The whole policy is compared, so one more allowed source would fail. base-uri and
        // form-action are named because default-src does not cover them.
        QCOMPARE(policy, "default-src 'none'; img-src data:; style-src " +
                             hash(between("<style>", "</style>")) + "; script-src " +
                             hash(between("<script>", "</script>")) +
                             "; base-uri 'none'; form-action 'none'");
        // The site once, each kind's picture once however many objects show it.
        QCOMPARE(page.count("data:image/jpeg"), 1);
        QCOMPARE(page.count("data:image/png"), 7);
        QCOMPARE(page.count("<use href=\"#p"), 28 + 7);  // the objects and the legend
    }

    void pageHoldsTheCourse() {
        MapDocument map;
        WebMap::fill(map);
        const QByteArray page = WebPage::page(map);
        QVERIFY(page.startsWith("<!DOCTYPE html>\n<html lang=\"en\">"));
        QVERIFY(page.contains("<meta name=\"generator\" content=\"Marvane Map Tool " MV_VERSION_TEXT
                              "\">"));
        QVERIFY(page.contains("Made with Marvane Map Tool " MV_VERSION_TEXT));
        const ConeCount count(map.objects());
        for (const ObjectKind* kind : ConeCount::order()) {
            // Kinds are not skipped at a count of zero: the page must have a line for each one in
            // the order.
            QVERIFY(page.contains(escapedText(ConeCount::plural(*kind) +
                                              QStringLiteral(": %1").arg(count.of(*kind)))));
        }
        QVERIFY(page.contains("Total: 28"));
        // The bare map below is searched for some of these same strings. Finding them here first
        // shows that they are spelled as the page writes them, so their absence there means
        // something.
        for (const char* part : {"<h1>", "id=\"line\"", "id=\"numbers\"", "id=\"captions\"",
                                 "id=\"scale\"", "id=\"north\"", "id=\"features\"",
                                 "id=\"show-line\"", "id=\"show-numbers\"", "id=\"show-captions\"",
                                 "id=\"fit\"", ">Fit</button>", ">20 m</text>", "rotate(30.00)"}) {
            QVERIFY2(page.contains(part), part);
        }
        // An object at its place and turn: the first is unturned, the second turned 0.7 radians.
        const QImage& cone = ObjectKinds::all()[0].picture();
        // The map places the object by its top left corner, here (100, 120), while the page gives
        // its middle. A picture of 20 x 30 would read translate(110 135) scale(20 30).
        QVERIFY(page.contains(QStringLiteral("translate(%1 %2) scale(%3 %4)")
                                  .arg(100 + cone.width() / 2.0)
                                  .arg(120 + cone.height() / 2.0)
                                  .arg(cone.width())
                                  .arg(cone.height())
                                  .toUtf8()));
        // 0.7 radians times 180 / pi is 40.107 degrees, written with two decimals.
        QVERIFY(page.contains(" rotate(40.11) "));

        // Without a scale, line or features, none of them shows, nor their toggles.
        MapDocument plain;
        // The bare map still needs a site, as a map without one gives no page to look at.
        plain.setBackground(WebMap::site(400, 300));
        const QByteArray bare = WebPage::page(plain);
        for (const char* part : {"id=\"line\"", "id=\"scale\"", "id=\"north\"",
                                 "id=\"show-numbers\"", "id=\"features\"", "<h1>"}) {
            QVERIFY2(!bare.contains(part), part);
        }
        QVERIFY(bare.contains("Total: 0"));
    }

    void largeSitesStayWithinTheLimit_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("grain");
        QTest::addColumn<int>("embeddedWidth");
        QTest::addColumn<bool>("lowered");
        QTest::newRow("4000 x 3000") << 4000 << 3000 << 8 << 4000 << false;
        // A site wider than 4096 pixels is scaled down to that width: 6000 x 4500 becomes 4096 x
        // 3072.
        QTest::newRow("6000 x 4500") << 6000 << 4500 << 8 << 4096 << false;
        // So noisy that the usual quality would make the page too large: a lower one is taken.
        QTest::newRow("4000 x 3000, noisy") << 4000 << 3000 << 40 << 4000 << true;
    }
    void largeSitesStayWithinTheLimit() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, grain);
        QFETCH(int, embeddedWidth);
        QFETCH(bool, lowered);
        MapDocument map;
        WebMap::fill(map);
        // Replaces the site that fill put in and keeps the objects, so the page carries the full
        // course as well as the large picture.
        map.setBackground(grainySite(width, height, grain));
        const QByteArray page = WebPage::page(map);
        QVERIFY(!page.isEmpty());
        QVERIFY2(page.size() < WebPage::kMostBytes, QByteArray::number(page.size()));
        // Tells of the page built last, so no other page may be built between the call above and
        // this one.
        const WebPage::Embedded embedded = WebPage::lastEmbedded();
        QCOMPARE(embedded.width, embeddedWidth);
        // Multiplied before dividing, since whole numbers would lose the ratio: 4096 * 4500 / 6000
        // is 3072.
        QCOMPARE(embedded.height, embeddedWidth * height / width);
        if (lowered) {
            QVERIFY2(embedded.quality >= 20 && embedded.quality < 75,
                     QByteArray::number(embedded.quality));
        } else {
            QCOMPARE(embedded.quality, 75);
        }
        // The embedded picture is the site, scaled.
        const qsizetype from = page.indexOf("data:image/jpeg;base64,") + 23;
        const QImage decoded = QImage::fromData(
            QByteArray::fromBase64(page.mid(from, page.indexOf('"', from) - from)), "jpeg");
        QCOMPARE(decoded.size(), QSize(embedded.width, embedded.height));
    }

    void failedWritesLeaveNoFile() {
        QTemporaryDir dir;
        MapDocument map;
        WebMap::fill(map);
        QString error;
        // A page that cannot be kept within its limit: the earlier file stays as it was.
        const QString earlier = dir.filePath(QStringLiteral("earlier.html"));
        QVERIFY(writeFile(earlier, "before"));
        // The last argument lowers the size limit to 8000 bytes, so the failure comes without a
        // huge site.
        QVERIFY(!WebPage::write(map, earlier, &error, 8'000));
        QCOMPARE(error, QString::fromLatin1(WebPage::kTooLarge));
        QCOMPARE(fileBytes(earlier), QByteArray("before"));
        // An output that cannot be written.
        const QString nowhere = dir.filePath(QStringLiteral("missing/page.html"));
        // Emptied before the next write, so that a message found afterwards must come from that
        // write and not from the one before.
        error.clear();
        // The folder "missing" does not exist, and the writer must report that rather than create
        // it.
        QVERIFY(!WebPage::write(map, nowhere, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(nowhere));
        error.clear();
        // Here the output path is an existing folder, which cannot be replaced by a file.
        QVERIFY(!WebPage::write(map, dir.path(), &error));
        QVERIFY(!error.isEmpty());
        // A map without a site.
        MapDocument empty;
        const QString none = dir.filePath(QStringLiteral("none.html"));
        QVERIFY(!WebPage::write(empty, none, &error));
        QCOMPARE(error, QString::fromLatin1(WebPage::kNoBackground));
        QVERIFY(!QFileInfo::exists(none));
        // Listing the folder also finds leftovers under other names, such as a half-written
        // temporary file, which checking single paths would miss.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"earlier.html"});
        // Written whole.
        const QString page = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(WebPage::write(map, page, &error));
        // Builds the page a second time to compare, so the same map must give the same bytes: a
        // time of writing on the page would break this.
        QCOMPARE(fileBytes(page), WebPage::page(map));
    }

    void commandLine_data() {
        QTest::addColumn<QByteArray>("program");
        // The rows hold the names of environment variables, which must be set to the programs'
        // paths before the test runs.
        QTest::newRow("marvane-map-tool") << QByteArray("MV_PROGRAM");
        QTest::newRow("marvane-map-tool-cli") << QByteArray("MV_CLI_PROGRAM");
    }
    void commandLine() {
        QFETCH(QByteArray, program);
        QTemporaryDir dir;
        MapDocument map;
        WebMap::fill(map);
        const QString mapPath = dir.filePath(QStringLiteral("course.mv_map"));
        // The program reads the course from this file, so the texts checked below have also been
        // through saving and loading.
        QVERIFY(MapFileWriter::write(map, mapPath));
        const QString out = dir.filePath(QStringLiteral("course.html"));
        // The exit codes checked in this test are 0 for a written page, 1 for a map or page file
        // that failed, and 2 for wrong arguments.
        Run run = runProgram(program, {QStringLiteral("--export-html"), mapPath, out});
        QCOMPARE(run.status, 0);
        const QByteArray page = fileBytes(out);
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(page.contains(escapedText(WebMap::kScriptCaption)));
        QVERIFY(page.contains(">Fit</button>"));
        // In German, the page's own labels are German; the map's texts stay as they are.
        const QString german = dir.filePath(QStringLiteral("german.html"));
        QCOMPARE(runProgram(program, {QStringLiteral("--export-html"), mapPath, german},
                            QStringLiteral("de"))
                     .status,
                 0);
        const QByteArray deutsch = fileBytes(german);
        QVERIFY(deutsch.startsWith("<!DOCTYPE html>\n<html lang=\"de\">"));
        // The count must come through translation intact: the label changes and the 4 stays.
        for (const char* label : {">Einpassen</button>", "> Fahrlinie</label>", "<summary>Legende<",
                                  "Orange Pylonen: 4", "Erstellt mit Marvane Map Tool"}) {
            QVERIFY2(deutsch.contains(label), label);
        }
        QVERIFY(deutsch.contains(escapedText(WebMap::kTitle)));

        const QString missing = dir.filePath(QStringLiteral("missing.mv_map"));
        const QString other = dir.filePath(QStringLiteral("other.html"));
        run = runProgram(program, {QStringLiteral("--export-html"), missing, other});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains("The map file could not be opened."));
        QVERIFY(!QFileInfo::exists(other));

        const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/page.html"));
        // None of the folders on this path exist. The map itself is good, so the failure can only
        // come from the output.
        run = runProgram(program, {QStringLiteral("--export-html"), mapPath, nowhere});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains("Unable to export the web page."));
        QVERIFY(!QFileInfo::exists(nowhere));

        // The output file is left out, so the program must answer with how the option is used and
        // not with a failed export.
        run = runProgram(program, {QStringLiteral("--export-html"), mapPath});
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.contains("--export-html takes a map file and an HTML file"));
    }
};

QTEST_MAIN(TestWebPage)
#include "test_web_page.moc"
