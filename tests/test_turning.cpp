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
#include "document/ObjectKinds.h"
#include "support/ScriptedDialogs.h"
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
};

QTEST_MAIN(TestTurning)
#include "test_turning.moc"
