/*
 * Exercises the month grid model KXCalendarModel through the TestCalendar harness. The tests cover
 * how Open and ShowMonth build the day matrix, how cell keys, points and dates map onto each
 * other, how the title and day bands are laid out, which zone a press lands in, and how the arrows
 * step the month. Most tests build a TestCalendar, call show with a month and year, then read the
 * model's matrices and getters. The harness counters opened, changed, monthChanged and invalidated
 * count what the model reported, so a test can also check that nothing was reported. The
 * selected-flag matrix only reflects SelectedDatesAdd after t.paint.
 */
#include "TestCalendar.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(CalendarGrid, OpensOnJanuary2003WithEmptySets)
{
    // A fresh TestCalendar has already opened the model once, so opened starts at 1 and the model
    // shows January 2003.
    TestCalendar t;
    EXPECT_EQ(t.opened, 1);
    EXPECT_EQ(t.cal.GetMonth(), 1);
    EXPECT_EQ(t.cal.GetYear(), 2003);
    EXPECT_EQ(t.cal.GetSelectionRunLength(), 0);
    // January 2003 begins on a Wednesday, so the grid starts three cells earlier on Sunday 29
    // December. Those 3 leading days plus 31 fit in 35 cells, giving 5 rows.
    EXPECT_EQ(t.cal.DayMatrix().Rows(), 5);
    EXPECT_EQ(t.cal.DayMatrix().value(0, 0).SQLDate(), "2002-12-29");

    // Opening again starts afresh.
    t.cal.SelectedDatesAdd(TestCalendar::iso("2003-01-10"));
    // Selection, a mark and the shown month are all changed here so that the checks after Open can
    // show each one was reset.
    t.cal.MarkDate(TestCalendar::iso("2003-01-11"), false);
    t.cal.ShowMonth(6, 2010);
    // Reopening returns the view to January 2003, empties the selected run, drops the marked date
    // and counts a second open.
    t.cal.Open();
    EXPECT_EQ(t.opened, 2);
    EXPECT_EQ(t.cal.GetYear(), 2003);
    EXPECT_EQ(t.cal.GetSelectionRunLength(), 0);
    EXPECT_FALSE(t.cal.isDateMarked(TestCalendar::iso("2003-01-11")));
}

TEST(CalendarGrid, MonthsTakeFiveOrSixWeeksFromTheSundayBefore)
{
    // The row count is five unless the leading days plus the month's length exceed 35. March 2024
    // starts on a Friday, so 5 leading days plus 31 makes 36 and a sixth row is needed, while
    // November 2024 gives 5 plus 30, exactly 35. February 2015 would fit in four weeks yet still
    // gets five rows, the last one all March.
    const struct
    {
        int month, year, rows;
        const char* first;
        const char* lastRowStart;
        const char* last;
    } cases[] = {
        {2, 2015, 5, "2015-02-01", "2015-03-01", "2015-03-07"},  // begins on a Sunday
        {3, 2024, 6, "2024-02-25", "2024-03-31", "2024-04-06"},  // Friday, 31 days
        {6, 2024, 6, "2024-05-26", "2024-06-30", "2024-07-06"},  // Saturday, 30 days
        {11, 2024, 5, "2024-10-27", "2024-11-24", "2024-11-30"}, // Friday, 30 days
        {1, 2003, 5, "2002-12-29", "2003-01-26", "2003-02-01"},
        {2, 2021, 5, "2021-01-31", "2021-02-28", "2021-03-06"},
        {12, 2024, 5, "2024-12-01", "2024-12-29", "2025-01-04"},
        {2, 2020, 5, "2020-01-26", "2020-02-23", "2020-02-29"}, // leap day is the last cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.month).arg(c.year).toStdString());
        TestCalendar t;
        t.show(c.month, c.year);
        const Matrix<Date>& grid = t.cal.DayMatrix();
        ASSERT_EQ(grid.Rows(), c.rows);
        ASSERT_EQ(grid.Columns(), 7);
        // The selected and highlight matrices are checked to have the same row count as the day
        // matrix, because a cell's flags are read at the same row and column.
        EXPECT_EQ(t.cal.DaySelectedMatrix().Rows(), c.rows);
        EXPECT_EQ(t.cal.DayHighlightMatrix().Rows(), c.rows);
        EXPECT_EQ(grid.value(0, 0).SQLDate(), c.first);
        EXPECT_EQ(grid.value(c.rows - 1, 0).SQLDate(), c.lastRowStart);
        EXPECT_EQ(grid.value(c.rows - 1, 6).SQLDate(), c.last);
        // Consecutive days, Sunday first, each carrying the time of day of the build.
        Date expected = grid.value(0, 0);
        for (int64_t r = 0; r < grid.Rows(); ++r) {
            for (int64_t col = 0; col < 7; ++col) {
                const Date d = grid.value(r, col);
                EXPECT_EQ(d.SQLDateTime(), expected.SQLDateTime()) << r << "," << col;
                // DayOfWeek is 1 for Sunday through 7 for Saturday, so column col must hold
                // weekday col + 1.
                EXPECT_EQ(d.DayOfWeek(), col + 1);
                expected.setDay(expected.Day() + 1);
            }
        }
        // Cells keep a time of day rather than midnight; with no ScopedClock in this test that
        // time is 10:30.
        EXPECT_EQ(grid.value(0, 0).Hour(), 10);
        EXPECT_EQ(grid.value(0, 0).Minute(), 30);
    }
}

