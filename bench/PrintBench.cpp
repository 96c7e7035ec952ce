// Laying out and printing a report of 10,000 body lines: the title, a date-range line and the
// column headings on every page, then one row of six tab-stop columns per line, as the time
// report prints them.
#include "BenchApplication.h"

#include "reports/PrintTestSupport.h"
#include "reports/layout/PrintDocument.h"

#include "platform/widgets/Graphics.h"
#include "platform/widgets/PrinterDialog.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

using printtest::block;

constexpr int kLines = 10000;
const QString kStops = QStringLiteral("0, 200, 275, 350, 425, 475");

std::unique_ptr<PrintDocument> report(int lines)
{
    auto doc = std::make_unique<PrintDocument>();
    doc->Header = {
        block(QStringLiteral("Untitled Report"), true, QString()),
        block(QStringLiteral("From Date: \t1/1/24    \tTo Date: \t12/31/24\t\t\t"), false,
              QString()),
        block(QStringLiteral("Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes"), true, kStops),
    };
    for (int i = 0; i < lines; ++i) {
        doc->appendTextBlock(
            block(QStringLiteral("Job %1\t%2/%3/24\t9:00 AM\t5:30 PM\t8.50\t$%4.50\t")
                      .arg(i % 50)
                      .arg(i / 28 % 12 + 1)
                      .arg(i % 28 + 1)
                      .arg(1000 + i),
                  false, kStops));
    }
    return doc;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Everything the user waits for after the printer dialog: layout, painting and the PDF file.
void BM_PrintReportToPdf(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const ScopedSeam<PrinterDialog::Service> dialog([&path] { return pdfPrinter(path); });
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<PrintDocument> doc = report(kLines);
        state.ResumeTiming();
        if (!doc->Print()) {
            state.SkipWithError("printing failed");
            return;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_PrintReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The layout and painting alone, on a picture of a page's size in place of the printer.
void BM_LayOutAndPaintReport(benchmark::State& state)
{
    ensureApplication();
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<PrintDocument> doc = report(kLines);
        QImage page(575, 822, QImage::Format_ARGB32);
        page.setDotsPerMeterX(2835); // 72 dots per inch, as on the printer
        page.setDotsPerMeterY(2835);
        Graphics g(page, 575, 822, [] { return true; });
        state.ResumeTiming();
        pages = 0;
        doc->PrintPages(g, [&pages](const PrintLayout&) { ++pages; });
        state.PauseTiming();
        g.End();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LayOutAndPaintReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heap growth per printed page, from the tenth page to the last, against Qt's own: the same
// number of pages drawn with the same lines straight onto a PDF printer. The layout keeps only
// the page being printed, so its figure matches Qt's.
void BM_MemoryPerPrintedPage(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    double engineBytesPerPage = 0;
    double qtBytesPerPage = 0;
    int pages = 0;
    for (auto _ : state) {
        std::unique_ptr<PrintDocument> doc = report(kLines);
        {
            const std::unique_ptr<QPrinter> printer =
                pdfPrinter(dir.filePath(QStringLiteral("engine.pdf")));
            const std::unique_ptr<Graphics> g = Graphics::OnPrinter(*printer);
            size_t atTenth = 0;
            size_t atLast = 0;
            pages = 0;
            doc->PrintPages(*g, [&](const PrintLayout&) {
                ++pages;
                if (pages == 10) {
                    atTenth = heapInUse();
                }
                atLast = heapInUse();
            });
            g->End();
            engineBytesPerPage = (static_cast<double>(atLast) - static_cast<double>(atTenth)) /
                                 std::max(1, pages - 10);
        }
        {
            const std::unique_ptr<QPrinter> printer =
                pdfPrinter(dir.filePath(QStringLiteral("qt.pdf")));
            printer->setResolution(72);
            QPainter painter(printer.get());
            size_t atTenth = 0;
            size_t atLast = 0;
            const int perPage = kLines / pages + 1;
            for (int page = 1; page <= pages; ++page) {
                for (int i = 0; i < perPage; ++i) {
                    painter.drawText(QPointF(18, 60 + 12 * i),
                                     QStringLiteral("Job %1    1/2/24    9:00 AM    5:30 PM    "
                                                    "8.50    $%2.50")
                                         .arg(i % 50)
                                         .arg(1000 + page * perPage + i));
                }
                if (page == 10) {
                    atTenth = heapInUse();
                }
                atLast = heapInUse();
                if (page < pages) {
                    printer->newPage();
                }
            }
            painter.end();
            qtBytesPerPage = (static_cast<double>(atLast) - static_cast<double>(atTenth)) /
                             std::max(1, pages - 10);
        }
    }
    state.counters["pages"] = pages;
    state.counters["bytes_per_page"] = engineBytesPerPage;
    state.counters["qt_bytes_per_page"] = qtBytesPerPage;
}
BENCHMARK(BM_MemoryPerPrintedPage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
