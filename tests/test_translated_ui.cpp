// The canvas's tools, the palettes, the dialogs and the platform's reasons speak the language
// of the translator installed: each text goes through the translation layer under the context
// of its class, a count takes its plural form, and what the user chooses works whatever the
// items are called.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QUndoStack>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "palettes/CaptionEdit.h"
#include "palettes/wAbout.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
// A few German texts, each under the context it is looked up in; everything else stays English.
class GermanTexts : public QTranslator {
public:
    // A QTranslator that has loaded no catalogue reports itself empty, and installTranslator()
    // then returns false and sends no LanguageChange event. This one answers from code, so it has
    // to say it is not empty.
    bool isEmpty() const override { return false; }
    // Builds the key "context|source", so the same English under two classes can have two
    // translations: "Hazard" is looked up for FeatureTool and for QtDialogs separately.
    QString translate(const char* context, const char* source, const char*, int n) const override {
        const QString key = QString::fromUtf8(context) + u'|' + QString::fromUtf8(source);
        // The plural form is chosen here by n, but %n stays in the text: Qt puts the number in
        // after translate() returns, and the caller fills %1. With n = 1 the end reads "über 1
        // Punkt", with n = 2 "über 2 Punkte".
        if (key == QLatin1String("MeasureTool|Path: %1 over %n points")) {
            return n == 1 ? QStringLiteral("Weg: %1 über %n Punkt")
                          : QStringLiteral("Weg: %1 über %n Punkte");
        }
        // Keys must match the source text to the character, with its placeholders and punctuation,
        // or the lookup misses and the English shows.
        static const QHash<QString, QString> texts = {
            {"wGrid|Grid", "Raster"},
            {"wGrid|Show Grid", "Raster zeigen"},
            {"wObjectSize|Object Size", "Objektgröße"},
            {"wObjectSize|Cones", "Pylonen"},
            {"CaptionEdit|Caption:", "Text:"},
            {"wAbout|About MV-Map Tool", "Über MV-Map Tool"},
            {"wAbout|Marvane Map Tool Version %1", "Marvane Map Tool Version %1 (de)"},
            {"MeasureTool|Measure: drag for a distance, click the points of a path; Esc ends",
             "Messen: Ziehen misst eine Entfernung, Klicken setzt die Punkte eines Wegs"},
            {"FeatureTool|Worker Station", "Streckenposten"},
            {"FeatureTool|%1: click to place one; drag one to move it, right-click takes it away; "
             "Esc ends",
             "%1: Klicken zum Platzieren"},
            {"FeatureTool|Hazard", "Gefahrenstelle"},
            {"FeatureTool|Hazard %1", "Gefahrenstelle %1"},
            {"SelectTool|Paste", "Einfügen"},
            {"SelectTool|Edit Caption", "Beschriftung bearbeiten"},
            {"QtDialogs|Hazard", "Gefahrenstelle"},
            {"QtDialogs|Solid object", "Festes Hindernis"},
            {"QtDialogs|Paddock or spectators", "Fahrerlager oder Zuschauer"},
            {"QtDialogs|Recover", "Wiederherstellen"},
            {"QtDialogs|Discard", "Verwerfen"},
            {"QtDialogs|Later", "Später"},
            {"TextFile|This is a folder, not a file.", "Dies ist ein Ordner, keine Datei."},
            {"Pictures|The picture is %1 x %2 pixels; the largest that can be opened is %3 x %3.",
             "Das Bild hat %1 x %2 Pixel; höchstens %3 x %3 lassen sich öffnen."},
            {"Paths|%1: The file name is not valid text in this system's encoding, so it cannot "
             "be used.",
             "%1: Der Dateiname lässt sich nicht verwenden."},
        };
        // A key that is not in the table gives a null QString, which makes Qt fall back to the
        // source text.
        return texts.value(key);
    }
};
}  // namespace

