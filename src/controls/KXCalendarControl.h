#pragma once

#include "controls/calendar/KXCalendarModel.h"
#include "model/DateSelection.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

// The month calendar widget: a title band with the month and year between two navigation
// arrows, a day bar with the weekday letters, and a grid of five or six weeks, Sunday first,
// in which the user selects days with the mouse.
//
// The grid, the selection and the mouse handling live in the model (`KXCalendarModel`); the
// widget paints it, reports its size, measures its texts with the real fonts at every paint,
// forwards its mouse events and turns the model's events into signals. Its operations forward
// to the model under the same names, so owners use the widget alone. It also answers
// `isDateSelected` as a `DateSelection`, for the time lists.
//
// The owner's context menu comes from Qt's own context-menu request
// (`Qt::CustomContextMenu` and `customContextMenuRequested`), raised after the press.
//
// Colours: the background and frame are settings; the title band and the arrow squares take
// the palette's button colour and the title and arrows its window-text colour, read at each
// paint. The day numbers lie on squares of fixed colours and take black or white, whichever
// reads on the square (black on the light squares of the main window).
class KXCalendarControl : public QWidget, public DateSelection
{
    Q_OBJECT

public:
    using DateDictionary = KXCalendarModel::DateDictionary;

    explicit KXCalendarControl(QWidget* parent = nullptr);

    // Opens the calendar: empty selected and marked sets, January 2003 shown, then `Open`.
    // The calendar opens once, here or at its first showing, whichever comes first; an owner
    // whose calendar starts hidden opens it before setting it up.
    void open();

    // Settings.
    bool ArbitrarySelectionMode() const { return mModel.ArbitrarySelectionMode; }
    void setArbitrarySelectionMode(bool on) { mModel.ArbitrarySelectionMode = on; }
    QColor BackgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(const QColor& colour);
    QColor BorderColor() const { return mBorderColor; }
    void setBorderColor(const QColor& colour);
    bool BorderVisible() const { return mBorderVisible; }
    void setBorderVisible(bool on);
    QString DayBarFont() const { return mModel.DayBarFont; }
    void setDayBarFont(const QString& name);
    int64_t DayBarFontSize() const { return mModel.DayBarFontSize; }
    void setDayBarFontSize(int64_t size);
    bool DayBarVisible() const { return mModel.DayBarVisible; }
    void setDayBarVisible(bool on);
    bool NavigationBarVisible() const { return mModel.NavigationBarVisible; }
    void setNavigationBarVisible(bool on);
    bool SingleSelection() const { return mModel.SingleSelection; }
    void setSingleSelection(bool on) { mModel.SingleSelection = on; }
    int64_t SingleSelectionCount() const { return mModel.SingleSelectionCount; }
    void setSingleSelectionCount(int64_t count) { mModel.SingleSelectionCount = count; }
    QString TextFont() const { return mTextFont; }
    void setTextFont(const QString& name);
    int64_t TextSize() const { return mTextSize; }
    void setTextSize(int64_t size);
    QString TitleFont() const { return mModel.TitleFont; }
    void setTitleFont(const QString& name);
    int64_t TitleFontSize() const { return mModel.TitleFontSize; }
    void setTitleFontSize(int64_t size);
    bool TitleVisible() const { return mModel.TitleVisible; }
    void setTitleVisible(bool on);
    // Whether a press gives the calendar the keyboard focus.
    bool AcceptFocus() const { return mModel.AcceptFocus; }
    void setAcceptFocus(bool on);

    // The month shown.
    int64_t GetMonth() const { return mModel.GetMonth(); }
    int64_t GetYear() const { return mModel.GetYear(); }
    void ShowMonth(int64_t month, int64_t year) { mModel.ShowMonth(month, year); }
    static QString getLabelForMonth(int64_t month)
    {
        return KXCalendarModel::getLabelForMonth(month);
    }
    static QString getLabelForDayOfWeek(int64_t weekday)
    {
        return KXCalendarModel::getLabelForDayOfWeek(weekday);
    }

    // Cells and dates, as of the last paint.
    QString FindCellAtPoint(int64_t x, int64_t y) const { return mModel.FindCellAtPoint(x, y); }
    std::optional<Date> findDateForCellAtPoint(int64_t x, int64_t y) const
    {
        return mModel.findDateForCellAtPoint(x, y);
    }
    QString FindCellForDate(const Date& date) const { return mModel.FindCellForDate(date); }
    std::optional<Date> FindDateForCell(const QString& cellKey) const
    {
        return mModel.FindDateForCell(cellKey);
    }

    // The selection.
    bool isDateSelected(const Date& date) const override { return mModel.isDateSelected(date); }
    Date GetSelectionRunDate() const { return mModel.GetSelectionRunDate(); }
    int64_t GetSelectionRunLength() const { return mModel.GetSelectionRunLength(); }
    // Shows the date's month and adds `count` days from the date to the selection; raises no
    // `Changed`.
    void highlightRange(const Date& date, int64_t count) { mModel.highlightRange(date, count); }
    void SelectedDatesAdd(const Date& date) { mModel.SelectedDatesAdd(date); }
    void SelectedDatesAddList(const DateDictionary& dates) { mModel.SelectedDatesAddList(dates); }
    void SelectedDatesRemove(const Date& date) { mModel.SelectedDatesRemove(date); }
    bool SelectedDatesFound(const Date& date) const { return mModel.SelectedDatesFound(date); }
    DateDictionary SelectedDatesCopy() const { return mModel.SelectedDatesCopy(); }
    void resetHighlightTable() { mModel.resetHighlightTable(); }
    void highlightCellRange(const QString& cellKey, int64_t count)
    {
        mModel.highlightCellRange(cellKey, count);
    }
    void highlightCells(const QString& a, const QString& b) { mModel.highlightCells(a, b); }
    void selectHighlightedCells() { mModel.selectHighlightedCells(); }

    // Marked days: their numbers are underlined.
    void MarkDate(const Date& date, bool redraw) { mModel.MarkDate(date, redraw); }
    void ResetMarkedDates(bool redraw) { mModel.ResetMarkedDates(redraw); }

    // Asks for a repaint of the whole control.
    void Draw() { mModel.Draw(); }

    // The model, for reading its layout and state.
    const KXCalendarModel& model() const { return mModel; }

signals:
    // The user's press and release committed a selection.
    void Changed();
    // A navigation arrow changed the month shown.
    void MonthChanged();
    void Open();
    // A contextual click on a cell: its key ("row,column") and the click's position.
    void ShortcutMenuClick(const QString& cellKey, int64_t x, int64_t y);

protected:
    // Painting steps: one cell, and the fills of the title band, the arrow squares and the
    // day bar.
    virtual void DrawCell(QPainter& g, int64_t row, int64_t column);
    virtual void DrawThemeTitleBar(QPainter& g);
    virtual void DrawThemeNavigationButtons(QPainter& g);
    virtual void DrawThemeDayBar(QPainter& g);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QColor textColour() const;
    QColor fillColour() const;

    KXCalendarModel mModel;
    QColor mBackgroundColor = Qt::black;
    QColor mBorderColor = Qt::black;
    bool mBorderVisible = false;
    QString mTextFont;
    int64_t mTextSize = 0;

    bool mOpened = false;
    bool mPressTaken = false;
};
