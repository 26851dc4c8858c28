// Turning to an exact angle: Edit > Turn To... takes degrees with one decimal for the selected
// object or group, stores the exact radians, and is one undo step.
#include <QAction>
#include <QTest>
#include <QUndoStack>
#include <cmath>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/MapRenderer.h"
#include "document/ObjectKinds.h"
#include "platform/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
QImage site(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(90, 110, 80));
    return picture;
}
}  // namespace

class TestTurning : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        canvas->setBackdrop(site(800, 600));
        for (int i = 0; i < 3; ++i) {
            const ObjectKind* pointer = ObjectKinds::find("pointer");
            canvas->AddObject(pointer->picture(), QString(), "pointer");
            canvas->MoveObject(canvas->mCanvasObjects.back(), 100 + 150 * i, 200);
        }
        map().clearHistory();
    }
    void cleanup() { closeWindow(); }

    void turnsOneObjectToTheAngleTyped_data() {
        QTest::addColumn<double>("degrees");
        for (const double degrees : {0.0, 45.0, 90.0, 180.0, -90.0, 359.9}) {
            QTest::addRow("%g", degrees) << degrees;
        }
    }
    void turnsOneObjectToTheAngleTyped() {
        QFETCH(double, degrees);
        const CanvasObjectRef object = map().objects()[1];
        object->rotation = 0.3;
        canvas->setSelectedObject(object);
        dialogs->answerTurn(degrees);
        window->Menus->EditTurnTo->trigger();
        QCOMPARE(dialogs->turnProposed(), 17.2);  // 0.3 rad, to a tenth of a degree
        QVERIFY(!dialogs->turnOfferedGroup());
        QCOMPARE(object->rotation, degrees * M_PI / 180.0);  // exactly what was typed
        QCOMPARE(map().objects()[0]->rotation, 0.0);
        QCOMPARE(map().history().count(), 1);
        QCOMPARE(window->Menus->EditUndo->text(), QString("&Undo Turn"));
        window->Menus->EditUndo->trigger();
        QCOMPARE(object->rotation, 0.3);
    }

    // A group turns each object to the angle where it stands, or as one about its middle.
    void turnsAGroup_data() {
        QTest::addColumn<bool>("aboutMiddle");
        QTest::newRow("each where it stands") << false;
        QTest::newRow("as one about its middle") << true;
    }
    void turnsAGroup() {
        QFETCH(bool, aboutMiddle);
        canvas->selectAll();
        std::vector<QPointF> places;
        for (const CanvasObjectRef& object : map().objects()) {
            places.emplace_back(object->Left, object->Top);
        }
        dialogs->answerTurn(90.0, aboutMiddle);
        window->Menus->EditTurnTo->trigger();
        QVERIFY(dialogs->turnOfferedGroup());
        QCOMPARE(map().history().count(), 1);
        for (size_t i = 0; i < map().objects().size(); ++i) {
            const CanvasObjectRef& object = map().objects()[i];
            QCOMPARE(object->rotation, M_PI / 2.0);
            const QPointF place(object->Left, object->Top);
            // About the middle, the row stands up: the outer objects move, the middle one stays.
            QCOMPARE(place != places[i], aboutMiddle && i != 1);
        }
    }

    // While the Rotate palette is open, the selected object has a handle: a drag of it turns
    // the object to where the pointer points, with Shift in 15 degree steps, as one undo step.
    // A group has none, and with the palette closed the object looks as it always did.
    void theTurnHandleTurnsByTheMouse_data() {
        QTest::addColumn<QPointF>("to");  // from the object's middle
        QTest::addColumn<bool>("shift");
        QTest::addColumn<double>("degrees");
        QTest::newRow("right") << QPointF(80, 0) << false << 90.0;
        QTest::newRow("down") << QPointF(0, 80) << false << 180.0;
        QTest::newRow("up and left") << QPointF(-80, -80) << false << 315.0;
        QTest::newRow("50 degrees, Shift: 45")
            << QPointF(80 * std::sin(50 * M_PI / 180), -80 * std::cos(50 * M_PI / 180)) << true
            << 45.0;
        QTest::newRow("50 degrees")
            << QPointF(80 * std::sin(50 * M_PI / 180), -80 * std::cos(50 * M_PI / 180)) << false
            << 50.0;
    }
    void theTurnHandleTurnsByTheMouse() {
        QFETCH(QPointF, to);
        QFETCH(bool, shift);
        QFETCH(double, degrees);
        const CanvasObjectRef object = map().objects()[1];
        canvas->setSelectedObject(object);
        const QPointF middle(object->Left + object->Width() / 2.0,
                             object->Top + object->Height() / 2.0);
        const QPoint handle = canvas->toCanvas(MapRenderer::turnHandle(*object)).toPoint();
        QVERIFY(!canvas->showsTurnHandle());
        const QImage plain = shown();

        window->Menus->WindowRotate->trigger();
        QVERIFY(canvas->showsTurnHandle());
        QCOMPARE(shown().pixel(handle), qRgb(255, 255, 255));  // the handle's white disc
        QVERIFY(plain.pixel(handle) != qRgb(255, 255, 255));
        Keyboard::overrideShift([shift] { return shift; });
        const QPoint end = canvas->toCanvas(middle + to).toPoint();
        press(canvas, handle);
        dragTo(canvas, canvas->toCanvas(middle + to / 2).toPoint());
        dragTo(canvas, end);
        release(canvas, end);
        Keyboard::overrideShift({});
        QVERIFY2(std::abs(object->rotation - degrees * M_PI / 180.0) < 0.01,
                 qPrintable(QString::number(object->rotation * 180 / M_PI)));
        if (shift) {
            QCOMPARE(object->rotation, degrees * M_PI / 180.0);
        }
        QCOMPARE(
            QPointF(object->Left + object->Width() / 2.0, object->Top + object->Height() / 2.0),
            middle);
        QCOMPARE(map().history().count(), 1);
        window->Menus->EditUndo->trigger();
        QCOMPARE(object->rotation, 0.0);

        // A group has no handle.
        canvas->selectAll();
        QVERIFY(!canvas->showsTurnHandle());
    }

    // Opening the Rotate palette shows the angle in tenths and keeps the exact one.
    void theRotatePaletteKeepsAnExactAngle() {
        const CanvasObjectRef object = map().objects()[0];
        canvas->setSelectedObject(object);
        dialogs->answerTurn(90.0);
        window->Menus->EditTurnTo->trigger();
        window->Menus->WindowRotate->trigger();
        QCOMPARE(object->rotation, M_PI / 2.0);
        QCOMPARE(map().history().count(), 1);
    }

    void cancelledOrWithNothingSelectedTurnsNothing() {
        canvas->setSelectedObject(map().objects()[0]);
        dialogs->answerTurn(std::nullopt);
        window->Menus->EditTurnTo->trigger();
        QCOMPARE(map().objects()[0]->rotation, 0.0);
        QCOMPARE(map().history().count(), 0);

        canvas->DeselectAll();
        dialogs->expectMessage();
        window->Menus->EditTurnTo->trigger();
        QCOMPARE(map().history().count(), 0);
    }

private:
    MapDocument& map() { return window->map(); }
    QImage shown() const { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

QTEST_MAIN(TestTurning)
#include "test_turning.moc"
