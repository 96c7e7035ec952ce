#pragma once

#include "app/DocumentWindow.h"
#include "controls/HVNActionMenuItem.h"
#include "documents/HVNDocument.h"
#include "model/HVNTimeList.h"
#include "platform/widgets/MenuHandlers.h"

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class BevelButton;
struct HVNPrintOptions;
class KXToolbarItem;
class HVNTimeCardListBox;
class JobPopupMenu;
class KXCalendarControl;
class KXToolbar;
class PagePanel;
class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class UpDownArrows;

// The window of one open data file: 560 × 650, titled "Hourvane", with the application's menu
// bar. It lists the time entries of the chosen days, week, month or year for one job or for
// all, with their total hours and pay.
//
// What is chosen lives in the controls: the calendar's selected days (day and week views), the
// month button that is down with the year beside it (month view), the year label (year view),
// the view menu and the job filter. Every change of the data or of the choice ends in one
// rebuild, ShowSelectedView, which leaves no entry selected.
//
// The window holds the file's document from OpenFile until it closes. Opening restores the
// view state saved in the file; closing saves it, commits the settings block and closes the
// document. The view mode is written to the file whenever it changes. The window is deleted
// once closed.
class MainWindow : public DocumentWindow
{
    Q_OBJECT

public:
    // View modes: the rows of the view menu, as stored in the file's header.
    enum ViewMode : int64_t { DaysView = 0, WeekView = 1, MonthView = 2, YearView = 3 };
    // The longest run of saved days restored into the calendar: a leap year.
    static constexpr int64_t kMaxRestoredRun = 366;

    MainWindow();
    ~MainWindow() override;

    // Binds the opened document to the window and restores the view state saved in it: the
    // view mode, the calendar's month and selected days, the month and year of the selectors
    // and the job filter; then rebuilds the view. Called once, right after the window is made
    // and its documentFile set.
    void OpenFile(const HVNDocumentPtr& document);
    // The bound document; null before OpenFile and after the window has closed.
    HVNDocumentPtr document() const { return mDocument; }

    // Rebuilds the list and the summary for the current view mode, period and job filter:
    // a new match list filled by the document, shown in the time list and totalled; then the
    // toolbar validates its items. No entry is selected afterwards. Does nothing before a
    // document is bound or while the view menu has no row selected.
    void ShowSelectedView();
    // Writes the summary of a list: the view's title, "Total Hours: " and "Total Pay: ".
    void ComputeStatistics(const HVNTimeList& list);
    // The month (1 to 12) of the first month button that is down; 0 when none is.
    int64_t FindSelectedMonthBtn() const;
    // Puts the button of that month down and the other eleven up; a value outside 1 to 12
    // puts all twelve up.
    void SelectMonthBtn(int64_t month);

    // The controls, by the names the layout gives them. Month buttons are indexed 1 to 12.
    KXToolbar* MainToolbar() const { return mMainToolbar; }
    JobPopupMenu* JobMenu() const { return mJobMenu; }
    QLabel* StaticJobMenu() const { return mStaticJobMenu; }
    QComboBox* ViewByMenu() const { return mViewByMenu; }
    QLabel* StaticText2() const { return mStaticText2; }
    PagePanel* SelectorPanel() const { return mSelectorPanel; }
    KXCalendarControl* CalendarView() const { return mCalendarView; }
    BevelButton* MonthSelectorBtn(int index) const;
    QLabel* MonthYearStatic() const { return mMonthYearStatic; }
    UpDownArrows* LittleArrows1() const { return mLittleArrows1; }
    QLabel* StaticText1() const { return mStaticText1; }
    QLabel* YearLabel() const { return mYearLabel; }
    UpDownArrows* LittleArrows2() const { return mLittleArrows2; }
    QLabel* StaticText4() const { return mStaticText4; }
    PagePanel* StatisticPanel() const { return mStatisticPanel; }
    QLabel* StatisticsLabel() const { return mStatisticsLabel; }
    QLabel* TotalHoursLabel() const { return mTotalHoursLabel; }
    QLabel* TotalPayLabel() const { return mTotalPayLabel; }
    HVNTimeCardListBox* TimeList() const { return mTimeList; }
    QLabel* TimerLabel() const { return mTimerLabel; }
    QPushButton* TimerBtn() const { return mTimerBtn; }
    QLabel* TimerDetails() const { return mTimerDetails; }
    QPushButton* CancelTimerBtn() const { return mCancelTimerBtn; }

    // The window's menu handlers, bound to the items of the same name; each answers true once
    // its command has run.
    bool EditDelete_Action();
    bool EditEditJobs_Action();
    bool FileClose_Action();
    bool FileEnterNewTime_Action();
    bool FileExport_Action();
    bool FilePrint_Action();
    bool FileQuickEntry_Action();

    // ---- Time entry commands ----

    // Lets the user edit the entry (a new one, a stored one or the timer's) in the entry
    // editor, shown modally within this window. Answers true when the user recorded it; the
    // window has then rebuilt its view, selected the entry and pointed its job filter at it.
    bool DoEditCard(const HVNTimeCardPtr& card);
    // Lets the user make a new entry of that job (-1 for none) in the entry editor. The entry
    // is dated the given day, or else the calendar's one selected day, keeping its times of
    // day; otherwise it keeps the defaults of a new entry (today).
    void DoNewTime(int64_t job, const std::optional<Date>& date);

