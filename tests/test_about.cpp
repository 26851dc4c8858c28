// The About box and the dialog base it is built on.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "palettes/MV_Dialog.h"
#include "palettes/wAbout.h"
#include "support/ScriptedDialogs.h"

// Checks the box both by constructing it directly and by running it through wAbout::showModal. The
// direct tests read labels, button and geometry from a box that is never shown. The modal ones
// first queue a handler with ScriptedDialogs, which is handed the window during showModal and
// reports back through captured locals. Queueing must therefore come before showModal, and cleanup
// uninstalls the scripting after every test. The last test uses a bare MV_Dialog and counts its
// opened signal.
class TestAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ScriptedDialogs::uninstall(); }

    void showsNameVersionAndNotice() {
        wAbout box;
        QCOMPARE(box.windowTitle(), QString("About MV-Map Tool"));
        QCOMPARE(box.minimumSize(), QSize(404, 184));
        QCOMPARE(box.maximumSize(), QSize(404, 184));
        QCOMPARE(box.Label1->text(), QString("Marvane Map Tool Version 1.1.0"));
        QVERIFY(box.Label1->font().bold());
        QCOMPARE(box.Label1->font().pointSize(), 14);
        QVERIFY(box.Label1->wordWrap());
        QVERIFY(box.Label1->alignment() & Qt::AlignHCenter);
        // Whatever the screen makes of 14 points, the line shows whole, centred where the
        // layout has it and clear of the notice below.
        const QRect line = box.Label1->geometry();
        QVERIFY(box.Label1->heightForWidth(line.width()) <= line.height());
        // Integer halves allow one pixel either way, so a centre of 200, 201 or 202 passes in the
        // 404-pixel-wide box.
        QVERIFY(std::abs(line.x() + line.width() / 2 - 201) <= 1);
        QCOMPARE(line.top(), 27);
        QVERIFY(line.bottom() < box.Label2->y());
        QVERIFY(line.left() >= 0 && line.right() < box.width());

        const QStringList notice = box.Label2->text().split('\n');
        QCOMPARE(notice.size(), 4);
        QVERIFY(!notice[0].isEmpty() && !notice[1].isEmpty() && !notice[3].isEmpty());
        QVERIFY(notice[2].isEmpty());
        // The four lines fit the label's box unwrapped and uncut.
        const QFontMetrics metrics(box.Label2->font());
        for (const QString& line : notice) {
            QVERIFY2(metrics.horizontalAdvance(line) <= box.Label2->width(), qPrintable(line));
        }
        QVERIFY(4 * metrics.lineSpacing() <= box.Label2->height());

        QCOMPARE(box.PushButton1->text(), QString("OK"));
        QVERIFY(box.PushButton1->isDefault());
        QCOMPARE(box.PushButton1->geometry(), QRect(314, 152, 80, 24));
    }

    void versionFollowsTheApplication() {
        QCoreApplication::setApplicationVersion("2.0.5");
        const wAbout box;
        // Cleared before the comparison, because a failing QCOMPARE returns at once and would
        // leave 2.0.5 set for the later tests, which expect 1.1.0.
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(box.Label1->text(), QString("Marvane Map Tool Version 2.0.5"));
    }

    // OK, Enter and Return each close the box, and the box is gone when showModal returns.
    void closesWithOkAndEnter_data() {
        QTest::addColumn<int>("key");  // 0: click OK
        QTest::newRow("click OK") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void closesWithOkAndEnter() {
        QFETCH(int, key);
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        // A QPointer turns null when its object is destroyed, which is how the last check sees
        // that the box is gone and not merely hidden.
        QPointer<wAbout> shown;
        bool closedByIt = false;
        dialogs.answerModal([&](QWidget* window) {
            shown = qobject_cast<wAbout*>(window);
            QVERIFY(shown);
            QVERIFY(shown->isVisible());
            if (key == 0) {
                QTest::mouseClick(shown->PushButton1, Qt::LeftButton);
            } else {
                QTest::keyClick(shown, Qt::Key(key));
            }
            // Read here, straight after the click or key, since the box no longer exists once
            // showModal has returned. A QVERIFY failing above leaves only the handler, and this
            // stays false.
            closedByIt = !shown->isVisible();
        });
        wAbout::showModal();
        // Nothing pending means the handler really ran; otherwise the captured values would say
        // nothing about the box.
        QCOMPARE(dialogs.pending(), 0);
        QVERIFY(closedByIt);
        QVERIFY(shown.isNull());
    }

    void showingTwiceShowsTheSameText() {
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        QStringList texts;
        const auto read = [&](QWidget* window) {
            auto* box = qobject_cast<wAbout*>(window);
            QVERIFY(box);
            // The bar marks where the first label ends, so the startsWith check below rejects a
            // longer version such as 1.1.01.
            texts << box->Label1->text() + '|' + box->Label2->text();
        };
        dialogs.answerModal(read);
        dialogs.answerModal(read);
        wAbout::showModal();
        wAbout::showModal();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], texts[1]);
        QVERIFY(texts[0].startsWith("Marvane Map Tool Version 1.1.0|"));
    }

    // The dialog base: a close box and none of the other title-bar buttons; its open step runs
    // once, at the first showing.
    void dialogBaseOpensOnce() {
        MV_Dialog dialog;
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QSignalSpy opened(&dialog, &MV_Dialog::opened);
        QCOMPARE(opened.count(), 0);
        // The count is read with no event loop in between, so opened must be emitted during show
        // itself and not posted for later.
        dialog.show();
        QCOMPARE(opened.count(), 1);
        dialog.hide();
        dialog.show();
        QCOMPARE(opened.count(), 1);
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
