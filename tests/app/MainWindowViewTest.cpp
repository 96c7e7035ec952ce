// The main window's views: what each lists for its period and job filter, how the selectors
// choose the period, and the summary's totals.
#include "MainWindowTest.h"

namespace {

using V = MainWindow::ViewMode;

// Builds a Date with hour and minute defaulting to zero, so at(2024, 5, 8) is the first moment of
// that day and the start of any period beginning there.
Date at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Date(y, mo, d, h, mi);
}

// Gives the SQLDateTime text of the same moment, which is the form listed() returns, so
// expectations can be written as start times.
QString sql(int y, int mo, int d, int h = 0, int mi = 0)
{
    return at(y, mo, d, h, mi).SQLDateTime();
}

// Every day from `first` on, `count` of them, as "YYYY-MM-DD".
QStringList days(const Date& first, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        // Day() + i can run past the month's end: days(at(2024, 1, 1), 366) passes days up to 366,
        // and the expected selections need Date to carry such days into the following months.
        list << Date(first.Year(), first.Month(), first.Day() + i).SQLDate();
    }
    return list;
}

TEST_F(MainWindowTest, FirstLaunchShowsTheWeekOfTodayWithNothingListed)
{
    // Opening and closing once makes a new file whose saved view is the week of the fixture's
    // today, 15 March 2024 by the assertions below.
    open()->Close(); // a new data file: its settings block saved today, the week view
    // Snapshot taken before the window opens, so the final comparison shows that showing the
    // window wrote nothing different.
    const QByteArray before = bytes();
    showWindow();

    EXPECT_EQ(window->ViewByMenu()->currentText(), "Week");
    // The selector panel shows page 1 for the week view; the year view below shows page 3.
    EXPECT_EQ(window->SelectorPanel()->Value(), 1);
    EXPECT_TRUE(window->CalendarView()->isVisible());
    EXPECT_EQ(window->CalendarView()->GetMonth(), 3);
    EXPECT_EQ(window->CalendarView()->GetYear(), 2024);
    EXPECT_EQ(selectedDays(), QStringList{"2024-03-15"});
    EXPECT_TRUE(window->CalendarView()->SingleSelection());
    // In week mode one click selects a run of seven days, so only the clicked day is reported as
    // selected.
    EXPECT_EQ(window->CalendarView()->SingleSelectionCount(), 7);
    EXPECT_EQ(monthsDown(), QList<int>{3});
    EXPECT_EQ(window->YearLabel()->text(), "2024");
    EXPECT_EQ(window->MonthYearStatic()->text(), "2024");
    EXPECT_EQ(summary(), (QStringList{"Weekly Summary", "Total Hours: 0.00", "Total Pay: $0.00"}));
    // A new file has no jobs, so the menu is empty rather than holding an All Jobs item.
    EXPECT_EQ(window->JobMenu()->count(), 0);
    EXPECT_EQ(window->TimeList()->topLevelItemCount(), 0);
    // Opening rewrote the header with the mode it held: the file is as it was.
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(MainWindowTest, WeekClickSelectsSevenDaysFromTheDayClicked)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    // Entries straddle the week's edges: 7 May 23:30 starts before it, 14 May 23:30 is the last
    // one inside, 15 May 0:00 is the first moment after it.
    for (const Date& start : {at(2024, 5, 7, 23, 30), at(2024, 5, 8, 9), at(2024, 5, 14, 23, 30),
                              at(2024, 5, 15, 0, 0)}) {
        // Every entry lasts exactly one hour, from its start plus 3600 seconds.
        entry(*doc, garden, start, Date::fromTotalSeconds(start.TotalSeconds() + 3600));
    }
    // Arguments after the day are the run length and the job filter; -1 is All Jobs, as the job
    // filter test shows.
    saveView(*doc, V::WeekView, at(2024, 5, 1), 1, -1);
    doc->Close();
    showWindow();

    clickCalendarDay(at(2024, 5, 8)); // a Wednesday

    EXPECT_EQ(selectedDays(), days(at(2024, 5, 8), 7));
    // 7 May 23:30 is left out although it runs into the 8th, because entries are placed by their
    // start; 15 May 0:00 is left out because the week ends with the 14th.
    EXPECT_EQ(listed(), (QStringList{sql(2024, 5, 8, 9), sql(2024, 5, 14, 23, 30)}));
    EXPECT_EQ(window->StatisticsLabel()->text(), "Weekly Summary");
    // Changing the period leaves no entry selected in the list.
    EXPECT_EQ(window->TimeList()->GetSelectedID(), -1);
}