TEST(CalendarGrid, LateDaysOfTodaysMonthDoNotShiftTheMonthShown)
{
    // Today's 29th to 31st must not spill into the following month when the month shown is
    // shorter.
    const struct
    {
        const char* today;
        int month, year;
        const char* first;
        int rows;
    } cases[] = {
        {"2024-01-31", 2, 2024, "2024-01-28", 5},
        {"2024-02-29", 2, 2023, "2023-01-29", 5},
        {"2024-03-31", 4, 2024, "2024-03-31", 5},
        {"2024-08-31", 9, 2024, "2024-09-01", 5},
    };
    // Each today has a day number the shown month lacks, such as 31 January while February is
    // shown. The first cell must still be the Sunday before the 1st of the shown month, and it
    // carries today's 9:15.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        TestCalendar t;
        // ScopedClock fixes the current time for this loop iteration only, and the grid's cells
        // take its 9:15.
        ScopedClock today(TestCalendar::iso(c.today, 9, 15).TotalSeconds());
        t.show(c.month, c.year);
        // For 29 February 2024 with February 2023 shown, 1 February 2023 is a Wednesday, so the
        // first cell is Sunday 29 January.
        EXPECT_EQ(t.cal.DayMatrix().value(0, 0).SQLDateTime(),
                  TestCalendar::iso(c.first, 9, 15).SQLDateTime());
        EXPECT_EQ(t.cal.DayMatrix().Rows(), c.rows);
    }
}

TEST(CalendarGrid, SelectedFlagsFollowTheSelectedSetAtEachPaint)
{
    TestCalendar t;
    t.show(3, 2024);
    // Matching ignores the time of day and covers the leading February cells, so 26 February at
    // 23:59 still flags cell (0,1).
    t.cal.SelectedDatesAdd(TestCalendar::iso("2024-02-26", 23, 59)); // neighbouring month
    t.cal.SelectedDatesAdd(TestCalendar::iso("2024-04-06"));
    t.cal.SelectedDatesAdd(TestCalendar::iso("2024-04-07")); // not in the grid
    // SelectedDatesAdd alone leaves the flag matrix untouched; only the paint below refreshes it.
    EXPECT_FALSE(t.cal.DaySelectedMatrix().value(0, 1));
    t.paint();
    // 7 April would be row 6 of a six-row grid, so it flags nothing.
    EXPECT_EQ(t.flaggedSelected(), QStringList({"0,1", "5,6"}));
}

TEST(CalendarCellKeys, KeysNameRowAndColumn)
{
    // The key is the row and column joined by a comma, negative values included. "-1,-1" is the
    // key returned for points that hit no cell.
    EXPECT_EQ(KXCalendarModel::createCellString(0, 0), "0,0");
    EXPECT_EQ(KXCalendarModel::createCellString(5, 6), "5,6");
    EXPECT_EQ(KXCalendarModel::createCellString(-1, -1), "-1,-1");

    // GetRow and GetColumn read leniently. A missing part is 0, extra parts are ignored and a
    // non-number gives 0. Decimals and negatives are truncated toward zero, so 2.9 gives 2 and
    // -2.9 gives -2. Leading blanks and trailing letters are skipped, and exponent notation is
    // read, so "1e2" gives 100. An overlong number gives the fixed value listed rather than
    // failing.
    const struct
    {
        const char* key;
        int64_t row, column;
    } cases[] = {
        {"", 0, 0},
        {"-1,-1", -1, -1},
        {"5,6", 5, 6},
        {"12", 12, 0},
        {"3,4,5", 3, 4},
        {"x,2", 0, 2},
        {"2.9,1.5", 2, 1},
        {"-2.9,0", -2, 0},
        {" 4,7abc", 4, 7},
        {"1e2,3", 100, 3},
        {"99999999999999999999999,1", 9000000000000000000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KXCalendarModel::GetRow(c.key), c.row);
        EXPECT_EQ(KXCalendarModel::GetColumn(c.key), c.column);
    }
}

