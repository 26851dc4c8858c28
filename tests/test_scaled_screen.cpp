// The program on a screen of 1600 x 1000 pixels at a scale factor of 2: 800 x 500 to the
// program, too small for the main window's usual size. At the first start the window is made
// smaller to fit, and the palettes still open inside the screen, clear of the menu bar, the
// tool buttons and each other.
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "app/MainWindow.h"
#include "support/WindowFixture.h"
#include "support/WindowPlaces.h"

class TestScaledScreen : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void firstStartFitsTheWindowAndPalettesInTheScreen() {
        const QRect screen = window->screen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(800, 500));
        QVERIFY(screen.contains(window->frameGeometry()));
        // Smaller than usual, yet as wide and as tall as the screen leaves room for.
        const QSize content = window->centralWidget()->size();
        QVERIFY(content.width() < MainWindow::kContentWidth);
        QVERIFY(content.height() < MainWindow::kContentHeight);
        QVERIFY(window->frameGeometry().width() > 760);
        QVERIFY(window->frameGeometry().height() > 440);

        const QList<QWidget*> palettes = openPalettesFromMenu(*window);
        const QString problems = paletteProblems(*window, palettes);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

int main(int argc, char* argv[]) {
    // Before the application starts: Qt reads it once.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestScaledScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_scaled_screen.moc"