TEST_F(MainWindowTest, PeriodsRunFromTheFirstDaysStartToTheLastDaysEnd)
{
    // Entries placed by their start only; the one of 31 December 2023 ends in 2024.
    const Date starts[] = {
        at(2023, 11, 30, 23, 30), at(2023, 12, 31, 23, 30), at(2024, 1, 1),
        at(2024, 1, 31, 23, 30),  at(2024, 2, 1),           at(2024, 2, 29, 23, 59),
        at(2024, 3, 1),           at(2024, 12, 31, 23, 59), at(2025, 1, 1)};
    // Each case gives the saved mode and day and what the window must then list, select, show in
    // the calendar and title.
    const struct
    {
        const char* name;
        int64_t mode;
        Date savedDay;
        QStringList listed;
        QStringList selected;
        int calendarMonth;
        QString title;
    } cases[] = {
        {"February of a leap year",
         V::MonthView,
         at(2024, 2, 10),
         {sql(2024, 2, 1), sql(2024, 2, 29, 23, 59)},
         days(at(2024, 2, 1), 29),
         2,
         "Monthly Summary"},
        {"December ends on its 31st",
         V::MonthView,
         at(2023, 12, 5),
         {sql(2023, 12, 31, 23, 30)},
         days(at(2023, 12, 1), 31),
         12,
         "Monthly Summary"},
        {"a leap year",
         V::YearView,
         at(2024, 6, 1),
         {sql(2024, 1, 1), sql(2024, 1, 31, 23, 30), sql(2024, 2, 1), sql(2024, 2, 29, 23, 59),
          sql(2024, 3, 1), sql(2024, 12, 31, 23, 59)},
         days(at(2024, 1, 1), 366),
         1,
         "Annual Summary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file makes each case start from a new data file, so saved views and entries
        // from the case before cannot leak in.
        QFile::remove(path());
        auto doc = open();
        auto garden = job(*doc, "Garden");
        for (const Date& start : starts) {
            entry(*doc, garden, start, Date::fromTotalSeconds(start.TotalSeconds() + 3600));
        }
        // A run of 1 is saved; the month and year views select their whole period regardless.
        saveView(*doc, c.mode, c.savedDay, 1, -1);
        doc->Close();
        showWindow();

        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(selectedDays(), c.selected);
        EXPECT_EQ(window->CalendarView()->GetMonth(), c.calendarMonth);
        EXPECT_EQ(window->StatisticsLabel()->text(), c.title);
        // Closing the window releases the file before the next case removes it.
        closeWindow();
    }
}

TEST_F(MainWindowTest, MonthButtonsAndYearArrowsChooseThePeriod)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    for (const Date& start : {at(2022, 3, 3), at(2023, 2, 2), at(2023, 12, 12), at(2024, 2, 20),
                              at(2024, 3, 20), at(2025, 7, 7)}) {
        entry(*doc, garden, start, Date::fromTotalSeconds(start.TotalSeconds() + 3600));
    }
    saveView(*doc, V::MonthView, at(2024, 3, 20), 1, -1);
    doc->Close();
    showWindow();
    // Only 20 March is in March 2024; the assertion stops the test if the saved month view was not
    // restored.
    ASSERT_EQ(listed(), QStringList{sql(2024, 3, 20)});

    // A click does not latch a button: the window puts down the one clicked, also when it
    // was down already, and puts the others up.
    click(window->MonthSelectorBtn(2));
    EXPECT_EQ(monthsDown(), QList<int>{2});
    EXPECT_EQ(listed(), QStringList{sql(2024, 2, 20)});
    // Clicking the button that is already down leaves it down instead of toggling it up.
    click(window->MonthSelectorBtn(2));
    EXPECT_EQ(monthsDown(), QList<int>{2});

    // The month view's year arrow keeps February and moves to 2023, so 2 February 2023 is listed.
    click(window->LittleArrows1()->DownButton());
    EXPECT_EQ(window->MonthYearStatic()->text(), "2023");
    EXPECT_EQ(listed(), QStringList{sql(2023, 2, 2)});
    click(window->MonthSelectorBtn(12));
    EXPECT_EQ(listed(), QStringList{sql(2023, 12, 12)});
    EXPECT_EQ(window->YearLabel()->text(), "2023");
    // Moving to 2024 keeps December, and December 2024 has no entry, so nothing is listed.
    click(window->LittleArrows1()->UpButton());
    EXPECT_EQ(window->MonthYearStatic()->text(), "2024");
    EXPECT_TRUE(listed().isEmpty());

    // The year view starts on the calendar's year, which the last month view showed.
    window->ViewByMenu()->setCurrentIndex(V::YearView);
    // The year view shows selector page 3 and hides the calendar.
    EXPECT_EQ(window->SelectorPanel()->Value(), 3);
    EXPECT_FALSE(window->CalendarView()->isVisible());
    EXPECT_EQ(window->YearLabel()->text(), "2024");
    EXPECT_EQ(listed(), (QStringList{sql(2024, 2, 20), sql(2024, 3, 20)}));
    click(window->LittleArrows2()->UpButton());
    EXPECT_EQ(listed(), QStringList{sql(2025, 7, 7)});
    // Three steps down from 2025 reach 2022, whose only entry is 3 March.
    for (int i = 0; i < 3; ++i) {
        click(window->LittleArrows2()->DownButton());
    }
    EXPECT_EQ(window->YearLabel()->text(), "2022");
    EXPECT_EQ(window->MonthYearStatic()->text(), "2022");
    EXPECT_EQ(listed(), QStringList{sql(2022, 3, 3)});
}

