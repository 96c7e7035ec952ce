#include "reports/ReportFlow.h"
#include "PrintTestSupport.h"
#include "ReportFixture.h"
#include "ReportWindowDriver.h"
#include "controls/JobPopupMenu.h"
#include "fields/KXEditField.h"
#include "platform/FileDialogs.h"
#include "platform/widgets/PrinterDialog.h"
#include "support/DataFileTest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

// The report flow on the small data file of the report tests, started from a main window's
// job filter; the clock stands at 15 March 2024.
class ReportFlowTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        doc = open();
        ASSERT_TRUE(reportfixture::build(*doc));
        jobMenu.RefreshList(*doc->GetJobList());
    }

    // Starts the flow as the main window's command does, with the dialog driven by `step`.
    void printRange(bool exportFile, const std::function<void(PrintOptionsWindow&)>& step)
    {
        driver.options = step;
        ReportFlow::DoPrintRange(nullptr, doc, jobMenu, exportFile);
    }

    // The start of each entry a report of these options selects, in order.
    QStringList selected(int64_t job, std::optional<Date> from, std::optional<Date> to)
    {
        HVNPrintOptions options;
        options.JobID = job;
        options.RangeFrom = from;
        options.RangeTo = to;
        QStringList starts;
        const HVNTimeListPtr list = ReportFlow::SelectEntries(*doc, options);
        for (int64_t i = 0; i < list->Count(); ++i) {
            starts << list->Item(i)->StartTime.SQLDateTime();
        }
        return starts;
    }

    static void typeRange(PrintOptionsWindow& w, const QString& from, const QString& to)
    {
        QTabBar* tabs = w.PrintMode()->tabBar();
        ui::click(tabs, tabs->tabRect(PrintOptionsWindow::kRangePage).center());
        for (auto [field, text] :
             {std::pair{w.EditRangeFrom(), from}, std::pair{w.EditRangeTo(), to}}) {
            ui::click(field);
            QTest::keyClicks(field, text);
        }
    }

    // The lines of each printed page, blanks run together.
    QList<QStringList> printedPages()
    {
        QList<QStringList> pages;
        for (const QString& page : printtest::pagesOfPdf(pdf)) {
            QStringList lines;
            // Ligatures such as "ff" are read back as the letters they join.
            const QString text = page.normalized(QString::NormalizationForm_KC);
            for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
                lines << line.simplified();
            }
            pages << lines;
        }
        return pages;
    }

    HVNDocumentPtr doc;
    JobPopupMenu jobMenu;
    ReportWindowDriver driver;
    // The printer dialog: a printer writing a PDF file, or nothing when `cancelPrinting`.
    QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int printerDialogs = 0;
    bool cancelPrinting = false;
    ScopedSeam<PrinterDialog::Service> printerDialog{[this] {
        ++printerDialogs;
        if (cancelPrinting) {
            return std::unique_ptr<QPrinter>();
        }
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    }};
};

TEST_F(ReportFlowTest, TheRangeRunsFromMidnightOfItsFirstDayToTheLastSecondOfItsLast)
{
    const QStringList inRange = {"2024-03-11 00:00:00", "2024-03-12 22:00:00",
                                 "2024-03-13 23:59:59", "2024-03-13 12:00:00"};
    EXPECT_EQ(selected(-1, reportfixture::rangeFrom(), reportfixture::rangeTo()), inRange);
    // The times of day of the range's dates do not count.
    EXPECT_EQ(selected(-1, Date(2024, 3, 11, 18, 0, 0), Date(2024, 3, 13, 6, 0, 0)), inRange);
    // One day: its entries from 00:00:00 to 23:59:59, not the one that started the evening
    // before.
    EXPECT_EQ(selected(-1, Date(2024, 3, 11), Date(2024, 3, 11)),
              QStringList{"2024-03-11 00:00:00"});
    // Every date: all entries but those of the disabled and the deleted job.
    EXPECT_EQ(selected(-1, std::nullopt, std::nullopt),
              (QStringList{"2024-03-11 00:00:00", "2024-03-12 22:00:00", "2024-03-13 23:59:59",
                           "2024-03-13 12:00:00", "2024-03-10 23:59:59", "2024-03-14 00:00:00"}));
    // One job.
    const HVNJobPtr copy = doc->GetJobList()->Item[1];
    EXPECT_EQ(selected(copy->ID(), std::nullopt, std::nullopt),
              (QStringList{"2024-03-12 22:00:00", "2024-03-13 12:00:00"}));
    const HVNJobPtr archive = doc->GetJobList()->Item[2];
    EXPECT_TRUE(selected(archive->ID(), std::nullopt, std::nullopt).isEmpty());
}

