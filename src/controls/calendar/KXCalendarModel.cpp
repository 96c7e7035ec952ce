/*
 * Keeps a month calendar's state and logic apart from its painting: the day grid, the hit zones,
 * the selected and marked days, and the highlight that the mouse moves. Layout runs at each paint.
 * It measures the bands, rebuilds the grid through createCellArray and sets the cell sizes that
 * FindCellAtPoint and the hit tests read, so hit testing always uses the sizes of the last paint.
 * Cells are named by "row,column" keys, which GetRow, GetColumn and cellOf parse back. The mouse
 * handlers move hover and drag highlights in mDayHighlightMatrix, and MouseUp turns them into the
 * selected set, which holds one entry per DayKey. Every repaint request and report goes through
 * raise.
 */
#include "KXCalendarModel.h"

#include "platform/SystemServices.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// One column per weekday; also the divisor that turns the larger cell side into the cell margin.
constexpr int64_t kColumns = 7;
constexpr double kSecondsPerDay = 86400.0;

// The key for a point that lies in no cell; cellOf rejects it because no grid contains row or
// column -1.
QString noCell()
{
    return QStringLiteral("-1,-1");
}

// The number that a text begins with, as a whole number truncated towards zero: blanks, an
// optional sign, digits with an optional fraction and exponent. 0 when the text does not begin
// with a number; values beyond the range of 64-bit integers are held at its ends.
int64_t leadingNumber(const QString& text)
{
    // Built once and reused; the anchor makes it match only at the start, so "x12" gives 0 while "
    // 12abc" gives 12.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    // The matched text is read as a double and cut towards zero: " -3.9e1," gives -39 and "7.99"
    // gives 7.
    const double value = std::trunc(match.captured(0).trimmed().toDouble());
    // Held below 2^63 (about 9.22e18) so that the conversion to int64_t below stays within the
    // type's range.
    constexpr double kLimit = 9.0e18;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kLimit) {
        return static_cast<int64_t>(kLimit);
    }
    if (value <= -kLimit) {
        return -static_cast<int64_t>(kLimit);
    }
    return static_cast<int64_t>(value);
}

} // namespace

void KXCalendarModel::setSize(int64_t width, int64_t height)
{
    mWidth = width;
    mHeight = height;
}

// No repaint is asked for here; the month set here shows at the next paint.
void KXCalendarModel::Open()
{
    mSelectedDates.Clear();
    mMarkedDates.clear();
    mYear = 2003;
    mMonth = 1;
    raise(events.Open);
}

void KXCalendarModel::Layout(const TextHeight& measure)
{
    const QString hash = QStringLiteral("#");
    // Every band is measured on a single "#"; with no measuring function the height is 0, and a
    // shown band is just its 6 pixels of padding.
    const auto heightOf = [&](const QString& font, int64_t size, double wrapWidth) {
        return measure ? measure(font, size, hash, wrapWidth) : 0.0;
    };

    // The title band is measured when either the title or the arrows are shown, because the arrows
    // sit in that band.
    if (TitleVisible || NavigationBarVisible) {
        if (TitleFont.isEmpty()) {
            TitleFont = QStringLiteral("System");
        }
        // Measured with a 100-pixel wrap, padded by 6, then cut to whole pixels: a measured 14.7
        // gives a band of 20.
        mTitleHeight =
            static_cast<int64_t>(std::trunc(heightOf(TitleFont, TitleFontSize, 100) + 6));
    } else {
        mTitleHeight = 0;
    }

    if (DayBarVisible) {
        if (DayBarFont.isEmpty()) {
            DayBarFont = QStringLiteral("System");
        }
        mDayBarHeight = static_cast<int64_t>(
            std::trunc(heightOf(DayBarFont, DayBarFontSize, static_cast<double>(mWidth)) + 6));
    } else {
        mDayBarHeight = 0;
    }

    // The grid is rebuilt first because the cell height depends on whether the month needs five or
    // six rows.
    createCellArray();
    const double rows = static_cast<double>(mDayMatrix.Rows());
    const double columns = static_cast<double>(mDayMatrix.Columns());
    // Example: a 300 by 250 control with bands of 20 and 20 and five rows gets cells of 42 by 42
    // (300/7 and 210/5, cut) and a margin of 42/7 = 6.
    mCellWidth = static_cast<int64_t>(std::trunc(static_cast<double>(mWidth) / columns));
    mCellHeight = static_cast<int64_t>(
        std::trunc(static_cast<double>(mHeight - mTitleHeight - mDayBarHeight) / rows));
    mCellMargin = std::max(mCellWidth, mCellHeight) / kColumns;
}

