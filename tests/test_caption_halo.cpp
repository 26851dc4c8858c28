// Captions with a halo: a thin white outline that keeps black captions readable on dark
// asphalt, on the canvas (View > Caption Halo) and in the JPEG export (File > Export Options,
// --halo). Off, every pixel is as before.
#include <QAction>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapExport.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "palettes/WindowState.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowFixture.h"

namespace {
// Light pixels in the rows under the object, where its caption goes, on a dark site.
int lightUnder(const QImage& picture, const QRect& box) {
    int light = 0;
    for (int y = box.bottom() + 1; y < std::min(picture.height(), box.bottom() + 30); ++y) {
        for (int x = std::max(0, box.left() - 40); x < std::min(picture.width(), box.right() + 40);
             ++x) {
            light += qGray(picture.pixel(x, y)) > 200 ? 1 : 0;
        }
    }
    return light;
}
}  // namespace

class TestCaptionHalo : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        QImage site(400, 300, QImage::Format_RGB32);
        site.fill(QColor(30, 30, 30));  // dark asphalt
        canvas->setBackdrop(site);
        const ObjectKind* cone = ObjectKinds::find("cone");
        canvas->AddObject(cone->picture(), "Gate 12", "cone");
        canvas->MoveObject(canvas->mCanvasObjects.back(), 150, 100);
        canvas->DeselectAll();
    }
    void cleanup() { closeWindow(); }

    void theExportDrawsTheHaloOnlyWhenAsked() {
        const QRect box = objectBox();
        const QImage plain = MapExport::render(window->map(), MapExport::title());
        const QImage halo = MapExport::render(window->map(), MapExport::title(), 96, 96, true);
        QCOMPARE(lightUnder(plain, box), 0);  // black on black
        QVERIFY(lightUnder(halo, box) > 40);

        // File > Export Options keeps the choice; Export to JPG draws with it.
        dialogs->answerExportOptions(true);
        window->Menus->FileExportOptions->trigger();
        QVERIFY(Globals::exportCaptionHalo);
        dialogs->answerExportOptions(std::nullopt);  // cancelled: the choice stays
        window->Menus->FileExportOptions->trigger();
        QVERIFY(Globals::exportCaptionHalo);
        QTemporaryDir dir;
        dialogs->answerSave(dir.filePath("course.jpg"));
        window->SaveAsPNG();
        QVERIFY(lightUnder(QImage(dir.filePath("course.jpg")), box) > 40);

        // --halo on the command line draws what the window's export draws.
        const QString mapPath = dir.filePath("course.mv_map");
        QVERIFY(MapFileWriter::write(window->map(), mapPath));
        QProcess program;
        program.start(qEnvironmentVariable("MV_CLI_PROGRAM"),
                      {"--export-jpeg", mapPath, dir.filePath("cli.jpg"), "--halo"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(lightUnder(QImage(dir.filePath("cli.jpg")), box) > 40);
    }

    void theCanvasDrawsTheHaloWhileTheViewSaysSo() {
        const QRect box = objectBox();
        QCOMPARE(lightUnder(shown(), box), 0);
        window->Menus->ViewCaptionHalo->trigger();
        QVERIFY(Globals::captionHalo);
        QVERIFY(lightUnder(shown(), box) > 40);
        window->Menus->ViewCaptionHalo->trigger();
        QCOMPARE(lightUnder(shown(), box), 0);
    }

private:
    QRect objectBox() const {
        const CanvasObjectRef& object = window->map().objects().front();
        return QRect(int(object->Left), int(object->Top), int(object->Width()),
                     int(object->Height()));
    }
    // The canvas as it is painted, at 100 % from the top left: map pixels are widget pixels.
    QImage shown() const { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

QTEST_MAIN(TestCaptionHalo)
#include "test_caption_halo.moc"
