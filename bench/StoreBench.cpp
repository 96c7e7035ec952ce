// The block engine: reading a large data file against reading its bytes, and one commit.
#include "BenchData.h"
#include "platform/BinaryStream.h"
#include "platform/MessageBox.h"
#include "support/GenericDocument.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct BigFile
{
    BigFile()
    {
        path = dir.path() + QStringLiteral("/Hourvane Data");
        size = writeBenchDataFile(path);
    }
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
};

BigFile& bigFile()
{
    static BigFile file;
    return file;
}

// The floor: read the whole file into memory and touch every byte.
void BM_ReadAndSumBytes(benchmark::State& state)
{
    const FolderItem file(bigFile().path);
    for (auto _ : state) {
        auto stream = BinaryStream::Open(file, BinaryStream::Mode::Read);
        const QByteArray bytes = stream->ReadAll();
        uint64_t sum = 0;
        for (char c : bytes) {
            sum += static_cast<uint8_t>(c);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * bigFile().size);
}
BENCHMARK(BM_ReadAndSumBytes)->Unit(benchmark::kMillisecond);

void BM_ParseDataFile(benchmark::State& state)
{
    const FolderItem file(bigFile().path);
    for (auto _ : state) {
        auto doc = std::make_shared<GenericDocument>();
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
    state.SetBytesProcessed(state.iterations() * bigFile().size);
}
BENCHMARK(BM_ParseDataFile)->Unit(benchmark::kMillisecond);

// One commit of a stored block, written over itself and flushed to the disk.
void BM_CommitExistingBlock(benchmark::State& state)
{
    auto doc = std::make_shared<GenericDocument>();
    doc->Open(FolderItem(bigFile().path));
    HVNBlockPtr entry = doc->FindBlock(QStringLiteral("TIME"), 51000);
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
    auto doc = std::make_shared<GenericDocument>();
    doc->Open(FolderItem(path));
    for (auto _ : state) {
        state.PauseTiming();
        auto entry = HVNBlock::Make<GenericRecord>(QStringLiteral("TIME"), 64, true);
        entry->setDocument(doc);
        entry->init();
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

int main(int argc, char** argv)
{
    MessageBox::setHandler([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
