// The main window's view state: restored from the data file when the window opens, saved back
// when it closes, and brought into range when the file holds damaged values.
#include "AppTest.h"
#include "MainWindowTest.h"

#include <limits>

namespace {

using V = MainWindow::ViewMode;

Date at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Date(y, mo, d, h, mi);
}

TEST_F(MainWindowTest, ViewStateComesBackAndIsSavedOnClosing)
{
    const struct
    {
        const char* name;
        int64_t mode;
        Date day;
        int64_t run;
        bool allJobs; // else the filter of the second job
        // What the window shows: the selected days, the month button down, both years.
        int selectedCount;
        const char* firstSelected;
        int monthDown;
        const char* year;
        // What closing at once saves.
        const char* savedDay;
        int64_t savedRun;
    } cases[] = {
        {"month view of March", V::MonthView, at(2024, 3, 20, 9), 1, true, //
         31, "2024-03-01", 3, "2024", "2024-03-01 00:00:00", 31},
        {"month view of a leap February", V::MonthView, at(2024, 2, 10), 1, false, //
         29, "2024-02-01", 2, "2024", "2024-02-01 00:00:00", 29},
        {"four days", V::DaysView, at(2024, 3, 10, 14), 4, false, //
         4, "2024-03-10", 3, "2024", "2024-03-10 14:00:00", 4},
        // A year view selects no saved day; its rebuild selects the year.
        {"year view", V::YearView, at(2023, 7, 4), 200, true, //
         365, "2023-01-01", 7, "2023", "2023-01-01 00:00:00", 365},
        // Nothing selected saves the moment of closing and no days.
        {"no day selected", V::DaysView, at(2024, 1, 9), 0, true, //
         0, "", 1, "2024", "2024-03-15 10:42:17", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        auto doc = open();
        job(*doc, "Garden");
        auto roof = job(*doc, "Roof");
        saveView(*doc, c.mode, c.day, c.run, c.allJobs ? -1 : roof->ID());
        doc->Close();
        showWindow();

        EXPECT_EQ(window->ViewByMenu()->currentIndex(), c.mode);
        EXPECT_EQ(window->JobMenu()->currentText(), c.allJobs ? "All Jobs" : "Roof");
        const QStringList selected = selectedDays();
        EXPECT_EQ(selected.size(), c.selectedCount);
        EXPECT_EQ(selected.value(0), c.firstSelected);
        EXPECT_EQ(monthsDown(), QList<int>{c.monthDown});
        EXPECT_EQ(window->YearLabel()->text(), c.year);
        EXPECT_EQ(window->MonthYearStatic()->text(), c.year);

        closeWindow();
        EXPECT_FALSE(window);
        const SavedView saved = savedView();
        EXPECT_EQ(saved.mode, c.mode);
        EXPECT_EQ(saved.day.SQLDateTime(), c.savedDay);
        EXPECT_EQ(saved.run, c.savedRun);
        EXPECT_EQ(saved.job, c.allJobs ? -1 : roof->ID());
    }
}

// A month or year view saves the period it shows, even when the calendar's selection holds
// earlier days that an earlier view added, so that the file opens on that period again.
TEST_F(MainWindowTest, MonthAndYearViewsSaveThePeriodTheyShow)
{
    auto doc = open();
    saveView(*doc, V::DaysView, at(2023, 11, 5), 1, -1);
    doc->Close();
    showWindow();
    window->ViewByMenu()->setCurrentIndex(V::MonthView);
    click(window->LittleArrows1()->UpButton());
    click(window->MonthSelectorBtn(6));
    ASSERT_EQ(selectedDays().value(0), "2023-11-01");
    closeWindow();

    SavedView saved = savedView();
    EXPECT_EQ(saved.mode, V::MonthView);
    EXPECT_EQ(saved.day.SQLDateTime(), at(2024, 6, 1).SQLDateTime());
    EXPECT_EQ(saved.run, 30);
    showWindow();
    EXPECT_EQ(monthsDown(), QList<int>{6});
    EXPECT_EQ(window->MonthYearStatic()->text(), "2024");

    window->ViewByMenu()->setCurrentIndex(V::YearView);
    click(window->LittleArrows2()->UpButton());
    closeWindow();
    saved = savedView();
    EXPECT_EQ(saved.mode, V::YearView);
    EXPECT_EQ(saved.day.SQLDateTime(), at(2025, 1, 1).SQLDateTime());
    EXPECT_EQ(saved.run, 365);
    showWindow();
    EXPECT_EQ(window->YearLabel()->text(), "2025");
}

TEST_F(MainWindowTest, DamagedViewStateIsBroughtIntoRange)
{
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        int32_t mode;
        int32_t run;
        double day; // total seconds
        int expectedMode;
        int selectedCount;
    } cases[] = {
        {"mode beyond the menu", 7, 1, at(2024, 3, 4).TotalSeconds(), V::WeekView, 1},
        {"negative mode", -2, 1, at(2024, 3, 4).TotalSeconds(), V::WeekView, 1},
        {"run of millions of days", 1, 5000000, at(2024, 3, 4).TotalSeconds(), V::WeekView, 366},
        {"negative run", 0, -5, at(2024, 3, 4).TotalSeconds(), V::DaysView, 1},
        {"day that is no number", 2, 1, notANumber, V::MonthView, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        open()->Close();
        QByteArray data = bytes();
        qToBigEndian<int32_t>(c.mode, data.data() + kHeaderPayload + 5);
        qToBigEndian<double>(c.day, data.data() + kSettingsPayload);
        qToBigEndian<int32_t>(c.run, data.data() + kSettingsPayload + 8);
        testfile::write(path(), data);

        showWindow();
        EXPECT_EQ(window->ViewByMenu()->currentIndex(), c.expectedMode);
        EXPECT_EQ(selectedDays().size(), c.selectedCount);
        EXPECT_FALSE(window->StatisticsLabel()->text().isEmpty());
        // The mode shown is the one written back.
        EXPECT_EQ(testfile::int32At(bytes(), kHeaderPayload + 5), c.expectedMode);
        closeWindow();
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(MainWindowTest, ClosingRewritesOnlyTheSettingsBlockAndAChangedMode)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    auto roof = job(*doc, "Roof");
    entry(*doc, garden, at(2024, 3, 11, 8), at(2024, 3, 11, 9));
    entry(*doc, roof, at(2024, 3, 12, 8), at(2024, 3, 12, 9));
    saveView(*doc, V::WeekView, at(2024, 3, 11), 7, -1);
    doc->Close();
    const QByteArray before = bytes();

    // Outside the header's and the settings block's payloads, no byte changes.
    auto unchangedOutside = [&before](const QByteArray& after) {
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.left(kHeaderPayload), before.left(kHeaderPayload));
        EXPECT_EQ(after.mid(kHeaderPayload + 256, 8), before.mid(kHeaderPayload + 256, 8));
        EXPECT_EQ(after.mid(kSettingsPayload + 512), before.mid(kSettingsPayload + 512));
    };

    showWindow();
    window->JobMenu()->SelectByID(roof->ID());
    closeWindow();
    QByteArray after = bytes();
    unchangedOutside(after);
    EXPECT_EQ(after.mid(kHeaderPayload, 256), before.mid(kHeaderPayload, 256));
    EXPECT_EQ(testfile::int32At(after, kSettingsPayload + 12), roof->ID());

    showWindow();
    window->ViewByMenu()->setCurrentIndex(V::MonthView);
    closeWindow();
    after = bytes();
    unchangedOutside(after);
    QByteArray header = before.mid(kHeaderPayload, 256);
    qToBigEndian<int32_t>(V::MonthView, header.data() + 5);
    EXPECT_EQ(after.mid(kHeaderPayload, 256), header);
}

TEST_F(MainWindowTest, OpeningWritesNothingInAnyView)
{
    // Not even to a damaged file: looking at it must not set off the rescue of its damage.
    for (const int64_t mode : {V::DaysView, V::WeekView, V::MonthView, V::YearView}) {
        SCOPED_TRACE(mode);
        QFile::remove(path());
        auto doc = open();
        saveView(*doc, mode, at(2024, 3, 11), 7, -1);
        doc->Close();
        const QByteArray damaged = bytes() + QByteArray::fromHex("0000ff");
        testfile::write(path(), damaged);
        messages.texts.clear();

        showWindow();
        EXPECT_EQ(window->ViewByMenu()->currentIndex(), mode);
        EXPECT_EQ(bytes(), damaged);
        EXPECT_TRUE(messages.texts.isEmpty());
        closeWindow();
    }
}

TEST_F(MainWindowTest, ChangesBeforeTheFileIsBoundRebuildNothing)
{
    open()->Close();
    window = new MainWindow();
    window->show();

    // What the controls raise before a document is bound reaches no document.
    window->ViewByMenu()->setCurrentIndex(V::MonthView);
    click(window->MonthSelectorBtn(4));
    window->ViewByMenu()->setCurrentIndex(V::YearView);
    click(window->LittleArrows2()->UpButton());
    window->ViewByMenu()->setCurrentIndex(V::DaysView);
    EXPECT_EQ(window->SelectorPanel()->Value(), 0);
    EXPECT_EQ(window->TimeList()->topLevelItemCount(), 0);
    EXPECT_EQ(window->StatisticsLabel()->text(), "");

    // Binding afterwards shows the saved view as usual.
    auto doc = std::make_shared<HVNDocument>();
    ASSERT_TRUE(doc->Open(file()));
    window->documentFile = file();
    window->OpenFile(doc);
    EXPECT_EQ(window->ViewByMenu()->currentIndex(), V::WeekView);
    EXPECT_EQ(selectedDays(), QStringList{"2024-03-15"});
    EXPECT_EQ(monthsDown(), QList<int>{3});
    EXPECT_EQ(window->StatisticsLabel()->text(), "Weekly Summary");
}

TEST_F(MainWindowTest, AWindowNeverBoundClosesWithoutWriting)
{
    open()->Close();
    const QByteArray before = bytes();
    window = new MainWindow();
    window->show();
    closeWindow();
    EXPECT_FALSE(window);
    EXPECT_EQ(bytes(), before);
}

// Quitting closes every window first, and each saves its view state.
TEST_F(AppTest, QuittingSavesTheViewStateOfEveryWindow)
{
    ScopedClock clock(Date(2024, 8, 20, 12).TotalSeconds());
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    MainWindow* window = mainWindows().first();
    window->ViewByMenu()->setCurrentIndex(MainWindow::MonthView);

    closeAllWindows();
    const QByteArray data = testfile::read(dataFile());
    EXPECT_EQ(testfile::int32At(data, 8 + 5), MainWindow::MonthView);
    EXPECT_EQ(testfile::doubleAt(data, 272), Date(2024, 8, 1).TotalSeconds());
    EXPECT_EQ(testfile::int32At(data, 272 + 8), 31);
    EXPECT_EQ(testfile::int32At(data, 272 + 12), -1);
}

} // namespace
