// The main window's views: the document's saved view state, the list for the chosen days,
// week, month or year, and its totals.
#include "app/MainWindow.h"

#include "controls/HVNTimeCardListBox.h"
#include "controls/JobPopupMenu.h"
#include "controls/KXCalendarControl.h"
#include "controls/KXToolbar.h"
#include "model/HVNCalendarMatching.h"
#include "model/HVNTimeDateMatchList.h"
#include "model/OvertimeEngine.h"
#include "platform/Format.h"
#include "platform/Variant.h"
#include "platform/widgets/BevelButton.h"
#include "platform/widgets/PagePanel.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace {

// The number of days of a month: the day before the first of the next month (month 12 rolls
// over into January of the next year).
int64_t daysInMonthOf(int64_t year, int64_t month)
{
    return Date(year, month + 1, 0).Day();
}

int64_t daysInYearOf(int64_t year)
{
    return Date(year, 12, 31).DayOfYear();
}

} // namespace

// ---- Binding the document and keeping the view state -------------------------------------

void MainWindow::OpenFile(const HVNDocumentPtr& document)
{
    mDocument = document;
    if (!mDocument || !mDocument->ExpandedSettings) {
        return;
    }
    UpdateTimerButtom();
    const HVNExpandedSettingsBlock& settings = *mDocument->ExpandedSettings;
    const Date savedDay = settings.LastSelDate;
    const int64_t year = savedDay.Year();
    const int month = savedDay.Month();

    // A damaged file may hold any number: a mode outside the menu's rows would leave the view
    // empty, and a run of millions of days would keep the calendar busy. Such values are
    // brought into range: an unknown mode becomes the week view (a new file's), a negative
    // run the one saved day, and a longer run than a year a year's run.
    int64_t mode = mDocument->SelectedTab();
    if (mode < DaysView || mode > YearView) {
        mode = WeekView;
    }
    int64_t run = settings.LastDateRunLength;
    if (run < 0) {
        run = 1;
    }
    run = std::min(run, kMaxRestoredRun);

    mCalendarView->ShowMonth(month, year);
    switch (mode) {
    case DaysView:
    case WeekView:
        mCalendarView->highlightRange(savedDay, run);
        break;
    case MonthView:
        mCalendarView->highlightRange(Date(year, month, 1), daysInMonthOf(year, month));
        break;
    default:
        break; // the year view's rebuild selects its year
    }
    // The selectors are set before anything below can raise a rebuild, so that every rebuild
    // sees the saved month and year.
    SetYear(mMonthYearStatic, year);
    SelectMonthBtn(month);
    SetYear(mYearLabel, year);
    // Raises ViewByMenu_Change when the row changes, which rebuilds and writes the mode.
    mViewByMenu->setCurrentIndex(static_cast<int>(mode));
    // Each raises JobMenu_Change when the selected row changes.
    mJobMenu->RefreshList(*mDocument->GetJobList());
    mJobMenu->SelectByID(settings.LastJobSelected);
    ShowSelectedView();
}

bool MainWindow::Event_CancelClose(bool)
{
    if (!mDocument) {
        return false;
    }
    if (const HVNExpandedSettingsBlockPtr settings = mDocument->ExpandedSettings) {
        // The month and year views save the period they show, so that the file opens on it
        // again; the calendar's selection may hold earlier days that an earlier view added.
        // The day and week views save the calendar's selection: its first day and its length.
        const int64_t mode = CurrentViewMode();
        Date first;
        int64_t run = 0;
        if (mode == MonthView) {
            const int64_t year = YearOf(mMonthYearStatic);
            const int64_t month = FindSelectedMonthBtn();
            first = Date(year, month, 1);
            run = daysInMonthOf(year, month);
        } else if (mode == YearView) {
            const int64_t year = YearOf(mYearLabel);
            first = Date(year, 1, 1);
            run = daysInYearOf(year);
        } else {
            first = mCalendarView->GetSelectionRunDate();
            run = mCalendarView->GetSelectionRunLength();
        }
        settings->LastDateRunLength = run;
        settings->LastSelDate.setTotalSeconds(first.TotalSeconds());
        settings->LastJobSelected = mJobMenu->GetSelectedID();
        settings->DoCommit(); // a failed write has been reported by the writer
    }
    mDocument->Close();
    mDocument.reset();
    return false;
}

// ---- Views and date selection -------------------------------------------------------------

int64_t MainWindow::CurrentViewMode() const
{
    return mViewByMenu->currentIndex();
}

int64_t MainWindow::YearOf(const QLabel* label)
{
    return Variant(label->text()).Int64Value();
}

void MainWindow::SetYear(QLabel* label, int64_t year)
{
    label->setText(QString::number(year));
}

int64_t MainWindow::FindSelectedMonthBtn() const
{
    for (int index = 1; index <= 12; ++index) {
        if (MonthSelectorBtn(index)->Value()) {
            return index;
        }
    }
    return 0;
}

void MainWindow::SelectMonthBtn(int64_t month)
{
    for (int index = 1; index <= 12; ++index) {
        MonthSelectorBtn(index)->setValue(index == month);
    }
}

