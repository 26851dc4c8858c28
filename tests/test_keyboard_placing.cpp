// Placing without a mouse: Tab reaches the tool buttons, which show the focus; Enter or Space
// places the button's object in the middle of the map in view, selected, and hands the keys to
// the canvas, where the arrow keys move it; Escape on a button gives the keys back to the
// canvas. Every menu item can be reached by its access key.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "support/WindowFixture.h"

class TestKeyboardPlacing : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(openActiveWindow(2000, 1500));
        canvas->scrollTo(QPoint(300, 200));
        canvas->setFocus();
        QVERIFY(canvas->hasFocus());
    }
    void cleanup() { closeWindow(); }

    void placingFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void placingFromTheKeyboard() {
        QFETCH(int, key);
        QToolButton* green = window->toolGreenCone;
        const QImage plain = green->grab().toImage();
        // Tab goes from the canvas to the tool buttons, the green cone's among them.
        for (int i = 0; i < 12 && QApplication::focusWidget() != green; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), green);
        QVERIFY2(green->grab().toImage() != plain, "the focused button looks as it did");

        QTest::keyClick(green, Qt::Key(key));
        QCOMPARE(map().objects().size(), size_t(1));
        const CanvasObjectRef placed = map().objects().front();
        QCOMPARE(placed->type, QString("marker"));
        QVERIFY(placed->Selected);
        QVERIFY(canvas->hasFocus());
        // In the middle of the map in view.
        const QPointF middle(placed->Left + placed->Width() / 2.0,
                             placed->Top + placed->Height() / 2.0);
        const QPointF shown = canvas->toMap(QPointF(canvas->viewport().center()));
        QVERIFY2(QLineF(middle, shown).length() < 20.0,
                 qPrintable(QString("at %1, %2").arg(middle.x()).arg(middle.y())));

        // The arrow keys move it, as they move any selection.
        const qint64 left = placed->Left;
        QTest::keyClick(canvas, Qt::Key_Right);
        QCOMPARE(placed->Left, left + 1);

        // Escape on a button gives the keys back; nothing more is placed.
        QTest::keyClick(canvas, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != canvas);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(canvas->hasFocus());
        QCOMPARE(map().objects().size(), size_t(1));
    }

    // A click on a tool button leaves the keys with the canvas, as ever.
    void aClickTakesNoFocus() {
        QTest::mouseClick(window->toolOrangeCone, Qt::LeftButton);
        QCOMPARE(map().objects().size(), size_t(1));
        QVERIFY(canvas->hasFocus());
    }

    void everyMenuItemHasAnAccessKey() {
        QStringList without;
        std::function<void(QMenu*)> visit = [&](QMenu* menu) {
            for (QAction* item : menu->actions()) {
                if (item->isSeparator()) {
                    continue;
                }
                if (!item->text().contains('&')) {
                    without << menu->title() + " > " + item->text();
                }
                if (item->menu()) {
                    visit(item->menu());
                }
            }
        };
        for (QAction* top : window->Menus->actions()) {
            QVERIFY(top->text().contains('&'));
            visit(top->menu());
        }
        QVERIFY2(without.isEmpty(), qPrintable(without.join(", ")));
    }

private:
    MapDocument& map() { return window->map(); }
};

QTEST_MAIN(TestKeyboardPlacing)
#include "test_keyboard_placing.moc"