TEST(CalendarCellKeys, CellsAndDatesFindEachOther)
{
    TestCalendar t;
    t.show(3, 2024);
    // Matching is by calendar day, so 6 March at 23:59 finds cell (1,3). A date past the six shown
    // weeks, or the same day of another year, gives the empty key.
    EXPECT_EQ(t.cal.FindCellForDate(TestCalendar::iso("2024-03-06", 23, 59)), "1,3");
    EXPECT_EQ(t.cal.FindCellForDate(TestCalendar::iso("2024-02-25")), "0,0");
    EXPECT_EQ(t.cal.FindCellForDate(TestCalendar::iso("2024-04-07")), "");
    EXPECT_EQ(t.cal.FindCellForDate(TestCalendar::iso("2023-03-06")), "");

    ASSERT_TRUE(t.cal.FindDateForCell("5,6"));
    EXPECT_EQ(t.cal.FindDateForCell("5,6")->SQLDate(), "2024-04-06");
    // Row 6 is past the last of the six rows, and "-1,-1" and "" name no cell, so each of these
    // gives no date.
    EXPECT_FALSE(t.cal.FindDateForCell("6,0"));
    EXPECT_FALSE(t.cal.FindDateForCell("-1,-1"));
    EXPECT_FALSE(t.cal.FindDateForCell(""));

    // The centre of cell (1,3) is fed back through findDateForCellAtPoint to check that points,
    // cells and dates agree.
    const auto [x, y] = t.centre(1, 3);
    ASSERT_TRUE(t.cal.findDateForCellAtPoint(x, y));
    EXPECT_EQ(t.cal.findDateForCellAtPoint(x, y)->SQLDate(), "2024-03-06");
    // y = 30 falls in the day bar between 20 and 40, above the cells.
    EXPECT_FALSE(t.cal.findDateForCellAtPoint(x, 30)); // day bar
    EXPECT_FALSE(t.cal.findDateForCellAtPoint(-40, y));
}

