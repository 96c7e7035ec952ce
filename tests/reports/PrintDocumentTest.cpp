#include "PrintTestSupport.h"

#include "reports/layout/PrintDocument.h"

#include "platform/widgets/Picture.h"
#include "platform/widgets/PrinterDialog.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace printtest;

const QColor kGrey(200, 200, 200);
const QString kStops = QStringLiteral("0, 200, 275, 350, 425, 475");

struct SplitCase
{
    const char* name;
    QString text;
    QStringList lines;
};

// Every line of an appended text becomes a block of its own with the text's style.
TEST(PrintDocumentTest, AppendedTextIsSplitIntoLines)
{
    const SplitCase cases[] = {
        {"one line", QStringLiteral("one"), {"one"}},
        {"three lines", QStringLiteral("one\ntwo\nthree"), {"one", "two", "three"}},
        {"a line end at the end adds an empty line", QStringLiteral("one\n"), {"one", ""}},
        {"empty text", QString(), {""}},
        {"line ends of other systems",
         QStringLiteral("one\r\ntwo\rthree"),
         {"one", "two", "three"}},
        {"blank lines stay", QStringLiteral("     note\n\nend"), {"     note", "", "end"}},
    };
    const PrintLayoutTextBlockPtr leader = block(QStringLiteral("leader"));
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDocument doc;
        EXPECT_TRUE(doc.AutoBreakup);
        const PrintLayoutTextBlockPtr given =
            block(c.text, true, kStops, kGrey, QStringLiteral("SmallSystem"));
        given->AlignMargin = leader;
        doc.appendTextBlock(given);
        given->Bold = false;
        given->Text = QStringLiteral("changed later");

        QStringList texts;
        for (const PrintLayoutTextBlockPtr& b : doc.TextBlockList()) {
            texts << b->Text;
            EXPECT_NE(b, given);
            EXPECT_TRUE(b->Bold) << "later changes to the given block do not reach the document";
            EXPECT_EQ(b->Tabs, kStops);
            EXPECT_EQ(b->Background, kGrey);
            EXPECT_EQ(b->TextFont, QStringLiteral("SmallSystem"));
            EXPECT_EQ(b->AlignMargin, leader);
        }
        EXPECT_EQ(texts, c.lines);
    }

    PrintDocument whole;
    whole.AutoBreakup = false;
    const PrintLayoutTextBlockPtr given = block(QStringLiteral("one\ntwo"));
    whole.appendTextBlock(given);
    ASSERT_EQ(whole.TextBlockList().size(), 1u);
    EXPECT_EQ(whole.TextBlockList().front(), given);
}

// What each printed page placed, by text.
struct Printed
{
    std::vector<QStringList> pages;
    int pagesStarted = 0;
    bool result = false;
    std::vector<PrintLayoutTextBlockList> headers;
};

