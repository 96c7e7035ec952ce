/*
 * Drives KXCalendarModel's pointer handling with scripted event sequences. It checks the resulting
 * selection, hover highlight, remembered cells, month steps, contextual clicks and focus. Each
 * script is a list of Steps pairing an action with a Spot. The where function turns a Spot into
 * coordinates on the default 182 x 190 control, and play delivers them in order to MouseMove,
 * MouseDown, MouseDrag, MouseUp and MouseExit. The harness's command field stands for the Command
 * key and is set per step; active stands for window activity and is set per case.
 */
#include "TestCalendar.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Days = QStringList;

// Where a pointer event happens on the 182 x 190 calendar (title y < 20, arrows x < 20 and
// x > 162, day bar 20 < y < 40, cells from y = 41).
enum class Place {
    Cell,
    LeftArrow,
    RightArrow,
    Title,
    DayBar,
    DayBarEdge,  // the line y = 40 between the day bar and the cells: no zone
    BelowGrid,   // reachable while dragging
    LeftOfGrid,  // reachable while dragging
    RightOfGrid, // inside the control, right of the last column
};

// A Spot is a place plus, for Place::Cell only, a row and column; the other places ignore them.
struct Spot
{
    Place place;
    int64_t row = 0;
    int64_t column = 0;
};

Spot cell(int64_t row, int64_t column)
{
    return {Place::Cell, row, column};
}
// Fixed spots for the places that are not cells; their row and column stay 0.
const Spot kLeftArrow{Place::LeftArrow};
const Spot kRightArrow{Place::RightArrow};
const Spot kTitle{Place::Title};
const Spot kDayBar{Place::DayBar};
const Spot kDayBarEdge{Place::DayBarEdge};
const Spot kBelowGrid{Place::BelowGrid};
const Spot kLeftOfGrid{Place::LeftOfGrid};
const Spot kRightOfGrid{Place::RightOfGrid};

// ContextDown is a press with the contextual flag set, and Exit is the pointer leaving the
// control.
enum class Act { Move, Down, ContextDown, Drag, Up, Exit };

struct Step
{
    Act act;
    // A default Spot has place Cell at (0,0). Only Exit steps leave it so, and play still resolves
    // it to a point before calling MouseExit.
    Spot spot = {};
    bool command = false; // the Command key is held
};

Step move(Spot s)
{
    return {Act::Move, s};
}
Step down(Spot s, bool command = false)
{
    return {Act::Down, s, command};
}
Step contextDown(Spot s)
{
    return {Act::ContextDown, s};
}
Step drag(Spot s, bool command = false)
{
    return {Act::Drag, s, command};
}
Step up(Spot s, bool command = false)
{
    return {Act::Up, s, command};
}
Step leave()
{
    return {Act::Exit};
}
// Hover, press and release on one cell.
std::vector<Step> click(int64_t row, int64_t column, bool command = false)
{
    return {move(cell(row, column)), down(cell(row, column), command),
            up(cell(row, column), command)};
}

// Each place maps to a point inside its zone: the arrows at x 6 and 175 in the title band, the
// title at 91, the day bar at y 30, and the edge exactly on y 40. x = 181 is inside the control,
// but its column works out to 7, so it names no cell.
std::pair<int64_t, int64_t> where(const TestCalendar& t, const Spot& s)
{
    switch (s.place) {
    case Place::Cell:
        return t.centre(s.row, s.column);
    case Place::LeftArrow:
        return {6, 10};
    case Place::RightArrow:
        return {175, 10};
    case Place::Title:
        return {91, 10};
    case Place::DayBar:
        return {91, 30};
    case Place::DayBarEdge:
        return {91, 40};
    case Place::BelowGrid:
        return {91, 200};
    case Place::LeftOfGrid:
        return {-30, 100};
    case Place::RightOfGrid:
        return {181, 100};
    }
    // Only reached for a value outside the enumerators.
    return {0, 0};
}

