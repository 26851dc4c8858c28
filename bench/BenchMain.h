#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

// The main of a benchmark program that needs widgets: Google Benchmark's options, then a
// QApplication (on the offscreen platform unless QT_QPA_PLATFORM says otherwise) for the runs.
// begin runs once the application exists, end after the runs, before it goes.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& begin = {},
                         const std::function<void()>& end = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (begin) {
        begin();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (end) {
        end();
    }
    return 0;
}
