#pragma once

#include "controls/calendar/KXCalendarModel.h"
#include "platform/Clock.h"
#include "platform/SystemServices.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

// A calendar placed as the main window places it (title, arrows and day bar shown) and opened,
// whose fonts measure "#" at 14 pixels: at 182 x 190 the title band and the day bar are 20
// high and the cells 26 wide. It counts the events and repaint requests it raises, and paints
// (lays out) whenever a repaint was asked for, as the event loop would. The clock stands at
// 15 May 2024 10:30 and the Command key is up unless a test says otherwise.
class TestCalendar
{
public:
    explicit TestCalendar(int64_t width = 182, int64_t height = 190)
        : mClock(Date(2024, 5, 15, 10, 30).TotalSeconds())
        , mKeyboard([this](Keyboard::Key key) { return key == Keyboard::CommandKey && command; })
    {
        cal.TitleVisible = true;
        cal.NavigationBarVisible = true;
        cal.DayBarVisible = true;
        cal.TitleFont = cal.DayBarFont = QStringLiteral("SmallSystem");
        cal.setSize(width, height);
        cal.events.Changed = [this] { ++changed; };
        cal.events.MonthChanged = [this] { ++monthChanged; };
        cal.events.Open = [this] { ++opened; };
        cal.events.ShortcutMenuClick = [this](const QString& key, int64_t x, int64_t y) {
            shortcutClicks.emplace_back(key, x, y);
        };
        cal.canvas.Invalidate = [this] {
            ++invalidated;
            dirty = true;
        };
        cal.canvas.Refresh = [this] {
            ++refreshed;
            dirty = true;
        };
        cal.canvas.Active = [this] { return active; };
        cal.Open();
        paint();
    }
    TestCalendar(const TestCalendar&) = delete;
    TestCalendar& operator=(const TestCalendar&) = delete;

    static KXCalendarModel::TextHeight metrics(double height = 14)
    {
        return [height](const QString&, int64_t, const QString&, double) { return height; };
    }

    void paint()
    {
        cal.Layout(metrics());
        dirty = false;
    }
    void paintIfAsked()
    {
        if (dirty) {
            paint();
        }
    }
    void show(int64_t month, int64_t year)
    {
        cal.ShowMonth(month, year);
        paint();
    }

    // The centre of a cell.
    std::pair<int64_t, int64_t> centre(int64_t row, int64_t column) const
    {
        return {column * cal.CellWidth() + cal.CellWidth() / 2,
                cal.TitleHeight() + cal.DayBarHeight() + row * cal.CellHeight() +
                    cal.CellHeight() / 2};
    }

    // The selected days as ISO texts, earliest first.
    QStringList selectedDays() const
    {
        QStringList days;
        cal.SelectedDatesCopy().ForEach(
            [&days](const int64_t&, const Date& d) { days.append(d.SQLDate()); });
        std::sort(days.begin(), days.end());
        return days;
    }
    void select(const QStringList& isoDays)
    {
        for (const QString& day : isoDays) {
            cal.SelectedDatesAdd(iso(day));
        }
        paint();
    }

    // The keys of the highlighted cells, of the cells flagged as selected, and of the cells
    // whose day is in the selected set, in reading order.
    QStringList highlighted() const { return flagged(cal.DayHighlightMatrix()); }
    QStringList flaggedSelected() const { return flagged(cal.DaySelectedMatrix()); }
    QStringList cellsOfSelectedDays() const
    {
        Matrix<bool> days;
        days.Resize(cal.DayMatrix().Rows(), cal.DayMatrix().Columns());
        for (int64_t r = 0; r < days.Rows(); ++r) {
            for (int64_t c = 0; c < days.Columns(); ++c) {
                days.setValue(r, c, cal.isDateSelected(cal.DayMatrix().value(r, c)));
            }
        }
        return flagged(days);
    }
    static QStringList flagged(const Matrix<bool>& m)
    {
        QStringList keys;
        for (int64_t r = 0; r < m.Rows(); ++r) {
            for (int64_t c = 0; c < m.Columns(); ++c) {
                if (m.value(r, c)) {
                    keys.append(KXCalendarModel::createCellString(r, c));
                }
            }
        }
        return keys;
    }

    // A date from an ISO day text, at the given time of day.
    static Date iso(const QString& day, int hour = 0, int minute = 0)
    {
        const QStringList p = day.split(QLatin1Char('-'));
        return Date(p[0].toLongLong(), p[1].toInt(), p[2].toInt(), hour, minute);
    }
    // `count` consecutive days from an ISO day text.
    static QStringList run(const QString& first, int count)
    {
        QStringList days;
        Date d = iso(first);
        for (int i = 0; i < count; ++i) {
            days.append(d.SQLDate());
            d.setDay(d.Day() + 1);
        }
        return days;
    }
    // Keys of `count` consecutive cells in reading order.
    static QStringList cells(int64_t row, int64_t column, int count)
    {
        QStringList keys;
        for (int i = 0; i < count; ++i) {
            const int64_t index = row * 7 + column + i;
            keys.append(KXCalendarModel::createCellString(index / 7, index % 7));
        }
        return keys;
    }

    KXCalendarModel cal;
    bool active = true;
    bool command = false;
    bool dirty = false;
    int changed = 0;
    int monthChanged = 0;
    int opened = 0;
    int invalidated = 0;
    int refreshed = 0;
    std::vector<std::tuple<QString, int64_t, int64_t>> shortcutClicks;

private:
    ScopedClock mClock;
    ScopedSeam<Keyboard::Service> mKeyboard;
};