// Plays the steps as the event loop would deliver them: drags and the release only after a
// press that the calendar took, and a paint whenever one was asked for.
void play(TestCalendar& t, const std::vector<Step>& steps)
{
    // pressed mirrors whether the model took the last press. After a refused press, such as on the
    // day-bar edge or a contextual click, the following drags and the release are never delivered.
    bool pressed = false;
    for (const Step& s : steps) {
        const auto [x, y] = where(t, s.spot);
        // Set before each event so the handler sees that step's key state.
        t.command = s.command;
        switch (s.act) {
        case Act::Move:
            t.cal.MouseMove(x, y);
            break;
        case Act::Down:
            pressed = t.cal.MouseDown(x, y);
            break;
        case Act::ContextDown:
            pressed = t.cal.MouseDown(x, y, true);
            break;
        case Act::Drag:
            if (pressed) {
                t.cal.MouseDrag(x, y);
            }
            break;
        case Act::Up:
            if (pressed) {
                t.cal.MouseUp(x, y);
            }
            // Cleared even when the release was skipped, so a later drag needs a new accepted
            // press.
            pressed = false;
            break;
        case Act::Exit:
            t.cal.MouseExit();
            break;
        }
        t.paintIfAsked();
    }
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// March 2024 shows six weeks from Sunday 25 February: cell (0,5) is 1 March, (1,3) is 6 March,
// (5,6) is 6 April. February 2015 shows five weeks from 1 February: (4,3) is 4 March.
TEST(CalendarMouse, SequencesSelectDays)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        Days after;
        // A second click on an already selected day still reports a change, so that case expects
        // 2. Presses off the cells, contextual clicks, arrows and Command toggles expect 0.
        int changed = 1;
        Days before = {};
        // In single mode the release selects count days starting at the pointer's cell, cut at the
        // grid's end. In February 2015 the grid ends on 7 March, so a week from 4 March at (4,3)
        // gives 4 days. Counts 0 and 1 both give one day.
        bool single = false;
        int64_t count = 0;
        // With ArbitrarySelectionMode a Command-click toggles one day and reports no change, while
        // a Command-drag adds its run and reports once. Without the mode, or without Command, a
        // press replaces the selection.
        bool arbitrary = false;
        int month = 3;
        int year = 2024;
        // An inactive window shows no hover, yet a press there still selects its cell.
        bool active = true;
    };
    // A drag's run spans from the pressed cell to the latest drag cell in either direction. So
    // (1,3) to (0,5) is 1 to 6 March either way, and (0,0) to (2,0) is 25 February to 10 March, 15
    // days. Turning back from (4,0) to (2,1) leaves only 11 to 13 March. Ending off the grid falls
    // back to the pressed day alone, while a release on the day bar keeps the run dragged so far.
    const Case cases[] = {
        {"a click selects the day", click(1, 3), {"2024-03-06"}},
        {"a click replaces days of any month",
         click(1, 3),
         {"2024-03-06"},
         1,
         {"2023-01-10", "2024-03-01"}},
        {"a day of the previous month", click(0, 0), {"2024-02-25"}},
        {"a day of the next month", click(5, 6), {"2024-04-06"}},
        {"a drag back across a week",
         {move(cell(1, 3)), down(cell(1, 3)), drag(cell(0, 6)), drag(cell(0, 5)), up(cell(0, 5))},
         TestCalendar::run("2024-03-01", 6)},
        {"a drag forward across a week",
         {move(cell(0, 5)), down(cell(0, 5)), drag(cell(1, 3)), up(cell(1, 3))},
         TestCalendar::run("2024-03-01", 6)},
        {"a drag over three weeks",
         {move(cell(0, 0)), down(cell(0, 0)), drag(cell(1, 2)), drag(cell(2, 0)), up(cell(2, 0))},
         TestCalendar::run("2024-02-25", 15)},
        {"a drag that turns back",
         {move(cell(2, 3)), down(cell(2, 3)), drag(cell(4, 0)), drag(cell(2, 1)), up(cell(2, 1))},
         TestCalendar::run("2024-03-11", 3)},
        {"a drag ending below the grid",
         {move(cell(1, 3)), down(cell(1, 3)), drag(cell(2, 5)), drag(kBelowGrid), up(kBelowGrid)},
         {"2024-03-06"}},
        {"a drag ending left of the grid",
         {move(cell(1, 3)), down(cell(1, 3)), drag(cell(1, 0)), drag(kLeftOfGrid), up(kLeftOfGrid)},
         {"2024-03-06"}},
        {"a drag ending right of the grid",
         {move(cell(1, 3)), down(cell(1, 3)), drag(kRightOfGrid), up(kRightOfGrid)},
         {"2024-03-06"}},
        {"a drag released in the day bar commits the dragged run",
         {move(cell(1, 3)), down(cell(1, 3)), drag(cell(1, 5)), up(kDayBar)},
         TestCalendar::run("2024-03-06", 3)},

        // Single-selection mode: the run follows the pointer.
        {"a click picks seven days from the day",
         click(1, 3),
         TestCalendar::run("2024-03-06", 7),
         1,
         {},
         true,
         7},
        {"a drag moves the seven days",
         {move(cell(1, 3)), down(cell(1, 3)), drag(cell(2, 1)), up(cell(2, 1))},
         TestCalendar::run("2024-03-11", 7),
         1,
         {},
         true,
         7},
        {"off the grid only the pressed day",
         {move(cell(1, 3)), down(cell(1, 3)), drag(cell(2, 1)), drag(kBelowGrid), up(kBelowGrid)},
         {"2024-03-06"},
         1,
         {},
         true,
         7},
        {"the run stops at the last cell",
         click(4, 3),
         TestCalendar::run("2015-03-04", 4),
         1,
         {},
         true,
         7,
         false,
         2,
         2015},
        {"count 0 picks one day", click(1, 3), {"2024-03-06"}, 1, {}, true, 0},
        {"count 1 picks one day", click(1, 3), {"2024-03-06"}, 1, {}, true, 1},

        // A pressed cell that shows no hover highlight is selected all the same.
        {"a press in an inactive window",
         {down(cell(1, 3)), up(cell(1, 3))},
         {"2024-03-06"},
         1,
         {"2024-03-20"},
         false,
         0,
         false,
         3,
         2024,
         false},
        {"a second click on the same day keeps it",
         click(1, 3) + std::vector{down(cell(1, 3)), up(cell(1, 3))},
         {"2024-03-06"},
         2},
        {"back onto the last hovered day after leaving",
         {move(cell(1, 3)), leave(), move(cell(1, 3)), down(cell(1, 3)), up(cell(1, 3))},
         {"2024-03-06"}},
        {"back onto the last hovered day from right of the grid",
         {move(cell(1, 6)), move(kRightOfGrid), move(cell(1, 6)), down(cell(1, 6)), up(cell(1, 6))},
         {"2024-03-09"}},
        {"a week in an inactive window",
         {down(cell(1, 3)), up(cell(1, 3))},
         TestCalendar::run("2024-03-06", 7),
         1,
         {},
         true,
         7,
         false,
         3,
         2024,
         false},

        // The Command key.
        {"Command-click on a selected day removes it",
         click(1, 3, true),
         {"2024-03-07"},
         0,
         {"2024-03-06", "2024-03-07"},
         false,
         0,
         true},
        {"Command-click on another day adds it",
         click(1, 3, true),
         {"2024-03-06", "2024-03-07"},
         0,
         {"2024-03-07"},
         false,
         0,
         true},
        {"Command-clicks toggle twice",
         click(1, 3, true) + click(1, 3, true),
         {"2024-03-07"},
         0,
         {"2024-03-07"},
         false,
         0,
         true},
        {"Command-drag adds the run",
         {move(cell(0, 5)), down(cell(0, 5), true), drag(cell(1, 3), true), up(cell(1, 3), true)},
         Days{"2024-01-10"} + TestCalendar::run("2024-03-01", 6),
         1,
         {"2024-01-10"},
         false,
         0,
         true},
        {"Command-click without arbitrary mode replaces",
         click(1, 3, true),
         {"2024-03-06"},
         1,
         {"2024-03-07"}},
        {"a plain click in arbitrary mode replaces",
         click(1, 3),
         {"2024-03-06"},
         1,
         {"2024-03-07"},
         false,
         0,
         true},

        // Presses that select nothing.
        {"the day bar",
         {move(kDayBar), down(kDayBar), up(kDayBar)},
         {"2024-03-06"},
         0,
         {"2024-03-06"}},
        {"the title",
         {down(kTitle), drag(cell(2, 2)), up(kTitle)},
         {"2024-03-06"},
         0,
         {"2024-03-06"}},
        {"the line between day bar and cells is not taken",
         {down(kDayBarEdge), drag(cell(2, 2)), up(cell(2, 2))},
         {"2024-03-06"},
         0,
         {"2024-03-06"}},
        {"a contextual click",
         {move(cell(1, 3)), contextDown(cell(1, 3)), up(cell(1, 3))},
         {"2024-03-07"},
         0,
         {"2024-03-07"}},
        {"an arrow", {down(kLeftArrow), up(kLeftArrow)}, {"2024-03-07"}, 0, {"2024-03-07"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t;
        t.show(c.month, c.year);
        t.select(c.before);
        t.cal.SingleSelection = c.single;
        t.cal.SingleSelectionCount = c.count;
        t.cal.ArbitrarySelectionMode = c.arbitrary;
        t.active = c.active;
        play(t, c.steps);
        EXPECT_EQ(t.selectedDays(), c.after);
        EXPECT_EQ(t.changed, c.changed);
        // Whatever happened, the cells' flags show the selection after the next paint.
        t.paint();
        EXPECT_EQ(t.flaggedSelected(), t.cellsOfSelectedDays());
    }
}

TEST(CalendarMouse, HoverAndDragHighlight)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        Days highlighted;
        bool single = false;
        int64_t count = 0;
        int month = 3;
        int year = 2024;
        // While inactive, hovering highlights nothing, but a press still highlights its cell.
        // During a drag the highlight is the dragged run, and the release clears it.
        bool active = true;
    };
    // The highlight is the pointer's cell, or count cells from it in single mode, cut at the
    // grid's end. The day bar, the title or leaving clears it. Coming back onto the same cell
    // after leaving, or after a point with no cell, shows nothing, because LastOverCell still
    // names that cell. After the day bar that value was cleared, so the highlight returns.
    const Case cases[] = {
        {"the day under the pointer", {move(cell(1, 3))}, {"1,3"}},
        {"follows the pointer", {move(cell(1, 3)), move(cell(4, 4))}, {"4,4"}},
        {"a week from the day", {move(cell(1, 3))}, TestCalendar::cells(1, 3, 7), true, 7},
        {"a week cut at the grid's end",
         {move(cell(4, 3))},
         TestCalendar::cells(4, 3, 4),
         true,
         7,
         2,
         2015},
        {"cleared in the day bar", {move(cell(1, 3)), move(kDayBar)}, {}},
        {"a week cleared in the day bar", {move(cell(1, 3)), move(kDayBar)}, {}, true, 7},
        {"cleared in the title", {move(cell(0, 0)), move(kTitle)}, {}},
        {"cleared when the pointer leaves", {move(cell(1, 3)), leave()}, {}},
        {"a week cleared when the pointer leaves", {move(cell(1, 3)), leave()}, {}, true, 7},
        {"not shown again on the same day after leaving",
         {move(cell(1, 3)), leave(), move(cell(1, 3))},
         {}},
        {"shown again on another day", {move(cell(1, 3)), leave(), move(cell(1, 4))}, {"1,4"}},
        {"not shown again after a point with no cell",
         {move(cell(1, 6)), move(kRightOfGrid), move(cell(1, 6))},
         {}},
        {"shown again after the day bar",
         {move(cell(1, 3)), move(kDayBar), move(cell(1, 3))},
         {"1,3"}},
        {"nothing while the window is inactive", {move(cell(1, 3))}, {}, false, 0, 3, 2024, false},
        {"the run being dragged",
         {move(cell(1, 3)), down(cell(1, 3)), drag(cell(0, 5))},
         TestCalendar::cells(0, 5, 6)},
        {"a press highlights its day in an inactive window",
         {down(cell(2, 2))},
         {"2,2"},
         false,
         0,
         3,
         2024,
         false},
        {"the highlight is committed by the release", click(1, 3), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t;
        t.show(c.month, c.year);
        t.cal.SingleSelection = c.single;
        t.cal.SingleSelectionCount = c.count;
        t.active = c.active;
        play(t, c.steps);
        // highlighted() gives the keys of the highlighted cells as they stand after the last step.
        EXPECT_EQ(t.highlighted(), c.highlighted);
    }
}

