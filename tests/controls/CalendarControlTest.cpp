#include "CalendarPlacement.h"
#include "ControlTest.h"

#include "controls/KXCalendarControl.h"
#include "platform/Clock.h"
#include "support/PaletteSupport.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace controltest;

namespace {

const QColor kBackground(234, 234, 234);
const QColor kHighlighted(204, 204, 204);
const QColor kSelected(60, 118, 192);

// The calendar as the main window places it, 182 x 190 in a window of its own, open and
// showing March 2024 (six weeks, from 25 February to 6 April). The clock stands at
// 15 May 2024.
class CalendarControlTest : public ::testing::Test
{
protected:
    CalendarControlTest() : clock(Date(2024, 5, 15, 10, 30).TotalSeconds())
    {
        window.resize(240, 240);
        cal = placeCalendar(&window, QRect(20, 20, 182, 190));
        cal->ShowMonth(3, 2024);
        EXPECT_TRUE(showActive(window));
        image = shot(*cal);
    }

    const KXCalendarModel& m() const { return cal->model(); }
    QPoint centre(int row, int column) const
    {
        return QPoint(column * m().CellWidth() + m().CellWidth() / 2,
                      m().TitleHeight() + m().DayBarHeight() + row * m().CellHeight() +
                          m().CellHeight() / 2);
    }
    // The top-left corner of a cell's square.
    QPoint square(int row, int column) const
    {
        return QPoint(column * m().CellWidth() + m().CellMargin(),
                      m().TitleHeight() + m().DayBarHeight() + row * m().CellHeight() +
                          m().CellMargin());
    }
    QColor squareColour(int row, int column)
    {
        image = shot(*cal);
        return at(image, square(row, column).x() + 1, square(row, column).y() + 1);
    }
    QImage squareImage(int row, int column)
    {
        image = shot(*cal);
        const int side = static_cast<int>(std::max(m().CellWidth(), m().CellHeight()) -
                                          2 * m().CellMargin() - 2);
        return image.copy(QRect(square(row, column), QSize(side, side)));
    }
    QImage cellImage(int row, int column)
    {
        image = shot(*cal);
        return image.copy(
            column * m().CellWidth(),
            static_cast<int>(m().TitleHeight() + m().DayBarHeight() + row * m().CellHeight()),
            static_cast<int>(m().CellWidth()), static_cast<int>(m().CellHeight()));
    }

