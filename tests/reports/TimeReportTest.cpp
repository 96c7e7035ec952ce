// The printed time report's lines, built from the small data file of the report tests.
#include "reports/TimeReport.h"
#include "PrintTestSupport.h"
#include "ReportFixture.h"
#include "platform/widgets/PrinterDialog.h"
#include "reports/ReportFlow.h"
#include "support/DataFileTest.h"

#include <QColor>
#include <QFile>
#include <QPrinter>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(200, 200, 200);

// What a block of the report holds, as the test states it.
struct Line
{
    QString text;
    QString font;
    bool bold;
    bool tabs;
    QColor background = kWhite;
};

void expectLines(const PrintLayoutTextBlockList& blocks, const std::vector<Line>& expected)
{
    ASSERT_EQ(blocks.size(), expected.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        const PrintLayoutTextBlock& b = *blocks[i];
        EXPECT_EQ(b.Text, expected[i].text);
        EXPECT_EQ(b.TextFont, expected[i].font);
        EXPECT_EQ(b.Bold, expected[i].bold);
        EXPECT_EQ(b.Tabs, expected[i].tabs ? TimeReport::Tabs() : QString());
        EXPECT_EQ(b.Background.rgb(), expected[i].background.rgb());
        EXPECT_EQ(b.TextSize, 0);
        EXPECT_EQ(b.Scale, 1.0);
    }
}

class TimeReportTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        doc = open();
        ASSERT_TRUE(reportfixture::build(*doc));
    }

    // Builds the report of every job for these options.
    PrintDocument build(HVNPrintOptions& options)
    {
        options.JobID = -1;
        PrintDocument report;
        TimeReport::Build(report, options, *ReportFlow::SelectEntries(*doc, options),
                          *doc->GetJobList(), *doc->GetNoteList());
        return report;
    }

    HVNDocumentPtr doc;
};

TEST_F(TimeReportTest, ARangeOfEntriesWithNotesAndTotals)
{
    HVNPrintOptions options;
    options.ReportTitle = QStringLiteral("Week 11");
    options.RangeFrom = reportfixture::rangeFrom();
    options.RangeTo = reportfixture::rangeTo();
    const PrintDocument report = build(options);

    const QString system = QStringLiteral("System");
    const QString small = QStringLiteral("SmallSystem");
    expectLines(report.Header,
                {{"Week 11", system, true, false},
                 {"From Date: \t3/11/24    \tTo Date: \t3/13/24\t\t\t", system, false, false},
                 {"Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes", system, true, true}});
    // The record's header list is the one printed on every page.
    EXPECT_EQ(options.PrintHeader, report.Header);

    // The TAB of the label "Copy\twriting" prints as a blank, so the pay stays in its column;
    // a note's lines print as lines of their own, the first indented, and a TAB inside one as
    // a blank; the note 4242, which the file does not hold, prints nothing. The twenty-minute
    // entries print 0.33 hours each while the totals add the unrounded hours: 5.42, not 5.41.
    expectLines(report.TextBlockList(),
                {{"Web design\t3/11/24\t12:00 AM\t1:30 AM\t1.50\t$60.00\t", system, false, true},
                 {"     Kick-off call", small, false, true},
                 {"with client", small, false, true},
                 {"Copy writing\t3/12/24\t10:00 PM\t1:15 AM\t3.25\t$91.25\t", system, false, true},
                 {"Web design\t3/13/24\t11:59 PM\t12:19 AM\t0.33\t$10.00\t", system, false, true},
                 {"     Caf\u00e9 rebrand", small, false, true},
                 {"Copy writing\t3/13/24\t12:00 PM\t12:20 PM\t0.33\t$10.00\t", system, false, true},
                 {"Totals:\t\t\t\t5.42\t$171.25\t", small, false, true, kGrey}});
}

TEST_F(TimeReportTest, WithoutARangeThePageHeaderIsTheTitleAndTheHeading)
{
    for (const QString& title : {QStringLiteral("Untitled Report"), QString()}) {
        SCOPED_TRACE(title.toStdString());
        HVNPrintOptions options;
        options.ReportTitle = title;
        const PrintDocument report = build(options);
        ASSERT_EQ(report.Header.size(), 2u);
        // An empty title still prints its line.
        EXPECT_EQ(report.Header[0]->Text, title);
        EXPECT_TRUE(report.Header[0]->Bold);
        EXPECT_EQ(report.Header[1]->Text, TimeReport::HeadingText());
        // Six entries of the enabled jobs and their three note lines; the totals last: 2 hours
        // and a second at $40, and an hour at $40, added to the range's 5.42 hours and $171.25.
        EXPECT_EQ(report.TextBlockList().size(), 10u);
        EXPECT_EQ(report.TextBlockList().back()->Text,
                  QStringLiteral("Totals:\t\t\t\t8.42\t$291.26\t"));
    }
}