TEST(CalendarCellKeys, PointsFallIntoCellsByTruncation)
{
    // 140 wide: cells 20 wide; rows 25 high from y = 40.
    TestCalendar t(140, 190);
    t.show(3, 2024);
    // 140 / 7 gives cells 20 wide, and (190 - 40) / 6 gives 25 high for the six rows of March
    // 2024.
    ASSERT_EQ(t.cal.CellWidth(), 20);
    ASSERT_EQ(t.cal.CellHeight(), 25);
    // The keys fit column = (x + 1) / 20 and row = (y - 39) / 25, both truncated toward zero, with
    // y above 40. x = 19 gives 20 / 20, column 1. x = -20 gives -19 / 20, truncated to 0, so a
    // point left of the control still lands in column 0, while x = -21 gives -1 and misses. y = 64
    // gives row 1 and y = 189 gives row 6, past the grid. Extreme coordinates must also miss.
    const struct
    {
        int64_t x, y;
        const char* key;
    } cases[] = {
        {-20, 45, "0,0"},
        {18, 45, "0,0"},
        {19, 45, "0,1"},
        {138, 45, "0,6"},
        {139, 45, "-1,-1"},
        {-21, 45, "-1,-1"},
        {500, 45, "-1,-1"},
        {10, 41, "0,0"},
        {10, 40, "-1,-1"},
        {10, 63, "0,0"},
        {10, 64, "1,0"},
        {10, 188, "5,0"},
        {10, 189, "-1,-1"},
        {10, 30, "-1,-1"},
        {10, 5, "-1,-1"},
        {-1000000, 45, "-1,-1"},
        {INT64_MAX, INT64_MAX, "-1,-1"},
        {INT64_MIN, 45, "-1,-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.x).arg(c.y).toStdString());
        EXPECT_EQ(t.cal.FindCellAtPoint(c.x, c.y), c.key);
    }
    EXPECT_FALSE(t.cal.PointWithinCell(10, 45, 0, 0));
}

TEST(CalendarCellKeys, NoCellBeforeTheFirstPaintOrInAControlTooSmall)
{
    // A model that was sized and opened but never painted has no cells, so every point misses and
    // a press is refused.
    KXCalendarModel fresh;
    fresh.setSize(182, 190);
    fresh.Open();
    EXPECT_EQ(fresh.FindCellAtPoint(50, 100), "-1,-1");
    EXPECT_FALSE(fresh.findDateForCellAtPoint(50, 100));
    EXPECT_FALSE(fresh.MouseDown(50, 100));

    // Shorter than its bands: the cell height comes out negative.
    TestCalendar t(182, 30);
    t.show(3, 2024);
    EXPECT_LT(t.cal.CellHeight(), 0);
    for (const int64_t y : {41, 45, 60, 100, 1000}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(t.cal.FindCellAtPoint(50, y), "-1,-1");
    }
    // Narrower than seven pixels: cells 0 wide.
    TestCalendar narrow(6, 190);
    // 6 / 7 truncates to 0, and a point in such a control still gets "-1,-1".
    EXPECT_EQ(narrow.cal.CellWidth(), 0);
    EXPECT_EQ(narrow.cal.FindCellAtPoint(3, 100), "-1,-1");
}

TEST(CalendarNames, MonthsAndWeekdaysInEnglish)
{
    const QStringList months = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
    // Months are numbered 1 to 12 and weekdays 1 (Sunday) to 7. Values outside those ranges,
    // INT64_MAX included, give the empty string.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(KXCalendarModel::getLabelForMonth(m), months[m - 1]);
    }
    const QStringList days = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(KXCalendarModel::getLabelForDayOfWeek(d), days[d - 1]);
    }
    for (const int64_t out : {int64_t(0), int64_t(13), int64_t(-1), INT64_MAX}) {
        EXPECT_EQ(KXCalendarModel::getLabelForMonth(out), "");
    }
    for (const int64_t out : {int64_t(0), int64_t(8), int64_t(-7)}) {
        EXPECT_EQ(KXCalendarModel::getLabelForDayOfWeek(out), "");
    }
}

TEST(CalendarLayout, SizesFollowTheFontsAndTheRows)
{
    const struct
    {
        const char* name;
        int64_t width, height;
        bool title, navigation, dayBar;
        int month, year;
        double textHeight;
        int64_t titleHeight, dayBarHeight, cellWidth, cellHeight, margin;
    } cases[] = {
        {"six weeks", 182, 190, true, true, true, 3, 2024, 14, 20, 20, 26, 25, 3},
        {"five weeks", 182, 190, true, true, true, 2, 2015, 14, 20, 20, 26, 30, 4},
        {"date picker", 150, 150, true, true, true, 3, 2024, 14, 20, 20, 21, 18, 3},
        {"fraction dropped", 182, 190, true, true, true, 3, 2024, 14.9, 20, 20, 26, 25, 3},
        {"arrows alone make the band", 182, 190, false, true, true, 3, 2024, 14, 20, 20, 26, 25, 3},
        {"no title band", 182, 190, false, false, true, 3, 2024, 14, 0, 20, 26, 28, 4},
        {"no day bar", 182, 190, true, true, false, 3, 2024, 14, 20, 0, 26, 28, 4},
        {"grid alone", 182, 190, false, false, false, 2, 2015, 14, 0, 0, 26, 38, 5},
        {"too short", 182, 30, true, true, true, 3, 2024, 14, 20, 20, 26, -1, 3},
    };
    // Band heights are the text height with its fraction dropped plus 6, so 14 and 14.9 both give
    // 20. Cell width is the width / 7, truncated: 182 gives 26 and 150 gives 21. Cell height is
    // what the visible bands leave, divided by the rows: (190 - 40) / 6 = 25, (190 - 40) / 5 = 30,
    // (190 - 20) / 6 = 28, 190 / 5 = 38, and (30 - 40) / 6 truncates to -1. The title band keeps
    // its height when only the arrows are visible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t(c.width, c.height);
        t.cal.TitleVisible = c.title;
        t.cal.NavigationBarVisible = c.navigation;
        t.cal.DayBarVisible = c.dayBar;
        t.cal.ShowMonth(c.month, c.year);
        // Layout takes a text-measuring callable, here one built from c.textHeight.
        t.cal.Layout(TestCalendar::metrics(c.textHeight));
        EXPECT_EQ(t.cal.TitleHeight(), c.titleHeight);
        EXPECT_EQ(t.cal.DayBarHeight(), c.dayBarHeight);
        EXPECT_EQ(t.cal.CellWidth(), c.cellWidth);
        EXPECT_EQ(t.cal.CellHeight(), c.cellHeight);
        EXPECT_EQ(t.cal.CellMargin(), c.margin);
    }
}

