// Feeds random documents to the print layout: header and body blocks of random texts, fonts,
// sizes, tab stops, margins and alignments, printed page after page on pages of random sizes
// (none, negative, huge), and pages of several columns, chained or not. Every run must end (the
// fuzzer's -timeout catches one that does not), nothing may crash or read out of bounds, every
// body block must be printed exactly once and in order, and every page must move the printing
// on.
#include "reports/layout/PrintDocument.h"
#include "reports/layout/PrintLayout.h"

#include "platform/widgets/Graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <set>

namespace {

double pageSize(FuzzedDataProvider& in, double largest)
{
    static const double special[] = {
        0,   -1,  1,    18,   19,    100,   595,
        842, 1e5, -1e5, 1e18, -1e18, 1e300, std::numeric_limits<double>::quiet_NaN()};
    double size = in.ConsumeBool() ? in.PickValueInArray(special)
                                   : in.ConsumeFloatingPointInRange(-2000.0, 5000.0);
    if (!(std::fabs(size) <= largest)) {
        size = largest;
    }
    return size;
}

QString someText(FuzzedDataProvider& in, size_t longest)
{
    // Bytes 9, 10 and 13 are the TAB and line ends the engine splits at.
    return QString::fromUtf8(in.ConsumeRandomLengthString(longest));
}

QString tabStops(FuzzedDataProvider& in)
{
    static const char* special[] = {"",
                                    " 12",
                                    "1e300",
                                    "-1e300",
                                    "nan",
                                    ",,",
                                    "9223372036854775807",
                                    "0, 200, 275, 350, 425, 475"};
    if (in.ConsumeBool()) {
        return QString::fromLatin1(in.PickValueInArray(special));
    }
    QStringList stops;
    const int count = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < count; ++i) {
        stops << QString::number(in.ConsumeIntegralInRange(-1000, 20000));
    }
    return stops.join(QStringLiteral(", "));
}

// A block of random style; it may follow the margin of a block made before it.
PrintLayoutTextBlockPtr someBlock(FuzzedDataProvider& in, const PrintLayoutTextBlockList& earlier)
{
    static const char* fonts[] = {"", "System", "SmallSystem", "DejaVu Serif", "No Such Font"};
    auto b = std::make_shared<PrintLayoutTextBlock>();
    b->Text = someText(in, 80);
    b->TextFont = QString::fromLatin1(in.PickValueInArray(fonts));
    b->TextSize = in.ConsumeIntegralInRange<int64_t>(-5, 96);
    b->Bold = in.ConsumeBool();
    b->Tabs = tabStops(in);
    if (in.ConsumeIntegralInRange(0, 7) == 0) {
        b->LeftMargin = in.ConsumeIntegral<int64_t>();
    }
    if (in.ConsumeIntegralInRange(0, 7) == 0) {
        b->Alignment = in.ConsumeIntegralInRange<int64_t>(-2, 4);
    }
    if (!earlier.empty() && in.ConsumeIntegralInRange(0, 7) == 0) {
        b->AlignMargin = earlier[in.ConsumeIntegralInRange<size_t>(0, earlier.size() - 1)];
    }
    if (in.ConsumeIntegralInRange(0, 7) == 0) {
        b->identifier = QStringLiteral("title");
    }
    b->Background = QColor(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>(),
                           in.ConsumeIntegral<uint8_t>());
    return b;
}

PrintLayoutTextBlockList someBlocks(FuzzedDataProvider& in, int most, PrintLayoutTextBlockList& all)
{
    PrintLayoutTextBlockList blocks;
    const int count = in.ConsumeIntegralInRange(0, most);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        blocks.push_back(someBlock(in, all));
        all.push_back(blocks.back());
    }
    return blocks;
}