void MainWindow::ShowSelectedView()
{
    // Controls may report changes before a document is bound; there is nothing to show yet.
    if (!mDocument) {
        return;
    }
    const HVNTimeListPtr list = MatchListForView(CurrentViewMode());
    if (!list) {
        return;
    }
    mDocument->MatchForList(*list);
    // The list freezes its painting while it is filled, so it is not hidden for the fill:
    // hiding it would take the keyboard focus away from it at every rebuild.
    mTimeList->initWithTimeList(list);
    ComputeStatistics(*list);
    mMainToolbar->validateItems();
}

HVNTimeListPtr MainWindow::MatchListForView(int64_t mode)
{
    switch (mode) {
    case DaysView:
    case WeekView: {
        mSelectorPanel->setValue(1);
        mCalendarView->setSingleSelection(mode == WeekView);
        mCalendarView->setSingleSelectionCount(mode == WeekView ? 7 : 1);
        auto list = std::make_shared<HVNCalendarMatching>();
        // The window owns the calendar; the list only refers to it.
        list->Calendar = std::shared_ptr<const DateSelection>(
            std::shared_ptr<void>(), static_cast<const DateSelection*>(mCalendarView));
        list->jobCode = mJobMenu->GetSelectedID();
        SelectMonthBtn(mCalendarView->GetMonth());
        SetYear(mYearLabel, mCalendarView->GetYear());
        SetYear(mMonthYearStatic, mCalendarView->GetYear());
        return list;
    }
    case MonthView: {
        mSelectorPanel->setValue(2);
        const int64_t year = YearOf(mMonthYearStatic);
        const int64_t month = FindSelectedMonthBtn();
        const int64_t days = daysInMonthOf(year, month);
        auto list = std::make_shared<HVNTimeDateMatchList>();
        list->FromYear = year;
        list->FromMonth = month;
        list->FromDay = 1;
        list->ToYear = year;
        list->ToMonth = month;
        list->ToDay = days;
        list->Job = mJobMenu->GetSelectedID();
        mCalendarView->highlightRange(Date(year, month, 1), days);
        SetYear(mYearLabel, year);
        return list;
    }
    case YearView: {
        mSelectorPanel->setValue(3);
        const int64_t year = YearOf(mYearLabel);
        auto list = std::make_shared<HVNTimeDateMatchList>();
        list->FromYear = year;
        list->FromMonth = 1;
        list->FromDay = 1;
        list->ToYear = year;
        list->ToMonth = 12;
        list->ToDay = 31;
        list->Job = mJobMenu->GetSelectedID();
        mCalendarView->highlightRange(Date(year, 1, 1), daysInYearOf(year));
        mMonthYearStatic->setText(mYearLabel->text());
        return list;
    }
    default:
        return nullptr;
    }
}

void MainWindow::JobMenu_Change()
{
    ShowSelectedView();
}

void MainWindow::CalendarView_Changed()
{
    ShowSelectedView();
}

void MainWindow::ViewByMenu_Change()
{
    if (!mDocument) {
        return;
    }
    SetYear(mYearLabel, mCalendarView->GetYear());
    SetYear(mMonthYearStatic, mCalendarView->GetYear());
    ShowSelectedView();
    mDocument->setSelectedTab(CurrentViewMode()); // a failed write has been reported by the writer
}

void MainWindow::SelectorPanel_Change()
{
    mCalendarView->setVisible(mSelectorPanel->Value() == 1);
}

void MainWindow::MonthSelectorBtn_Action(BevelButton* button)
{
    SelectMonthBtn(button->Index());
    ShowSelectedView();
}

void MainWindow::LittleArrows1_Up()
{
    SetYear(mMonthYearStatic, YearOf(mMonthYearStatic) + 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows1_Down()
{
    SetYear(mMonthYearStatic, YearOf(mMonthYearStatic) - 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows2_Up()
{
    SetYear(mYearLabel, YearOf(mYearLabel) + 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows2_Down()
{
    SetYear(mYearLabel, YearOf(mYearLabel) - 1);
    ShowSelectedView();
}

// ---- Summary totals -------------------------------------------------------------------------

void MainWindow::ComputeStatistics(const HVNTimeList& list)
{
    static const QString kTitles[] = {
        QStringLiteral("Daily Summary"), QStringLiteral("Weekly Summary"),
        QStringLiteral("Monthly Summary"), QStringLiteral("Annual Summary")};
    const int64_t mode = CurrentViewMode();
    if (mode >= DaysView && mode <= YearView) {
        mStatisticsLabel->setText(kTitles[mode]);
    }
    OvertimeEngine engine;
    engine.initWithList(list);
    mTotalHoursLabel->setText(QStringLiteral("Total Hours: ") +
                              Format(engine.totalHours(), QStringLiteral("#0.00")));
    mTotalPayLabel->setText(QStringLiteral("Total Pay: ") +
                            Format(engine.totalPay(), QStringLiteral("\\$#0.00")));
}