TEST(CalendarLayout, MeasuresHashInEachBandsFont)
{
    struct Call
    {
        QString font;
        int64_t size;
        QString text;
        double wrap;
    };
    std::vector<Call> calls;
    // The recorder logs every measurement and answers 10 for "System" and 16 for any other font,
    // so the band heights show which font each band was measured in.
    const auto recording = [&calls](const QString& font, int64_t size, const QString& text,
                                    double wrap) {
        calls.push_back({font, size, text, wrap});
        return font == "System" ? 10.0 : 16.0;
    };

    KXCalendarModel cal;
    cal.setSize(182, 190);
    cal.Open();
    cal.TitleVisible = true;
    cal.DayBarVisible = true;
    cal.DayBarFont = "SmallSystem";
    cal.DayBarFontSize = 9;
    cal.TitleFontSize = 12;
    cal.Layout(recording);
    // One measurement per visible band, title first, each of "#" in that band's font and size. The
    // title passes 100 as its last argument and the day bar passes the control width, 182.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].font, "System"); // an empty title font becomes "System" for good
    EXPECT_EQ(calls[0].size, 12);
    EXPECT_EQ(calls[0].text, "#");
    EXPECT_EQ(calls[0].wrap, 100);
    EXPECT_EQ(calls[1].font, "SmallSystem");
    EXPECT_EQ(calls[1].size, 9);
    EXPECT_EQ(calls[1].text, "#");
    EXPECT_EQ(calls[1].wrap, 182);
    EXPECT_EQ(cal.TitleFont, "System");
    // The System answer 10 plus 6 gives 16, and 16 plus 6 gives 22, the same added six as in the
    // table-driven layout test.
    EXPECT_EQ(cal.TitleHeight(), 16);
    EXPECT_EQ(cal.DayBarHeight(), 22);

    // Hidden bands are not measured and their empty fonts stay empty.
    KXCalendarModel bare;
    bare.setSize(182, 190);
    bare.Open();
    calls.clear();
    // bare's title and day bar were never made visible, so Layout measures nothing and leaves both
    // fonts empty.
    bare.Layout(recording);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bare.TitleFont, "");
    EXPECT_EQ(bare.DayBarFont, "");
}

TEST(CalendarHitZones, ZonesAndPressZonesFromTheTop)
{
    // 182 x 190: title band y < 20 with arrows x < 20 and x > 162, day bar 20 < y < 40.
    const struct
    {
        const char* name;
        bool navigationVisible;
        int64_t x, y;
        bool title, navigation, dayBar, cells;
        bool taken;
        int64_t pressZone;
    } cases[] = {
        {"title", true, 91, 5, true, false, false, false, true, 4},
        {"left arrow", true, 5, 5, true, true, false, false, true, 1},
        {"left arrow's last pixel", true, 19, 19, true, true, false, false, true, 1},
        {"between arrow and title", true, 20, 5, true, false, false, false, true, 4},
        {"right arrow's first pixel", true, 163, 5, true, true, false, false, true, 1},
        {"left of the right arrow", true, 162, 5, true, false, false, false, true, 4},
        {"arrows hidden", false, 5, 5, true, false, false, false, true, 4},
        {"line below the title", true, 91, 20, false, false, false, false, false, 2},
        {"day bar", true, 91, 30, false, false, true, false, true, 3},
        {"line below the day bar", true, 91, 40, false, false, false, false, false, 2},
        {"first row of cells", true, 91, 41, false, false, false, true, true, 2},
        {"right of the grid", true, 181, 100, false, false, false, true, false, 2},
    };
    // A point on the line y = 20 or y = 40 belongs to no zone and MouseDown refuses it, yet
    // MouseDownLoc still reads 2. At x = 181 the point is in the cells zone, but with cells 26
    // wide (181 + 1) / 26 = 7 is past the last column, so that press is refused too. The left
    // arrow spans x 0 to 19 and the right one starts at 163. With arrows hidden, the same pixels
    // belong to the title alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t;
        t.show(3, 2024);
        t.cal.NavigationBarVisible = c.navigationVisible;
        EXPECT_EQ(t.cal.isPointWithinTitle(c.x, c.y), c.title);
        EXPECT_EQ(t.cal.isPointWithinNavigation(c.x, c.y), c.navigation);
        EXPECT_EQ(t.cal.isPointWithinDayBar(c.x, c.y), c.dayBar);
        EXPECT_EQ(t.cal.isPointWithinCells(c.x, c.y), c.cells);
        EXPECT_EQ(t.cal.MouseDown(c.x, c.y), c.taken);
        EXPECT_EQ(t.cal.MouseDownLoc(), c.pressZone);
    }
    EXPECT_EQ(KXCalendarModel::MouseDownNavigationLoc(), 1);
    EXPECT_EQ(KXCalendarModel::MouseDownSelectionLoc(), 2);
    EXPECT_EQ(KXCalendarModel::MouseDownDaybarLoc(), 3);
    EXPECT_EQ(KXCalendarModel::MouseDownTitlebarLoc(), 4);
}