TEST_F(MainWindowTest, MonthAndYearViewsAddTheirDaysToTheCalendarsSelection)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    for (const Date& start : {at(2024, 5, 4), at(2024, 5, 5), at(2024, 6, 20), at(2024, 7, 1)}) {
        entry(*doc, garden, start, Date::fromTotalSeconds(start.TotalSeconds() + 3600));
    }
    // A days view saved on 5 May lists only that day's entry.
    saveView(*doc, V::DaysView, at(2024, 5, 5), 1, -1);
    doc->Close();
    showWindow();
    EXPECT_EQ(listed(), QStringList{sql(2024, 5, 5)});
    // The days view allows a selection of several days, unlike the week view's single run.
    EXPECT_FALSE(window->CalendarView()->SingleSelection());
    EXPECT_EQ(window->CalendarView()->SingleSelectionCount(), 1);

    // A day picked in June replaces the selection and puts the June button down, so the
    // month view shows June.
    window->CalendarView()->ShowMonth(6, 2024);
    // The click replaces the days view's selection with 20 June alone.
    clickCalendarDay(at(2024, 6, 20));
    EXPECT_EQ(selectedDays(), QStringList{"2024-06-20"});
    EXPECT_EQ(monthsDown(), QList<int>{6});
    window->ViewByMenu()->setCurrentIndex(V::MonthView);
    EXPECT_EQ(listed(), QStringList{sql(2024, 6, 20)});

    // Each month view adds its month to the selection, which the days view then lists.
    click(window->MonthSelectorBtn(5));
    // May lists both of its entries; 4 May was never clicked.
    EXPECT_EQ(listed(), (QStringList{sql(2024, 5, 4), sql(2024, 5, 5)}));
    // Back in the days view the calendar shows May and the selection holds May's days plus 20
    // June, so all three entries are listed.
    window->ViewByMenu()->setCurrentIndex(V::DaysView);
    EXPECT_EQ(window->CalendarView()->GetMonth(), 5);
    EXPECT_EQ(monthsDown(), QList<int>{5});
    EXPECT_EQ(listed(), (QStringList{sql(2024, 5, 4), sql(2024, 5, 5), sql(2024, 6, 20)}));
    EXPECT_EQ(window->StatisticsLabel()->text(), "Daily Summary");

    // Moving the calendar to another year, as its arrows do, moves the year view with it.
    window->CalendarView()->ShowMonth(1, 2025);
    // The year view takes 2025 from the calendar, not the 2024 it showed before.
    window->ViewByMenu()->setCurrentIndex(V::YearView);
    EXPECT_EQ(window->YearLabel()->text(), "2025");
    EXPECT_EQ(window->CalendarView()->GetYear(), 2025);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(MainWindowTest, JobFilterListsOneJobOrAllButNeverADisabledOne)
{
    auto doc = open();
    auto garden = job(*doc, "Garden");
    auto roof = job(*doc, "Roof");
    // The fourth argument true makes Old Barn the job whose 13 March entry appears in no listing
    // below.
    auto barn = job(*doc, "Old Barn", 0, true);
    entry(*doc, garden, at(2024, 3, 11, 8), at(2024, 3, 11, 9));
    entry(*doc, roof, at(2024, 3, 12, 8), at(2024, 3, 12, 9));
    entry(*doc, barn, at(2024, 3, 13, 8), at(2024, 3, 13, 9));
    // The week starts on 11 March and is filtered to Roof by its ID.
    saveView(*doc, V::WeekView, at(2024, 3, 11), 7, roof->ID());
    doc->Close();
    showWindow();

    EXPECT_EQ(window->JobMenu()->currentText(), "Roof");
    EXPECT_EQ(listed(), QStringList{sql(2024, 3, 12, 8)});
    // ID -1 selects All Jobs.
    window->JobMenu()->SelectByID(-1);
    EXPECT_EQ(window->JobMenu()->currentText(), "All Jobs");
    // All Jobs lists Garden and Roof but still leaves out the Old Barn entry.
    EXPECT_EQ(listed(), (QStringList{sql(2024, 3, 11, 8), sql(2024, 3, 12, 8)}));
    window->JobMenu()->SelectByID(garden->ID());
    EXPECT_EQ(listed(), QStringList{sql(2024, 3, 11, 8)});
}

