/*
 * Tests CalSelectWindow, a frameless 150 by 150 calendar picker. The checks cover its fixed look,
 * how a clicked day or Escape ends it, and how it is kept inside the free area of the primary
 * screen. openPicker runs the window modally through ShowModal::Within. A ReportWindowDriver's
 * picker callback carries out the test's steps while the window is shown, and openPicker returns
 * the dialog result.
 */
#include "ReportWindowDriver.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace {

// Opens a picker on `day` at `place` through ShowModal, runs `step` in it and answers the
// window's result.
int openPicker(const std::shared_ptr<Date>& day, QPoint place,
               const std::function<void(CalSelectWindow&)>& step)
{
    ReportWindowDriver driver;
    // The driver's picker callback is what acts inside the window during the modal run.
    driver.picker = step;
    CalSelectWindow window;
    // The window gets the caller's shared Date, so a chosen day is written into the opener's own
    // object.
    window.Selection = day;
    window.setPlace(place);
    ShowModal::Within(window, nullptr);
    return window.result();
}

} // namespace

TEST(CalSelectWindow, IsACalendarWithoutTitleBar)
{
    CalSelectWindow window;
    EXPECT_EQ(window.size(), QSize(150, 150));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowTitle().isEmpty());
    const KXCalendarControl* cal = window.SelDate();
    EXPECT_EQ(cal->geometry(), QRect(0, 0, 150, 150));
    EXPECT_TRUE(cal->SingleSelection());
    EXPECT_FALSE(cal->ArbitrarySelectionMode());
    EXPECT_TRUE(cal->TitleVisible() && cal->DayBarVisible() && cal->NavigationBarVisible());
    EXPECT_FALSE(cal->BorderVisible());
    EXPECT_EQ(cal->BackgroundColor(), QColor(234, 234, 234));
    EXPECT_EQ(cal->TextFont(), "SmallSystem");
    EXPECT_EQ(cal->focusPolicy(), Qt::NoFocus);
}

TEST(CalSelectWindow, AClickedDayIsWrittenIntoTheOpenersDate)
{
    // A fixed clock, in a month other than the one shown, makes the checks independent of the day
    // the test runs.
    ScopedClock clock(Date(2024, 6, 20, 9, 30, 0).TotalSeconds());
    auto day = std::make_shared<Date>(2024, 3, 28, 15, 45, 0);
    const std::shared_ptr<Date> openersOwn = day;
    const int result = openPicker(day, QPoint(100, 100), [](CalSelectWindow& w) {
        // The month of the date handed over, with no day selected.
        EXPECT_EQ(w.SelDate()->GetMonth(), 3);
        EXPECT_EQ(w.SelDate()->GetYear(), 2024);
        // The month of the handed date is shown, but its day is not selected in advance.
        EXPECT_FALSE(w.SelDate()->isDateSelected(Date(2024, 3, 28)));
        ui::clickDay(w.SelDate(), Date(2024, 3, 12));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The same Date object is kept and changed in place, not swapped for a new one.
    EXPECT_EQ(openersOwn.get(), day.get());
    // SQLDate compares the date alone; the time of day is not checked here.
    EXPECT_EQ(openersOwn->SQLDate(), "2024-03-12");
}

TEST(CalSelectWindow, EscapeAfterBrowsingChangesNothing)
{
    auto day = std::make_shared<Date>(2024, 3, 28, 15, 45, 0);
    const int result = openPicker(day, QPoint(100, 100), [](CalSelectWindow& w) {
        ui::clickNextMonth(w.SelDate());
        EXPECT_EQ(w.SelDate()->GetMonth(), 4);
        // Escape rejects the picker, and browsing to April must leave the date, time included, as
        // it was.
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(day->SQLDateTime(), "2024-03-28 15:45:00");
}

TEST(CalSelectWindow, StaysWithinTheFirstScreen)
{
    // right and bottom are one past the area's last column and row, so right - 150 puts the
    // 150-wide window flush with the edge.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int right = area.x() + area.width();
    const int bottom = area.y() + area.height();
    const struct
    {
        const char* what;
        QPoint asked;
        QPoint shown;
    } cases[] = {
        {"room enough", {right - 150, bottom - 150}, {right - 150, bottom - 150}},
        {"past the right edge", {right - 20, 40}, {right - 150, 40}},
        {"past the bottom", {40, bottom - 1}, {40, bottom - 150}},
        {"past both", {right + 500, bottom + 500}, {right - 150, bottom - 150}},
        // Moved right or down as well: the whole window stays within reach.
        {"left of the screen", {area.x() - 30, 40}, {area.x(), 40}},
        {"above the screen", {40, area.y() - 30}, {40, area.y()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPoint shown;
        // The step reads where the window was shown and then rejects it at once, ending the modal
        // run.
        openPicker(std::make_shared<Date>(2024, 3, 1), c.asked, [&shown](CalSelectWindow& w) {
            shown = w.pos();
            w.reject();
        });
        EXPECT_EQ(shown, c.shown);
    }
}
