// The map's own texts speak the language of the translator installed when they are made: the
// reasons a map file cannot be opened, saved or exported, the course check, the run's figures,
// the course sheet's legend and headings, the cone count, the file types and the undo steps.
// Each text is looked up under the context of its class, the numbers in it stay as they are,
// and without the translator every text is English again.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUndoStack>

#include "document/ConeCount.h"
#include "document/CourseCheck.h"
#include "document/CourseSheet.h"
#include "document/FileTypeGroup1.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "editing/MapEditor.h"
#include "platform/TextFile.h"
#include "support/CanvasFixture.h"

namespace {
// A few German texts, each under the context it is looked up in; everything else stays English.
class GermanTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const QHash<QString, QString> texts = {
            {"MapFile|The file is not valid JSON.", "Die Datei ist kein gültiges JSON."},
            {"CourseFile|Its site features are damaged: the \"course\" member holds a hazard, "
             "worker station, timing equipment or timing cable that is not a list of places, "
             "names and numbers as the program writes them.",
             "Ihre Geländemerkmale sind beschädigt."},
            {"MapFileWriter|There is no background image in this Map File.",
             "Diese Kartendatei hat kein Hintergrundbild."},
            {"MapExport|The file chosen is a folder.", "Die gewählte Datei ist ein Ordner."},
            {"CourseCheck|slalom spacing %1 < %2 at cones %3, %4",
             "Slalomabstand %1 < %2 bei Pylonen %3, %4"},
            {"DrivingLine|The map has no driving line.", "Die Karte hat keine Fahrlinie."},
            {"DrivingLine|Length: %1", "Länge: %1"},
            {"DrivingLine|Top speed: %1", "Höchstgeschwindigkeit: %1"},
            {"DrivingLine|Length", "Länge"},
            {"DrivingLine|%1, %2 from the start", "%1, %2 ab Start"},
            {"ObjectKinds|Orange cone", "Orange Pylone"},
            {"ConeCount|Orange cones", "Orange Pylonen"},
            {"ConeCount|Total: %1", "Gesamt: %1"},
            {"CourseSheet|Total: %1", "Gesamt: %1"},
            {"CourseSheet|Timing: %1", "Zeitnahme: %1"},
            {"CourseSheet|start lights", "Startlichtschranke"},
            {"CourseSheet|finish lights", "Ziellichtschranke"},
            {"CourseSheet|Scale 1:%1", "Maßstab 1:%1"},
            {"CourseSheet|Setup: the whole course, %1, %2", "Aufbau: der ganze Parcours, %1, %2"},
            {"CourseSheet|%1 sections", "%1 Abschnitte"},
            {"CourseSheet|%1 cone", "%1 Pylone"},
            {"CourseSheet|Section %1 of %2: cones %3 to %4",
             "Abschnitt %1 von %2: Pylonen %3 bis %4"},
            {"FileTypeGroup1|Marvane maps", "Marvane-Karten"},
            {"MapEditor|Add %1", "%1 hinzufügen"},
            {"MapEditor|Align Left", "Links ausrichten"},
            {"MapEditor|Delete", "Löschen"},
            {"MapDocument|Vehicle", "Fahrzeug"},
        };
        return texts.value(QString::fromUtf8(context) + u'|' + QString::fromUtf8(source));
    }
};

QImage plain(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(90, 110, 80));
    return picture;
}

QByteArray fixture() {
    QByteArray bytes;
    const bool ok =
        TextFile::readBytes(qEnvironmentVariable("MV_TEST_DATA") + "/small.mv_map", bytes);
    return ok ? bytes : QByteArray("missing fixture");
}
}  // namespace

