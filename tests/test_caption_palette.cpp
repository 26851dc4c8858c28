// The Caption palette: its field writes every change into the selected object, a press on an
// object shows that object's caption without writing anything, and long captions from map
// files are never cut by the palette.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "canvas/ObjectContainerCanvas.h"
#include "document/Globals.h"
#include "document/ObjectPictures.h"
#include "palettes/CaptionEdit.h"
#include "palettes/PaletteHost.h"
#include "palettes/WindowState.h"
#include "support/PaletteFixture.h"
#include "support/ScriptedDialogs.h"

namespace {
const QString kLong = QStringLiteral("ABCDEFGHIJKLMNOPQRST");  // 20 characters, from a map file
}

class TestCaptionPalette : public QObject, public PaletteFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        setUpHost();
        // Two objects side by side; the second one is selected.
        canvas->AddObject(ObjectPictures::Cone_Top(), "A1", "cone");
        canvas->AddObject(ObjectPictures::Cone_Top(), "B2", "cone");
        first = canvas->mCanvasObjects[0];
        second = canvas->mCanvasObjects[1];
        second->Left = first->RIght() + 50;
        marks = 0;  // the palette's own edits are counted
    }
    void cleanup() {
        ScriptedDialogs::uninstall();
        first.reset();
        second.reset();
        tearDownHost();
        QVERIFY(!Globals::wCaptionEditOpen);
    }

    void opensWithSelectedCaption() {
        CaptionEdit* palette = CaptionEdit::instance();
        QVERIFY(Globals::wCaptionEditOpen);
        QCOMPARE(palette->windowTitle(), QString("Caption"));
        QCOMPARE(palette->size(), QSize(274, 64));
        QCOMPARE(palette->Label1->text(), QString("Caption:"));
        QCOMPARE(palette->tfCaption->text(), QString("B2"));
        QCOMPARE(second->Caption, QString("B2"));
        QCOMPARE(marks, 0);
        QCOMPARE(CaptionEdit::instance(), palette);  // never a second one
    }

    // The press writes the pressed object's caption while the object selected before is still
    // selected: neither may take the other's caption.
    void pressShowsCaptionWithoutWriting() {
        CaptionEdit* palette = CaptionEdit::instance();
        QVERIFY(canvas->Event_MouseDown(first->Left + 2, first->Top + 2));
        QCOMPARE(canvas->SelectedObject(), first);
        QCOMPARE(palette->tfCaption->text(), QString("A1"));
        QCOMPARE(palette->caption(), QString("A1"));
        QCOMPARE(first->Caption, QString("A1"));
        QCOMPARE(second->Caption, QString("B2"));
        QCOMPARE(marks, 0);
    }

    void typingWritesEveryKeyAndDeletingEmpties() {
        CaptionEdit* palette = CaptionEdit::instance();
        palette->tfCaption->clear();
        QCOMPARE(second->Caption, QString());
        marks = 0;

        int repaints = canvas->repaintRequests();
        QTest::keyClicks(palette->tfCaption, "G");
        QCOMPARE(second->Caption, QString("G"));
        QVERIFY(canvas->repaintRequests() > repaints);
        repaints = canvas->repaintRequests();
        QTest::keyClicks(palette->tfCaption, "1");
        QCOMPARE(second->Caption, QString("G1"));
        QVERIFY(canvas->repaintRequests() > repaints);
        QCOMPARE(marks, 2);  // each real change marks the map changed

        QTest::keyClick(palette->tfCaption, Qt::Key_Backspace);
        QTest::keyClick(palette->tfCaption, Qt::Key_Backspace);
        QCOMPARE(second->Caption, QString());
        QCOMPARE(first->Caption, QString("A1"));
        QCOMPARE(marks, 4);
    }

    void typingWithNothingSelectedChangesNoObject() {
        CaptionEdit* palette = CaptionEdit::instance();
        canvas->DeselectAll();
        const int repaints = canvas->repaintRequests();
        QTest::keyClicks(palette->tfCaption, "ZZ");
        QCOMPARE(palette->tfCaption->text(), QString("B2ZZ"));
        QCOMPARE(first->Caption, QString("A1"));
        QCOMPARE(second->Caption, QString("B2"));
        QCOMPARE(canvas->repaintRequests(), repaints);
        QCOMPARE(marks, 0);

        canvas->Event_MouseDown(first->Left, first->Top);
        QCOMPARE(palette->tfCaption->text(), QString("A1"));
    }

    void typingStopsAtSixteenCharacters() {
        CaptionEdit* palette = CaptionEdit::instance();
        palette->tfCaption->clear();
        QTest::keyClicks(palette->tfCaption, "0123456789abcdefXYZ");
        QCOMPARE(palette->tfCaption->text(), QString("0123456789abcdef"));
        QCOMPARE(second->Caption, QString("0123456789abcdef"));
    }

    // A longer caption from a map file is shown whole, whether the palette opens on it or a
    // press shows it, and is never cut in the object. The user cannot make it longer; deleting
    // shortens it as usual, and once it is 16 characters or fewer the usual limit holds.
    void longCaptionIsShownWholeAndNotCut_data() {
        QTest::addColumn<bool>("byPress");
        QTest::newRow("palette opens on it") << false;
        QTest::newRow("press on it") << true;
    }
    void longCaptionIsShownWholeAndNotCut() {
        QFETCH(bool, byPress);
        first->Caption = kLong;
        if (byPress) {
            CaptionEdit::instance();
            canvas->Event_MouseDown(first->Left, first->Top);
        } else {
            canvas->setSelectedObject(first);
        }
        QLineEdit* field = CaptionEdit::instance()->tfCaption;
        QCOMPARE(field->text(), kLong);
        QCOMPARE(first->Caption, kLong);
        QCOMPARE(second->Caption, QString("B2"));
        QCOMPARE(marks, 0);

        field->end(false);
        QTest::keyClicks(field, "X");
        QCOMPARE(field->text(), kLong);
        field->setCursorPosition(5);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(first->Caption, QString("ABCDFGHIJKLMNOPQRST"));
        QCOMPARE(field->cursorPosition(), 4);
        QTest::keyClicks(field, "X");
        QCOMPARE(first->Caption, QString("ABCDFGHIJKLMNOPQRST"));

        field->selectAll();
        QTest::keyClicks(field, "short");
        QTest::keyClicks(field, "0123456789abcdef");
        QCOMPARE(first->Caption, QString("short0123456789a"));
    }

    void newDocumentEmptiesField() {
        CaptionEdit* palette = CaptionEdit::instance();
        QCOMPARE(palette->tfCaption->text(), QString("B2"));
        // New Map empties the canvas before it tells the palette.
        canvas->RemoveAllObjects();
        canvas->DeselectAll();
        marks = 0;
        palette->NewDocument();
        QCOMPARE(palette->tfCaption->text(), QString());
        QCOMPARE(second->Caption, QString("B2"));
        QCOMPARE(marks, 0);
    }

    void fieldKeepsToTheRightEdge() {
        CaptionEdit* palette = CaptionEdit::instance();
        QCOMPARE(palette->tfCaption->geometry(), QRect(95, 19, 165, 24));
        palette->resize(200, 64);
        QTRY_COMPARE(palette->width(), 200);
        QCOMPARE(palette->tfCaption->geometry(), QRect(21, 19, 165, 24));
    }

    // "Edit Caption" shows the palette modally: a closed palette opens on the selected object's
    // caption; an open one is the same window and keeps what it showed.
    void modalShow_data() {
        QTest::addColumn<bool>("alreadyOpen");
        QTest::newRow("closed") << false;
        QTest::newRow("open") << true;
    }
    void modalShow() {
        QFETCH(bool, alreadyOpen);
        CaptionEdit* open = nullptr;
        if (alreadyOpen) {
            open = CaptionEdit::instance();
            open->setCaption("Q");
        }
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        dialogs.answerModal([&](QWidget* window) {
            auto* palette = qobject_cast<CaptionEdit*>(window);
            QVERIFY(palette);
            QVERIFY(palette->isVisible());
            if (alreadyOpen) {
                QCOMPARE(palette, open);
            }
            QCOMPARE(palette->tfCaption->text(), QString(alreadyOpen ? "Q" : "B2"));
            palette->tfCaption->selectAll();
            QTest::keyClicks(palette->tfCaption, "C3");
        });
        Dialogs::get().showModal(CaptionEdit::instance());
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(second->Caption, QString("C3"));
        QVERIFY(!Globals::wCaptionEditOpen);
        QCOMPARE(CaptionEdit::existing(), nullptr);
    }

private:
    CanvasObjectRef first;
    CanvasObjectRef second;
};

QTEST_MAIN(TestCaptionPalette)
#include "test_caption_palette.moc"