// QObject stays the first base because moc requires it. The fixture supplies the window, the
// canvas and the scripted dialogs that the tests use.
class TestTranslatedUi : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    // The translator goes in before the window opens, so texts made while the window is being
    // built are already looked up in German.
    void init() {
        QCoreApplication::installTranslator(&mGerman);
        QVERIFY(openActiveWindow(800, 500));
    }
    // Undoes init() in reverse: removing a translator sends a LanguageChange event, and by then
    // the window has been closed.
    void cleanup() {
        closeWindow();
        QCoreApplication::removeTranslator(&mGerman);
    }

    void palettesAndTheAboutBoxShowTheirTexts() {
        wGrid* grid = wGrid::showPalette();
        QCOMPARE(grid->windowTitle(), QString("Raster"));
        QCOMPARE(grid->dbGrid->text(), QString("Raster zeigen"));
        // The undo step of a control is named as the control is.
        grid->dbGrid->click();
        QCOMPARE(window->map().history().undoText(), QString("Raster zeigen"));

        wObjectSize* size = wObjectSize::showPalette();
        QCOMPARE(size->windowTitle(), QString("Objektgröße"));
        QCOMPARE(size->Label1->text(), QString("Pylonen"));
        QCOMPARE(CaptionEdit::showPalette()->Label1->text(), QString("Text:"));

        const wAbout about(nullptr);
        QCOMPARE(about.windowTitle(), QString("Über MV-Map Tool"));
        // The program's name reads the same in both languages, so the added "(de)" is what shows
        // that the text was looked up. The version comes from versionText(), so a new version does
        // not break the test.
        QCOMPARE(about.Label1->text(),
                 QString("Marvane Map Tool Version %1 (de)").arg(wAbout::versionText()));
    }

    void toolReadoutsAndTheirStepsShowTheirTexts() {
        window->Menus->ToolsMeasure->trigger();
        QCOMPARE(
            measured(),
            QString("Messen: Ziehen misst eine Entfernung, Klicken setzt die Punkte eines Wegs"));
        // One point makes a path of length 0 and takes the singular.
        click({100, 100});
        QVERIFY2(measured().startsWith("Weg: 0 px über 1 Punkt"), qPrintable(measured()));
        click({100, 140});
        // Only the words around the length are compared; the figure itself is left open.
        QVERIFY2(measured().startsWith("Weg: ") && measured().endsWith(" px über 2 Punkte"),
                 qPrintable(measured()));
        QTest::keyClick(window, Qt::Key_Escape);

        // A feature's name goes into the readout and names the undo step.
        window->Menus->ToolsWorkerStation->trigger();
        // Two lookups meet here: the translated name "Streckenposten" fills %1 of the translated
        // readout.
        QCOMPARE(measured(), QString("Streckenposten: Klicken zum Platzieren"));
        click({300, 300});
        QCOMPARE(window->map().history().undoText(), QString("Streckenposten"));
        QTest::keyClick(window, Qt::Key_Escape);

        // A new hazard is proposed a name in the language.
        window->Menus->ToolsHazardPoint->trigger();
        // The answer is scripted before the drag, because the dialog is asked for while the mouse
        // events are handled.
        dialogs->answerHazard(std::pair(QString("Mast"), false));
        press(canvas, {200, 200});
        dragTo(canvas, {220, 200});
        release(canvas, {220, 200});
        // The recorded text is the name proposed to the user, not the "Mast" given as the answer.
        QCOMPARE(dialogs->calls().back().text, QString("Gefahrenstelle 1"));
        QCOMPARE(window->map().history().undoText(), QString("Gefahrenstelle"));
    }

    void contextMenuItemsWorkWhateverTheirText() {
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        const CanvasObjectRef cone = canvas->SelectedObject();
        canvas->DeselectAll();
        // Menu items are picked by the text shown, so the German text is needed here. The popup
        // and the palette it opens both appear inside the right-click below, so both answers are
        // set first.
        dialogs->answerPopup("Beschriftung bearbeiten");
        dialogs->answerModal([](QWidget* palette) {
            auto* caption = static_cast<CaptionEdit*>(palette);
            caption->tfCaption->clear();
            QTest::keyClicks(caption->tfCaption, "G1");
        });
        rightClick(canvas, {20, 20});
        // The last call is the caption palette, so the menu is the one before it. Its items are
        // joined by "|"; Cut and Copy are not in the table and stay English.
        QCOMPARE(dialogs->calls()[dialogs->calls().size() - 2].text,
                 QString("Beschriftung bearbeiten|Cu&t|&Copy"));
        QCOMPARE(cone->Caption, QString("G1"));

        dialogs->answerPopup("&Copy");
        rightClick(canvas, {20, 20});
        dialogs->answerPopup("Einfügen");
        // This spot is away from the cone, so the menu offers Paste alone, and the copy's left
        // edge lands at the x of the click, 300.
        rightClick(canvas, {300, 250});
        QCOMPARE(dialogs->calls().back().text, QString("Einfügen"));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        QCOMPARE(canvas->mCanvasObjects[1]->Left, 300);
    }

    void dialogsShowTheirTextsAndAnswerByTheButtonChosen() {
        QStringList shown;
        // askHazard() blocks until its dialog closes, so the timer is set beforehand and fires in
        // the dialog's own event loop.
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown << dialog->windowTitle();
            // Found by object name, which does not change with the language.
            auto* type = dialog->findChild<QComboBox*>("type");
            for (int i = 0; i < type->count(); ++i) {
                shown << type->itemText(i);
            }
            // Index 1 is the paddock entry; paddock starts as false, so the true checked below
            // comes from this choice.
            type->setCurrentIndex(1);
            dialog->accept();
        });
        QString name = "Zelt";
        bool paddock = false;
        QVERIFY(QtDialogs().askHazard(window, name, paddock));
        QCOMPARE(shown,
                 QStringList({"Gefahrenstelle", "Festes Hindernis", "Fahrerlager oder Zuschauer"}));
        QVERIFY(paddock);

        QStringList buttons;
        QTimer::singleShot(0, [&buttons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QAbstractButton* discard = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                discard = button->text() == QLatin1String("Verwerfen") ? button : discard;
            }
            QVERIFY(discard);
            discard->click();
        });
        QCOMPARE(QtDialogs().askRecover(window, "?"), Dialogs::Recovery::Discard);
        // Sorted because the order of the buttons is not what is tested.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Später", "Verwerfen", "Wiederherstellen"}));
    }

    void platformReasonsShowTheirTexts() {
        QByteArray bytes;
        QString error;
        QVERIFY(!TextFile::readBytes(QDir::tempPath(), bytes, &error));
        QCOMPARE(error, QString("Dies ist ein Ordner, keine Datei."));
        // One side over the limit is enough: 20000 x 10 is only 200,000 pixels, yet 20000 exceeds
        // 16384. The reason uses %3 twice, for both sides of the largest size.
        QVERIFY(Pictures::refuseIfTooLarge(20000, 10, &error));
        QCOMPARE(error, QString("Das Bild hat 20000 x 10 Pixel; höchstens 16384 x 16384 lassen "
                                "sich öffnen."));
        QCOMPARE(Paths::unusableNameReason("x?"),
                 QString("x?: Der Dateiname lässt sich nicht verwenden."));
    }

private:
    // Reads the tools' readout from the status bar; the window must be open and the label present,
    // as the pointer is not checked.
    QString measured() const {
        return window->statusBar()->findChild<QLabel*>("measureLabel")->text();
    }
    // Press and release at the same point, which the tools take as a click and not as a drag.
    void click(QPoint at) {
        press(canvas, at);
        release(canvas, at);
    }

    // installTranslator() takes no ownership, so the translator lives as a member and outlasts
    // each test that installs it.
    GermanTexts mGerman;
};

QTEST_MAIN(TestTranslatedUi)
#include "test_translated_ui.moc"
