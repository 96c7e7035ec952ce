/*
 * Exercises KXCalendarModel's day-keyed selected and marked sets, highlightRange, and the cell
 * highlight that selectHighlightedCells turns into a selection. Each test builds a fresh
 * TestCalendar, whose clock reads 2024-05-15 10:30, as the empty-selection case shows. Cells are
 * named by "row,column" keys on a six-by-seven grid, so "5,6" is the last cell. Table-driven tests
 * wrap each case in SCOPED_TRACE so a failure names its case.
 */
#include "TestCalendar.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Days = QStringList;

TEST(CalendarSelectedSet, SelectionIsByCalendarDay)
{
    TestCalendar t;
    KXCalendarModel& cal = t.cal;
    // One entry added at 09:00 must answer for every moment of 6 March, and for no moment of the
    // days on either side.
    cal.SelectedDatesAdd(TestCalendar::iso("2024-03-06", 9, 0));

    // The queries go through a const DateSelection reference, so the day matching is checked
    // through the base type and not only through the model itself.
    const DateSelection& asked = cal; // how the time lists ask
    EXPECT_TRUE(asked.isDateSelected(TestCalendar::iso("2024-03-06", 23, 59)));
    EXPECT_TRUE(asked.isDateSelected(TestCalendar::iso("2024-03-06", 0, 0)));
    EXPECT_FALSE(asked.isDateSelected(TestCalendar::iso("2024-03-07", 0, 0)));
    EXPECT_FALSE(asked.isDateSelected(TestCalendar::iso("2024-03-05", 23, 59)));
    // Days a century apart are different days.
    EXPECT_FALSE(asked.isDateSelected(TestCalendar::iso("1924-03-06", 9, 0)));
    EXPECT_FALSE(asked.isDateSelected(TestCalendar::iso("2124-03-06", 9, 0)));

    // Another moment of the same day replaces the entry.
    cal.SelectedDatesAdd(TestCalendar::iso("2024-03-06", 17, 45));
    // A length of 1 shows the 17:45 moment replaced the 09:00 entry instead of being added beside
    // it, and the run date shows the newer time is the one kept.
    EXPECT_EQ(cal.GetSelectionRunLength(), 1);
    EXPECT_EQ(cal.GetSelectionRunDate().SQLDateTime(), "2024-03-06 17:45:00");

    // Removal also matches by day: a 03:00 moment removes the 17:45 entry.
    cal.SelectedDatesRemove(TestCalendar::iso("2024-03-06", 3, 0));
    EXPECT_FALSE(cal.SelectedDatesFound(TestCalendar::iso("2024-03-06", 17, 45)));
    EXPECT_EQ(cal.GetSelectionRunLength(), 0);
    cal.SelectedDatesRemove(TestCalendar::iso("2024-03-06")); // nothing to remove
    EXPECT_EQ(cal.GetSelectionRunLength(), 0);

    // Days before 1904, in year 0 and below are days like any other.
    for (const Date& d : {Date(1900, 1, 1), Date(0, 2, 29), Date(-44, 3, 15, 12)}) {
        // The set holds year 1900, year 0 with 29 February, and year -44 at noon; the streamed
        // message names whichever date fails.
        cal.SelectedDatesAdd(d);
        EXPECT_TRUE(cal.isDateSelected(d)) << d.SQLDate().toStdString();
    }
    // Three distinct days, counted after the earlier removal left the set at zero.
    EXPECT_EQ(cal.GetSelectionRunLength(), 3);
}

