#pragma once

#include <QApplication>

// Benchmarks of widgets need an application: made on the first call and kept for the run.
// Without a display the benchmark runs offscreen.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new QApplication(argc, argv);
    }();
    (void)app;
}
