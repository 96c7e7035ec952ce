// Reading tag mark-up: a megabyte of small tags, one megabyte-long attribute value, a
// megabyte of unquoted attributes in one tag, and the shipped help book; and writing a
// document read from a megabyte of tags. Against them, a plain scan of the same text for "<".
#include "help/HTMLTag.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSize = 1 << 20;

const QString& text(int which)
{
    static const QString texts[] = {
        QStringLiteral("<book>") +
            QString("<topic title=\"A title\" text=\"Some text%13more\">").repeated(kSize / 46),
        QStringLiteral("<t a=\"") + QString(kSize, u'x') + QStringLiteral("\">"),
        QStringLiteral("<t") + QString(" a=1").repeated(kSize / 4) + QStringLiteral(">"),
        [] {
            QFile book(QStringLiteral(HOURVANE_SOURCE_RESOURCES "/HelpBook.text"));
            return book.open(QIODevice::ReadOnly) ? QString::fromUtf8(book.readAll()) : QString();
        }(),
    };
    return texts[which];
}

void setLabel(benchmark::State& state, int which)
{
    static const char* names[] = {"small tags", "one huge value", "unquoted attributes",
                                  "help book"};
    state.SetLabel(names[which]);
    state.SetBytesProcessed(state.iterations() * text(which).size() * 2);
}

// The floor: every "<" of the text found.
void BM_ScanForTags(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        qsizetype count = 0;
        for (qsizetype at = text(which).indexOf(u'<'); at >= 0;
             at = text(which).indexOf(u'<', at + 1)) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    setLabel(state, which);
}
BENCHMARK(BM_ScanForTags)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ParseDocument(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const HTMLTagPtr tag = HTMLTag::Make(text(which));
        benchmark::DoNotOptimize(tag->TagCount(QString()));
    }
    setLabel(state, which);
}
BENCHMARK(BM_ParseDocument)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_GetStream(benchmark::State& state)
{
    const HTMLTagPtr tag = HTMLTag::Make(text(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tag->GetStream().size());
    }
    setLabel(state, 0);
}
BENCHMARK(BM_GetStream)->Unit(benchmark::kMillisecond);

} // namespace