TEST(CalendarSelectedSet, RunDateIsTheEarliestDayAndRunLengthCountsDays)
{
    TestCalendar t;
    KXCalendarModel& cal = t.cal;
    // Nothing selected: the current date and time.
    EXPECT_EQ(cal.GetSelectionRunDate().SQLDateTime(), "2024-05-15 10:30:00");
    // With nothing selected the length is 0 while the run date falls back to the clock.
    EXPECT_EQ(cal.GetSelectionRunLength(), 0);

    cal.SelectedDatesAdd(TestCalendar::iso("2024-03-20", 8, 0));
    cal.SelectedDatesAdd(TestCalendar::iso("2023-12-31", 22, 15));
    cal.SelectedDatesAdd(TestCalendar::iso("2024-01-02", 1, 0));
    // The earliest day wins whatever the order of insertion, and it keeps its own time of day,
    // 22:15.
    EXPECT_EQ(cal.GetSelectionRunDate().SQLDateTime(), "2023-12-31 22:15:00");
    EXPECT_EQ(cal.GetSelectionRunLength(), 3); // not consecutive, still counted

    // The copy is the caller's own.
    KXCalendarModel::DateDictionary copy = cal.SelectedDatesCopy();
    // Count returns an unsigned value, hence 3u.
    EXPECT_EQ(copy.Count(), 3u);
    copy.Clear();
    EXPECT_EQ(cal.GetSelectionRunLength(), 3);

    // A list adds copies of its values whatever its keys, and asks for a repaint.
    KXCalendarModel::DateDictionary list;
    // Keys 7 and 8 play no part; only the values are added.
    list.setValue(7, TestCalendar::iso("2024-03-21"));
    list.setValue(8, TestCalendar::iso("2024-03-20", 23, 0)); // a day already selected
    const int repaints = t.invalidated;
    cal.SelectedDatesAddList(list);
    EXPECT_GT(t.invalidated, repaints);
    // The 23:00 value falls on 20 March, already held, so the set grows by 21 March alone, from
    // three days to four.
    EXPECT_EQ(t.selectedDays(), Days({"2023-12-31", "2024-01-02", "2024-03-20", "2024-03-21"}));
}

TEST(CalendarMarkedSet, MarkedDaysByDay)
{
    TestCalendar t;
    KXCalendarModel& cal = t.cal;
    int repaints = t.invalidated;
    // With false as the second argument, marking requests no repaint; with true, as on the 7th
    // below, it does.
    cal.MarkDate(TestCalendar::iso("2024-03-06", 14, 0), false);
    EXPECT_EQ(t.invalidated, repaints);
    EXPECT_TRUE(cal.isDateMarked(TestCalendar::iso("2024-03-06", 0, 0)));
    EXPECT_FALSE(cal.isDateMarked(TestCalendar::iso("2024-03-07")));
    // Marking a day does not select it; the two sets are separate.
    EXPECT_FALSE(cal.isDateSelected(TestCalendar::iso("2024-03-06")));

    cal.MarkDate(TestCalendar::iso("2024-03-07"), true);
    EXPECT_GT(t.invalidated, repaints);
    repaints = t.invalidated;
    // Reset with false clears the marks silently; the true call after it is the one that repaints.
    cal.ResetMarkedDates(false);
    EXPECT_EQ(t.invalidated, repaints);
    EXPECT_FALSE(cal.isDateMarked(TestCalendar::iso("2024-03-06")));
    cal.ResetMarkedDates(true);
    EXPECT_GT(t.invalidated, repaints);
}