TEST_F(MainWindowTest, SummaryTotalsArePlainSumsOfTheListedEntries)
{
    auto doc = open();
    // Garden counts overtime per day beyond 8 hours, Roof per week beyond 40; the summary
    // applies neither, only each entry's own overtime part.
    auto garden = job(*doc, "Garden", 20);
    garden->CalculateOvertime = true;
    garden->OvertimeHourlyUnit = true;
    garden->OvertimeExceed = 8;
    garden->OvertimeMultiplier = 2;
    // The job changes are only kept once committed; the assertion stops the test if the commit
    // fails.
    ASSERT_TRUE(garden->DoCommit());
    auto roof = job(*doc, "Roof", 12.5);
    roof->CalculateOvertime = true;
    roof->OvertimeExceed = 40;
    roof->OvertimeMultiplier = 1.5;
    ASSERT_TRUE(roof->DoCommit());
    auto barn = job(*doc, "Old Barn", 100, true);

    // 8 h after half an hour unpaid: 160.00
    auto e = entry(*doc, garden, at(2024, 5, 13, 8), at(2024, 5, 13, 16, 30), 20);
    // Unpaid is in seconds: 1800 is the half hour taken from 8.5 hours, leaving 8.
    e->Unpaid = 1800;
    ASSERT_TRUE(e->DoCommit());
    // 2 h and a bonus of 25: 65.00
    e = entry(*doc, garden, at(2024, 5, 14, 9), at(2024, 5, 14, 11), 20);
    e->Bonus = 25;
    ASSERT_TRUE(e->DoCommit());
    // 10 h with 1:30 of it overtime at 1.5: 200 + 1.5 x (30 - 20) = 215.00
    e = entry(*doc, garden, at(2024, 5, 15, 7), at(2024, 5, 15, 17), 20);
    e->OTHours = 1;
    e->OTMinutes = 30;
    e->OTMultiplier = 1.5;
    ASSERT_TRUE(e->DoCommit());
    // 7.5 h at 12.5 is 93.75, without Roof's weekly overtime.
    entry(*doc, roof, at(2024, 5, 16, 8), at(2024, 5, 16, 15, 30), 12.5);  // 7.5 h: 93.75
    // 0.25 h at 12.5 is 3.125, which rounds to 3.13 on its own but is summed unrounded.
    entry(*doc, roof, at(2024, 5, 17, 10), at(2024, 5, 17, 10, 15), 12.5); // 0.25 h: 3.125
    entry(*doc, barn, at(2024, 5, 15, 8), at(2024, 5, 15, 13), 100);       // never listed
    // Outside the week, inside May: 3 h less a bonus of 5: 32.50
    e = entry(*doc, roof, at(2024, 5, 3, 9), at(2024, 5, 3, 12), 12.5);
    // A negative bonus lowers the entry's pay: 37.50 less 5.
    e->Bonus = -5;
    ASSERT_TRUE(e->DoCommit());
    // In January: 50 h at 20: 1000.00
    entry(*doc, garden, at(2024, 1, 1), at(2024, 1, 3, 2), 20);
    // The IDs are kept before Close so the cases can filter by them after the document is gone.
    const int64_t gardenID = garden->ID();
    const int64_t roofID = roof->ID();
    doc->Close();

    const struct
    {
        const char* name;
        int64_t mode;
        int64_t run;
        int64_t job;
        const char* title;
        const char* hours;
        const char* pay;
    } cases[] = {
        {"one day", V::DaysView, 1, -1, "Daily Summary", "8.00", "$160.00"},
        {"a week of all jobs", V::WeekView, 7, -1, "Weekly Summary", "27.75", "$536.88"},
        {"a week of Garden", V::WeekView, 7, gardenID, "Weekly Summary", "20.00", "$440.00"},
        {"a week of Roof", V::WeekView, 7, roofID, "Weekly Summary", "7.75", "$96.88"},
        {"May", V::MonthView, 1, -1, "Monthly Summary", "30.75", "$569.38"},
        {"May of Roof", V::MonthView, 1, roofID, "Monthly Summary", "10.75", "$129.38"},
        {"2024, no thousands separator", V::YearView, 1, -1, "Annual Summary", "80.75", "$1569.38"},
        {"2024 of Garden", V::YearView, 1, gardenID, "Annual Summary", "70.00", "$1440.00"},
    };
    // Worked totals: the week of 13 May is 8 + 2 + 10 + 7.5 + 0.25 = 27.75 h and 160 + 65 + 215 +
    // 93.75 + 3.125 = 536.875, shown as $536.88; May adds 3 h and 32.50; 2024 adds January's 50 h
    // and 1000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = open();
        // Every case saves 13 May, the first day of the week run of 7 and inside May and 2024.
        saveView(*settings, c.mode, at(2024, 5, 13), c.run, c.job);
        settings->Close();
        showWindow();
        EXPECT_EQ(summary(), (QStringList{c.title, QString("Total Hours: ") + c.hours,
                                          QString("Total Pay: ") + c.pay}));
        closeWindow();
    }
}

} // namespace
