// File > Export Web Page... in the main window: proposed under the map's name, written whole, and
// a map without a site says why before anything is asked.
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/WebPage.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowFixture.h"

class TestWebPageWindow : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void exportsThePageOfTheMapShown() {
        // Without a site there is nothing to show.
        dialogs->expectMessage();
        window->Menus->FileExportWebPage->trigger();
        QCOMPARE(dialogs->calls().back().text,
                 QString("There is no background image in this Map File."));

        QImage site(800, 500, QImage::Format_RGB32);
        site.fill(QColor(120, 120, 120));
        canvas->setBackdrop(site);
        window->map().insertObjects(
            0, {window->map().makeObject(site.copy(0, 0, 20, 20), "Start & <finish>", "cone")});
        QTemporaryDir dir;
        dialogs->answerSave(dir.filePath("course"));  // the ending is added
        window->Menus->FileExportWebPage->trigger();
        QCOMPARE(dialogs->calls().back().proposed, QString("Untitled.html"));
        QCOMPARE(dialogs->calls().back().filter, QString("Web page (*.html *.htm)"));
        const QByteArray page = fileBytes(dir.filePath("course.html"));
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(page.contains("Start &amp; &lt;finish&gt;"));
        QCOMPARE(page, WebPage::page(window->map()));

        // A file that cannot be written: the reason, and no file.
        dialogs->answerSave(dir.filePath("missing/course.html"));
        dialogs->expectMessage();
        window->Menus->FileExportWebPage->trigger();
        QVERIFY(dialogs->calls().back().text.startsWith("Unable to export the web page. "));
        QVERIFY(!QFile::exists(dir.filePath("missing/course.html")));

        dialogs->answerSave(QString());  // cancelled: nothing is written
        window->Menus->FileExportWebPage->trigger();
    }
};

QTEST_MAIN(TestWebPageWindow)
#include "test_web_page_window.moc"