TEST(CalendarHighlightRange, ShowsTheMonthAndAddsDays)
{
    // before lists days selected first; shownMonth and shownYear are the month expected on show;
    // length and runDate are the expected run length and earliest day. In the first case, 5
    // February plus 31 days from 1 March gives 32 days, March is shown and the earliest day stays
    // 5 February. A zero count still switches the month, negative counts add nothing so the run
    // date falls back to 15 May, and counts above kMaxRunLength, up to INT64_MAX, are cut to it.
    const struct
    {
        const char* name;
        Days before;
        const char* start;
        int64_t count;
        int shownMonth, shownYear;
        int64_t length;
        const char* runDate;
    } cases[] = {
        {"March added beside 5 February",
         {"2024-02-05"},
         "2024-03-01",
         31,
         3,
         2024,
         32,
         "2024-02-05"},
        {"across the year end", {}, "2024-12-30", 5, 12, 2024, 5, "2024-12-30"},
        {"a leap year", {}, "2024-01-01", 366, 1, 2024, 366, "2024-01-01"},
        {"days already selected stay once",
         {"2024-03-02"},
         "2024-03-01",
         3,
         3,
         2024,
         3,
         "2024-03-01"},
        {"zero days: the month still changes",
         {"2024-02-05"},
         "2024-07-04",
         0,
         7,
         2024,
         1,
         "2024-02-05"},
        {"a negative count adds nothing", {}, "2024-07-04", -5, 7, 2024, 0, "2024-05-15"},
        {"a damaged count is bounded",
         {},
         "2024-01-01",
         2000000000,
         1,
         2024,
         KXCalendarModel::kMaxRunLength,
         "2024-01-01"},
        {"the largest count is bounded",
         {},
         "2024-01-01",
         INT64_MAX,
         1,
         2024,
         KXCalendarModel::kMaxRunLength,
         "2024-01-01"},
        {"the smallest count adds nothing", {}, "2024-01-01", INT64_MIN, 1, 2024, 0, "2024-05-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t;
        // Every case starts on May 2024 so that the month switch is visible.
        t.show(5, 2024);
        t.select(c.before);
        t.cal.highlightRange(TestCalendar::iso(c.start), c.count);
        EXPECT_EQ(t.cal.GetMonth(), c.shownMonth);
        EXPECT_EQ(t.cal.GetYear(), c.shownYear);
        EXPECT_EQ(t.cal.GetSelectionRunLength(), c.length);
        EXPECT_EQ(t.cal.GetSelectionRunDate().SQLDate(), c.runDate);
        // highlightRange must raise neither a change nor a month-change report, whatever it adds.
        EXPECT_EQ(t.changed, 0);
        EXPECT_EQ(t.monthChanged, 0);
        // Days selected beforehand survive the added run.
        for (const QString& day : c.before) {
            EXPECT_TRUE(t.cal.isDateSelected(TestCalendar::iso(day)));
        }
    }
}

TEST(CalendarHighlightRange, RunIsConsecutiveAndKeepsTheTimeOfDay)
{
    TestCalendar t;
    // In the leap year 2024, four days from 27 February are 27, 28 and 29 February and 1 March,
    // and the first day keeps its 15:30 time.
    t.cal.highlightRange(TestCalendar::iso("2024-02-27", 15, 30), 4);
    EXPECT_EQ(t.selectedDays(), TestCalendar::run("2024-02-27", 4)); // through 29 February
    EXPECT_EQ(t.cal.GetSelectionRunDate().SQLDateTime(), "2024-02-27 15:30:00");

    // The longest run ends a hundred years of days later, without a gap.
    TestCalendar longest;
    // INT64_MAX is cut to kMaxRunLength days.
    longest.cal.highlightRange(TestCalendar::iso("2000-01-01"), INT64_MAX);
    Date last = TestCalendar::iso("2000-01-01");
    // Moving the day number on by kMaxRunLength - 1 reaches the run's last day; one day further
    // must lie outside it.
    last.setDay(last.Day() + KXCalendarModel::kMaxRunLength - 1);
    EXPECT_TRUE(longest.cal.isDateSelected(last));
    last.setDay(last.Day() + 1);
    EXPECT_FALSE(longest.cal.isDateSelected(last));
}

TEST(CalendarHighlightRange, ClearsTheHoverHighlight)
{
    TestCalendar t;
    t.show(3, 2024);
    // centre gives the pixel centre of row 1, column 3, and moving there hovers that single cell.
    const auto [x, y] = t.centre(1, 3);
    t.cal.MouseMove(x, y);
    ASSERT_EQ(t.highlighted(), Days({"1,3"}));
    t.cal.highlightRange(TestCalendar::iso("2024-03-10"), 2);
    EXPECT_TRUE(t.highlighted().isEmpty());
    t.paint();
    // March 2024 puts 1 March at "0,5", so 10 and 11 March fall on row 2, columns 0 and 1.
    EXPECT_EQ(t.flaggedSelected(), QStringList({"2,0", "2,1"}));
}

// A count below 1 still highlights the key's cell, a run stops at the grid's end, and a key off
// the grid, or "-1,-1", highlights nothing. February 2015 ends its grid on row 4, so "4,3" gets
// four cells and "5,0" lies outside.
TEST(CalendarHighlight, CellRangeRunsInReadingOrderToTheGridsEnd)
{
    const struct
    {
        const char* name;
        int month, year;
        const char* key;
        int64_t count;
        Days highlighted;
    } cases[] = {
        {"a week across rows", 3, 2024, "1,3", 7, TestCalendar::cells(1, 3, 7)},
        {"one", 3, 2024, "1,3", 1, {"1,3"}},
        {"zero gives one", 3, 2024, "1,3", 0, {"1,3"}},
        {"negative gives one", 3, 2024, "1,3", -4, {"1,3"}},
        {"stops at the last cell", 2, 2015, "4,3", 7, TestCalendar::cells(4, 3, 4)},
        {"first cell", 3, 2024, "0,0", 3, {"0,0", "0,1", "0,2"}},
        {"the whole grid", 3, 2024, "0,0", 1000, TestCalendar::cells(0, 0, 42)},
        {"a key outside the grid", 2, 2015, "5,0", 3, {}},
        {"no cell", 3, 2024, "-1,-1", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t;
        t.show(c.month, c.year);
        // A one-cell highlight made first shows that each call replaces the highlight instead of
        // adding to it.
        t.cal.highlightCellRange("2,2", 1); // cleared by the next call
        t.cal.highlightCellRange(c.key, c.count);
        EXPECT_EQ(t.highlighted(), c.highlighted);
    }
}

// Every cell from the earlier key to the later one in reading order is highlighted: "1,3" with
// "0,5" gives 0,5 and 0,6, then 1,0 through 1,3, six cells. A row number too large for any integer
// still ends the range at the grid's last cell, "5,6".
TEST(CalendarHighlight, CellsBetweenTwoKeysInEitherOrder)
{
    const struct
    {
        const char* a;
        const char* b;
        Days highlighted;
    } cases[] = {
        {"1,3", "0,5", TestCalendar::cells(0, 5, 6)},
        {"0,5", "1,3", TestCalendar::cells(0, 5, 6)},
        {"2,4", "2,1", {"2,1", "2,2", "2,3", "2,4"}},
        {"0,0", "5,6", TestCalendar::cells(0, 0, 42)},
        {"3,3", "3,3", {"3,3"}},
        {"5,5", "99999999999999999999,0", {"5,5", "5,6"}}, // a key beyond the grid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.a, c.b).toStdString());
        TestCalendar t;
        t.show(3, 2024);
        // Starting from a two-cell highlight shows the call replaces it.
        t.cal.highlightCellRange("5,5", 2);
        const int refreshes = t.refreshed;
        t.cal.highlightCells(c.a, c.b);
        EXPECT_EQ(t.highlighted(), c.highlighted);
        // The same cell twice repaints at once.
        EXPECT_EQ(t.refreshed > refreshes, QString(c.a) == QString(c.b));
    }
}

// arbitrary sets ArbitrarySelectionMode and command holds the Command key; the highlight adds to
// the selection only when both are set, and otherwise replaces it, dropping days of other months
// such as 2023-01-01. An empty highlight empties the selection unless it is adding.
TEST(CalendarHighlight, CommittingReplacesOrAddsAndAlwaysReports)
{
    const struct
    {
        const char* name;
        bool arbitrary, command;
        Days before;
        Days highlighted;
        Days after;
    } cases[] = {
        {"replaces, also days of other months",
         false,
         false,
         {"2023-01-01", "2024-03-06"},
         {"0,5", "0,6"},
         {"2024-03-01", "2024-03-02"}},
        {"Command alone still replaces", false, true, {"2023-01-01"}, {"0,5"}, {"2024-03-01"}},
        {"Command in arbitrary mode adds",
         true,
         true,
         {"2023-01-01"},
         {"0,5"},
         {"2023-01-01", "2024-03-01"}},
        {"arbitrary mode without Command replaces",
         true,
         false,
         {"2023-01-01"},
         {"0,5"},
         {"2024-03-01"}},
        {"nothing highlighted empties", false, false, {"2023-01-01", "2024-03-06"}, {}, {}},
        {"nothing highlighted while adding keeps", true, true, {"2024-03-06"}, {}, {"2024-03-06"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t;
        t.show(3, 2024);
        t.select(c.before);
        t.cal.ArbitrarySelectionMode = c.arbitrary;
        t.command = c.command;
        // Clearing the highlight first means the cases with nothing highlighted commit an empty
        // highlight.
        t.cal.resetHighlightTable();
        if (!c.highlighted.isEmpty()) {
            t.cal.highlightCells(c.highlighted.first(), c.highlighted.last());
        }
        t.cal.selectHighlightedCells();
        EXPECT_EQ(t.selectedDays(), c.after);
        // The change is reported exactly once, even when the selection ends empty or unchanged.
        EXPECT_EQ(t.changed, 1);
        EXPECT_TRUE(t.highlighted().isEmpty());
        // The cells' flags show the new selection at once.
        EXPECT_EQ(t.flaggedSelected(), t.cellsOfSelectedDays());
    }
}