TEST_F(ReportFlowTest, ExportThroughTheDialogWritesTheExpectedFile)
{
    const QString target = dir.filePath(QStringLiteral("Week 11.txt"));
    QString suggested;
    ScopedSeam<FileDialogs::SaveService> save([&](const FileDialogs::SaveRequest& r) {
        suggested = r.suggestedName;
        return std::optional<FolderItem>(FolderItem(target));
    });
    printRange(true, [](PrintOptionsWindow& w) {
        EXPECT_TRUE(w.ExportOption()->isChecked());
        EXPECT_EQ(w.DefaultBtn()->text(), "Export...");
        EXPECT_EQ(w.EditTitle()->text(), "Untitled Report");
        ui::chooseRow(w.JobListMenu(), QStringLiteral("All Jobs"));
        typeRange(w, QStringLiteral("3/11/24"), QStringLiteral("3/13/24"));
        ui::click(w.EditTitle());
        w.EditTitle()->selectAll();
        QTest::keyClicks(w.EditTitle(), QStringLiteral("Week 11"));
        ui::click(w.DefaultBtn());
    });
    EXPECT_EQ(driver.shown, QStringList{"options"});
    EXPECT_EQ(suggested, "Week 11.txt");
    EXPECT_EQ(testfile::read(target), reportfixture::expectedExport());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

TEST_F(ReportFlowTest, NothingToReportIsSaid)
{
    int saveDialogs = 0;
    ScopedSeam<FileDialogs::SaveService> save([&](const FileDialogs::SaveRequest&) {
        ++saveDialogs;
        return std::optional<FolderItem>();
    });
    for (bool exportFile : {false, true}) {
        SCOPED_TRACE(exportFile ? "Export..." : "Print...");
        messages.texts.clear();
        driver.shown.clear();
        // A range without entries: said after the dialog, and no file or printer is asked for.
        printRange(exportFile, [](PrintOptionsWindow& w) {
            typeRange(w, QStringLiteral("1/1/24"), QStringLiteral("1/31/24"));
            ui::click(w.DefaultBtn());
        });
        EXPECT_EQ(driver.shown, QStringList{"options"});
        EXPECT_EQ(messages.texts, QStringList{"You don't have any data to print or export."});

        // Cancel: nothing at all.
        messages.texts.clear();
        printRange(exportFile, [](PrintOptionsWindow& w) { ui::click(w.CancelBtn()); });
        EXPECT_TRUE(messages.texts.isEmpty());
    }
    EXPECT_EQ(saveDialogs, 0);
    EXPECT_EQ(printerDialogs, 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The printed report of the entries chosen in the dialog, read back from the PDF file: the
// title, the range line when a range was chosen, the heading, a row per entry with its note's
// lines, and the totals of the unrounded hours and pay. Entries of the disabled job
// ("Archive") and of the deleted one are never printed.
TEST_F(ReportFlowTest, PrintsTheEntriesOfTheChosenJobAndRange)
{
    const QStringList heading = {"Job Date Begin End Hrs Pay"};
    const QStringList rangeRows = {
        "Web design 3/11/24 12:00 AM 1:30 AM 1.50 $60.00",
        "Kick-off call",
        "with client",
        "Copy writing 3/12/24 10:00 PM 1:15 AM 3.25 $91.25",
        "Web design 3/13/24 11:59 PM 12:19 AM 0.33 $10.00",
        "Caf\u00e9 rebrand",
        "Copy writing 3/13/24 12:00 PM 12:20 PM 0.33 $10.00",
    };
    const struct
    {
        const char* what;
        bool exportFile;
        std::function<void(PrintOptionsWindow&)> step;
        QStringList lines;
    } cases[] = {
        {"every job over a typed range", false,
         [](PrintOptionsWindow& w) {
             ui::chooseRow(w.JobListMenu(), QStringLiteral("All Jobs"));
             typeRange(w, QStringLiteral("3/11/24"), QStringLiteral("3/13/24"));
             ui::click(w.DefaultBtn());
         },
         QStringList{"Untitled Report", "From Date: 3/11/24 To Date: 3/13/24"} + heading +
             rangeRows + QStringList{"Totals: 5.42 $171.25"}},
        {"one job, every date", false,
         [](PrintOptionsWindow& w) {
             // The label stored as "Copy\twriting" shows on one line.
             ui::chooseRow(w.JobListMenu(), QStringLiteral("Copy writing"));
             ui::click(w.DefaultBtn());
         },
         QStringList{"Untitled Report"} + heading +
             QStringList{"Copy writing 3/12/24 10:00 PM 1:15 AM 3.25 $91.25",
                         "Copy writing 3/13/24 12:00 PM 12:20 PM 0.33 $10.00",
                         "Totals: 3.58 $101.25"}},
        {"Export... with the box unticked, every job and date", true,
         [](PrintOptionsWindow& w) {
             ui::chooseRow(w.JobListMenu(), QStringLiteral("All Jobs"));
             ui::click(w.ExportOption());
             EXPECT_EQ(w.DefaultBtn()->text(), "Print...");
             ui::click(w.EditTitle());
             w.EditTitle()->selectAll();
             QTest::keyClicks(w.EditTitle(), QStringLiteral("Week 11"));
             ui::click(w.DefaultBtn());
         },
         QStringList{"Week 11"} + heading + rangeRows +
             QStringList{"Web design 3/10/24 11:59 PM 2:00 AM 2.00 $80.01",
                         "Web design 3/14/24 12:00 AM 1:00 AM 1.00 $40.00",
                         "Totals: 8.42 $291.26"}},
    };
    ScopedSeam<FileDialogs::SaveService> save([](const FileDialogs::SaveRequest&) {
        ADD_FAILURE() << "asked for a file to export to";
        return std::optional<FolderItem>();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printerDialogs = 0;
        QFile::remove(pdf);
        printRange(c.exportFile, c.step);
        EXPECT_EQ(printerDialogs, 1);
        EXPECT_EQ(printedPages(), QList<QStringList>{c.lines});
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

TEST_F(ReportFlowTest, TheExportBoxDecidesBetweenPrintingAndExporting)
{
    const struct
    {
        const char* command;
        bool exportFile;
        bool tickBox;
        int printed;
        int exported;
    } cases[] = {
        {"Print...", false, false, 1, 0},
        {"Print..., the box ticked", false, true, 0, 1},
        {"Export...", true, false, 0, 1},
        {"Export..., the box unticked", true, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        int saveDialogs = 0;
        ScopedSeam<FileDialogs::SaveService> save([&](const FileDialogs::SaveRequest&) {
            ++saveDialogs;
            return std::optional<FolderItem>();
        });
        printerDialogs = 0;
        cancelPrinting = true;
        printRange(c.exportFile, [&c](PrintOptionsWindow& w) {
            if (c.tickBox) {
                ui::click(w.ExportOption());
            }
            ui::click(w.DefaultBtn());
        });
        EXPECT_EQ(printerDialogs, c.printed);
        EXPECT_EQ(saveDialogs, c.exported);
    }
    // Cancelling the printer dialog or the save dialog prints nothing and says nothing.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

TEST(ReportFlowWithoutJobs, RefusesBeforeTheDialog)
{
    const struct
    {
        const char* what;
        std::vector<bool> jobsDisabled;
    } cases[] = {{"no job", {}}, {"one disabled job", {true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        MessageCapture messages;
        auto doc = std::make_shared<HVNDocument>();
        ASSERT_TRUE(doc->Create(FolderItem(dir.filePath("Hourvane Data"))));
        for (bool disabled : c.jobsDisabled) {
            auto job = doc->NewJob();
            job->Label = QStringLiteral("Only");
            job->Disabled = disabled;
            ASSERT_TRUE(job->DoCommit());
        }
        JobPopupMenu jobMenu;
        jobMenu.RefreshList(*doc->GetJobList());
        ASSERT_EQ(jobMenu.count(), 0);
        for (bool exportFile : {false, true}) {
            ReportWindowDriver driver;
            ReportFlow::DoPrintRange(nullptr, doc, jobMenu, exportFile);
            EXPECT_TRUE(driver.shown.isEmpty());
        }
        EXPECT_EQ(messages.texts, QStringList(2, "You don't have any data to print or export."));
    }
}