void KXCalendarModel::createCellArray()
{
    // The month and the day are set together: setting them one after the other would carry
    // the 31st of today's month over into the next month when the month shown is shorter.
    const Date now;
    // Each cell carries the current time of day; DayKey and SQLDate ignore it when days are
    // compared.
    Date first(mYear, mMonth, 1, now.Hour(), now.Minute(), now.Second());
    // Steps back to the Sunday that begins the first week: a month starting on a Wednesday
    // (weekday 4) starts the grid three days before its 1st.
    first.setDay(first.Day() - (first.DayOfWeek() - 1));

    // The cell 35 days after the grid's start opens a sixth row. It is needed only when that day
    // still belongs to the month, as for a 31-day month that begins on a Friday (the grid starts
    // five days earlier, so that cell is the 31st).
    Date sixthRow = first;
    sixthRow.setDay(first.Day() + 35);
    const int64_t rows = sixthRow.Month() == mMonth ? 6 : 5;

    mDayMatrix.Resize(rows, kColumns);
    mDaySelectedMatrix.Resize(rows, kColumns);
    mDayHighlightMatrix.Resize(rows, kColumns);

    Date day = first;
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < kColumns; ++column) {
            mDayMatrix.setValue(row, column, day);
            // The selected flags are copied from the selected set only when the grid is built, so
            // they follow the set only after a rebuild.
            mDaySelectedMatrix.setValue(row, column, SelectedDatesFound(day));
            day.setDay(day.Day() + 1);
        }
    }
}

QString KXCalendarModel::createCellString(int64_t row, int64_t column)
{
    return QStringLiteral("%1,%2").arg(row).arg(column);
}

// Reads the number before the first comma, or the whole key when there is none: "3,5" gives 3,
// "-1,-1" gives -1 and an empty key gives 0.
int64_t KXCalendarModel::GetRow(const QString& cellKey)
{
    const qsizetype comma = cellKey.indexOf(QLatin1Char(','));
    return leadingNumber(comma < 0 ? cellKey : cellKey.left(comma));
}

// Reads the number between the first and second commas: "3,5" gives 5, "1,2,9" gives 2, and a key
// without a comma gives 0.
int64_t KXCalendarModel::GetColumn(const QString& cellKey)
{
    const qsizetype first = cellKey.indexOf(QLatin1Char(','));
    if (first < 0) {
        return 0;
    }
    const qsizetype second = cellKey.indexOf(QLatin1Char(','), first + 1);
    return leadingNumber(second < 0 ? cellKey.mid(first + 1)
                                    : cellKey.mid(first + 1, second - first - 1));
}

QString KXCalendarModel::FindCellAtPoint(int64_t x, int64_t y) const
{
    // Cell sizes of 0 or less (before the first paint, or a control too small for its grid)
    // hold no cell.
    if (!isPointWithinCells(x, y) || mCellWidth <= 0 || mCellHeight <= 0) {
        return noCell();
    }
    // With bands of 20 and 20 and cells of 40 by 30, the point (100, 75) gives column 101/40 = 2
    // and row 36/30 = 1, the key "1,2".
    const double column = std::trunc((static_cast<double>(x) + 1) / mCellWidth);
    const double row = std::trunc(
        (static_cast<double>(y) - static_cast<double>(mTitleHeight + mDayBarHeight) + 1) /
        mCellHeight);
    // Points to the right of the last column or below the last row pass the zone test; they are
    // turned away here.
    if (row < 0 || row > mDayMatrix.Rows() - 1 || column < 0 || column > mDayMatrix.Columns() - 1) {
        return noCell();
    }
    return createCellString(static_cast<int64_t>(row), static_cast<int64_t>(column));
}

