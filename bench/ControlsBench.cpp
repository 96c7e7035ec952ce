// Filling the list of time entries: initWithTimeList with 10,000 entries of a data file, the
// rows' texts, the job look-ups and the sort included.
#include "BenchApplication.h"
#include "BenchData.h"
#include "controls/HVNTimeCardListBox.h"
#include "documents/HVNDocument.h"
#include "support/KeepAllList.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int kEntries = 10000;

// A data file of 10,000 entries of 50 jobs, opened once for the run.
const HVNDocumentPtr& document()
{
    static QTemporaryDir dir;
    static const HVNDocumentPtr doc = [] {
        const QString path = dir.path() + QStringLiteral("/Hourvane Data");
        auto d = std::make_shared<HVNDocument>();
        if (writeBenchDataFile(path, kEntries, 50, 0) < 0 || !d->Open(FolderItem(path))) {
            d.reset();
        }
        return d;
    }();
    return doc;
}

// Every entry of the document: in the file's order (by time, as they were recorded), or
// shuffled, which gives the sort the most to do.
HVNTimeListPtr allEntries(bool shuffled)
{
    const BlockTablePtr table = document()->TableOf(QStringLiteral("TIME"));
    std::vector<HVNTimeCardPtr> entries;
    table->blocks.ForEach([&entries](const int64_t&, const HVNBlockPtr& b) {
        entries.push_back(std::static_pointer_cast<HVNTimeCard>(b));
    });
    if (shuffled) {
        std::mt19937 random(20240513);
        std::shuffle(entries.begin(), entries.end(), random);
    }
    return KeepAllList::of(entries);
}

void BM_FillTimeCardList(benchmark::State& state)
{
    ensureApplication();
    if (!document()) {
        state.SkipWithError("open failed");
        return;
    }
    const HVNTimeListPtr list = allEntries(state.range(0) != 0);
    // A list in a shown window, as the main window has it; it is painted between fills.
    QWidget window;
    window.resize(700, 500);
    auto* box = new HVNTimeCardListBox(&window);
    box->setGeometry(0, 0, 700, 500);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        box->initWithTimeList(list);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["entries"] = double(box->topLevelItemCount());
}
BENCHMARK(BM_FillTimeCardList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
