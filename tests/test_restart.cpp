// A run of the program and the next one: the main window and the palettes that were open come
// back where the user left them, through the preferences file.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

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

    // A stored place that no screen shows (a screen gone, a damaged file) is brought back where
    // the user can reach the window; Window > Grid also brings back an open palette that
    // went off every screen.
    void windowsComeBackOntoAScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Globals::MainLeft = std::numeric_limits<qint64>::max();
        Globals::MainTop = 40;
        Globals::MainWidth = 800;
        Globals::MainHeight = 500;
        Globals::wGridLeft = screen.right() + 100;
        Globals::wGridTop = 100;
        Globals::wGridWidth = 274;
        Globals::wGridHeight = 292;
        Globals::showGridOnOpen = true;
        MainWindow window;
        window.show();
        const auto showsEnough = [&screen](const QRect& bounds) {
            const QRect shown = screen.intersected(bounds);
            return shown.width() >= 100 && shown.height() >= 40;
        };
        QVERIFY(showsEnough(window.geometry()));
        QCOMPARE(window.size(), QSize(800, 500).boundedTo(screen.size()));
        QVERIFY(showsEnough(wGrid::existing()->geometry()));
        QCOMPARE(wGrid::existing()->width(), 274);

        wGrid::existing()->move(-5000, screen.bottom() + 3000);
        window.Menus->WindowGrid->trigger();
        QVERIFY(showsEnough(wGrid::existing()->geometry()));
        // A place a screen shows stays as it is, even partly off it.
        wGrid::existing()->move(screen.right() - 150, 60);
        window.Menus->WindowGrid->trigger();
        QCOMPARE(wGrid::existing()->pos(), QPoint(screen.right() - 150, 60));
        window.setDirty(false);
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QTemporaryDir config;
};

QTEST_MAIN(TestRestart)
#include "test_restart.moc"
