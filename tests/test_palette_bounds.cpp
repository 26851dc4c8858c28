// Every palette keeps its place and width between showings: it comes up at its stored bounds
// when the stored size it tests (the height for the Grid palette, the width for the others) is
// above 100, width held to 200 .. 274 and height fixed; closing stores where it was.
#include <QTest>
#include <functional>

#include "palettes/CaptionEdit.h"
#include "palettes/WindowState.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"
#include "support/PaletteFixture.h"
#include "support/Widgets.h"

namespace {
// One palette class as this test reaches it.
struct PaletteClass {
    std::function<QWidget*()> show;
    std::function<QWidget*()> existing;
    bool& open;
    qint64& left;
    qint64& top;
    qint64& width;
    qint64& height;
    bool testsHeight;
    int contentHeight;
};

PaletteClass palette(const QString& name) {
    using namespace Globals;
    if (name == "Grid") {
        return {[] { return wGrid::showPalette(); },
                [] { return wGrid::existing(); },
                showGridWindow,
                wGridLeft,
                wGridTop,
                wGridWidth,
                wGridHeight,
                true,
                292};
    }
    if (name == "Object Size") {
        return {[] { return wObjectSize::showPalette(); },
                [] { return wObjectSize::existing(); },
                objectSizeWindow,
                wSizeLeft,
                wSizeTop,
                wSizeWidth,
                wSizeHeight,
                false,
                181};
    }
    if (name == "Rotate") {
        return {[] { return wRotateTool::showPalette(); },
                [] { return wRotateTool::existing(); },
                rotateWindowOpen,
                wRotateLeft,
                wRotateTop,
                wRotateWidth,
                wRotateHeight,
                false,
                72};
    }
    return {[] { return CaptionEdit::showPalette(); },
            [] { return CaptionEdit::existing(); },
            wCaptionEditOpen,
            wCaptionLeft,
            wCaptionTop,
            wCaptionWidth,
            wCaptionHeight,
            false,
            64};
}
}  // namespace

class TestPaletteBounds : public QObject, public PaletteFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUpHost(); }
    void cleanup() { tearDownHost(); }

    void storedBoundsComeBackAndClosingStoresThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("tested");  // the stored size the palette tests
        QTest::addColumn<qint64>("other");   // the other stored size
        QTest::addColumn<bool>("applied");
        for (const QString name : {"Grid", "Object Size", "Rotate", "Caption"}) {
            // The row's name lives to the end of the statement that names the row.
            const auto row = [&name](const char* what) { return (name + ", " + what).toUtf8(); };
            QTest::newRow(row("100").constData()) << name << qint64(100) << qint64(230) << false;
            QTest::newRow(row("101").constData()) << name << qint64(101) << qint64(230) << true;
            QTest::newRow(row("far too large").constData())
                << name << qint64(500) << qint64(500) << true;
        }
    }
    void storedBoundsComeBackAndClosingStoresThem() {
        QFETCH(QString, name);
        QFETCH(qint64, tested);
        QFETCH(qint64, other);
        QFETCH(bool, applied);
        const PaletteClass p = palette(name);
        p.left = 321;
        p.top = 123;
        (p.testsHeight ? p.height : p.width) = tested;
        (p.testsHeight ? p.width : p.height) = other;

        QWidget* window = p.show();
        QVERIFY(p.open);
        if (applied) {
            const int width = static_cast<int>(std::clamp<qint64>(p.width, 200, 274));
            QCOMPARE(window->geometry(), QRect(321, 123, width, p.contentHeight));
        } else {
            QCOMPARE(window->size(), QSize(274, p.contentHeight));
        }

        window->setGeometry(60, 70, 230, p.contentHeight);
        QTRY_COMPARE(window->geometry(), QRect(60, 70, 230, p.contentHeight));
        QVERIFY(window->close());
        QVERIFY(!p.open);
        QVERIFY(!p.existing());
        QCOMPARE(p.left, 60);
        QCOMPARE(p.top, 70);
        QCOMPARE(p.width, 230);
        QCOMPARE(p.height, p.contentHeight);
        flushDeletes();

        // Shown again: a new window where the last one was left.
        QWidget* again = p.show();
        QCOMPARE(again->geometry(), QRect(60, 70, 230, p.contentHeight));
    }
};

QTEST_MAIN(TestPaletteBounds)
#include "test_palette_bounds.moc"
