// Start-up: from the application object's creation to the first main window shown on the
// screen (offscreen), with the realistic 100,000-entry data file and with a new user's empty
// one.
#include "BenchData.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "platform/FileTypes.h"
#include "platform/MessageBox.h"
#include "documents/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

struct Environment
{
    Environment()
    {
        // A home and a runtime folder of the benchmark's own: the preferences and the
        // single-instance lock are made there.
        qputenv("HOME", dir.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        runtime = dir.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        bigFile = dir.path() + QStringLiteral("/Big Data");
        bigSize = writeBenchDataFile(bigFile);
    }
    QTemporaryDir dir;
    QString runtime;
    QString bigFile;
    qint64 bigSize = 0;
};

Environment& environment()
{
    static Environment e;
    return e;
}

MainWindow* shownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<MainWindow*>(w); main && main->isVisible()) {
            return main;
        }
    }
    return nullptr;
}

// The whole start-up of a run that opens `file` (a new, empty data file when `file` is
// empty), until its main window is exposed.
void startUp(benchmark::State& state, const QString& file)
{
    FileTypes::_Initialize();
    std::unique_ptr<App> app = Startup::NewAppInstance();
    Startup::ApplicationAddMenuHandlers(*app);
    app->RaiseStartupEvents(file.isEmpty() ? QStringList() : QStringList{file});
    MainWindow* window = shownMainWindow();
    if (!window) {
        state.SkipWithError("no main window");
        return;
    }
    while (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents(); // the first paint

    state.PauseTiming();
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.reset();
    UserDefaults::ResetForNewRun();
    state.ResumeTiming();
}

void BM_StartupToMainWindow(benchmark::State& state)
{
    const QString file = environment().bigFile;
    for (auto _ : state) {
        startUp(state, file);
    }
    state.SetBytesProcessed(state.iterations() * environment().bigSize);
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond);

// A new user's first run: the preferences exist after the first iteration, the data file is
// made afresh each time.
void BM_StartupToMainWindowNewDataFile(benchmark::State& state)
{
    const QString documents = environment().dir.path() + QStringLiteral("/Documents");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(documents + QStringLiteral("/Hourvane Data"));
        state.ResumeTiming();
        startUp(state, QString());
    }
}
BENCHMARK(BM_StartupToMainWindowNewDataFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qapp(argc, argv);
    MessageBox::setHandler([](const QString& text) { qWarning("%s", qPrintable(text)); });
    benchmark::Initialize(&argc, argv);
    environment();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