Printed printOnPictures(PrintDocument& doc, int64_t pageHeight)
{
    Printed printed;
    QImage device(600, 100, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    Graphics g(device, 600, static_cast<double>(pageHeight), [&printed] {
        ++printed.pagesStarted;
        return true;
    });
    printed.result = doc.PrintPages(g, [&printed](const PrintLayout& page) {
        QStringList texts;
        for (const PrintLayoutTextBlockPtr& b : page.Column.front()->TextBlock) {
            texts << b->Text;
        }
        printed.pages.push_back(texts);
        printed.headers.push_back(page.Column.front()->Header);
    });
    return printed;
}

// Pages repeat the header blocks and take the body blocks in order, as many as fit, until every
// block is placed; a block taller than a page is printed cut on a page of its own.
TEST(PrintDocumentTest, PagesTakeTheBodyInOrder)
{
    const int64_t h = heightOf(*block(QStringLiteral("x")), 600 - 18);
    const int64_t step = h + 7;
    // Two header lines and three body lines fill a page.
    const int64_t page = 18 + 4 * step + h;
    struct Case
    {
        const char* name;
        QStringList body;
        int64_t pageHeight;
        std::vector<QStringList> pages;
    };
    const Case cases[] = {
        {"no body blocks: one page of header blocks", {}, page, {{"H1", "H2"}}},
        {"one body block", {"1"}, page, {{"H1", "H2", "1"}}},
        {"a full page", {"1", "2", "3"}, page, {{"H1", "H2", "1", "2", "3"}}},
        {"one more makes a second page",
         {"1", "2", "3", "4"},
         page,
         {{"H1", "H2", "1", "2", "3"}, {"H1", "H2", "4"}}},
        {"many pages",
         {"1", "2", "3", "4", "5", "6", "7", "8"},
         page,
         {{"H1", "H2", "1", "2", "3"}, {"H1", "H2", "4", "5", "6"}, {"H1", "H2", "7", "8"}}},
        {"a block taller than a page",
         {"1", "tall\n\n\n\n\n\n", "2"},
         page,
         {{"H1", "H2", "1"}, {"H1", "H2", "tall\n\n\n\n\n\n"}, {"H1", "H2", "2"}}},
        {"a page of no height: one body block a page, no room for headers",
         {"1", "2", "3"},
         0,
         {{"1"}, {"2"}, {"3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDocument doc;
        doc.Header = {block(QStringLiteral("H1"), true), block(QStringLiteral("H2"))};
        doc.AutoBreakup = false;
        for (const QString& text : c.body) {
            doc.appendTextBlock(block(text));
        }
        const Printed printed = printOnPictures(doc, c.pageHeight);
        EXPECT_TRUE(printed.result);
        EXPECT_EQ(printed.pages, c.pages);
        EXPECT_EQ(printed.pagesStarted, static_cast<int>(c.pages.size()) - 1);
        for (const PrintLayoutTextBlockList& header : printed.headers) {
            EXPECT_EQ(header, doc.Header) << "the same header blocks on every page";
        }
    }
}

// A header that would take more than a quarter of the page loses lines from the end of its
// first block, down to what fits in that quarter, its last line ending with an ellipsis; the
// later blocks stay whole and the same on every page, the document's own list is not touched,
// and a character outside the Basic Multilingual Plane is never cut in half.
TEST(PrintDocumentTest, AHeaderTallerThanAQuarterOfThePageIsCut)
{
    const int64_t pageHeight = 800;
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const struct
    {
        const char* name;
        QString title;
    } cases[] = {
        {"words", QStringLiteral("Garden works, every visit ").repeated(200)},
        {"one word without a blank", QString(5000, QLatin1Char('W'))},
        {"characters outside the Basic Multilingual Plane", smile.repeated(2000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDocument doc;
        const PrintLayoutTextBlockPtr title = block(c.title, true);
        const PrintLayoutTextBlockPtr heading = block(QStringLiteral("Heading"), true);
        doc.Header = {title, heading};
        for (int i = 1; i <= 80; ++i) {
            doc.appendTextBlock(block(QString::number(i)));
        }
        const Printed printed = printOnPictures(doc, pageHeight);
        EXPECT_TRUE(printed.result);
        ASSERT_GE(printed.pages.size(), 2u);
        EXPECT_EQ(title->Text, c.title) << "the document's own header is not touched";

        const PrintLayoutTextBlockList& cutHeader = printed.headers.front();
        ASSERT_EQ(cutHeader.size(), 2u);
        const QString cut = cutHeader[0]->Text;
        ASSERT_TRUE(cut.endsWith(QChar(0x2026)));
        const QString kept = cut.chopped(1);
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(c.title.startsWith(kept));
        EXPECT_FALSE(kept.back().isHighSurrogate()) << "no half of a character";
        EXPECT_TRUE(cutHeader[0]->Bold);
        EXPECT_EQ(cutHeader[1], heading);
        const int64_t width = 600 - 18;
        EXPECT_LE(18 + heightOf(*cutHeader[0], width) + 7 + heightOf(*heading, width) + 7,
                  pageHeight / 4);

        QStringList body;
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            EXPECT_EQ(printed.headers[p], cutHeader) << "the same header on every page";
            const QStringList& texts = printed.pages[p];
            ASSERT_GE(texts.size(), 3);
            EXPECT_EQ(texts.mid(0, 2), (QStringList{cut, "Heading"}));
            body << texts.mid(2);
        }
        QStringList numbers;
        for (int i = 1; i <= 80; ++i) {
            numbers << QString::number(i);
        }
        EXPECT_EQ(body, numbers);
    }
}

TEST(PrintDocumentTest, APrinterThatCannotStartAPageStopsThePrinting)
{
    PrintDocument doc;
    for (int i = 0; i < 50; ++i) {
        doc.appendTextBlock(block(QString::number(i)));
    }
    QImage device(600, 100, QImage::Format_ARGB32);
    int pages = 0;
    Graphics g(device, 600, 200, [] { return false; });
    EXPECT_FALSE(doc.PrintPages(g, [&pages](const PrintLayout&) { ++pages; }));
    EXPECT_EQ(pages, 1);
}

// Prints through the printer dialog seam, which answers a printer writing a PDF file.
class PrintToPdfTest : public ::testing::Test
{
protected:
    PrintToPdfTest()
        : dialog([this] {
            ++dialogs;
            if (cancel) {
                return std::unique_ptr<QPrinter>();
            }
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            if (from > 0) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            }
            return printer;
        })
    {
    }

    // A report of 120 one-line entries under a three-line header, and a totals line.
    static void fillReport(PrintDocument& doc)
    {
        doc.Header = {
            block(QStringLiteral("Weekly Report"), true),
            block(QStringLiteral("From Date: \t1/1/24    \tTo Date: \t1/31/24\t\t\t")),
            block(QStringLiteral("Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes"), true, kStops),
        };
        for (int i = 1; i <= 120; ++i) {
            doc.appendTextBlock(
                block(QStringLiteral("Line %1\t1/%2/24\t9:00 AM\t5:00 PM\t8.00\t$80.00\t")
                          .arg(i, 3, 10, QLatin1Char('0'))
                          .arg(i % 28 + 1),
                      false, kStops));
        }
        doc.appendTextBlock(block(QStringLiteral("Totals:\t\t\t\t960.00\t$9,600.00\t"), false,
                                  kStops, kGrey, QStringLiteral("SmallSystem")));
    }

    // How many entry lines a page of the report holds: below the header's room, as many as
    // the page's height takes.
    static int64_t linesPerPage(const PrintDocument& doc)
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
        const int64_t width = static_cast<int64_t>(area.width()) - 18;
        const int64_t height = static_cast<int64_t>(area.height());
        int64_t headerBottom = 18;
        for (const PrintLayoutTextBlockPtr& b : doc.Header) {
            headerBottom += heightOf(*b, width) + 7;
        }
        const int64_t line = heightOf(*doc.TextBlockList().front(), width);
        return (height - headerBottom - line) / (line + 7) + 1;
    }

    // The text of every page of the PDF file.
    QStringList pagesOfPdf() { return printtest::pagesOfPdf(pdf); }

    // The entry numbers printed on a page, in order.
    static std::vector<int> linesOn(const QString& page)
    {
        static const QRegularExpression lineNumber(QStringLiteral("Line (\\d{3})"));
        std::vector<int> numbers;
        for (auto match = lineNumber.globalMatch(page); match.hasNext();) {
            numbers.push_back(match.next().captured(1).toInt());
        }
        return numbers;
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    bool cancel = false;
    int dialogs = 0;
    int from = 0;
    int to = 0;
    ScopedSeam<PrinterDialog::Service> dialog;
};

TEST_F(PrintToPdfTest, CancellingTheDialogPrintsNothing)
{
    MessageCapture messages;
    cancel = true;
    PrintDocument doc;
    doc.appendTextBlock(block(QStringLiteral("Line")));
    EXPECT_FALSE(doc.Print());
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// The pages that the page height gives, the header on each, every line once and in order.
TEST_F(PrintToPdfTest, PrintsEveryLineOnceUnderTheHeader)
{
    PrintDocument doc;
    fillReport(doc);
    ASSERT_TRUE(doc.Print());
    const int64_t perPage = linesPerPage(doc);
    const int64_t expectedPages = (121 + perPage - 1) / perPage;
    ASSERT_GT(expectedPages, 2);

    const QStringList pages = pagesOfPdf();
    EXPECT_EQ(pages.size(), expectedPages);
    int expected = 1;
    for (const QString& text : pages) {
        const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Weekly Report"));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("From Date:"))) << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("1/31/24"))) << lines[1].toStdString();
        EXPECT_EQ(lines[2].simplified(), QStringLiteral("Job Date Begin End Hrs Pay"));
        for (int number : linesOn(text)) {
            EXPECT_EQ(number, expected++);
        }
    }
    EXPECT_EQ(expected, 121);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Totals:")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("$9,600.00")));
}

// A range of pages chosen in the printer dialog prints those pages of the report, each on a
// sheet of its own.
TEST_F(PrintToPdfTest, PrintsThePagesChosenInTheDialog)
{
    const std::pair<int, int> ranges[] = {{1, 1}, {2, 3}, {3, 99}};
    for (const auto& [first, last] : ranges) {
        SCOPED_TRACE(testing::Message() << first << " to " << last);
        from = first;
        to = last;
        PrintDocument doc;
        fillReport(doc);
        ASSERT_TRUE(doc.Print());
        const int64_t perPage = linesPerPage(doc);
        const int reportPages = static_cast<int>((121 + perPage - 1) / perPage);
        ASSERT_GE(reportPages, 3);
        const QStringList pages = pagesOfPdf();
        ASSERT_EQ(pages.size(), std::min(last, reportPages) - first + 1);
        for (int i = 0; i < pages.size(); ++i) {
            EXPECT_TRUE(pages[i].startsWith(QStringLiteral("Weekly Report")));
            const std::vector<int> numbers = linesOn(pages[i]);
            ASSERT_FALSE(numbers.empty());
            EXPECT_EQ(numbers.front(), (first + i - 1) * perPage + 1);
        }
    }
}

// A PDF file that cannot be written is reported, and Print answers false.
TEST_F(PrintToPdfTest, AFileThatCannotBeWrittenIsReported)
{
    MessageCapture messages;
    // A file where the output's folder should be stops even the super-user.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    pdf = dir.filePath(QStringLiteral("file/report.pdf"));
    PrintDocument doc;
    doc.appendTextBlock(block(QStringLiteral("Line")));
    EXPECT_FALSE(doc.Print());
    EXPECT_EQ(messages.texts, QStringList({QStringLiteral("Couldn't write to file ") + pdf}));
}

// A PDF file cut short by a full disk is reported, not taken for a printed report.
TEST_F(PrintToPdfTest, AFullDiskIsReported)
{
    MessageCapture messages;
    PrintDocument doc;
    fillReport(doc);
    {
        FileSizeLimit full(4096);
        EXPECT_FALSE(doc.Print());
    }
    EXPECT_EQ(messages.texts, QStringList({QStringLiteral("Couldn't write to file ") + pdf}));
}

} // namespace
