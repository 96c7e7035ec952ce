#pragma once

// A fixture for tests of the main window: a data file in a temporary folder, built by the
// test through a document of its own and closed again, then opened in a main window as the
// application opens it. The clock stands at 15 March 2024, 10:42.

#include "app/MainWindow.h"
#include "controls/HVNTimeCardListBox.h"
#include "controls/JobPopupMenu.h"
#include "controls/KXCalendarControl.h"
#include "controls/KXToolbar.h"
#include "platform/widgets/BevelButton.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/UpDownArrows.h"
#include "support/DataFileTest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

class MainWindowTest : public DataFileTest
{
protected:
    ~MainWindowTest() override { closeWindow(); }

    // ---- Building the data file ----

    // A stored job.
    static HVNJobPtr job(HVNDocument& doc, const QString& label, double rate = 0,
                         bool disabled = false)
    {
        auto j = doc.NewJob();
        j->Label = label;
        j->LastRate = rate;
        j->Disabled = disabled;
        EXPECT_TRUE(j->DoCommit());
        return j;
    }

    // A stored entry of a job from `start` to `end`.
    static HVNTimeCardPtr entry(HVNDocument& doc, const HVNJobPtr& of, const Date& start,
                                const Date& end, double rate = 0)
    {
        return storedEntry(doc, of->ID(), start, end, rate);
    }

    // Saves the view state the window will restore: view mode, first day, number of days
    // and job filter.
    static void saveView(HVNDocument& doc, int64_t mode, const Date& day, int64_t run,
                         int64_t jobFilter)
    {
        EXPECT_TRUE(doc.setSelectedTab(mode));
        doc.ExpandedSettings->LastSelDate = day;
        doc.ExpandedSettings->LastDateRunLength = run;
        doc.ExpandedSettings->LastJobSelected = jobFilter;
        EXPECT_TRUE(doc.ExpandedSettings->DoCommit());
    }

    // ---- The window ----

    // Opens the data file in a new main window, shown and active, as the application does.
    MainWindow* showWindow()
    {
        auto doc = std::make_shared<HVNDocument>();
        EXPECT_TRUE(doc->Open(file()));
        window = new MainWindow();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->documentFile = file();
        window->OpenFile(doc);
        return window;
    }

    // Closes the window as the user or a quit does; it is deleted.
    void closeWindow()
    {
        if (window) {
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The view state saved in the file's settings block and header.
    struct SavedView
    {
        int64_t mode;
        Date day;
        int64_t run;
        int64_t job;
    };
    SavedView savedView() const
    {
        const QByteArray data = bytes();
        return {testfile::int32At(data, kHeaderPayload + 5),
                Date::fromTotalSeconds(testfile::doubleAt(data, kSettingsPayload)),
                testfile::int32At(data, kSettingsPayload + 8),
                testfile::int32At(data, kSettingsPayload + 12)};
    }

    // ---- What the window shows ----

    // The start of every listed entry, in list order, as "YYYY-MM-DD hh:mm:ss".
    QStringList listed() const
    {
        QStringList starts;
        for (int row = 0; row < window->TimeList()->topLevelItemCount(); ++row) {
            starts << window->TimeList()->RowEntry(row)->StartTime.SQLDateTime();
        }
        return starts;
    }

    // The calendar's selected days, earliest first, as "YYYY-MM-DD".
    QStringList selectedDays() const
    {
        QStringList days;
        window->CalendarView()->SelectedDatesCopy().ForEach(
            [&days](const int64_t&, const Date& d) { days << d.SQLDate(); });
        std::sort(days.begin(), days.end());
        return days;
    }

    // The months whose buttons are down.
    QList<int> monthsDown() const
    {
        QList<int> down;
        for (int month = 1; month <= 12; ++month) {
            if (window->MonthSelectorBtn(month)->Value()) {
                down << month;
            }
        }
        return down;
    }

    QStringList summary() const
    {
        return {window->StatisticsLabel()->text(), window->TotalHoursLabel()->text(),
                window->TotalPayLabel()->text()};
    }

    // The centre of the calendar's cell of a day in the grid shown (the neighbouring months'
    // days included); a null point when the grid does not show the day.
    QPoint calendarCell(const Date& day) const
    {
        KXCalendarControl* cal = window->CalendarView();
        cal->grab(); // lays the grid out, as a paint does
        const QString cell = cal->FindCellForDate(day);
        if (cell.isEmpty()) {
            return QPoint();
        }
        const KXCalendarModel& m = cal->model();
        return QPoint(
            static_cast<int>(KXCalendarModel::GetColumn(cell) * m.CellWidth() + m.CellWidth() / 2),
            static_cast<int>(m.TitleHeight() + m.DayBarHeight() +
                             KXCalendarModel::GetRow(cell) * m.CellHeight() + m.CellHeight() / 2));
    }

    // Clicks the calendar's cell of a day of the month shown, as the user does.
    void clickCalendarDay(const Date& day)
    {
        KXCalendarControl* cal = window->CalendarView();
        const QPoint centre = calendarCell(day);
        ASSERT_FALSE(centre.isNull()) << day.SQLDate().toStdString();
        QTest::mouseMove(cal, centre);
        QTest::mouseClick(cal, Qt::LeftButton, {}, centre);
    }

    // Clicks a push button of the window, as the user does.
    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Where the header's and the settings block's payloads lie in every file of these tests:
    // the header block comes first, the settings block second.
    static constexpr int kHeaderPayload = 8;
    static constexpr int kSettingsPayload = 264 + 8;

    QPointer<MainWindow> window;
};

inline void PrintTo(const QList<int>& l, std::ostream* os)
{
    *os << '[';
    for (int i = 0; i < l.size(); ++i) {
        *os << (i ? ", " : "") << l[i];
    }
    *os << ']';
}
