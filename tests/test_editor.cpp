// The map editor without a window: each verb changes the map as the user asked, is one undo
// step named as the Edit menu shows it, and undo and redo put the map back exactly.
#include <QTest>
#include <QUndoStack>
#include <functional>

#include "document/Arrange.h"
#include "document/MapDocument.h"
#include "document/ObjectKinds.h"
#include "document/ObjectPictures.h"
#include "editing/MapEditor.h"
#include "support/MapState.h"

using Step = std::function<void(MapEditor&)>;
using Check = std::function<void(const MapDocument&)>;
// Qt Test keeps the values of data columns by meta type, so both function types must be declared
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Check)

namespace {
// The grid the fixture's map has: a line every 20 pixels.
constexpr qint64 kGrid = 20;

// The index is not checked, so a check that reads a new object compares the size of the list first
// wherever the count could be short, or relies on the verb having added it.
const CanvasObject& at(const MapDocument& map, size_t index) {
    return *map.objects()[index];
}

// Selects the objects at these positions, the last one as the selected object.
Step selecting(std::vector<size_t> positions) {
    // The positions are captured by value because the step runs long after the data function has
    // returned. They are looked up in the editor only then, since the map is built anew for each
    // row.
    return [positions](MapEditor& editor) {
        editor.deselectAll();
        // Toggling starts from an empty selection, so a position adds its object. A position
        // listed twice would be taken out again.
        for (size_t position : positions) {
            editor.toggleSelected(editor.objects()[position]);
        }
    };
}

// The kind must be one that ObjectKinds knows, because the result of find is used straight away.
QString addText(const char* kind) {
    return QStringLiteral("Add ") + QLatin1String(ObjectKinds::find(kind)->displayName);
}
}  // namespace