std::optional<Date> KXCalendarModel::findDateForCellAtPoint(int64_t x, int64_t y) const
{
    return FindDateForCell(FindCellAtPoint(x, y));
}

QString KXCalendarModel::FindCellForDate(const Date& date) const
{
    // Compares by day key, so a date finds its cell whatever its time of day; a miss gives the
    // empty text, not "-1,-1".
    const int64_t key = DayKey(date);
    for (int64_t row = 0; row < mDayMatrix.Rows(); ++row) {
        for (int64_t column = 0; column < mDayMatrix.Columns(); ++column) {
            if (DayKey(mDayMatrix.value(row, column)) == key) {
                return createCellString(row, column);
            }
        }
    }
    return QString();
}

std::optional<Date> KXCalendarModel::FindDateForCell(const QString& cellKey) const
{
    const std::optional<Cell> cell = cellOf(cellKey);
    if (!cell) {
        return std::nullopt;
    }
    return mDayMatrix.value(cell->row, cell->column);
}

bool KXCalendarModel::isPointWithinTitle(int64_t, int64_t y) const
{
    return y < mTitleHeight;
}

// The arrows are square zones at each end of the title band, as wide as the band is tall: with a
// width of 300 and a band of 20, x below 20 steps back and x above 280 steps forward.
bool KXCalendarModel::isPointWithinNavigation(int64_t x, int64_t y) const
{
    return NavigationBarVisible && y < mTitleHeight &&
           (x < mTitleHeight || x > mWidth - mTitleHeight);
}

// Both bounds are strict, so the pixel rows at y equal to the title height and to the title plus
// day-bar height belong to no zone, and a press on them is not taken.
bool KXCalendarModel::isPointWithinDayBar(int64_t, int64_t y) const
{
    return mTitleHeight < y && y < mTitleHeight + mDayBarHeight;
}

bool KXCalendarModel::isPointWithinCells(int64_t, int64_t y) const
{
    return y > mTitleHeight + mDayBarHeight;
}

bool KXCalendarModel::PointWithinCell(int64_t, int64_t, int64_t, int64_t) const
{
    return false;
}

