// The main window's print and export commands start the report flow with the export box set
// as the command asks.
#include "MainWindowTest.h"
#include "app/MainMenu.h"
#include "reports/ReportWindowDriver.h"

#include "controls/JobPopupMenu.h"

#include <QCheckBox>

namespace {

class MainWindowReportsTest : public MainWindowTest
{
protected:
    // Runs `command` and answers whether the options dialog opened with its export box
    // ticked; "none" when no dialog opened.
    QString exportBoxAfter(const std::function<void()>& command)
    {
        // Stays "none" if the options callback never runs during the command.
        QString box = QStringLiteral("none");
        ReportWindowDriver driver;
        // Called on the options dialog the report flow shows; `box` is captured by reference, so
        // the driver must outlive `command()`, which it does as a local.
        driver.options = [&box](PrintOptionsWindow& w) {
            box =
                w.ExportOption()->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
            // Rejecting the dialog ends the flow, so the command returns and the next case can
            // run.
            w.reject();
        };
        command();
        return box;
    }
};

TEST_F(MainWindowReportsTest, PrintExportAndTheToolbarStartTheReportFlow)
{
    {
        // The block ends the document's lifetime once it is closed, before the window is shown.
        auto doc = open();
        // One job is enough data; a file without jobs ends in a message instead of the dialog.
        job(*doc, QStringLiteral("Web design"));
        doc->Close();
    }
    showWindow();
    MainMenu* bar = MainMenu::instance();
    const struct
    {
        const char* command;
        std::function<void()> run;
        const char* box;
    } cases[] = {
        {"File > Print...", [bar] { bar->Refresh(), bar->Child("FilePrint")->trigger(); }, "clear"},
        {"File > Export...", [bar] { bar->Refresh(), bar->Child("FileExport")->trigger(); },
         "ticked"},
        {"Ctrl+P", [this] { QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier); }, "clear"},
        {"the toolbar's Print",
         [this] {
             KXToolbar* toolbar = window->MainToolbar();
             ASSERT_TRUE(toolbar->item(1)->Enabled);
             const KXToolbarItem* print = toolbar->item(1);
             // The click point is the middle of item 1 across its width and y 30, the middle of
             // the toolbar's 60-pixel height.
             const QPoint centre(int(print->Left + print->WidthForDisplayMode(1) / 2), 30);
             // Confirms the point hits the Print item before clicking it.
             ASSERT_EQ(toolbar->FindToolAtPoint(centre.x(), centre.y()), 1);
             QTest::mouseClick(toolbar, Qt::LeftButton, {}, centre);
         },
         "clear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(exportBoxAfter(c.run), c.box);
        // Waits for the main window to be active again after the dialog closes, before the next
        // case runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // None of the four routes may have shown a message.
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
}

// The dialog starts on the job the window's job filter shows, "All Jobs" included.
TEST_F(MainWindowReportsTest, TheDialogStartsOnTheJobOfTheJobFilter)
{
    int64_t workshop = 0;
    {
        auto doc = open();
        job(*doc, QStringLiteral("Garden"));
        workshop = job(*doc, QStringLiteral("Workshop"))->ID();
        doc->Close();
    }
    showWindow();
    // The Workshop job, then -1, the filter's "All Jobs" row.
    for (int64_t filter : {workshop, int64_t(-1)}) {
        SCOPED_TRACE(filter);
        window->JobMenu()->SelectByID(filter);
        // Confirms the filter took the selection, so a mismatch below points at the dialog.
        ASSERT_EQ(window->JobMenu()->GetSelectedID(), filter);
        int64_t shown = 0;
        ReportWindowDriver driver;
        driver.options = [&shown](PrintOptionsWindow& w) {
            shown = w.JobListMenu()->GetSelectedID();
            w.reject();
        };
        // The print command answers true when it ran the flow.
        EXPECT_TRUE(window->FilePrint_Action());
        EXPECT_EQ(shown, filter);
        // As in the first test, the next pass needs the main window active again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
}

TEST_F(MainWindowReportsTest, AFileWithoutJobsHasNothingToReport)
{
    open()->Close();
    showWindow();
    // With no jobs the options dialog never opens, so the box stays "none".
    EXPECT_EQ(exportBoxAfter([this] { EXPECT_TRUE(window->FileExport_Action()); }), "none");
    EXPECT_EQ(messages.texts, QStringList{"You don't have any data to print or export."});
}

} // namespace
