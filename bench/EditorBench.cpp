// Opening the time-entry editor on a data file of 1,000 jobs, as the main window opens it for a
// new entry of a chosen job: the editor made, filled (the job menu of 1,000 rows, the job
// field's phrase list, the fields and the job's remembered values, the note list) and shown,
// until its first paint (offscreen).
#include "BenchApplication.h"
#include "BenchData.h"
#include "controls/HVNJobBevelButtonMenu.h"
#include "dialogs/TimeCardWindow.h"
#include "store/HVNDocumentManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

constexpr int kJobs = 1000;

// A data file of 1,000 jobs and 10,000 entries, opened once for the run.
const HVNDocumentPtr& document()
{
    static QTemporaryDir dir;
    static const HVNDocumentPtr doc = [] {
        const QString path = dir.path() + QStringLiteral("/Hourvane Data");
        auto d = std::make_shared<HVNDocument>();
        if (writeBenchDataFile(path, 10000, kJobs, 1000) < 0 || !d->Open(FolderItem(path))) {
            d.reset();
        }
        return d;
    }();
    return doc;
}

void BM_OpenEditorOnNewEntry(benchmark::State& state)
{
    ensureApplication();
    if (!document()) {
        state.SkipWithError("open failed");
        return;
    }
    QWidget owner;
    owner.resize(560, 650);
    owner.show();
    QApplication::processEvents();
    int64_t rows = 0;
    for (auto _ : state) {
        // The last job of the file, so that every look-up runs through the whole list.
        HVNTimeCardPtr card = document()->NewTimeCard();
        card->Job = 1000 + kJobs - 1;
        auto* editor = new TimeCardWindow(&owner);
        editor->Owner = &owner;
        editor->CancelClicked = HVNDocumentManager::HVNNewMemoryBlock(6);
        editor->editTimeCard(card);
        editor->show();
        while (!editor->windowHandle() || !editor->windowHandle()->isExposed()) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        rows = editor->JobMenu()->RowCount();
        delete editor;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["menu_rows"] = double(rows);
}
BENCHMARK(BM_OpenEditorOnNewEntry)->Unit(benchmark::kMillisecond);

} // namespace
