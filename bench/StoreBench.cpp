// The data file: opening a large one against reading its bytes, listing its jobs and notes,
// the memory its records take, and one commit.
#include "BenchData.h"
#include "YearList.h"
#include "documents/HVNDocument.h"
#include "model/OvertimeEngine.h"
#include "platform/BinaryStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

// The heap in use, small blocks and those taken straight from the system alike.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The process's resident memory in bytes.
int64_t residentBytes()
{
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return 0;
    }
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? int64_t(resident) * sysconf(_SC_PAGESIZE) : 0;
}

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

// The realistic data file damaged as a damage campaign found files: an entry's length word made
// to reach eight blocks further with another entry's type damaged among them, near the start,
// and a stray byte further on. The reader then weighs every way of reading the whole file.
const BenchDataFile& damagedBenchDataFile()
{
    static QTemporaryDir dir;
    static const BenchDataFile file = [] {
        QFile clean(benchDataFile().path);
        clean.open(QIODevice::ReadOnly);
        QByteArray bytes = clean.readAll();
        std::vector<qsizetype> starts;
        for (qsizetype at = 0; at + 8 <= bytes.size();) {
            starts.push_back(at);
            at += qFromBigEndian<int32_t>(bytes.constData() + at);
        }
        const auto entryFrom = [&](size_t from) {
            while (bytes.mid(starts[from] + 4, 4) != "TIME") {
                ++from;
            }
            return from;
        };
        const size_t host = entryFrom(starts.size() / 10);
        qToBigEndian<int32_t>(int32_t(starts[host + 8] - starts[host]),
                              bytes.data() + starts[host]);
        bytes[starts[entryFrom(host + 3)] + 4] = '\0';
        bytes.insert(starts[entryFrom(starts.size() * 6 / 10)], '\xe7');
        BenchDataFile f;
        f.path = dir.path() + QStringLiteral("/Hourvane Data");
        QFile out(f.path);
        out.open(QIODevice::WriteOnly);
        f.size = out.write(bytes);
        return f;
    }();
    return file;
}

// Opening the damaged data file, against opening the clean one in the same iteration: the
// counter `times_clean` is the ratio of the two, which a busy machine moves less than either.
void BM_ParseDamagedDataFile(benchmark::State& state)
{
    const FolderItem clean(benchDataFile().path);
    const FolderItem damaged(damagedBenchDataFile().path);
    double cleanSeconds = 0;
    double damagedSeconds = 0;
    for (auto _ : state) {
        for (const bool isDamaged : {false, true}) {
            const auto start = std::chrono::steady_clock::now();
            auto doc = std::make_shared<HVNDocument>();
            doc->setReadOnly(true);
            if (!doc->Open(isDamaged ? damaged : clean) ||
                (doc->damageOffset() == -1) == isDamaged) {
                state.SkipWithError("the files did not read as expected");
                return;
            }
            benchmark::DoNotOptimize(doc->TableOf(QStringLiteral("TIME"))->blocks.Count());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            (isDamaged ? damagedSeconds : cleanSeconds) += took.count();
            state.PauseTiming();
            doc->Close();
            doc.reset();
            state.ResumeTiming();
        }
    }
    state.counters["times_clean"] = cleanSeconds > 0 ? damagedSeconds / cleanSeconds : 0;
}
BENCHMARK(BM_ParseDamagedDataFile)->Unit(benchmark::kMillisecond);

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

// The memory an opened data file keeps per time entry: the heap in use (mallinfo2, blocks taken
// straight from the system included) after the file was opened, less before, divided by the
// entries. Argument 0: the full file (jobs and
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
        const size_t before = heapInUse();
        auto doc = std::make_shared<HVNDocument>();
        if (!doc->Open(FolderItem(path))) {
            state.SkipWithError("open failed");
            break;
        }
        const size_t after = heapInUse();
        perEntry = double(after - before) / kEntries;
        doc->Close();
    }
    state.counters["heap_bytes_per_entry"] = perEntry;
    // What the records keep beyond the 72 bytes each entry takes in the file.
    state.counters["beyond_file_bytes"] = perEntry - 72;
}
BENCHMARK(BM_MemoryPerEntry)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// What hourvane-totals does, in the process: the file opened, the year's list and its totals.
void BM_OpenAndTotalAYear(benchmark::State& state)
{
    const FolderItem file(benchDataFile().path);
    for (auto _ : state) {
        auto doc = std::make_shared<HVNDocument>();
        if (!doc->Open(file)) {
            state.SkipWithError("open failed");
            break;
        }
        OvertimeEngine engine;
        engine.initWithList(*yearList(*doc, 2023));
        benchmark::DoNotOptimize(engine.totalPay());
        state.PauseTiming();
        doc->Close();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * benchDataFile().size);
}
BENCHMARK(BM_OpenAndTotalAYear)->Unit(benchmark::kMillisecond);

// Opening the data file, listing a year and closing it ten times: the resident memory after the
// tenth closing against that after the first (rss_growth_kb), and against that before the first
// opening (rss_kept_kb). A closed document must leave nothing behind.
void BM_OpenAndCloseTenTimes(benchmark::State& state)
{
    const FolderItem file(benchDataFile().path);
    const auto openListAndClose = [&file] {
        auto doc = std::make_shared<HVNDocument>();
        if (!doc->Open(file)) {
            return false;
        }
        benchmark::DoNotOptimize(yearList(*doc, 2023)->TotalHours());
        doc->Close();
        return true;
    };
    int64_t growth = 0;
    int64_t kept = 0;
    for (auto _ : state) {
        const int64_t before = residentBytes();
        if (!openListAndClose()) {
            state.SkipWithError("open failed");
            break;
        }
        const int64_t afterFirst = residentBytes();
        for (int i = 1; i < 10; ++i) {
            openListAndClose();
        }
        growth = residentBytes() - afterFirst;
        kept = residentBytes() - before;
    }
    state.counters["rss_growth_kb"] = double(growth) / 1024;
    state.counters["rss_kept_kb"] = double(kept) / 1024;
}
BENCHMARK(BM_OpenAndCloseTenTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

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