// Qt Test calls init before and cleanup after each test function, and also around each data row.
// No row sees what an earlier one did to the map, so the expected numbers can all be worked out
// from the three cones that init places.
class TestEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Three cones at (20, 30), (120, 60) and (220, 90), the middle one selected, on a grid of
    // 20 pixels that is not shown; no step to undo.
    void init() {
        // The map comes first because the editor is built on a reference to it.
        map = std::make_unique<MapDocument>();
        editor = std::make_unique<MapEditor>(*map);
        for (SizeGroup group : {SizeGroup::Cones, SizeGroup::Pointers, SizeGroup::Directionals}) {
            map->setSize(group, 100);
        }
        map->setGridSteps(kGrid);
        for (const QPoint spot : {QPoint(20, 30), QPoint(120, 60), QPoint(220, 90)}) {
            editor->addObject(ObjectPictures::Cone_Top(), QString(), QStringLiteral("cone"), spot);
        }
        // Adding an object selects it, so the third cone would be the selected one here. Rows
        // without a preparation count on the middle cone: "duplicate" expects 120 + 10 and "nudge"
        // expects 120 + 1.
        editor->select(map->objects()[1]);
        // Adding the cones made undo steps of its own. They are dropped so that tests which count
        // steps start at zero.
        map->clearHistory();
    }
    void cleanup() {
        // The editor refers to the map, so it goes first.
        editor.reset();
        map.reset();
    }

    // A row holds a preparation whose steps are not counted, the verb under test, the text its
    // undo step must carry, and a check of the map after the verb. The lambdas are wrapped in Step
    // or Check because the type put into a row must be exactly the type of its column; a bare
    // lambda has a type of its own.
    void eachVerbIsOneStepThatUndoAndRedoPutBack_data() {
        QTest::addColumn<Step>("prepare");
        QTest::addColumn<Step>("verb");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Check>("check");
        const Step nothing = [](MapEditor&) {};
        // The "place" row captures this lambda by value, as its check runs after this function has
        // ended.
        const auto width = [](const MapDocument& map) { return at(map, 0).Width(); };

        QTest::newRow("add") << nothing << Step([](MapEditor& e) {
            e.addObject(ObjectPictures::Cone_Top(), "X", "cone", {5, 6});
        }) << addText("cone") << Check([](const MapDocument& map) {
            QCOMPARE(map.objects().size(), size_t(4));
            QCOMPARE(at(map, 3).Left, 5);
            QCOMPARE(at(map, 3).Top, 6);
            QCOMPARE(at(map, 3).Caption, QString("X"));
            QCOMPARE(map.selectedObject(), map.objects()[3]);
        });
        // The position is absolute and may be negative: the cone goes from (20, 30) to exactly
        // (70, -3).
        QTest::newRow("move") << nothing << Step([](MapEditor& e) { e.moveObject(0, 70, -3); })
                              << "Move" << Check([](const MapDocument& map) {
                                     QCOMPARE(at(map, 0).Left, 70);
                                     QCOMPARE(at(map, 0).Top, -3);
                                 });
        // Here the numbers are added to where the objects stand: 20 + 5 = 25 for the first and 90
        // - 5 = 85 for the third.
        QTest::newRow("group move")
            << selecting({0, 2}) << Step([](MapEditor& e) { e.moveSelectionBy(5, -5, "Move"); })
            << "Move" << Check([](const MapDocument& map) {
                   QCOMPARE(at(map, 0).Left, 25);
                   QCOMPARE(at(map, 2).Top, 85);
                   QCOMPARE(at(map, 1).Left, 120);  // not selected: stays
               });
        // The third cone slides from position 2 to position 1, which is why Left is 220 there.
        QTest::newRow("remove") << nothing << Step([](MapEditor& e) { e.removeObject(1); })
                                << "Delete" << Check([](const MapDocument& map) {
                                       QCOMPARE(map.objects().size(), size_t(2));
                                       // The object after the removed one is selected.
                                       QCOMPARE(map.selectedObject(), map.objects()[1]);
                                       QCOMPARE(at(map, 1).Left, 220);
                                   });
        // Unlike removing one object, removing a group leaves nothing selected. The middle cone is
        // now at position 0.
        QTest::newRow("remove group")
            << selecting({0, 2}) << Step([](MapEditor& e) { e.removeSelection(); }) << "Delete"
            << Check([](const MapDocument& map) {
                   QCOMPARE(map.objects().size(), size_t(1));
                   QCOMPARE(at(map, 0).Left, 120);
                   QVERIFY(!map.selectedObject());
               });
        // The second argument of paste chooses the place: false puts the copy 20 pixels right of
        // and below its source, so (20, 30) becomes (40, 50).
        QTest::newRow("paste one, offset")
            << nothing << Step([](MapEditor& e) { e.paste({e.objects()[0]}, false, false); })
            << "Paste" << Check([](const MapDocument& map) {
                   QCOMPARE(map.objects().size(), size_t(4));
                   QCOMPARE(at(map, 3).Left, 40);
                   QCOMPARE(at(map, 3).Top, 50);
                   // The pointers are compared, not the images: the copy must share the picture of
                   // its source.
                   QCOMPARE(at(map, 3).pix.get(), at(map, 0).pix.get());
               });
        QTest::newRow("paste one at the context click")
            << Step([](MapEditor& e) { e.contextClickAt(500, 400); })
            << Step([](MapEditor& e) { e.paste({e.objects()[0]}, true, false); }) << "Paste"
            << Check([](const MapDocument& map) {
                   QCOMPARE(at(map, 3).Left, 500);
                   QCOMPARE(at(map, 3).Top, 400);
               });
        // The sources have their corners at (220, 90) and (20, 30), so the box starts at (20, 30)
        // and everything shifts by (480, 370). The copies are added in the order given, so the
        // third cone's copy comes first, at (700, 460).
        QTest::newRow("paste group at the context click")
            << Step([](MapEditor& e) { e.contextClickAt(500, 400); }) << Step([](MapEditor& e) {
                   e.paste({e.objects()[2], e.objects()[0]}, true, true);
               })
            << "Paste" << Check([](const MapDocument& map) {
                   // The box around the copies has its corner at the click; they keep their
                   // shape and become the selection.
                   QCOMPARE(map.objects().size(), size_t(5));
                   QCOMPARE(at(map, 3).Left, 700);
                   QCOMPARE(at(map, 3).Top, 460);
                   QCOMPARE(at(map, 4).Left, 500);
                   QCOMPARE(at(map, 4).Top, 400);
                   QCOMPARE(map.flagged().size(), size_t(2));
                   QVERIFY(!at(map, 0).Selected);
               });
        QTest::newRow("paste group, offset") << nothing << Step([](MapEditor& e) {
            e.paste({e.objects()[0], e.objects()[1]}, false, true);
        }) << "Paste" << Check([](const MapDocument& map) {
            QCOMPARE(at(map, 3).Left, 40);
            QCOMPARE(at(map, 4).Top, 80);
            QCOMPARE(map.selectedObject(), map.objects()[4]);
        });
        // Copy keeps the selection; Paste copies what was kept, whatever is selected then.
        QTest::newRow("paste the kept object") << Step([](MapEditor& e) {
            // The middle cone is kept, then the third is selected. Copying the current selection
            // by mistake would give a Left of 240 instead of 140.
            e.keepSelection();
            e.select(e.objects()[2]);
        }) << Step([](MapEditor& e) {
            e.pasteKept(false);
        }) << "Paste" << Check([](const MapDocument& map) {
            QCOMPARE(map.objects().size(), size_t(4));
            QCOMPARE(at(map, 3).Left, 140);  // beside the kept middle cone
            QCOMPARE(at(map, 3).Top, 80);
        });
        QTest::newRow("paste the kept group at the context click") << Step([](MapEditor& e) {
            // The step that selecting returns is called at once, as part of this larger
            // preparation. The group must be kept before deselectAll empties the selection.
            selecting({0, 2})(e);
            e.keepSelection();
            e.deselectAll();
            e.contextClickAt(500, 400);
        }) << Step([](MapEditor& e) {
            e.pasteKept(true);
        }) << "Paste" << Check([](const MapDocument& map) {
            QCOMPARE(map.objects().size(), size_t(5));
            QCOMPARE(at(map, 3).Left, 500);
            QCOMPARE(at(map, 4).Left, 700);
            QCOMPARE(map.flagged().size(), size_t(2));  // the copies are the selection
        });
        QTest::newRow("duplicate") << nothing << Step([](MapEditor& e) { e.duplicateSelection(); })
                                   << "Duplicate" << Check([](const MapDocument& map) {
                                          QCOMPARE(at(map, 3).Left, 130);
                                          QCOMPARE(at(map, 3).Top, 70);
                                          QCOMPARE(map.selectedObject(), map.objects()[3]);
                                      });
        QTest::newRow("nudge") << nothing << Step([](MapEditor& e) { e.nudge(1, 0, false); })
                               << "Nudge" << Check([](const MapDocument& map) {
                                      QCOMPARE(at(map, 1).Left, 121);
                                      QCOMPARE(at(map, 1).Top, 60);
                                  });
        // A large nudge goes ten pixels in the given direction: 60 - 10 = 50.
        QTest::newRow("nudge large")
            << nothing << Step([](MapEditor& e) { e.nudge(0, -1, true); }) << "Nudge"
            << Check([](const MapDocument& map) { QCOMPARE(at(map, 1).Top, 50); });
        QTest::newRow("nudge with snap")
            << Step([](MapEditor& e) { e.setSnapToGrid(true); })
            << Step([](MapEditor& e) { e.nudge(1, 0, false); }) << "Nudge"
            << Check([](const MapDocument& map) {
                   // The middle goes onto the next grid line to the right.
                   const qint64 middle = Arrange::middleX(at(map, 1));
                   QCOMPARE(middle % kGrid, 0);
                   // The bound is strict, so a middle that is already on a line must still move
                   // on. With a width of 40, for example, it starts at 140 and has to end at 160.
                   QVERIFY(middle > 120 + at(map, 1).Width() / 2);
                   QVERIFY(middle <= 120 + at(map, 1).Width() / 2 + kGrid);
               });
        // The objects line up with the leftmost edge, 20, and not with the selected object, which
        // is the last one toggled and stands at 220.
        QTest::newRow("align left") << selecting({0, 1, 2}) << Step([](MapEditor& e) {
            e.alignSelection(Arrange::Align::Left);
        }) << "Align Left" << Check([](const MapDocument& map) {
            for (size_t i : {size_t(0), size_t(1), size_t(2)}) {
                QCOMPARE(at(map, i).Left, 20);
            }
        });
        QTest::newRow("spread") << Step([](MapEditor& e) {
            selecting({0, 1, 2})(e);
            // The cones start out evenly spaced, so the middle one is first moved off to 40. The
            // outer two stay at 20 and 220, and as all three are equally wide, even gaps put the
            // middle one back at 120.
            e.moveObject(1, 40, 60);
        }) << Step([](MapEditor& e) { e.spreadSelection(Arrange::Spread::Horizontally); })
                                << "Distribute Horizontally" << Check([](const MapDocument& map) {
                                       QCOMPARE(at(map, 1).Left, 120);
                                   });
        // The point given to placeObject is where the middle of the object goes, whereas addObject
        // takes the top left corner. The new cone must also be as wide as the ones already on the
        // map.
        QTest::newRow("place") << nothing << Step([](MapEditor& e) {
            e.placeObject("cone", QPointF(400, 300));
        }) << addText("cone") << Check([width](const MapDocument& map) {
            QCOMPARE(Arrange::middleX(at(map, 3)), 400);
            QCOMPARE(Arrange::middleY(at(map, 3)), 300);
            QCOMPARE(map.selectedObject(), map.objects()[3]);
            QCOMPARE(at(map, 3).Width(), width(map));
        });
        // Two objects are added in one step, which carries the text the caller passes. Both end up
        // selected.
        QTest::newRow("place many") << nothing << Step([](MapEditor& e) {
            e.placeObjects("pointer", {QPointF(400, 300), QPointF(450, 300)}, "Make Slalom");
        }) << "Make Slalom" << Check([](const MapDocument& map) {
            QCOMPARE(map.objects().size(), size_t(5));
            QCOMPARE(at(map, 4).type, QString("pointer"));
            QCOMPARE(Arrange::middleX(at(map, 4)), 450);
            QCOMPARE(map.flagged().size(), size_t(2));
        });
        // Angles are in radians. The last argument is the gesture, 0 here because one call is the
        // whole turn.
        QTest::newRow("turn one") << nothing
                                  << Step([](MapEditor& e) { e.turnSelection(1.5, false, 0); })
                                  << "Turn" << Check([](const MapDocument& map) {
                                         QCOMPARE(at(map, 1).rotation, 1.5);
                                         QCOMPARE(at(map, 0).rotation, 0.0);
                                     });
        QTest::newRow("turn group")
            << selecting({0, 2}) << Step([](MapEditor& e) { e.turnSelection(0.7, false, 0); })
            << "Turn" << Check([](const MapDocument& map) {
                   QCOMPARE(at(map, 0).rotation, 0.7);
                   QCOMPARE(at(map, 2).rotation, 0.7);
                   QCOMPARE(at(map, 0).Left, 20);  // each where it stands
                   QCOMPARE(at(map, 1).rotation, 0.0);
               });
        // The corners (20, 30) and (220, 90) have their midpoint at (120, 60). Half a turn takes
        // 20 to 240 - 20 = 220 and 30 to 120 - 30 = 90, and both objects are rotated as well.
        QTest::newRow("turn group about its middle")
            << selecting({0, 2}) << Step([](MapEditor& e) { e.turnSelection(M_PI, true, 0); })
            << "Turn" << Check([](const MapDocument& map) {
                   // Half a turn about the middle: the two swap places.
                   QCOMPARE(at(map, 0).Left, 220);
                   QCOMPARE(at(map, 0).Top, 90);
                   QCOMPARE(at(map, 2).Left, 20);
                   QCOMPARE(at(map, 2).rotation, M_PI);
               });
        QTest::newRow("set size") << nothing << Step([](MapEditor& e) {
            e.setObjectSize(SizeGroup::Cones, 50, 0);
        }) << "Object Size" << Check([](const MapDocument& map) {
            QCOMPARE(map.settings().ConeSize, 50);
            const QImage half = MapDocument::pictureAtSize(ObjectPictures::Cone_Top(), 50);
            // The size belongs to the whole group, so the two cones that are not selected must
            // change too.
            for (const CanvasObjectRef& object : map.objects()) {
                QCOMPARE(object->pix->picture(), half);
            }
        });
    }
    void eachVerbIsOneStepThatUndoAndRedoPutBack() {
        QFETCH(Step, prepare);
        QFETCH(Step, verb);
        QFETCH(QString, text);
        QFETCH(Check, check);
        prepare(*editor);
        // Steps made by the preparation are dropped, so the count of one below is the verb's
        // alone. The state is taken after this, which makes undo lead back to the prepared map and
        // not to the one from init.
        map->clearHistory();
        const MapState before = MapState::of(*map);

        verb(*editor);
        check(*map);
        // A failing QCOMPARE inside the check returns only from that lambda, so the failure has to
        // be asked for here to stop the row.
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(map->history().count(), 1);
        QCOMPARE(map->history().undoText(), text);
        // Taken before undo, so that redo is held against what the verb really left behind.
        const MapState after = MapState::of(*map);

        map->undo();
        COMPARE_STATE(MapState::of(*map), before);
        map->redo();
        COMPARE_STATE(MapState::of(*map), after);
    }

    // What has nothing to act on makes no step.
    void verbsWithNothingToActOnMakeNoStep() {
        // The middle cone is selected by init, and with it these verbs would have something to act
        // on.
        editor->deselectAll();
        QVERIFY(!editor->removeSelection());
        QVERIFY(!editor->duplicateSelection());
        QVERIFY(!editor->nudge(1, 1, false));
        QVERIFY(!editor->turnSelection(1.0, false, 0));
        // Neither a default-made object nor a null one can be pasted, so the list counts as empty.
        QVERIFY(!editor->paste({std::make_shared<CanvasObject>(), nullptr}, false, true));
        QVERIFY(!editor->placeObject("no such kind", QPointF(5, 5)));
        editor->select(map->objects()[1]);
        QVERIFY(!editor->alignSelection(Arrange::Align::Left));  // one object: nothing to line up
        QVERIFY(!editor->spreadSelection(Arrange::Spread::Vertically));
        // The positions run from 0 to 2, so 7 is out of range. The results of these two calls are
        // not looked at; the history and the object count show that nothing happened.
        editor->removeObject(qint64(7));
        editor->moveObject(CanvasObjectRef(), 1, 1);
        QCOMPARE(map->history().count(), 0);
        QCOMPARE(map->objects().size(), size_t(3));
    }

    // The steps of one slider drag (one gesture) are one undo step.
    void stepsOfOneGestureMerge() {
        const MapState before = MapState::of(*map);
        // Calls that pass the same gesture number are merged into one step. The second number
        // starts a new step, so four calls leave two, and one undo of the sizing goes from 40 past
        // 60 to the starting size.
        const quint64 turning = MapDocument::newGesture();
        editor->turnSelection(0.5, false, turning);
        editor->turnSelection(0.9, false, turning);
        const quint64 sizing = MapDocument::newGesture();
        editor->setObjectSize(SizeGroup::Cones, 60, sizing);
        editor->setObjectSize(SizeGroup::Cones, 40, sizing);
        QCOMPARE(map->history().count(), 2);
        QCOMPARE(map->settings().ConeSize, 40);
        map->undo();
        map->undo();
        COMPARE_STATE(MapState::of(*map), before);
    }

    // Selecting changes no map: the selection verbs make no step.
    void selectingMakesNoStep() {
        const CanvasObjectRef first = map->objects()[0];
        const CanvasObjectRef third = map->objects()[2];
        QCOMPARE(editor->hitTest(first->Left + 1, first->Top + 1), first);
        QVERIFY(!editor->hitTest(-50, -50));

        // As after a press on an empty spot, which clears the selection.
        editor->deselectAll();
        // The rectangle ends at x = 150 and y = 70, so it reaches the cones at (20, 30) and (120,
        // 60) but not the one at (220, 90).
        editor->selectIn(QRectF(0, 0, 150, 70), false);
        QCOMPARE(editor->selection(), (std::vector<CanvasObjectRef>{first, map->objects()[1]}));
        editor->toggleSelected(third);
        QCOMPARE(editor->selection().size(), size_t(3));
        QCOMPARE(editor->selectedObject(), third);
        // Toggling an object that is already selected takes it out, leaving the second and third
        // cones for the press below.
        editor->toggleSelected(first);
        QCOMPARE(editor->selection().size(), size_t(2));

        // A press on one of the group keeps the group to drag; on an empty spot clears it.
        std::vector<CanvasObjectRef> group;
        editor->pressOn(third, group);
        QCOMPARE(group.size(), size_t(2));
        // The same vector is passed again, so pressOn must empty what the first press put into it.
        editor->pressOn(nullptr, group);
        QVERIFY(group.empty());
        QVERIFY(editor->selection().empty());

        editor->selectAll();
        QCOMPARE(editor->selection().size(), size_t(3));
        QCOMPARE(map->history().count(), 0);
    }

private:
    // Members are destroyed in reverse order, so with the map declared first the editor goes
    // before it here too.
    std::unique_ptr<MapDocument> map;
    std::unique_ptr<MapEditor> editor;
};

// QTEST_MAIN supplies a main function that creates the application object and runs the slots. The
// moc file is included below because the class with Q_OBJECT is defined in a source file, not in a
// header.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