class TestTranslatedDocument : public QObject, public CanvasFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        setUpCanvas();
        QVERIFY(QCoreApplication::installTranslator(&german));
    }
    void cleanup() {
        QCoreApplication::removeTranslator(&german);
        tearDownCanvas();
    }

    // Why a file cannot be opened, saved or exported.
    void theReasonsSpeakGerman() {
        MapFile::Content content;
        QString error;
        QVERIFY(!MapFile::read("This is not a map.", content, &error));
        QCOMPARE(error, QString("Die Datei ist kein gültiges JSON."));
        QByteArray damaged = fixture();
        damaged.chop(2);  // "}\n"
        damaged += R"(,"course":{"stations":[{"number":0,"at":[1,2]}]}})";
        QVERIFY(!MapFile::read(damaged, content, &error));
        QCOMPARE(error, QString("Ihre Geländemerkmale sind beschädigt."));

        QVERIFY(MapFileWriter::documentText(map(), &error).isEmpty());
        QCOMPARE(error, QString("Diese Kartendatei hat kein Hintergrundbild."));
        canvas->setBackdrop(plain(200, 100));
        QTemporaryDir dir;
        QVERIFY(!MapExport::writeJpeg(map(), MapExport::title(), 96, 96, dir.path(), &error));
        QCOMPARE(error, QString("Die gewählte Datei ist ein Ordner."));

        // The words of a file type, its pattern as it was.
        QCOMPARE(FileTypeGroup1::mapOpenFilter(), QString("Marvane-Karten (*.mv_map)"));
    }

    // The check's words around the very figures the English has; the run's figures keep the
    // ": " before each value, which the status bar cuts at.
    void theCheckAndTheFiguresSpeakGerman() {
        QCOMPARE(CourseCheck::check(map(), CourseCheck::Rules(), "m").problem,
                 QString("Die Karte hat keine Fahrlinie."));
        // 10 pixels to the metre; the cones 1 m either side of the line, under 45 ft apart.
        map().setScale(SiteScale{10.0, "m"});
        map().setLine({{0, 500}, {3000, 500}});
        for (const QPointF at : {QPointF(100, 49), QPointF(112.4, 51), QPointF(126.2, 49)}) {
            canvas->AddObject(ObjectKinds::find("cone")->picture(), {}, "cone");
            const CanvasObjectRef& placed = canvas->mCanvasObjects.back();
            canvas->MoveObject(placed, qRound64(at.x() * 10 - placed->Width() / 2.0),
                               qRound64(at.y() * 10 - placed->Height() / 2.0));
        }
        CourseCheck::Rules rules;
        rules.widthOn = rules.straightOn = rules.topSpeedOn = rules.runTimeOn = rules.clearanceOn =
            rules.stationOn = rules.slowDownOn = false;
        const CourseCheck::Result result = CourseCheck::check(map(), rules, "m");
        QCOMPARE(result.violations.size(), size_t(1));
        QCOMPARE(result.violations[0].rule, QString("slalom spacing"));
        QCOMPARE(result.violations[0].text,
                 QString("Slalomabstand 12.6 m < 13.72 m bei Pylonen 1, 2"));

        const std::optional<DrivingLine::Run>& run = map().lineRun();
        QVERIFY(run);
        const QStringList report = DrivingLine::report(*run, "m");
        QCOMPARE(report.value(0), QString("Länge: 300.0 m"));
        QCOMPARE(report.value(1).section(": ", 0, 0), QString("Estimated run time"));
        QVERIFY2(report.value(2).startsWith("Höchstgeschwindigkeit: ") &&
                     report.value(2).section(": ", 1).endsWith(" km/h"),
                 qPrintable(report.value(2)));
        const auto figures = DrivingLine::figures(*run, "m", 0.0);
        QCOMPARE(figures.value(0).first, QString("Länge"));
        QVERIFY2(figures.value(2).second.endsWith(" km/h, 300.0 m ab Start"),
                 qPrintable(figures.value(2).second));
    }

    // The legend, the scale, the setup sheets' headings and the cone count.
    void theSheetAndTheCountSpeakGerman() {
        canvas->setBackdrop(plain(4000, 1000));
        for (const int x : {1000, 2000, 3000}) {
            canvas->AddObject(ObjectKinds::find("cone")->picture(), {}, "cone");
            canvas->MoveObject(canvas->mCanvasObjects.back(), x, 250);
        }
        SiteFeatures::Features features;
        features.timing = {{SiteFeatures::Timing::Kind::StartLights, {100, 300}},
                           {SiteFeatures::Timing::Kind::FinishLights, {3900, 300}}};
        map().setFeatures(features, "Timing");
        map().setScale(SiteScale{10.0, "m"});

        CourseSheet::Layout layout;
        QVERIFY(!CourseSheet::render(map(), 100, &layout).isNull());
        QStringList texts;
        for (const CourseSheet::LegendEntry& entry : layout.legend) {
            texts << entry.text;
        }
        QCOMPARE(texts, QStringList({"Orange Pylonen: 3", "Gesamt: 3",
                                     "Zeitnahme: Startlichtschranke, Ziellichtschranke"}));
        QVERIFY2(QRegularExpression("^Maßstab 1:\\d+$").match(layout.ratioText).hasMatch(),
                 qPrintable(layout.ratioText));

        // The counts take the singular or the plural text; those the table leaves out stay
        // English.
        map().setLine({{100, 250}, {3900, 250}});
        const std::vector<CourseSheet::Section> pages = CourseSheet::setupSections(map(), 2);
        QCOMPARE(pages.size(), size_t(3));
        QCOMPARE(pages[0].heading, QString("Aufbau: der ganze Parcours, 2 Abschnitte, 3 cones"));
        QCOMPARE(pages[1].heading, QString("Abschnitt 1 von 2: Pylonen 1 bis 1"));
        QCOMPARE(CourseSheet::setupSections(map(), 1)[0].heading,
                 QString("Aufbau: der ganze Parcours, 1 section, 3 cones"));

        const QStringList count = ConeCount(map().objects()).text().split('\n');
        QCOMPARE(count.value(0), QString("Orange Pylonen: 3"));
        QCOMPARE(count.value(ConeCount::kKinds), QString("Gesamt: 3"));
    }

    // Edit > Undo names the step in the language it was taken in.
    void theUndoStepsSpeakGerman() {
        MapEditor& editor = canvas->editor();
        QVERIFY(editor.placeObject("cone", {50, 50}));
        QCOMPARE(map().history().undoText(), QString("Orange Pylone hinzufügen"));
        QVERIFY(editor.placeObject("cone", {90, 70}));
        editor.selectAll();
        QVERIFY(editor.alignSelection(Arrange::Align::Left));
        QCOMPARE(map().history().undoText(), QString("Links ausrichten"));
        QVERIFY(editor.removeSelection());
        QCOMPARE(map().history().undoText(), QString("Löschen"));
        DrivingLine::Vehicle slower;
        slower.acceleration = 3.0;
        map().setVehicle(slower, 30.0);
        QCOMPARE(map().history().undoText(), QString("Fahrzeug"));

        // Without the translator, English again.
        QCoreApplication::removeTranslator(&german);
        QVERIFY(editor.placeObject("cone", {50, 50}));
        QCOMPARE(map().history().undoText(), QString("Add Orange cone"));
        QCOMPARE(map().history().text(map().history().count() - 2), QString("Fahrzeug"));
    }

private:
    MapDocument& map() { return canvas->document(); }

    GermanTexts german;
};

QTEST_MAIN(TestTranslatedDocument)
#include "test_translated_document.moc"