TEST(CalendarMonth, ShowMonthChangesOnlyTheMonthShown)
{
    const struct
    {
        int64_t month, year;
        int64_t shownMonth, shownYear;
    } cases[] = {
        {3, 2024, 3, 2024},  {12, 1999, 12, 1999}, {13, 2024, 1, 2025},
        {0, 2024, 12, 2023}, {-11, 2024, 1, 2023}, {25, 2024, 1, 2026},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.month).arg(c.year).toStdString());
        TestCalendar t;
        t.select({"2003-01-10"});
        const int repaints = t.invalidated;
        t.cal.ShowMonth(c.month, c.year);
        EXPECT_EQ(t.cal.GetMonth(), c.shownMonth);
        EXPECT_EQ(t.cal.GetYear(), c.shownYear);
        // ShowMonth asks for a repaint but reports neither a selection change nor a month change,
        // and the selected day outside the shown month survives.
        EXPECT_GT(t.invalidated, repaints);
        t.paint();
        // The grid matches the month reported.
        EXPECT_EQ(t.cal.DayMatrix().value(1, 0).Month(), c.shownMonth);
        EXPECT_EQ(t.changed, 0);
        EXPECT_EQ(t.monthChanged, 0);
        EXPECT_EQ(t.selectedDays(), QStringList({"2003-01-10"}));
    }
}

TEST(CalendarMonth, AbsurdYearsAreHeldWithoutHanging)
{
    TestCalendar t;
    // Years at both int64_t limits and 2^50 must still produce a grid. Only the month range and
    // the 7 columns are checked.
    for (const int64_t year : {INT64_MAX, INT64_MIN, int64_t(1) << 50}) {
        SCOPED_TRACE(year);
        t.show(6, year);
        EXPECT_GE(t.cal.GetMonth(), 1);
        EXPECT_LE(t.cal.GetMonth(), 12);
        EXPECT_EQ(t.cal.DayMatrix().Columns(), 7);
    }
}

TEST(CalendarMonth, ArrowsStepTheMonthAcrossYears)
{
    const struct
    {
        int month, year;
        bool right;
        int shownMonth, shownYear;
    } cases[] = {
        {12, 2024, true, 1, 2025},
        {1, 2025, false, 12, 2024},
        {3, 2024, true, 4, 2024},
        {3, 2024, false, 2, 2024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1/%2 %3").arg(c.month).arg(c.year).arg(c.right).toStdString());
        TestCalendar t;
        t.show(c.month, c.year);
        // x = 175 lies in the right arrow (x > 162) and x = 6 in the left one, both inside the
        // 20-pixel title band at y = 10.
        const int64_t x = c.right ? 175 : 6;
        ASSERT_TRUE(t.cal.MouseDown(x, 10));
        t.cal.MouseUp(x, 10);
        EXPECT_EQ(t.cal.GetMonth(), c.shownMonth);
        EXPECT_EQ(t.cal.GetYear(), c.shownYear);
        // One step reports exactly one month change and no selection change, whichever direction
        // it goes.
        EXPECT_EQ(t.monthChanged, 1);
        EXPECT_EQ(t.changed, 0);
    }

    // A click between the arrows steps nothing and reports nothing.
    TestCalendar t;
    t.show(3, 2024);
    // x = 91 hits neither arrow, so the month stays and nothing is reported.
    t.cal.DoNavigationClick(91, 10);
    EXPECT_EQ(t.cal.GetMonth(), 3);
    EXPECT_EQ(t.monthChanged, 0);
}