TEST(CalendarMouse, HoverStateFollowsThePointer)
{
    TestCalendar t;
    t.show(3, 2024);
    play(t, {move(cell(1, 3))});
    EXPECT_EQ(t.cal.LastOverCell(), "1,3");
    play(t, {move(kRightOfGrid)});
    EXPECT_EQ(t.cal.LastOverCell(), "1,3"); // kept over a point with no cell
    play(t, {leave()});
    EXPECT_EQ(t.cal.LastOverCell(), "1,3"); // kept when the pointer leaves
    play(t, {move(kDayBar)});
    // The day bar clears it, which is why a later hover over the same cell highlights again.
    EXPECT_EQ(t.cal.LastOverCell(), "");

    // The press remembers its cell until the release commits.
    const auto [x, y] = t.centre(2, 2);
    t.cal.MouseMove(x, y);
    ASSERT_TRUE(t.cal.MouseDown(x, y));
    // MouseDownCell holds the pressed key between MouseDown and MouseUp.
    EXPECT_EQ(t.cal.MouseDownCell(), "2,2");
    t.cal.MouseUp(x, y);
    EXPECT_EQ(t.cal.MouseDownCell(), "");

    // A Command-click toggle keeps it.
    t.cal.ArbitrarySelectionMode = true;
    play(t, click(3, 3, true));
    EXPECT_EQ(t.cal.MouseDownCell(), "3,3");
}

