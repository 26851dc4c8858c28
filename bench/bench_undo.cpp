// Undo and redo against doing: 1000 objects deleted one at a time as Edit > Delete deletes the
// selected object (each delete selects the object that followed), then every delete undone
// one step at a time, then every one redone. Undo and redo put back what was recorded and so
// should cost a fraction of doing.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <memory>

#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapDocument.h"
#include "document/ObjectKinds.h"

namespace {
constexpr int kObjects = 1000;

std::unique_ptr<ObjectContainerCanvas> makeMap() {
    auto canvas = std::make_unique<ObjectContainerCanvas>();
    canvas->resize(1920, 1080);
    canvas->Event_Open();
    QImage site(2000, 1500, QImage::Format_RGB32);
    site.fill(Qt::darkGreen);
    canvas->setBackdrop(site);
    const auto kinds = ObjectKinds::all();
    for (int i = 0; i < kObjects; ++i) {
        const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        canvas->AddObject(kind.picture(), QStringLiteral("C%1").arg(i), QLatin1String(kind.name));
        canvas->MoveObject(qint64(i), (i * 37) % 1900, (i * 53) % 1400);
    }
    canvas->SelectObject(0);
    canvas->document().clearHistory();
    return canvas;
}

// Edit > Delete, 1000 times.
[[gnu::noipa]] void deleteAll(ObjectContainerCanvas& canvas) {
    for (int i = 0; i < kObjects; ++i) {
        canvas.RemoveObject(canvas.SelectedObject());
    }
}

[[gnu::noipa]] void undoAll(MapDocument& map) {
    for (int i = 0; i < kObjects; ++i) {
        map.undo();
    }
}

[[gnu::noipa]] void redoAll(MapDocument& map) {
    for (int i = 0; i < kObjects; ++i) {
        map.redo();
    }
}

void check(benchmark::State& state, const ObjectContainerCanvas& canvas, size_t objects) {
    if (canvas.mCanvasObjects.size() != objects) {
        state.SkipWithError("the map is not as expected");
    }
}

void BM_Delete1000OneAtATime(benchmark::State& state) {
    auto canvas = makeMap();
    for (auto _ : state) {
        deleteAll(*canvas);
        state.PauseTiming();
        check(state, *canvas, 0);
        undoAll(canvas->document());
        canvas->document().clearHistory();
        canvas->SelectObject(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete1000OneAtATime)->Unit(benchmark::kMillisecond);

void BM_Undo1000Deletes(benchmark::State& state) {
    auto canvas = makeMap();
    deleteAll(*canvas);
    for (auto _ : state) {
        undoAll(canvas->document());
        state.PauseTiming();
        check(state, *canvas, kObjects);
        redoAll(canvas->document());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Undo1000Deletes)->Unit(benchmark::kMillisecond);

void BM_Redo1000Deletes(benchmark::State& state) {
    auto canvas = makeMap();
    deleteAll(*canvas);
    undoAll(canvas->document());
    for (auto _ : state) {
        redoAll(canvas->document());
        state.PauseTiming();
        check(state, *canvas, 0);
        undoAll(canvas->document());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Redo1000Deletes)->Unit(benchmark::kMillisecond);

// The same through the main window's menu items, as the user does it: Edit > Delete, then
// Edit > Undo and Edit > Redo, each naming its step in the menu.
struct Window {
    MainWindow window;
    Window() {
        ObjectContainerCanvas& canvas = *window.DrawingCanvas;
        QImage site(2000, 1500, QImage::Format_RGB32);
        site.fill(Qt::darkGreen);
        canvas.setBackdrop(site);
        for (int i = 0; i < kObjects; ++i) {
            window.toolOrangeCone_Action();
            canvas.MoveObject(qint64(i), (i * 37) % 1900, (i * 53) % 1400);
        }
        canvas.SelectObject(0);
        window.map().clearHistory();
    }
    [[gnu::noipa]] void repeat(QAction* item) {
        for (int i = 0; i < kObjects; ++i) {
            item->trigger();
        }
    }
};

void BM_WindowDelete1000(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.repeat(w.window.Menus->EditDelete);
        state.PauseTiming();
        w.repeat(w.window.Menus->EditUndo);
        w.window.map().clearHistory();
        w.window.DrawingCanvas->SelectObject(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowDelete1000)->Unit(benchmark::kMillisecond);

void BM_WindowUndoRedo1000(benchmark::State& state) {
    Window w;
    w.repeat(w.window.Menus->EditDelete);
    for (auto _ : state) {
        w.repeat(w.window.Menus->EditUndo);
        w.repeat(w.window.Menus->EditRedo);
    }
}
BENCHMARK(BM_WindowUndoRedo1000)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
