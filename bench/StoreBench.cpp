// The data file: opening a large one against reading its bytes, listing its jobs and notes,
// the memory its records take, and one commit.
#include "BenchData.h"
#include "platform/BinaryStream.h"
#include "documents/HVNDocument.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// The floor: read the whole file into memory and touch every byte.
void BM_ReadAndSumBytes(benchmark::State& state)
{
    const FolderItem file(benchDataFile().path);
    for (auto _ : state) {
        auto stream = BinaryStream::Open(file, BinaryStream::Mode::Read);
        const QByteArray bytes = stream->ReadAll();
        uint64_t sum = 0;
        for (char c : bytes) {
            sum += static_cast<uint8_t>(c);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * benchDataFile().size);
}
BENCHMARK(BM_ReadAndSumBytes)->Unit(benchmark::kMillisecond);

// Opening the data file: every block read into its record, the settings block checked.
void BM_ParseDataFile(benchmark::State& state)
{
    const FolderItem file(benchDataFile().path);
    for (auto _ : state) {
        auto doc = std::make_shared<HVNDocument>();
        if (!doc->Open(file)) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(doc->TableOf(QStringLiteral("TIME"))->blocks.Count());
        state.PauseTiming();
        doc->Close();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * benchDataFile().size);
}
BENCHMARK(BM_ParseDataFile)->Unit(benchmark::kMillisecond);

// Opening the data file and listing all its jobs and notes, as the main window does first.
void BM_OpenAndListDataFile(benchmark::State& state)
{
    const FolderItem file(benchDataFile().path);
    for (auto _ : state) {
        auto doc = std::make_shared<HVNDocument>();
        if (!doc->Open(file)) {
            state.SkipWithError("open failed");
            break;
        }
        benchmark::DoNotOptimize(doc->GetJobList()->Item.size());
        benchmark::DoNotOptimize(doc->GetNoteList()->Item.size());
        state.PauseTiming();
        doc->Close();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * benchDataFile().size);
}
BENCHMARK(BM_OpenAndListDataFile)->Unit(benchmark::kMillisecond);

// The memory an opened data file keeps per time entry: the heap in use (mallinfo2) after the
// file was opened, less before, divided by the entries. Argument 0: the full file (jobs and
// 10,000 notes counted in); 1: a file of entries and 50 jobs only, for the entries' own share.
void BM_MemoryPerEntry(benchmark::State& state)
{
    constexpr int kEntries = 100000;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Hourvane Data");
    const bool entriesOnly = state.range(0) == 1;
    writeBenchDataFile(path, kEntries, 50, entriesOnly ? 0 : 10000);
    double perEntry = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto doc = std::make_shared<HVNDocument>();
        if (!doc->Open(FolderItem(path))) {
            state.SkipWithError("open failed");
            break;
        }
        const size_t after = mallinfo2().uordblks;
        perEntry = double(after - before) / kEntries;
        doc->Close();
    }
    state.counters["heap_bytes_per_entry"] = perEntry;
    // What the records keep beyond the 72 bytes each entry takes in the file.
    state.counters["beyond_file_bytes"] = perEntry - 72;
}
BENCHMARK(BM_MemoryPerEntry)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// One commit of a stored block, written over itself and flushed to the disk.
void BM_CommitExistingBlock(benchmark::State& state)
{
    auto doc = std::make_shared<HVNDocument>();
    doc->Open(FolderItem(benchDataFile().path));
    HVNTimeCardPtr entry = doc->GetTimeCard(51000);
    for (auto _ : state) {
        if (!entry->DoCommit()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    doc->Close();
}
BENCHMARK(BM_CommitExistingBlock)->Unit(benchmark::kMicrosecond);

// One commit of a new block, appended at the end of the file and flushed to the disk.
void BM_CommitNewBlock(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Hourvane Data");
    writeBenchDataFile(path, 1000, 5, 100);
    auto doc = std::make_shared<HVNDocument>();
    doc->Open(FolderItem(path));
    for (auto _ : state) {
        state.PauseTiming();
        auto entry = doc->NewTimeCard();
        state.ResumeTiming();
        if (!entry->DoCommit()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    doc->Close();
}
BENCHMARK(BM_CommitNewBlock)->Unit(benchmark::kMicrosecond);

} // namespace