// A page header taller than a page: a title of thousands of characters, in words or in one
// word without a blank. Printed, the title is cut to a few lines that end with an ellipsis, so
// that every page still starts with the title, the range line (when there is one) and the
// heading, and the rows fill the pages nearly as they do under a short title.
TEST_F(TimeReportTest, ATitleTallerThanAPageIsCutAndEveryPageKeepsItsHeading)
{
    // Forty-five entries of their own in April, after the fixture's entries of March; the
    // report lists them in the order they were stored.
    const HVNJobPtr garden = storedJob(*doc, QStringLiteral("Garden"));
    QStringList rows;
    for (int i = 0; i < 45; ++i) {
        const Date start(2024, 4, 1 + i % 30, 8 + i / 30, 0);
        storedEntry(*doc, garden->ID(), start,
                    Date(start.Year(), start.Month(), start.Day(), 17, 0), 10);
        rows << QStringLiteral("Garden ") + start.ShortDate() + QStringLiteral(" ") +
                    start.ShortTime() + QStringLiteral(" 5:00 PM");
    }

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ScopedSeam<PrinterDialog::Service> printer([&pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    // Prints the entries of April under `title`; answers each page's lines, blanks run
    // together.
    auto print = [&](const QString& title, bool range) {
        HVNPrintOptions options;
        options.ReportTitle = title;
        if (range) {
            options.RangeFrom = Date(2024, 4, 1);
            options.RangeTo = Date(2024, 4, 30);
        }
        options.JobID = garden->ID();
        EXPECT_TRUE(TimeReport::Print(options, *ReportFlow::SelectEntries(*doc, options),
                                      *doc->GetJobList(), *doc->GetNoteList()));
        std::vector<QStringList> pages;
        for (const QString& page : printtest::pagesOfPdf(pdf)) {
            QStringList lines;
            for (const QString& line : page.split(u'\n')) {
                if (!line.simplified().isEmpty()) {
                    lines << line.simplified();
                }
            }
            pages.push_back(lines);
        }
        QFile::remove(pdf);
        return pages;
    };
    auto rowsOf = [](const QStringList& lines) {
        QStringList found;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("Garden "))) {
                found << line.section(u' ', 0, 5);
            }
        }
        return found;
    };

    const QString heading = QStringLiteral("Job Date Begin End Hrs Pay");
    const QString rangeLine = QStringLiteral("From Date: 4/1/24 To Date: 4/30/24");
    const struct
    {
        const char* what;
        QString title;
        bool range;
    } titles[] = {
        {"words, with a range",
         QStringLiteral("Works of the spring quarter in the garden, every visit ").repeated(80),
         true},
        {"one word without a blank, no range", QString(4000, QLatin1Char('W')), false},
    };
    for (const auto& t : titles) {
        SCOPED_TRACE(t.what);
        const std::vector<QStringList> shortPages = print(QStringLiteral("Spring"), t.range);
        const std::vector<QStringList> longPages = print(t.title, t.range);
        ASSERT_GE(shortPages.size(), 2u) << "the rows take more than one page";
        EXPECT_EQ(shortPages.front().front(), QStringLiteral("Spring"));
        EXPECT_EQ(shortPages.front().indexOf(heading), t.range ? 2 : 1);

        QStringList printedRows;
        for (size_t p = 0; p < longPages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            const QStringList& lines = longPages[p];
            const qsizetype at = lines.indexOf(heading);
            ASSERT_GT(at, 0) << lines.join(u'\n').toStdString();
            // The title's first line starts the page, and its last line ends with an ellipsis.
            EXPECT_TRUE(t.title.startsWith(lines.front().left(20)));
            const qsizetype titleLines = t.range ? at - 1 : at;
            ASSERT_GE(titleLines, 1);
            EXPECT_TRUE(lines.at(titleLines - 1).endsWith(QChar(0x2026)));
            if (t.range) {
                EXPECT_EQ(lines.at(at - 1), rangeLine);
            }
            const QStringList pageRows = rowsOf(lines.mid(at + 1));
            printedRows << pageRows;
            // Full pages hold at least three quarters of the rows a page holds under a short
            // title.
            if (p + 1 < longPages.size()) {
                EXPECT_GE(pageRows.size() * 4, rowsOf(shortPages.front()).size() * 3);
            }
        }
        // Every row once, in order, on about as many pages as under the short title.
        EXPECT_EQ(printedRows, rows);
        EXPECT_LE(longPages.size(), shortPages.size() + 1);
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

// The fields a row prints, by the masks "#0.00" and "\$###,##0.00".
TEST(TimeReportText, RowsAndTotals)
{
    auto entry = std::make_shared<HVNTimeCard>();
    entry->StartTime = Date(2024, 3, 11, 9, 0, 0);
    entry->EndTime = Date(2024, 3, 11, 16, 30, 0);
    entry->Rate = 164.6;
    HVNJob job;
    job.Label = QStringLiteral("Two\r\nlines");
    const struct
    {
        const char* what;
        const HVNJob* job;
        QString text;
    } rows[] = {
        {"a job", &job, "Two  lines\t3/11/24\t9:00 AM\t4:30 PM\t7.50\t$1,234.50\t"},
        {"a job that is not found", nullptr,
         "<unknown>\t3/11/24\t9:00 AM\t4:30 PM\t7.50\t$1,234.50\t"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TimeReport::EntryText(*entry, r.job), r.text);
    }
    const struct
    {
        double hours, pay;
        const char* text;
    } totals[] = {
        {0, 0, "Totals:\t\t\t\t0.00\t$0.00\t"},
        {0.25, 1234567.891, "Totals:\t\t\t\t0.25\t$1,234,567.89\t"},
        {40.0 / 60, -12.5, "Totals:\t\t\t\t0.67\t-$12.50\t"},
    };
    for (const auto& t : totals) {
        EXPECT_EQ(TimeReport::TotalsText(t.hours, t.pay), t.text);
    }
}

} // namespace
