#pragma once

#include "model/DateSelection.h"
#include "platform/Date.h"
#include "platform/Matrix.h"
#include "platform/OrderedDictionary.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The month calendar without its painting: the grid of five or six weeks (Sunday first) for the
// month shown, the cell keys ("row,column"), the hit zones (title band with its navigation
// arrows, day bar, cells), the layout sizes that painting computes and the hit tests read, the
// selected and marked days, the highlight, and the handling of the mouse.
//
// The calendar widget owns one and forwards its events to it; tests drive it without a window.
// Positions are pixels from the control's top-left corner, x to the right and y downwards.
// What the model needs of the widget (repaints, focus, whether its window is active) and what
// it reports to the owner go through the settable handlers of `canvas` and `events`; a handler
// that is not set is skipped, and an unset Boolean one counts as false.
class KXCalendarModel : public DateSelection
{
public:
    // Dates by calendar day. The selected set keys its entries by `DayKey`; a dictionary that is
    // handed in (`SelectedDatesAddList`) may use any keys, they are not read.
    using DateDictionary = OrderedDictionary<int64_t, Date>;

    // Measures the layout's texts: the height in pixels of `text` wrapped at `wrapWidth` pixels,
    // in the named font at `fontSize` (0 = the font's standard size).
    using TextHeight = std::function<double(const QString& fontName, int64_t fontSize,
                                            const QString& text, double wrapWidth)>;

    // Events raised to the owner of the control.
    struct Events
    {
        // The user's press and release committed the highlighted cells as the selection.
        std::function<void()> Changed;
        // A navigation arrow changed the month shown.
        std::function<void()> MonthChanged;
        // The control has opened: the sets exist and January 2003 is shown.
        std::function<void()> Open;
        // A contextual click on a cell: its key and the click's position.
        std::function<void(const QString& cellKey, int64_t x, int64_t y)> ShortcutMenuClick;
    };

    // What the model asks of the control that shows it.
    struct Canvas
    {
        std::function<void()> Invalidate; // repaint at the next chance
        std::function<void()> Refresh;    // repaint at once
        std::function<void()> SetFocus;
        std::function<bool()> Active; // whether the control's window is the active window
    };

    // The longest run of days that `highlightRange` adds: a hundred years. Runs come from a
    // stored view state too, and a damaged count must not make the calendar build billions
    // of days.
    static constexpr int64_t kMaxRunLength = 36600;

    Events events;
    Canvas canvas;

    // Settings the owner sets when it places the control.
    bool AcceptFocus = false;
    // A press held with the Command key toggles a day or adds days instead of replacing.
    bool ArbitrarySelectionMode = false;
    QString DayBarFont;
    int64_t DayBarFontSize = 0;
    bool DayBarVisible = false;
    bool NavigationBarVisible = false;
    // Hovering and dragging pick a run of `SingleSelectionCount` days (0 and 1 give one day)
    // from the cell under the pointer, instead of the run from the pressed cell.
    bool SingleSelection = false;
    int64_t SingleSelectionCount = 0;
    QString TitleFont;
    int64_t TitleFontSize = 0;
    bool TitleVisible = false;

    // The control's size in pixels, as the widget reports it.
    void setSize(int64_t width, int64_t height);
    int64_t Width() const { return mWidth; }
    int64_t Height() const { return mHeight; }

    // Opening: empty selected and marked sets, January 2003 shown; then raises `events.Open`.
    void Open();

    // Computes the layout sizes and rebuilds the grid around them; the widget calls it at the
    // start of every paint of the visible control. An empty title or day-bar font becomes
    // "System" here for good.
    void Layout(const TextHeight& measure);
    int64_t TitleHeight() const { return mTitleHeight; }
    int64_t DayBarHeight() const { return mDayBarHeight; }
    int64_t CellWidth() const { return mCellWidth; }
    int64_t CellHeight() const { return mCellHeight; }
    int64_t CellMargin() const { return mCellMargin; }

    // The grid as of the last paint.
    const Matrix<Date>& DayMatrix() const { return mDayMatrix; }
    const Matrix<bool>& DaySelectedMatrix() const { return mDaySelectedMatrix; }
    const Matrix<bool>& DayHighlightMatrix() const { return mDayHighlightMatrix; }

    // Grid, cells and dates.
    void createCellArray();
    static QString createCellString(int64_t row, int64_t column);
    static int64_t GetRow(const QString& cellKey);
    static int64_t GetColumn(const QString& cellKey);
    QString FindCellAtPoint(int64_t x, int64_t y) const;
    std::optional<Date> findDateForCellAtPoint(int64_t x, int64_t y) const;
    // The first cell showing the date's day; the empty text when the grid does not show it.
    QString FindCellForDate(const Date& date) const;
    // The date of the cell that the key names; none when it names no cell of the grid.
    std::optional<Date> FindDateForCell(const QString& cellKey) const;

