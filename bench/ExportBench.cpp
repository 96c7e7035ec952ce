// The export of the large data file: every one of its entries written as a tab-separated text
// file, as the report flow's export writes it after the save dialog.
#include "BenchDocument.h"
#include "documents/HVNDocument.h"
#include "platform/FileDialogs.h"
#include "platform/SafeFile.h"
#include "reports/TimeReportExport.h"
#include "support/KeepAllList.h"

#include <QCoreApplication>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every entry of the file, 100,000 lines (a report of "All Jobs" leaves out the entries of
// the file's disabled jobs).
HVNTimeListPtr allEntries()
{
    auto list = std::make_shared<KeepAllList>();
    benchDocument()->MatchForList(*list);
    return list;
}

// The file's contents only: the lines of every entry, made into UTF-8.
void BM_ExportContents(benchmark::State& state)
{
    if (!benchDocument()) {
        state.SkipWithError("open failed");
        return;
    }
    const HVNTimeListPtr list = allEntries();
    const HVNJobListPtr jobs = benchDocument()->GetJobList();
    const HVNNoteListPtr notes = benchDocument()->GetNoteList();
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray contents = TimeReportExport::Contents(*list, *jobs, *notes);
        bytes = contents.size();
        benchmark::DoNotOptimize(contents.data());
    }
    state.counters["entries"] = double(list->Count());
    state.counters["file bytes"] = double(bytes);
}

// The whole export after the save dialog: the job and note lists taken from the document, the
// contents made, and the file written beside its target, pushed to the disk and renamed over it.
void BM_ExportToFile(benchmark::State& state)
{
    if (!benchDocument()) {
        state.SkipWithError("open failed");
        return;
    }
    // The save dialog opens in the documents folder, which the application's folder decides.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const FolderItem target(folder.filePath(QStringLiteral("Untitled Report.txt")));
    ScopedSeam<FileDialogs::SaveService> chosen(
        [&target](const FileDialogs::SaveRequest&) { return std::optional<FolderItem>(target); });
    const HVNTimeListPtr list = allEntries();
    HVNPrintOptions options;
    options.ReportTitle = QStringLiteral("Untitled Report");
    for (auto _ : state) {
        TimeReportExport::DoExportToFile(*benchDocument(), options, *list);
    }
    state.counters["entries"] = double(list->Count());
    state.counters["file bytes"] = double(target.Length());
}

} // namespace

BENCHMARK(BM_ExportContents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