    // Lets the user edit the jobs in the job list window, with the job of that identifier
    // selected first (-1: the first row). Afterwards, saved or cancelled, the job filter is
    // refreshed, the view rebuilt and the entry that was selected selected again.
    void EditJobs(int64_t job);
    // Asks whether to delete the entry with that identifier and, when the user agrees, frees
    // its block in the file and rebuilds the view. A deletion the file refuses has been
    // reported by the store and changes nothing.
    void DoDeleteCard(int64_t id);
    // The handlers of the calendar's context menu: a new entry for the day under "date", and
    // showing that day's month.
    bool DoEditCardForDateMenuHandler(HVNActionMenuItem& item, HVNActionMenuItem::Dictionary& info);
    bool ShowCurrentMonthMenuHandler(HVNActionMenuItem& item, HVNActionMenuItem::Dictionary& info);

    // ---- The timer ----

    // Shows the timer as the document holds it: "Start Timer" and empty labels while none runs;
    // "Stop Timer", "Clear Timer" and, when its job exists, the job and when it started while
    // one runs.
    void UpdateTimerButtom();

    // The report flow on this window's document and job filter: the print options dialog,
    // then the printed report or the export file. `exportFile` presets the dialog's export box.
    void DoPrintRange(bool exportFile);
    // Writes the entries of a list into a text file the user chooses.
    void DoExportToFile(const HVNPrintOptions& options, const HVNTimeList& list);

protected:
    // The window comes to the front: the toolbar's items are enabled and validated.
    void Event_Activate();
    // The window leaves the front: the toolbar's items are disabled; the pop-ups on the
    // toolbar are not.
    void Event_Deactivate();
    // Closing: saves the view state into the settings block, commits it, closes the document
    // and lets the window close (answers false).
    bool Event_CancelClose(bool appQuitting);
    // Enables New Entry, Edit Jobs, Export and Print while the window is in front.
    void Event_EnableMenuItems(const MenuEnabler& enable);

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Builds every control in the layout's order, with its settings and handlers.
    void CreateControls(QWidget* content);
    void CreateToolbar(QWidget* content);
    void CreateSelectorPanel(QWidget* content);
    void CreateSummary(QWidget* content);
    void CreateListAndTimer(QWidget* content);
    void AddMenuHandlers();

    // Handlers of the controls' events.
    void MainToolbar_Open();
    void MainToolbar_Action(KXToolbarItem* item);
    bool MainToolbar_ValidateItem(const KXToolbarItem& item) const;
    void JobMenu_Change();
    void ViewByMenu_Change();
    void SelectorPanel_Change();
    void CalendarView_Changed();
    void MonthSelectorBtn_Action(BevelButton* button);
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void LittleArrows2_Up();
    void LittleArrows2_Down();
    bool TimeList_MouseDown(int64_t x, int64_t y);
    void TimeList_DoubleClick();
    bool TimeList_ConstructContextualMenu(QMenu& base, int64_t x, int64_t y);
    bool TimeList_ContextualMenuAction(QAction* item);
    bool CalendarView_ConstructContextualMenu(QMenu& base, int64_t x, int64_t y);
    void TimerBtn_Action();
    void CancelTimerBtn_Action();

    // Builds a context menu with `fill` and shows it at `pos` of `control`; nothing is shown
    // when `fill` answers false. The menu lives until the next one is built.
    void ShowContextMenu(QWidget* control, QPoint pos, const std::function<bool(QMenu&)>& fill);
    // Wires the list's and the calendar's clicks, double clicks and context menus.
    void WireCommands();
    // After an entry was saved: the job filter lists a job that was just made and, unless it
    // shows all jobs, points at the entry's job; the view is rebuilt and the entry selected.
    void RefreshAfterSave(const HVNTimeCardPtr& entry);
    // Starts a new timer, or stops the one that runs.
    void StartTimer();
    void StopTimer(const HVNTimerBlockPtr& timer);

    // The view mode chosen in the view menu; -1 when it has no row selected.
    int64_t CurrentViewMode() const;
    // A year label's number, any fraction dropped.
    static int64_t YearOf(const QLabel* label);
    static void SetYear(QLabel* label, int64_t year);
    // Builds the match list of the current view and sets the selector controls for it; nil
    // when the view menu has no mode selected.
    HVNTimeListPtr MatchListForView(int64_t mode);

    HVNDocumentPtr mDocument;
    QPointer<QMenu> mContextMenu;

    KXToolbar* mMainToolbar = nullptr;
    JobPopupMenu* mJobMenu = nullptr;
    QLabel* mStaticJobMenu = nullptr;
    QComboBox* mViewByMenu = nullptr;
    QLabel* mStaticText2 = nullptr;
    PagePanel* mSelectorPanel = nullptr;
    KXCalendarControl* mCalendarView = nullptr;
    std::array<BevelButton*, 12> mMonthSelectorBtn{};
    QLabel* mMonthYearStatic = nullptr;
    UpDownArrows* mLittleArrows1 = nullptr;
    QLabel* mStaticText1 = nullptr;
    QLabel* mYearLabel = nullptr;
    UpDownArrows* mLittleArrows2 = nullptr;
    QLabel* mStaticText4 = nullptr;
    PagePanel* mStatisticPanel = nullptr;
    QLabel* mStatisticsLabel = nullptr;
    QLabel* mTotalHoursLabel = nullptr;
    QLabel* mTotalPayLabel = nullptr;
    HVNTimeCardListBox* mTimeList = nullptr;
    QLabel* mTimerLabel = nullptr;
    QPushButton* mTimerBtn = nullptr;
    QLabel* mTimerDetails = nullptr;
    QPushButton* mCancelTimerBtn = nullptr;
};
