// The status bar at the window's usual size, with a long file name, objects of every kind in
// their hundreds, the pointer far out on a large site and the longest hint of the course
// tools: every label shows its whole text or a shortened one ended with "…", inside its own
// width and inside the bar, and no two labels overlap.
#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "app/CourseCommands.h"
#include "app/ElidedLabel.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "support/WindowFixture.h"

namespace {
// The text a label shows.
QString shown(const QLabel* label) {
    const auto* elided = qobject_cast<const ElidedLabel*>(label);
    return elided ? elided->shownText() : label->text();
}
}  // namespace

class TestStatusBar : public QObject, protected WindowFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        openWindow();
        QVERIFY(folder.isValid());
    }
    void cleanup() { closeWindow(); }

    void everyLabelFitsAtTheUsualSize() {
        QCOMPARE(window->centralWidget()->width(), MainWindow::kContentWidth);
        QImage site(4000, 3000, QImage::Format_RGB32);
        site.fill(QColor(70, 90, 60));
        canvas->setBackdrop(std::move(site));
        const QString name =
            "Saturday club sprint at the old airfield, north paddock, second "
            "layout with the long slalom.mv_map";
        dialogs->answerSave(folder.filePath(name));
        window->Menus->FileSave->trigger();
        for (int i = 0; i < 150; ++i) {
            window->toolOrangeCone_Action();
            window->toolGreenCone_Action();
            window->toolOrangePointer_Action();
            window->toolGreenPointer_Action();
            window->toolArrowLeft_Action();
            window->toolArrowRight_Action();
            window->toolArrow_Action();
        }
        QCOMPARE(window->Course->count().total(), 1050);
        window->map().setScale(SiteScale{0.3, "ft"});
        canvas->setZoom(0.25, QPointF(0, 0));
        dragTo(canvas, QPoint(canvas->width() - 20, canvas->height() - 20), Qt::NoButton);
        window->Menus->ToolsSetScale->trigger();

        QStatusBar* bar = window->statusBar();
        // The count, laid out anew for its longer numbers, gets all the room it asks for.
        QTRY_VERIFY(window->Course->countBar->width() >=
                    window->Course->countBar->sizeHint().width());
        const QList<QLabel*> labels = bar->findChildren<QLabel*>();
        QStringList checked;
        for (const QLabel* label : labels) {
            if (!label->isVisible() || label->text().isEmpty()) {
                continue;  // the pictures of the kinds
            }
            const QString text = shown(label);
            checked << label->objectName();
            const QString what = label->objectName() + ": " + text;
            QVERIFY2(text == label->text() || text.contains(QChar(0x2026)), qPrintable(what));
            QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(),
                     qPrintable(what));
            const QRect place(label->mapTo(bar, QPoint()), label->size());
            QVERIFY2(bar->rect().contains(place), qPrintable(what));
            for (const QLabel* other : labels) {
                if (other != label && other->isVisible()) {
                    QVERIFY2(!place.intersects(QRect(other->mapTo(bar, QPoint()), other->size())),
                             qPrintable(what + " overlaps " + other->objectName()));
                }
            }
        }
        checked.sort();
        QCOMPARE(checked, QStringList({"countTotal", "count_cone", "count_directional",
                                       "count_directional_left", "count_directional_right",
                                       "count_marker", "count_marker_pointer", "count_pointer",
                                       "fileLabel", "measureLabel", "positionLabel", "zoomLabel"}));
        // A shortened hint shows whole as the label's tooltip.
        QLabel* measure = bar->findChild<QLabel*>("measureLabel");
        QVERIFY(shown(measure) != measure->text());
        QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), measure->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(measure, &ask);
        QTRY_COMPARE(QToolTip::text(), measure->text());

        // A message, such as the status tip of a recent map, its long path, is shortened to
        // the room left of the cone count.
        QAction* recent = window->Menus->FileOpenRecent->actions().constFirst();
        QVERIFY(recent->statusTip().endsWith(name));
        recent->showStatusText(window->Menus);
        const QString message = bar->currentMessage();
        QVERIFY2(message.contains(QChar(0x2026)) && message.endsWith("slalom.mv_map"),
                 qPrintable(message));
        QVERIFY(bar->fontMetrics().horizontalAdvance(message) < window->Course->countBar->x());

        // The file's name gives way in its middle: its start and the changed mark stay.
        const QString file = shown(bar->findChild<QLabel*>("fileLabel"));
        QVERIFY2(file.startsWith("Satur") && file.contains(QChar(0x2026)) && file.endsWith(" *"),
                 qPrintable(file));
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(TestStatusBar)
#include "test_status_bar.moc"
