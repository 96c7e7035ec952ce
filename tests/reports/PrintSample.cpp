// Prints a sample time report to a PDF file, to look at by hand (pdftoppm turns its pages into
// pictures): a title, a date-range line and column headings on every page, entries with notes
// of one and of several lines, and a grey totals line.
//
//   print_sample OUTPUT.pdf [ENTRIES [TITLE]]
#include "PrintTestSupport.h"

#include "reports/layout/PrintDocument.h"

#include "platform/widgets/PrinterDialog.h"

#include <QApplication>
#include <cstdio>

using printtest::block;

namespace {

const QString kStops = QStringLiteral("0, 200, 275, 350, 425, 475");

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: print_sample OUTPUT.pdf [ENTRIES [TITLE]]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const int entries = argc > 2 ? std::atoi(argv[2]) : 60;
    const QString title =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Untitled Report");
    PrinterDialog::Service::set([output] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output);
        return printer;
    });

    PrintDocument doc;
    const QColor white(255, 255, 255);
    const QString small = QStringLiteral("SmallSystem");
    doc.Header.push_back(block(title, true));
    doc.Header.push_back(
        block(QStringLiteral("From Date: \t1/1/24    \tTo Date: \t3/31/24\t\t\t")));
    doc.Header.push_back(
        block(QStringLiteral("Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes"), true, kStops));
    const QStringList jobs = {QStringLiteral("Harbour survey"), QStringLiteral("Lighthouse"),
                              QStringLiteral("A job label long enough to reach the next column")};
    for (int i = 0; i < entries; ++i) {
        doc.appendTextBlock(
            block(QStringLiteral("%1\t%2/%3/24\t9:00 AM\t5:30 PM\t8.50\t$1,234.50\t")
                      .arg(jobs[i % jobs.size()])
                      .arg(i / 28 % 3 + 1)
                      .arg(i % 28 + 1),
                  false, kStops));
        if (i % 7 == 3) {
            doc.appendTextBlock(block(QStringLiteral("     Called the client about the survey.\n"
                                                     "Second line of the note.\nThird line."),
                                      false, kStops, white, small));
        } else if (i % 5 == 1) {
            doc.appendTextBlock(
                block(QStringLiteral("     A note of one line"), false, kStops, white, small));
        }
    }
    doc.appendTextBlock(block(QStringLiteral("Totals:\t\t\t\t%1\t$99,999.00\t").arg(entries * 8.5),
                              false, kStops, QColor(200, 200, 200), small));
    return doc.Print() ? 0 : 1;
}