QString KXCalendarModel::getLabelForMonth(int64_t month)
{
    static const char* const kNames[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    // Checked before indexing, so any value outside 1 to 12 gives the empty text instead of
    // reading past the table.
    if (month < 1 || month > 12) {
        return QString();
    }
    return QString::fromLatin1(kNames[month - 1]);
}

QString KXCalendarModel::getLabelForDayOfWeek(int64_t weekday)
{
    static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    if (weekday < 1 || weekday > 7) {
        return QString();
    }
    return QString::fromLatin1(kNames[weekday - 1]);
}

void KXCalendarModel::ShowMonth(int64_t month, int64_t year)
{
    // The calendar's own date arithmetic carries a month outside 1 to 12 into the year (and
    // holds absurd years at the ends of the dates' range), so GetMonth stays within 1 to 12
    // and the grid always matches the month and year reported.
    const Date first(year, month, 1);
    mYear = first.Year();
    mMonth = first.Month();
    Draw();
}

void KXCalendarModel::DoNavigationClick(int64_t x, int64_t)
{
    // Example: December 2003 with a click in the right arrow shows January 2004. A click between
    // the arrows changes nothing but still repaints, and MonthChanged is raised only when the
    // month moved.
    const int64_t previous = mMonth;
    if (x > mWidth - mTitleHeight) {
        ++mMonth;
        if (mMonth > 12) {
            mMonth = 1;
            ++mYear;
        }
    } else if (x < mTitleHeight) {
        --mMonth;
        if (mMonth < 1) {
            mMonth = 12;
            --mYear;
        }
    }
    Draw();
    if (mMonth != previous) {
        raise(events.MonthChanged);
    }
}

void KXCalendarModel::DoClickTitleBar(int64_t, int64_t)
{
}

void KXCalendarModel::DoClickDayBar(int64_t, int64_t)
{
}

void KXCalendarModel::DoContextualMenuClick(int64_t x, int64_t y)
{
    // Only a contextual click on a cell is reported; the owner gets the cell key and the click
    // position.
    const QString key = FindCellAtPoint(x, y);
    if (key != noCell() && events.ShortcutMenuClick) {
        events.ShortcutMenuClick(key, x, y);
    }
}

void KXCalendarModel::Draw()
{
    raise(canvas.Invalidate);
}

int64_t KXCalendarModel::DayKey(const Date& date)
{
    // Floor rather than truncation keeps times below the zero of TotalSeconds on their own day: -1
    // second is day -1, not day 0.
    return static_cast<int64_t>(std::floor(date.TotalSeconds() / kSecondsPerDay));
}

void KXCalendarModel::SelectedDatesAdd(const Date& date)
{
    // Filed under its day key, so two times on the same day share one entry.
    mSelectedDates.setValue(DayKey(date), date);
}

void KXCalendarModel::SelectedDatesAddList(const DateDictionary& dates)
{
    // The given keys are not read; each date is filed by its day, and one repaint follows the
    // whole list.
    dates.ForEach([this](const int64_t&, const Date& date) { SelectedDatesAdd(date); });
    Draw();
}

void KXCalendarModel::SelectedDatesRemove(const Date& date)
{
    mSelectedDates.Remove(DayKey(date));
}

bool KXCalendarModel::SelectedDatesFound(const Date& date) const
{
    return mSelectedDates.HasKey(DayKey(date));
}

bool KXCalendarModel::isDateSelected(const Date& date) const
{
    return SelectedDatesFound(date);
}

KXCalendarModel::DateDictionary KXCalendarModel::SelectedDatesCopy() const
{
    DateDictionary copy;
    mSelectedDates.ForEach(
        [&copy](const int64_t&, const Date& date) { copy.setValue(DayKey(date), date); });
    return copy;
}

Date KXCalendarModel::GetSelectionRunDate() const
{
    // Scans the whole set for its smallest date; an empty set gives the default Date.
    std::optional<Date> earliest;
    mSelectedDates.ForEach([&earliest](const int64_t&, const Date& date) {
        if (!earliest || date < *earliest) {
            earliest = date;
        }
    });
    return earliest ? *earliest : Date();
}

int64_t KXCalendarModel::GetSelectionRunLength() const
{
    // Counts the selected days, whether or not they form a consecutive run.
    return static_cast<int64_t>(mSelectedDates.Count());
}

void KXCalendarModel::MarkDate(const Date& date, bool redraw)
{
    // Stored as the day's SQLDate text, so marking and lookup ignore the time of day.
    mMarkedDates.insert(date.SQLDate());
    if (redraw) {
        Draw();
    }
}

void KXCalendarModel::ResetMarkedDates(bool redraw)
{
    mMarkedDates.clear();
    if (redraw) {
        Draw();
    }
}

bool KXCalendarModel::isDateMarked(const Date& date) const
{
    return mMarkedDates.contains(date.SQLDate());
}

void KXCalendarModel::resetHighlightTable()
{
    mDayHighlightMatrix.Fill(false);
}

void KXCalendarModel::highlightCellRange(const QString& cellKey, int64_t count)
{
    const int64_t keyRow = GetRow(cellKey);
    const int64_t keyColumn = GetColumn(cellKey);
    // The key's cell and the next count - 1 cells in reading order; the run stops at the end
    // of the grid.
    int64_t counter = 1;
    // Every cell is cleared as it is passed. Example: key "1,5" with count 4 highlights (1,5),
    // (1,6), (2,0) and (2,1); a count of 0 or 1 highlights only the key cell, and a key outside
    // the grid leaves nothing highlighted.
    for (int64_t row = 0; row < mDayHighlightMatrix.Rows(); ++row) {
        for (int64_t column = 0; column < mDayHighlightMatrix.Columns(); ++column) {
            mDayHighlightMatrix.setValue(row, column, false);
            if (counter == 1) {
                if (row == keyRow && column == keyColumn) {
                    mDayHighlightMatrix.setValue(row, column, true);
                    counter = 2;
                }
            } else if (counter <= count) {
                mDayHighlightMatrix.setValue(row, column, true);
                ++counter;
            }
        }
    }
    Draw();
}

void KXCalendarModel::highlightCells(const QString& a, const QString& b)
{
    const int64_t rowA = GetRow(a);
    const int64_t columnA = GetColumn(a);
    const int64_t rowB = GetRow(b);
    const int64_t columnB = GetColumn(b);
    // When the pressed cell and the current cell are the same, only that cell is highlighted, and
    // it is repainted at once through Refresh instead of Draw.
    if (rowA == rowB && columnA == columnB) {
        resetHighlightTable();
        mDayHighlightMatrix.setValue(rowA, columnA, true);
        raise(canvas.Refresh);
        return;
    }
    // Cells compare in reading order: by row, then by column.
    const auto before = [](int64_t r1, int64_t c1, int64_t r2, int64_t c2) {
        return r1 < r2 || (r1 == r2 && c1 < c2);
    };
    // The two keys are put in reading order, so dragging backwards gives the same run as dragging
    // forwards.
    const bool bFirst = before(rowB, columnB, rowA, columnA);
    const Cell first = bFirst ? Cell{rowB, columnB} : Cell{rowA, columnA};
    const Cell last = bFirst ? Cell{rowA, columnA} : Cell{rowB, columnB};
    for (int64_t row = 0; row < mDayHighlightMatrix.Rows(); ++row) {
        for (int64_t column = 0; column < mDayHighlightMatrix.Columns(); ++column) {
            // Highlights every cell from first to last inclusive in reading order, a run across
            // weeks rather than a rectangle: from "3,2" to "1,4" it covers row 1 from column 4,
            // all of row 2 and row 3 up to column 2.
            mDayHighlightMatrix.setValue(row, column,
                                         !before(row, column, first.row, first.column) &&
                                             !before(last.row, last.column, row, column));
        }
    }
    Draw();
}

void KXCalendarModel::highlightRange(const Date& date, int64_t count)
{
    // The month is switched first so that the grid shown holds the start of the run.
    if (date.Year() != mYear || date.Month() != mMonth) {
        ShowMonth(date.Month(), date.Year());
    }
    // A count of 0 or less leaves the loop empty, so nothing is added.
    const int64_t days = std::min(count, kMaxRunLength);
    DateDictionary run;
    for (int64_t i = 0; i < days; ++i) {
        // Each day is the start date moved by whole days of seconds, so it keeps its time of day;
        // SelectedDatesAddList does not read the keys 0 to days - 1.
        run.setValue(i, Date::fromTotalSeconds(date.TotalSeconds() +
                                               static_cast<double>(i) * kSecondsPerDay));
    }
    // Clears the hover highlight. The grid's selected flags follow when the repaint that
    // SelectedDatesAddList asks for runs Layout and rebuilds the grid.
    resetHighlightTable();
    SelectedDatesAddList(run);
}

void KXCalendarModel::selectHighlightedCells()
{
    // Without the Command key in arbitrary mode the selection is replaced: the set is emptied, and
    // the highlighted cells of the grid become the new selection.
    const bool adding = commandKeyAdds();
    if (!adding) {
        mSelectedDates.Clear();
    }
    for (int64_t row = 0; row < mDayMatrix.Rows(); ++row) {
        for (int64_t column = 0; column < mDayMatrix.Columns(); ++column) {
            const bool highlighted = mDayHighlightMatrix.value(row, column);
            const Date date = mDayMatrix.value(row, column);
            if (adding) {
                if (highlighted) {
                    mDaySelectedMatrix.setValue(row, column, true);
                    SelectedDatesAdd(date);
                }
            } else {
                mDaySelectedMatrix.setValue(row, column, highlighted);
                if (highlighted) {
                    SelectedDatesAdd(date);
                } else {
                    SelectedDatesRemove(date);
                }
            }
            // The highlight is cleared cell by cell as it is committed, so afterwards the grid
            // shows only the selection.
            mDayHighlightMatrix.setValue(row, column, false);
        }
    }
    Draw();
    raise(events.Changed);
}

bool KXCalendarModel::MouseDown(int64_t x, int64_t y, bool contextualClick)
{
    // Cleared first, so drags and the release after a press that is not taken are ignored, even
    // when an earlier press was never released.
    mPressTaken = false;
    // A contextual click only reports the cell and is never taken.
    if (contextualClick) {
        DoContextualMenuClick(x, y);
        return false;
    }
    // Focus and an immediate repaint come before the hit tests, so with AcceptFocus set, every
    // other press on the control takes focus.
    if (AcceptFocus) {
        raise(canvas.SetFocus);
        raise(canvas.Refresh);
    }
    if (isPointWithinTitle(x, y)) {
        // The zone is recorded for MouseUp: a press on an arrow is navigation, and a press
        // elsewhere in the title band is the title bar.
        mMouseDownLoc =
            isPointWithinNavigation(x, y) ? MouseDownNavigationLoc() : MouseDownTitlebarLoc();
        mPressTaken = true;
        return true;
    }
    if (isPointWithinDayBar(x, y)) {
        mMouseDownLoc = MouseDownDaybarLoc();
        mPressTaken = true;
        return true;
    }
    // Set before the cell test; a press below the bands that hits no cell returns false, so the
    // recorded zone is never acted on.
    mMouseDownLoc = MouseDownSelectionLoc();
    const QString key = FindCellAtPoint(x, y);
    if (key == noCell()) {
        return false;
    }
    mMouseDownCell = key;
    // The release commits what is highlighted. A pressed cell that shows no hover highlight
    // (the window was not active, the pointer came back onto the cell it last hovered, or the
    // cell has just been clicked) is highlighted as hovering would have done, so that a click
    // selects the day under it instead of emptying the selection.
    if (!isHighlighted(key)) {
        hoverCell(key);
    }
    mPressTaken = true;
    return true;
}

void KXCalendarModel::MouseDrag(int64_t x, int64_t y)
{
    // Only a taken press that began on a cell drags; presses on the bands and presses that were
    // not taken do nothing here.
    if (!mPressTaken || mMouseDownLoc != MouseDownSelectionLoc()) {
        return;
    }
    const QString key = FindCellAtPoint(x, y);
    // Off the grid the highlight shrinks back to the pressed cell. In single selection the run
    // follows the pointer; otherwise it runs from the pressed cell to the cell under the pointer.
    if (key == noCell()) {
        highlightCellRange(mMouseDownCell, 1);
    } else if (SingleSelection) {
        highlightCellRange(key, SingleSelectionCount);
    } else {
        highlightCells(mMouseDownCell, key);
    }
}

void KXCalendarModel::MouseUp(int64_t x, int64_t y)
{
    if (!mPressTaken) {
        return;
    }
    mPressTaken = false;
    // A title-bar press (MouseDownTitlebarLoc) falls to the default case and does nothing on
    // release.
    switch (mMouseDownLoc) {
    case MouseDownNavigationLoc():
        if (isPointWithinTitle(x, y)) {
            // The arrow under the release decides, whichever arrow was pressed.
            if (isPointWithinNavigation(x, y)) {
                DoNavigationClick(x, y);
            } else {
                DoClickTitleBar(x, y);
            }
        }
        break;
    case MouseDownDaybarLoc():
        // The release must fall in the day bar too; a day-bar press that ends elsewhere does
        // nothing.
        if (isPointWithinDayBar(x, y)) {
            DoClickDayBar(x, y);
        }
        break;
    case MouseDownSelectionLoc(): {
        const std::optional<Cell> pressed = cellOf(mMouseDownCell);
        // The toggle needs arbitrary mode, the Command key, a pressed cell still in the grid and a
        // release on that same cell; any other release commits the highlight.
        if (commandKeyAdds() && pressed && FindCellAtPoint(x, y) == mMouseDownCell) {
            // A Command-click toggles the pressed day and reports nothing. The selected set
            // decides, not the cell's flag, which may predate the last change of the set.
            const Date date = mDayMatrix.value(pressed->row, pressed->column);
            const bool selected = !SelectedDatesFound(date);
            mDaySelectedMatrix.setValue(pressed->row, pressed->column, selected);
            if (selected) {
                SelectedDatesAdd(date);
            } else {
                SelectedDatesRemove(date);
            }
            mDayHighlightMatrix.setValue(pressed->row, pressed->column, false);
            Draw();
            break;
        }
        // Commits the highlight and forgets the pressed cell; the Command-click toggle above keeps
        // mMouseDownCell.
        selectHighlightedCells();
        mMouseDownCell.clear();
        break;
    }
    default:
        break;
    }
}

void KXCalendarModel::MouseMove(int64_t x, int64_t y)
{
    // An unset Active handler counts as inactive, so then no hover highlight is drawn.
    if (!canvas.Active || !canvas.Active()) {
        return;
    }
    // Leaving the cell area clears the hovered cell's highlight, and in single selection the whole
    // run.
    if (!isPointWithinCells(x, y) && !mLastOverCell.isEmpty()) {
        setHighlight(mLastOverCell, false);
        mLastOverCell.clear();
        Draw();
        if (SingleSelection) {
            resetHighlightTable();
            Draw();
        }
    }
    if (isPointWithinTitle(x, y) || isPointWithinDayBar(x, y)) {
        return;
    }
    const QString key = FindCellAtPoint(x, y);
    // A move within the cell hovered last needs no change and asks for no repaint.
    if (key == mLastOverCell) {
        return;
    }
    // The previous hover highlight is cleared only when its key still names a cell of the grid.
    if (cellOf(mLastOverCell)) {
        setHighlight(mLastOverCell, false);
        Draw();
    }
    // Off the grid the last hovered key is kept; on a cell it is replaced by the new one.
    if (key != noCell()) {
        if (SingleSelection) {
            highlightCellRange(key, SingleSelectionCount);
        } else {
            setHighlight(key, true);
            Draw();
        }
        mLastOverCell = key;
    }
}

// Clears the hover highlight but keeps mLastOverCell, so MouseMove ignores a return to that cell
// until the pointer has moved to another cell.
void KXCalendarModel::MouseExit()
{
    if (!mLastOverCell.isEmpty()) {
        setHighlight(mLastOverCell, false);
        Draw();
    }
    if (SingleSelection) {
        resetHighlightTable();
        Draw();
    }
}

std::optional<KXCalendarModel::Cell> KXCalendarModel::cellOf(const QString& cellKey) const
{
    // An empty key is rejected before parsing, because GetRow and GetColumn read it as "0,0",
    // which is a real cell.
    if (cellKey.isEmpty()) {
        return std::nullopt;
    }
    const Cell cell{GetRow(cellKey), GetColumn(cellKey)};
    // Keys are checked against the current grid, so a key taken from a six-row month names no cell
    // once a five-row grid is built.
    if (!mDayMatrix.Contains(cell.row, cell.column)) {
        return std::nullopt;
    }
    return cell;
}

bool KXCalendarModel::isHighlighted(const QString& cellKey) const
{
    const std::optional<Cell> cell = cellOf(cellKey);
    return cell && mDayHighlightMatrix.value(cell->row, cell->column);
}

void KXCalendarModel::setHighlight(const QString& cellKey, bool on)
{
    if (const std::optional<Cell> cell = cellOf(cellKey)) {
        mDayHighlightMatrix.setValue(cell->row, cell->column, on);
    }
}

void KXCalendarModel::hoverCell(const QString& cellKey)
{
    // Highlights the cell as MouseMove would on entering it, and records it as the hovered cell so
    // that the next move over it is ignored.
    if (SingleSelection) {
        highlightCellRange(cellKey, SingleSelectionCount);
    } else {
        resetHighlightTable();
        setHighlight(cellKey, true);
        Draw();
    }
    mLastOverCell = cellKey;
}

// Every event and canvas request goes through here, so a handler that is not set is skipped rather
// than called.
void KXCalendarModel::raise(const std::function<void()>& handler) const
{
    if (handler) {
        handler();
    }
}

bool KXCalendarModel::commandKeyAdds() const
{
    // Needs both the mode and the held Command key; either one alone replaces the selection.
    return ArbitrarySelectionMode && Keyboard::isDown(Keyboard::CommandKey);
}