    // Hit zones.
    bool isPointWithinTitle(int64_t x, int64_t y) const;
    bool isPointWithinNavigation(int64_t x, int64_t y) const;
    bool isPointWithinDayBar(int64_t x, int64_t y) const;
    bool isPointWithinCells(int64_t x, int64_t y) const;
    bool PointWithinCell(int64_t x, int64_t y, int64_t row, int64_t column) const;
    static constexpr int64_t MouseDownNavigationLoc() { return 1; }
    static constexpr int64_t MouseDownSelectionLoc() { return 2; }
    static constexpr int64_t MouseDownDaybarLoc() { return 3; }
    static constexpr int64_t MouseDownTitlebarLoc() { return 4; }

    // English names; the empty text outside 1 to 12 and 1 (Sunday) to 7.
    static QString getLabelForMonth(int64_t month);
    static QString getLabelForDayOfWeek(int64_t weekday);

    // The month shown.
    int64_t GetMonth() const { return mMonth; }
    int64_t GetYear() const { return mYear; }
    // Shows the month (a month outside 1 to 12 is carried into the year) and repaints;
    // raises no event and leaves the selection alone.
    void ShowMonth(int64_t month, int64_t year);
    void DoNavigationClick(int64_t x, int64_t y);
    void DoClickTitleBar(int64_t x, int64_t y);
    void DoClickDayBar(int64_t x, int64_t y);
    void DoContextualMenuClick(int64_t x, int64_t y);
    // Asks for a repaint of the whole control at the next chance.
    void Draw();

    // The selected set: one entry per calendar day, whatever the time of day.
    static int64_t DayKey(const Date& date);
    void SelectedDatesAdd(const Date& date);
    void SelectedDatesAddList(const DateDictionary& dates);
    void SelectedDatesRemove(const Date& date);
    bool SelectedDatesFound(const Date& date) const;
    bool isDateSelected(const Date& date) const override;
    // A copy of the selected set, keyed by `DayKey`.
    DateDictionary SelectedDatesCopy() const;
    // The earliest selected date; the current date and time when nothing is selected.
    Date GetSelectionRunDate() const;
    int64_t GetSelectionRunLength() const;

    // The marked set: days whose numbers painting underlines.
    void MarkDate(const Date& date, bool redraw);
    void ResetMarkedDates(bool redraw);
    bool isDateMarked(const Date& date) const;

    // Highlight and selection.
    void resetHighlightTable();
    void highlightCellRange(const QString& cellKey, int64_t count);
    void highlightCells(const QString& a, const QString& b);
    // Shows the date's month and adds `count` days from the date to the selection (at most
    // `kMaxRunLength`; none when count is 0 or less). Raises no event.
    void highlightRange(const Date& date, int64_t count);
    void selectHighlightedCells();

    // Mouse. `contextualClick` tells a press that opens a context menu (the right button).
    // The Command key is read through the Keyboard seam.
    bool MouseDown(int64_t x, int64_t y, bool contextualClick = false);
    void MouseDrag(int64_t x, int64_t y);
    void MouseUp(int64_t x, int64_t y);
    void MouseMove(int64_t x, int64_t y);
    void MouseExit();

    // Press and hover state.
    const QString& LastOverCell() const { return mLastOverCell; }
    const QString& MouseDownCell() const { return mMouseDownCell; }
    int64_t MouseDownLoc() const { return mMouseDownLoc; }

private:
    struct Cell
    {
        int64_t row;
        int64_t column;
    };
    // The cell that a key names in the current grid; none for the empty key, "-1,-1" and keys
    // outside the grid.
    std::optional<Cell> cellOf(const QString& cellKey) const;
    bool isHighlighted(const QString& cellKey) const;
    void setHighlight(const QString& cellKey, bool on);
    void hoverCell(const QString& cellKey);
    void raise(const std::function<void()>& handler) const;
    bool commandKeyAdds() const;

    int64_t mWidth = 0;
    int64_t mHeight = 0;

    int64_t mCellHeight = 0;
    int64_t mCellMargin = 0;
    int64_t mCellWidth = 0;
    int64_t mDayBarHeight = 0;
    Matrix<bool> mDayHighlightMatrix;
    Matrix<Date> mDayMatrix;
    Matrix<bool> mDaySelectedMatrix;
    QString mLastOverCell;
    QSet<QString> mMarkedDates; // ISO 8601 day texts
    int64_t mMonth = 0;
    QString mMouseDownCell;
    int64_t mMouseDownLoc = 0;
    DateDictionary mSelectedDates;
    int64_t mTitleHeight = 0;
    int64_t mYear = 0;

    // Whether the last press was taken; drags and the release of a press that was not taken
    // are not the calendar's.
    bool mPressTaken = false;
};