TEST(CalendarMouse, ArrowsStepTheMonthOnRelease)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int month, year;
        int monthChanged;
    };
    // The release point chooses the step. Pressed on the left arrow and released on the right
    // steps forward. A release on the title between the arrows, or on a cell, steps nothing, and a
    // press that began on the title never steps. Three steps back from March 2024 reach December
    // 2023.
    const Case cases[] = {
        {"left arrow", {down(kLeftArrow), up(kLeftArrow)}, 2, 2024, 1},
        {"right arrow", {down(kRightArrow), up(kRightArrow)}, 4, 2024, 1},
        {"pressed left, released right", {down(kLeftArrow), up(kRightArrow)}, 4, 2024, 1},
        {"released on the title between the arrows", {down(kLeftArrow), up(kTitle)}, 3, 2024, 0},
        {"released outside the title", {down(kRightArrow), up(cell(1, 1))}, 3, 2024, 0},
        {"pressed on the title, released on an arrow", {down(kTitle), up(kLeftArrow)}, 3, 2024, 0},
        {"three clicks back across the year",
         {down(kLeftArrow), up(kLeftArrow), down(kLeftArrow), up(kLeftArrow), down(kLeftArrow),
          up(kLeftArrow)},
         12,
         2023,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCalendar t;
        t.show(3, 2024);
        t.select({"2024-03-06"});
        play(t, c.steps);
        EXPECT_EQ(t.cal.GetMonth(), c.month);
        EXPECT_EQ(t.cal.GetYear(), c.year);
        EXPECT_EQ(t.monthChanged, c.monthChanged);
        EXPECT_EQ(t.changed, 0);
        EXPECT_EQ(t.selectedDays(), Days({"2024-03-06"})); // moving months keeps the selection
    }

    // With the arrows hidden a press on their place is a press on the title.
    TestCalendar t;
    t.show(3, 2024);
    // With NavigationBarVisible false the left-arrow spot lies in the title zone, so the press
    // counts as a title press.
    t.cal.NavigationBarVisible = false;
    t.cal.TitleVisible = true;
    play(t, {down(kLeftArrow), up(kLeftArrow)});
    EXPECT_EQ(t.cal.GetMonth(), 3);
    EXPECT_EQ(t.monthChanged, 0);
}

