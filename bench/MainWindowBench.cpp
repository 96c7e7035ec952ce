// The main window on the realistic 100,000-entry data file (saved in the year view of 2020):
// opening the file into a shown main window, and switching between the four views. Each
// switch is timed from the view menu's change to the end of the paint that follows it: the
// new match list filled by the document, the time list filled, the totals, the view mode
// written to the file, and the window painted (offscreen).
#include "BenchApplication.h"
#include "BenchData.h"
#include "app/MainWindow.h"
#include "controls/HVNTimeCardListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// Lets the window paint what changed.
void paint(MainWindow* window)
{
    while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

// Opens the data file into a new, shown main window, as the application does.
MainWindow* openWindow(const FolderItem& file)
{
    auto document = std::make_shared<HVNDocument>();
    if (!document->Open(file)) {
        return nullptr;
    }
    auto* window = new MainWindow();
    window->show();
    window->documentFile = file;
    window->OpenFile(document);
    paint(window);
    return window;
}

void closeWindow(MainWindow* window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenFileIntoMainWindow(benchmark::State& state)
{
    ensureApplication();
    const FolderItem file(benchDataFile().path);
    for (auto _ : state) {
        MainWindow* window = openWindow(file);
        if (!window) {
            state.SkipWithError("open failed");
            return;
        }
        state.counters["entries"] = double(window->TimeList()->topLevelItemCount());
        state.PauseTiming();
        closeWindow(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFileIntoMainWindow)->Unit(benchmark::kMillisecond);

// A switch into view `to` from the view before it in the menu (Year before Days).
void BM_SwitchView(benchmark::State& state)
{
    ensureApplication();
    const auto to = static_cast<int>(state.range(0));
    const int from = (to + 3) % 4;
    MainWindow* window = openWindow(FolderItem(benchDataFile().path));
    if (!window) {
        state.SkipWithError("open failed");
        return;
    }
    QComboBox* views = window->ViewByMenu();
    for (auto _ : state) {
        state.PauseTiming();
        views->setCurrentIndex(from);
        paint(window);
        state.ResumeTiming();
        views->setCurrentIndex(to);
        paint(window);
    }
    state.counters["entries"] = double(window->TimeList()->topLevelItemCount());
    // The file is left in the year view, as it was written.
    views->setCurrentIndex(MainWindow::YearView);
    closeWindow(window);
}
BENCHMARK(BM_SwitchView)
    ->ArgName("to")
    ->Arg(MainWindow::DaysView)
    ->Arg(MainWindow::WeekView)
    ->Arg(MainWindow::MonthView)
    ->Arg(MainWindow::YearView)
    ->Unit(benchmark::kMillisecond);

} // namespace