    ScopedClock clock;
    QWidget window;
    KXCalendarControl* cal = nullptr;
    QImage image;
};

// Whether some pixel of the picture is close to white.
bool hasWhite(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c(picture.pixel(x, y));
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(CalendarControlOpenTest, OpensOnceShowingJanuary2003)
{
    KXCalendarControl cal;
    QSignalSpy opened(&cal, &KXCalendarControl::Open);
    cal.open();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(cal.GetMonth(), 1);
    EXPECT_EQ(cal.GetYear(), 2003);

    // An owner that opened the calendar and set it up keeps its month when it is shown.
    cal.ShowMonth(5, 2024);
    cal.highlightRange(Date(2024, 5, 2), 1);
    ASSERT_TRUE(showActive(cal));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(cal.GetMonth(), 5);
    EXPECT_EQ(cal.GetSelectionRunLength(), 1);
}

TEST(CalendarControlOpenTest, OpensAtItsFirstShowing)
{
    KXCalendarControl cal;
    QSignalSpy opened(&cal, &KXCalendarControl::Open);
    cal.resize(182, 190);
    ASSERT_TRUE(showActive(cal));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(cal.GetMonth(), 1);
    EXPECT_EQ(cal.GetYear(), 2003);
}

TEST_F(CalendarControlTest, LayoutIsMeasuredWithTheFontsOfItsSettings)
{
    // "SmallSystem" is the application's font two points smaller.
    QFont small = QApplication::font();
    small.setPointSizeF(small.pointSizeF() - 2);
    const int64_t band = static_cast<int64_t>(std::trunc(QFontMetricsF(small).height() + 6));
    EXPECT_EQ(m().TitleHeight(), band);
    EXPECT_EQ(m().DayBarHeight(), band);
    EXPECT_EQ(m().CellWidth(), 26);
    EXPECT_EQ(m().CellHeight(), (190 - 2 * band) / 6);

    // A larger title font makes a higher title band; an empty one is the system font.
    cal->setTitleFontSize(30);
    shot(*cal);
    EXPECT_GT(m().TitleHeight(), band + 10);
    cal->setTitleFontSize(0);
    cal->setTitleFont(QString());
    shot(*cal);
    EXPECT_EQ(cal->TitleFont(), QStringLiteral("System"));
    EXPECT_EQ(m().TitleHeight(),
              static_cast<int64_t>(std::trunc(QFontMetricsF(QApplication::font()).height() + 6)));
}

TEST_F(CalendarControlTest, PaintsBandsAndCellsInTheirColours)
{
    const int t = static_cast<int>(m().TitleHeight());
    const int d = static_cast<int>(m().DayBarHeight());
    const QColor face = cal->palette().color(QPalette::Button);
    const QColor text = cal->palette().color(QPalette::WindowText);

    EXPECT_EQ(at(image, 1, 1), face) << "left arrow square";
    EXPECT_EQ(at(image, 181 - 1, 1), face) << "right arrow square";
    EXPECT_EQ(at(image, t + 2, 1), face) << "title band";
    // The arrows point outwards from the middle of their squares.
    EXPECT_EQ(at(image, t / 2, t / 2), text);
    EXPECT_EQ(at(image, 182 - t / 2, t / 2), text);
    EXPECT_EQ(at(image, 2, t + 1), QColor(204, 204, 204)) << "day bar";
    EXPECT_EQ(at(image, 1, t + d + 1), kBackground) << "between the squares";
    EXPECT_EQ(squareColour(2, 3), kBackground) << "a day neither selected nor highlighted";
}

TEST_F(CalendarControlTest, SelectedDaysShowBlueSquaresWithWhiteNumbersInTheirMonth)
{
    // 27 February (row 0, column 2) lies in the month before; 12 March is row 2, column 2.
    cal->highlightRange(Date(2024, 2, 27), 1);
    cal->highlightRange(Date(2024, 3, 12), 1);
    EXPECT_EQ(cal->GetMonth(), 3);
    EXPECT_EQ(squareColour(0, 2), kSelected);
    EXPECT_EQ(squareColour(2, 2), kSelected);
    EXPECT_TRUE(hasWhite(squareImage(2, 2))) << "a selected day of the month: white number";
    EXPECT_FALSE(hasWhite(squareImage(0, 2))) << "a selected day of another month: grey number";

    // Under the pointer a selected day shows the highlight, and its number is not white.
    move(cal, centre(2, 2));
    EXPECT_EQ(squareColour(2, 2), kHighlighted);
    EXPECT_FALSE(hasWhite(squareImage(2, 2)));
}

TEST(CalendarControlPaletteTest, TextsReadUnderALightAndADarkPalette)
{
    // The squares and the day bar have fixed colours: their numbers and letters keep theirs
    // whatever the desktop's theme (under the light palette these are the colours the calendar
    // always had). The title band takes the palette's button colour and the title its text
    // colour, so the title reads in both too.
    const palettetest::ScopedAliasedFont aliased;
    for (const auto& p : palettetest::LightAndDarkPalettes()) {
        SCOPED_TRACE(p.name);
        palettetest::ScopedApplicationPalette applied(p.palette);
        QWidget window;
        window.resize(240, 240);
        KXCalendarControl* cal = placeCalendar(&window, QRect(20, 20, 182, 190));
        cal->ShowMonth(3, 2024);
        // 12 March (row 2, column 2) plain, 13 March highlighted, 14 March selected.
        cal->highlightRange(Date(2024, 3, 14), 1);
        ASSERT_TRUE(showActive(window));
        cal->highlightCellRange(QStringLiteral("2,3"), 1);
        const QImage image = shot(*cal);
        const KXCalendarModel& m = cal->model();
        const auto squareAt = [&](int row, int column) {
            const int side =
                static_cast<int>(std::max(m.CellWidth(), m.CellHeight()) - 2 * m.CellMargin() - 2);
            return image.copy(static_cast<int>(column * m.CellWidth() + m.CellMargin()),
                              static_cast<int>(m.TitleHeight() + m.DayBarHeight() +
                                               row * m.CellHeight() + m.CellMargin()),
                              side, side);
        };
        const int t = static_cast<int>(m.TitleHeight());
        const struct
        {
            const char* what;
            QImage picture;
            QColor text, background;
        } texts[] = {
            {"a day", squareAt(2, 2), Qt::black, kBackground},
            {"a highlighted day", squareAt(2, 3), Qt::black, kHighlighted},
            {"a selected day", squareAt(2, 4), Qt::white, kSelected},
            {"the title", image.copy(t, 0, 182 - 2 * t, t), p.palette.color(QPalette::WindowText),
             p.palette.color(QPalette::Button)},
        };
        for (const auto& text : texts) {
            SCOPED_TRACE(text.what);
            palettetest::ExpectReadableText(text.picture, text.text, text.background);
        }
    }
}

TEST_F(CalendarControlTest, MarkedDayIsUnderlinedAlone)
{
    const QImage plain = cellImage(2, 2);
    const QImage next = cellImage(2, 3);
    cal->MarkDate(Date(2024, 3, 12), true);
    EXPECT_NE(cellImage(2, 2), plain);
    EXPECT_EQ(cellImage(2, 3), next);
    cal->ResetMarkedDates(true);
    EXPECT_EQ(cellImage(2, 2), plain);
}

TEST_F(CalendarControlTest, FrameIsDrawnWhenVisible)
{
    EXPECT_EQ(at(image, 0, 100), kBackground);
    cal->setBorderColor(QColor(200, 0, 0));
    cal->setBorderVisible(true);
    image = shot(*cal);
    EXPECT_EQ(at(image, 0, 100), QColor(200, 0, 0));
    EXPECT_EQ(at(image, 181, 100), QColor(200, 0, 0));
    EXPECT_EQ(at(image, 100, 188), QColor(200, 0, 0));
}

TEST_F(CalendarControlTest, HoverHighlightsTheDayUnderThePointer)
{
    move(cal, centre(2, 3));
    EXPECT_EQ(squareColour(2, 3), kHighlighted);
    // Leaving the control clears it.
    move(&window, QPoint(230, 230));
    EXPECT_EQ(squareColour(2, 3), kBackground);
}

TEST_F(CalendarControlTest, ClickSelectsOneDayAndReportsIt)
{
    QSignalSpy changed(cal, &KXCalendarControl::Changed);
    cal->highlightRange(Date(2024, 3, 20), 3);
    click(cal, centre(2, 3)); // 13 March
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cal->GetSelectionRunLength(), 1);
    EXPECT_TRUE(cal->isDateSelected(Date(2024, 3, 13, 23, 59)));
    EXPECT_EQ(squareColour(2, 3), kSelected);
}

TEST_F(CalendarControlTest, DragSelectsTheRunBetweenPressAndRelease)
{
    struct Case
    {
        QPoint from, to;
    };
    // From row 1, column 3 (6 March) back to row 0, column 5 (1 March), and the other way.
    for (const bool backwards : {true, false}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        QSignalSpy changed(cal, &KXCalendarControl::Changed);
        const QPoint a = backwards ? centre(1, 3) : centre(0, 5);
        const QPoint b = backwards ? centre(0, 5) : centre(1, 3);
        press(cal, a);
        move(cal, b);
        release(cal, b);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(cal->GetSelectionRunLength(), 6);
        EXPECT_EQ(cal->GetSelectionRunDate().SQLDate(), QStringLiteral("2024-03-01"));
        EXPECT_TRUE(cal->isDateSelected(Date(2024, 3, 6)));
        EXPECT_FALSE(cal->isDateSelected(Date(2024, 3, 7)));
    }
}

TEST_F(CalendarControlTest, DragOffTheGridSelectsThePressedDay)
{
    press(cal, centre(2, 3));
    move(cal, centre(1, 4));
    move(&window, QPoint(cal->x() + 90, cal->y() + 200)); // below the calendar
    release(&window, QPoint(cal->x() + 90, cal->y() + 200));
    EXPECT_EQ(cal->GetSelectionRunLength(), 1);
    EXPECT_TRUE(cal->isDateSelected(Date(2024, 3, 13)));
}

TEST_F(CalendarControlTest, ArrowsStepTheMonth)
{
    const int t = static_cast<int>(m().TitleHeight());
    const QPoint left(t / 2, t / 2);
    const QPoint right(182 - t / 2, t / 2);
    const QPoint title(91, t / 2);
    struct Case
    {
        const char* name;
        QPoint pressAt, releaseAt;
        int month, year, monthChanged;
    };
    const Case cases[] = {
        {"right arrow", right, right, 4, 2024, 1},
        {"left arrow", left, left, 3, 2024, 1},
        {"left arrow released on the right one", left, right, 4, 2024, 1},
        {"title", title, title, 4, 2024, 0},
        {"arrow released on the title", right, title, 4, 2024, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy monthChanged(cal, &KXCalendarControl::MonthChanged);
        QSignalSpy changed(cal, &KXCalendarControl::Changed);
        press(cal, c.pressAt);
        release(cal, c.releaseAt);
        EXPECT_EQ(cal->GetMonth(), c.month);
        EXPECT_EQ(cal->GetYear(), c.year);
        EXPECT_EQ(monthChanged.count(), c.monthChanged);
        EXPECT_EQ(changed.count(), 0);
    }
    // The grid follows at the next paint: the first cell of April 2024 is 31 March.
    shot(*cal);
    EXPECT_EQ(m().DayMatrix().value(0, 0).SQLDate(), QStringLiteral("2024-03-31"));
}

TEST_F(CalendarControlTest, ContextClickReportsTheCellAndLeavesTheSelection)
{
    cal->highlightRange(Date(2024, 3, 4), 1);
    cal->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy shortcut(cal, &KXCalendarControl::ShortcutMenuClick);
    QSignalSpy menu(cal, &QWidget::customContextMenuRequested);
    QSignalSpy changed(cal, &KXCalendarControl::Changed);
    const QPoint p = centre(2, 3);
    click(cal, p, Qt::RightButton);
    ASSERT_EQ(shortcut.count(), 1);
    EXPECT_EQ(shortcut.at(0).at(0).toString(), QStringLiteral("2,3"));
    EXPECT_EQ(shortcut.at(0).at(1).toLongLong(), p.x());
    EXPECT_EQ(shortcut.at(0).at(2).toLongLong(), p.y());
    EXPECT_EQ(menu.count(), 1) << "the owner's context menu is asked for";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(cal->GetSelectionRunLength(), 1);
    EXPECT_TRUE(cal->isDateSelected(Date(2024, 3, 4)));
}

TEST_F(CalendarControlTest, TheContextMenuTakesTheHoverHighlightAway)
{
    // The owner's menu, as the main window builds it: one command that opens a window of its
    // own (the editor) which then closes, or the menu left with Escape. A week (from Monday
    // 4 March, row 1) is selected and the pointer hovers over Thursday 7 March, so that the
    // hover covers selected days. The chosen item lies over Friday 8 March: as the menu closes,
    // the pointer is over the calendar there, before the editor takes the activation.
    struct Case
    {
        const char* name;
        bool week;
        bool command;
    };
    const Case cases[] = {
        {"week view, a command chosen", true, true},
        {"week view, the menu left", true, false},
        {"day view, a command chosen", false, true},
        {"day view, the menu left", false, false},
    };
    cal->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu menu;
    QWidget editor;
    editor.resize(100, 60);
    QAction* newTime = menu.addAction(QStringLiteral("New Time"));
    QObject::connect(newTime, &QAction::triggered, &editor, [this, &editor] {
        move(cal, centre(1, 5));
        ASSERT_TRUE(showActive(editor));
        editor.close();
    });
    QObject::connect(cal, &QWidget::customContextMenuRequested, &menu,
                     [this, &menu](QPoint p) { menu.popup(cal->mapToGlobal(p)); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cal->setSingleSelection(c.week);
        cal->setSingleSelectionCount(c.week ? 7 : 1);
        cal->highlightRange(Date(2024, 3, 4), 7);
        ASSERT_TRUE(showActive(window));
        move(cal, centre(0, 0));
        move(cal, centre(1, 4));
        ASSERT_EQ(squareColour(1, 4), kHighlighted);

        click(cal, centre(1, 4), Qt::RightButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        if (c.command) {
            menu.setActiveAction(newTime);
            QTest::keyClick(&menu, Qt::Key_Return);
        } else {
            QTest::keyClick(&menu, Qt::Key_Escape);
        }
        ASSERT_TRUE(menu.isHidden());
        ASSERT_TRUE(showActive(window));

        for (int64_t row = 0; row < m().DayHighlightMatrix().Rows(); ++row) {
            for (int64_t column = 0; column < m().DayHighlightMatrix().Columns(); ++column) {
                EXPECT_FALSE(m().DayHighlightMatrix().value(row, column))
                    << "row " << row << ", column " << column;
            }
        }
        for (const QPoint cell : {QPoint(1, 1), QPoint(4, 1), QPoint(6, 1), QPoint(0, 2)}) {
            EXPECT_EQ(squareColour(cell.y(), cell.x()), kSelected) << "column " << cell.x();
        }
        EXPECT_EQ(squareColour(2, 1), kBackground);
    }
}

TEST_F(CalendarControlTest, AnswersTimeListsAsADateSelection)
{
    cal->highlightRange(Date(2024, 3, 30), 3);
    const DateSelection& selection = *cal;
    EXPECT_TRUE(selection.isDateSelected(Date(2024, 4, 1, 8, 0)));
    EXPECT_FALSE(selection.isDateSelected(Date(2024, 4, 2)));
}