// A small picture to paint on: what falls outside it is cut, but every step runs.
QImage& device()
{
    static QImage image = [] {
        QImage i(32, 32, QImage::Format_ARGB32);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return image;
}

// The document printed page after page: every body block once, in order, the header blocks
// ahead of them on each page, and no page that places nothing.
void printDocument(FuzzedDataProvider& in)
{
    PrintLayoutTextBlockList all;
    PrintDocument doc;
    doc.AutoBreakup = in.ConsumeBool();
    doc.Header = someBlocks(in, 4, all);
    for (const PrintLayoutTextBlockPtr& b : someBlocks(in, 120, all)) {
        doc.appendTextBlock(b);
    }
    const double width = pageSize(in, std::numeric_limits<double>::infinity());
    const double height = pageSize(in, std::numeric_limits<double>::infinity());
    Graphics g(device(), width, height, [] { return true; });

    const PrintLayoutTextBlockList& body = doc.TextBlockList();
    size_t printed = 0;
    size_t pages = 0;
    const bool done = doc.PrintPages(g, [&](const PrintLayout& page) {
        ++pages;
        // The header as the page has it: a header too tall for the page stands there cut,
        // as copies of its blocks.
        std::set<PrintLayoutTextBlock*> headers;
        for (const PrintLayoutTextBlockPtr& b : page.Column.front()->Header) {
            headers.insert(b.get());
        }
        if (page.Column.front()->Header.size() != doc.Header.size()) {
            std::abort(); // every header block stands on every page, cut or whole
        }
        size_t placed = 0;
        for (const PrintLayoutTextBlockPtr& b : page.Column.front()->TextBlock) {
            if (headers.count(b.get()) && placed == 0) {
                continue;
            }
            if (printed >= body.size() || body[printed] != b) {
                std::abort(); // a body block out of order, twice, or not at all
            }
            ++printed;
            ++placed;
        }
        if (placed == 0 && !body.empty()) {
            std::abort(); // a page that moves nothing on would repeat for ever
        }
    });
    if (!done || printed != body.size() || pages > body.size() + 1) {
        std::abort();
    }
}

// A page of several columns, some chained to the next, laid out and painted with every
// operation of the page; each block handed to it is placed once or kept for the next page.
void layOutColumns(FuzzedDataProvider& in)
{
    PrintLayoutTextBlockList all;
    PrintLayout page;
    const int columns = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < columns; ++i) {
        page.Column.push_back(std::make_shared<PrintLayoutColumn>());
        if (i > 0 && in.ConsumeBool()) {
            page.Column[i - 1]->overflow = page.Column[i];
        }
    }
    // Note lines rule the whole page, so their pages stay within a million points.
    const bool notes = in.ConsumeBool();
    const double largest = notes ? 1e6 : std::numeric_limits<double>::infinity();
    Graphics g(device(), pageSize(in, largest), pageSize(in, largest));
    page.setupColumnsForDraw(g);
    page.setNotesFiller(notes);
    page.setScale(in.ConsumeFloatingPoint<double>());
    if (page.Column.empty()) {
        page.Draw(g);
        return;
    }
    PrintLayoutColumn& first = *page.Column.front();
    first.Header = someBlocks(in, 3, all);
    const PrintLayoutTextBlockList items = someBlocks(in, 60, all);
    first.appendItems(items);
    if (in.ConsumeBool()) {
        page.setTextFont(QStringLiteral("SmallSystem"));
    }
    page.Draw(g);

    std::multiset<PrintLayoutTextBlock*> seen;
    for (const PrintLayoutColumnPtr& column : page.Column) {
        for (const PrintLayoutTextBlockPtr& b : column->TextBlock) {
            seen.insert(b.get());
        }
        for (const PrintLayoutTextBlockPtr& b : column->BlockOverflow) {
            seen.insert(b.get());
        }
    }
    for (const PrintLayoutTextBlockPtr& b : items) {
        if (seen.count(b.get()) != 1) {
            std::abort(); // every item placed once or kept for the next page
        }
    }
    first.removeAllObjects();
}

} // namespace

// Fontconfig keeps what it finds for the fonts Qt falls back on until the process ends; that
// memory is the system's, not the engine's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_pagination";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        printDocument(in);
    } else {
        layOutColumns(in);
    }
    return 0;
}
