#include "reports/ReportFlow.h"
#include "ModalDriver.h"
#include "ReportFixture.h"
#include "controls/JobPopupMenu.h"
#include "fields/KXEditField.h"
#include "platform/FileDialogs.h"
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

    HVNDocumentPtr doc;
    JobPopupMenu jobMenu;
    ModalDriver driver;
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
    // A range without entries: said after the dialog, and no file is asked for.
    printRange(true, [](PrintOptionsWindow& w) {
        typeRange(w, QStringLiteral("1/1/24"), QStringLiteral("1/31/24"));
        ui::click(w.DefaultBtn());
    });
    EXPECT_EQ(driver.shown, QStringList{"options"});
    EXPECT_EQ(messages.texts, QStringList{"You don't have any data to print or export."});
    EXPECT_EQ(saveDialogs, 0);

    // Cancel: nothing at all.
    messages.texts.clear();
    printRange(true, [](PrintOptionsWindow& w) { ui::click(w.CancelBtn()); });
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(saveDialogs, 0);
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
            ModalDriver driver;
            ReportFlow::DoPrintRange(nullptr, doc, jobMenu, exportFile);
            EXPECT_TRUE(driver.shown.isEmpty());
        }
        EXPECT_EQ(messages.texts, QStringList(2, "You don't have any data to print or export."));
    }
}
