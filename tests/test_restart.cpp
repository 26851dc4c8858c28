// A run of the program and the next one: the main window and the palettes that were open come
// back where the user left them, through the preferences file.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "document/Globals.h"
#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"
#include "support/ScriptedDialogs.h"

class TestRestart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        Globals::resetToStart();
        ScriptedDialogs::install();
    }
    void cleanup() { ScriptedDialogs::uninstall(); }

    void firstStartShowsNoPalette() {
        App::Event_Open();
        MainWindow window;
        window.show();
        QVERIFY(!wGrid::existing() && !wObjectSize::existing());
        QVERIFY(!wRotateTool::existing() && !CaptionEdit::existing());
        QCOMPARE(window.centralWidget()->size(), QSize(942, 554));
        window.close();
        App::Event_Close();
        QVERIFY(QFile::exists(Globals::prefFilePath()));
    }

    void palettesComeBackWhereTheyWereLeft() {
        // First run: open the Grid and Caption palettes, move them, end the program.
        App::Event_Open();
        QRect gridPlace, captionPlace;
        QPoint mainPlace;
        {
            MainWindow window;
            window.show();
            window.Menus->WindowGrid->trigger();
            window.Menus->WindowCaption->trigger();
            window.Menus->WindowRotate->trigger();
            wGrid::existing()->setGeometry(300, 200, 230, 292);
            CaptionEdit::existing()->setGeometry(40, 500, 274, 64);
            wRotateTool::existing()->close();  // closed before the end: not shown next time
            window.move(150, 120);
            gridPlace = wGrid::existing()->geometry();
            captionPlace = CaptionEdit::existing()->geometry();
            mainPlace = window.pos();
            window.setDirty(false);
            QVERIFY(window.close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        App::Event_Close();

        // Next run: the same values come back from the file.
        Globals::resetToStart();
        App::Event_Open();
        MainWindow window;
        window.show();
        QVERIFY(wGrid::existing());
        QVERIFY(CaptionEdit::existing());
        QVERIFY(!wRotateTool::existing());
        QVERIFY(!wObjectSize::existing());
        QCOMPARE(wGrid::existing()->geometry(), gridPlace);
        QCOMPARE(CaptionEdit::existing()->geometry(), captionPlace);
        QCOMPARE(window.pos(), mainPlace);
        QVERIFY(!window.dirty());
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QTemporaryDir config;
};

QTEST_MAIN(TestRestart)
#include "test_restart.moc"