TEST(CalendarMouse, ContextualClickReportsTheCell)
{
    TestCalendar t;
    t.show(3, 2024);
    const auto [x, y] = t.centre(1, 3);
    // A contextual press is never taken, so MouseDown returns false. On a cell it still reports
    // the cell key and the press coordinates once through shortcutClicks.
    EXPECT_FALSE(t.cal.MouseDown(x, y, true));
    ASSERT_EQ(t.shortcutClicks.size(), 1u);
    EXPECT_EQ(std::get<0>(t.shortcutClicks[0]), "1,3");
    EXPECT_EQ(std::get<1>(t.shortcutClicks[0]), x);
    EXPECT_EQ(std::get<2>(t.shortcutClicks[0]), y);

    // Off the cells nothing is reported.
    for (const Spot& s : {kTitle, kLeftArrow, kDayBar, kDayBarEdge, kRightOfGrid}) {
        const auto [sx, sy] = where(t, s);
        EXPECT_FALSE(t.cal.MouseDown(sx, sy, true));
    }
    EXPECT_EQ(t.shortcutClicks.size(), 1u);
    EXPECT_EQ(t.changed, 0);
}

TEST(CalendarMouse, FocusIsTakenOnlyWhenAccepted)
{
    int focused = 0;
    TestCalendar t;
    t.show(3, 2024);
    // SetFocus is replaced by a counter so the test sees each focus request.
    t.cal.canvas.SetFocus = [&focused] { ++focused; };
    const auto [x, y] = t.centre(1, 1);
    // With AcceptFocus still false the press requests no focus.
    t.cal.MouseDown(x, y);
    EXPECT_EQ(focused, 0);
    t.cal.AcceptFocus = true;
    const int refreshes = t.refreshed;
    t.cal.MouseDown(x, y);
    EXPECT_EQ(focused, 1);
    // Taking focus also triggers a refresh, counted by refreshed.
    EXPECT_GT(t.refreshed, refreshes);
}
