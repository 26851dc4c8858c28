/*
 * Opens the palettes through the main window's menu and checks where they land. Each frame is
 * compared, in screen coordinates, with the screen, the menu bar, the tool buttons and the other
 * palettes. The outcome is one line per problem and an empty string when there is none, so a
 * failing comparison shows what is wrong.
 */
#include "support/WindowPlaces.h"

#include <QMenuBar>
#include <QScreen>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "palettes/CaptionEdit.h"
#include "palettes/wGrid.h"
#include "palettes/wObjectSize.h"
#include "palettes/wRotateTool.h"

namespace {
QString text(const QRect& r) {
    // Gives, for example, "10,20 300x200".
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint()), widget->size());
}

QList<QWidget*> openPalettesFromMenu(MainWindow& window) {
    window.Menus->WindowGrid->trigger();
    window.Menus->WindowObjectSize->trigger();
    window.Menus->WindowRotate->trigger();
    window.Menus->WindowCaption->trigger();
    // An entry may be null; paletteProblems() reports it as not showing.
    return {wGrid::existing(), wObjectSize::existing(), wRotateTool::existing(),
            CaptionEdit::existing()};
}

QString paletteProblems(const MainWindow& window, const QList<QWidget*>& palettes) {
    const QRect screen = window.screen()->availableGeometry();
    const QRect menus = onScreen(window.menuBar());
    const QWidget* content = window.centralWidget();
    // The tool buttons are taken to fill the left 113 pixels of the content, over its full height.
    const QRect tools(content->mapToGlobal(QPoint()), QSize(113, content->height()));
    QStringList problems;
    for (const QWidget* palette : palettes) {
        if (!palette || !palette->isVisible()) {
            problems << QStringLiteral("a palette is not showing");
            continue;
        }
        // Includes the title bar and borders, which size() leaves out.
        const QRect frame = palette->frameGeometry();
        const QString name = palette->windowTitle() + QStringLiteral(" at ") + text(frame);
        if (!screen.contains(frame)) {
            problems << name + QStringLiteral(" is not inside the screen ") + text(screen);
        }
        if (frame.intersects(menus)) {
            problems << name + QStringLiteral(" covers the menu bar ") + text(menus);
        }
        if (frame.intersects(tools)) {
            problems << name + QStringLiteral(" covers the tool buttons ") + text(tools);
        }
        for (const QWidget* other : palettes) {
            // Two visible palettes that overlap give two lines, one from each side.
            if (other && other != palette && frame.intersects(other->frameGeometry())) {
                problems << name + QStringLiteral(" covers ") + other->windowTitle();
            }
        }
    }
    return problems.join(u'\n');
}
