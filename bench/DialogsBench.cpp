// Deleting a job with its 10,000 time entries through the job deletion window, on a data file
// of 100,000 entries of ten jobs (each job's entries spread over the whole file); and saving the
// job list of a data file of 1,000 jobs.
#include "BenchApplication.h"
#include "BenchData.h"
#include "dialogs/JobDeleteWindow.h"
#include "dialogs/JobListWindow.h"
#include "documents/HVNDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 100000;
constexpr int kJobs = 10;

// A data file written once per run, and a fresh copy of it for each iteration to change.
class BenchFiles
{
public:
    BenchFiles(int entries, int jobs, int notes)
    {
        original = dir.path() + QStringLiteral("/Original");
        work = dir.path() + QStringLiteral("/Hourvane Data");
        writeBenchDataFile(original, entries, jobs, notes);
    }

    // A fresh copy of the data file, opened.
    HVNDocumentPtr openFreshCopy() const
    {
        QFile::remove(work);
        QFile::copy(original, work);
        auto doc = std::make_shared<HVNDocument>();
        return doc->Open(FolderItem(work)) ? doc : nullptr;
    }

private:
    QTemporaryDir dir;
    QString original;
    QString work;
};

HVNDocumentPtr openFreshCopy()
{
    static const BenchFiles files(kEntries, kJobs, 10000);
    return files.openFreshCopy();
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

// "Save" of the job list window with every one of 1,000 jobs edited, on a data file of 1,000
// jobs and 10,000 entries.
void BM_JobListSaveThousandJobs(benchmark::State& state)
{
    ensureApplication();
    static const BenchFiles files(10000, 1000, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        const HVNDocumentPtr doc = files.openFreshCopy();
        const HVNJobListPtr jobs = doc ? doc->GetJobList() : nullptr;
        if (!jobs || jobs->Item.size() != 1000) {
            state.SkipWithError("no data file");
            break;
        }
        auto window = std::make_unique<JobListWindow>();
        window->setup(jobs, -1);
        for (const HVNJobPtr& job : jobs->Item) {
            job->Label = job->Label.text() + QStringLiteral(" (edited)");
            job->LastRate += 1;
        }
        state.ResumeTiming();

        window->PushButton1_Action();

        state.PauseTiming();
        if (window->result() != QDialog::Accepted) {
            state.SkipWithError("not saved");
            break;
        }
        window.reset();
        doc->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_JobListSaveThousandJobs)->Unit(benchmark::kMillisecond);

} // namespace
