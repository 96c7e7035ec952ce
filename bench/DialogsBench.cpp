// Deleting a job with its 10,000 time entries through the job deletion window, on a data file
// of 100,000 entries of ten jobs (each job's entries spread over the whole file).
#include "BenchApplication.h"
#include "BenchData.h"
#include "dialogs/JobDeleteWindow.h"
#include "documents/HVNDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 100000;
constexpr int kJobs = 10;

struct DeletionFiles
{
    QTemporaryDir dir;
    QString original;
    QString work;
};

const DeletionFiles& deletionFiles()
{
    static DeletionFiles files = [] {
        DeletionFiles f;
        f.original = f.dir.path() + QStringLiteral("/Original");
        f.work = f.dir.path() + QStringLiteral("/Hourvane Data");
        writeBenchDataFile(f.original, kEntries, kJobs, 10000);
        return f;
    }();
    return files;
}

// A fresh copy of the data file, opened.
HVNDocumentPtr openFreshCopy()
{
    const DeletionFiles& files = deletionFiles();
    QFile::remove(files.work);
    QFile::copy(files.original, files.work);
    auto doc = std::make_shared<HVNDocument>();
    return doc->Open(FolderItem(files.work)) ? doc : nullptr;
}

// "Delete Job" of the deletion window. Argument: the job (1000 is enabled, 1009 disabled).
void BM_DeleteJobWithItsEntries(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        state.PauseTiming();
        const HVNDocumentPtr doc = openFreshCopy();
        const HVNJobPtr job = doc ? doc->GetJobList()->jobByIDMatch(state.range(0)) : nullptr;
        if (!job) {
            state.SkipWithError("no data file");
            break;
        }
        JobDeleteWindow* window = JobDeleteWindow::Instance();
        window->theJob = job;
        state.ResumeTiming();

        window->PushButton1_Action();

        state.PauseTiming();
        if (!job->isDeleted()) {
            state.SkipWithError("not deleted");
            break;
        }
        delete window;
        doc->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kEntries / kJobs));
}
BENCHMARK(BM_DeleteJobWithItsEntries)->Arg(1000)->Arg(1009)->Unit(benchmark::kMillisecond);

// The same entries freed one by one, each write flushed to the disk on its own: how long the
// deletion took before the writes were grouped.
void BM_DeleteEntriesEachFlushed(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const HVNDocumentPtr doc = openFreshCopy();
        if (!doc) {
            state.SkipWithError("no data file");
            break;
        }
        std::vector<HVNBlockPtr> entries;
        doc->TableOf(QStringLiteral("TIME"))
            ->blocks.ForEach([&](const int64_t&, const HVNBlockPtr& b) {
                if (std::static_pointer_cast<HVNTimeCard>(b)->Job == 1000) {
                    entries.push_back(b);
                }
            });
        state.ResumeTiming();

        for (const HVNBlockPtr& entry : entries) {
            entry->Delete();
        }

        state.PauseTiming();
        doc->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kEntries / kJobs));
}
BENCHMARK(BM_DeleteEntriesEachFlushed)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
