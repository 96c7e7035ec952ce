// The main window's commands on time entries: deleting, the time list's clicks and context
// menu, the calendar's context menu and the menu handlers that start them.
#include "app/MainWindow.h"

#include "controls/HVNTimeCardListBox.h"
#include "controls/JobPopupMenu.h"
#include "controls/KXCalendarControl.h"
#include "dialogs/JobListWindow.h"
#include "dialogs/QuickEntryWindow.h"
#include "dialogs/TimeCardWindow.h"
#include "platform/widgets/ModalWindows.h"
#include "store/HVNDocumentManager.h"

#include <QHeaderView>
#include <QMenu>

namespace {

const QString kEditItem = QStringLiteral("Edit Item");
const QString kDeleteItem = QStringLiteral("Delete Item");

} // namespace

void MainWindow::WireCommands()
{
    mTimeList->MouseDown = [this](int64_t x, int64_t y) { return TimeList_MouseDown(x, y); };
    connect(mTimeList, &QAbstractItemView::doubleClicked, this, &MainWindow::TimeList_DoubleClick);
    mTimeList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mTimeList, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        ShowContextMenu(mTimeList->viewport(), pos, [this, pos](QMenu& menu) {
            const QPoint inList = mTimeList->viewport()->mapTo(mTimeList, pos);
            return TimeList_ConstructContextualMenu(menu, inList.x(), inList.y());
        });
    });

    mCalendarView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mCalendarView, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        ShowContextMenu(mCalendarView, pos, [this, pos](QMenu& menu) {
            return CalendarView_ConstructContextualMenu(menu, pos.x(), pos.y());
        });
    });
}

void MainWindow::ShowContextMenu(QWidget* control, QPoint pos,
                                 const std::function<bool(QMenu&)>& fill)
{
    // The menu of the previous context click is closed by now; its items may still be running
    // their command (a modal editor) only if this click came from within it, which a modal
    // window rules out.
    delete mContextMenu;
    mContextMenu = new QMenu(this);
    if (!fill(*mContextMenu)) {
        delete mContextMenu;
        return;
    }
    mContextMenu->popup(control->mapToGlobal(pos));
}

// ---- The entry editor ---------------------------------------------------------------------

bool MainWindow::DoEditCard(const HVNTimeCardPtr& card)
{
    if (!mDocument || !card) {
        return false;
    }
    // Byte 0 says whether the user cancelled; the editor sets it when it closes.
    const MemoryBlockPtr result = HVNDocumentManager::HVNNewMemoryBlock(6);
    result->setUInt8Value(0, 0);
    TimeCardWindow editor;
    editor.Owner = this;
    editor.CancelClicked = result;
    editor.editTimeCard(card);
    ShowModal::Within(editor, this);
    // A quit while the editor was open has closed the document: there is no view to refresh.
    if (result->UInt8Value(0) != 0 || !mDocument) {
        return false;
    }
    RefreshAfterSave(card);
    return true;
}

void MainWindow::DoNewTime(int64_t job, const std::optional<Date>& date)
{
    if (!mDocument) {
        return;
    }
    const HVNTimeCardPtr card = mDocument->NewTimeCard();
    card->Job = job;
    std::optional<Date> day = date;
    if (!day && mCalendarView->GetSelectionRunLength() == 1) {
        day = mCalendarView->GetSelectionRunDate();
    }
    if (day) {
        // Year, month and day are set together, so that moving from the 31st of a month to
        // a shorter month cannot carry the day over into the month after.
        for (Date* moment : {&card->StartTime, &card->EndTime}) {
            moment->setFields(day->Year(), day->Month(), day->Day(), moment->Hour(),
                              moment->Minute(), moment->Second());
        }
    }
    // A cancelled new entry is dropped unwritten.
    DoEditCard(card);
}

void MainWindow::RefreshAfterSave(const HVNTimeCardPtr& entry)
{
    // The filter is brought up to date before the view is rebuilt, so that the rebuilds a
    // change of the filter makes cannot take away the entry's selection.
    mJobMenu->RefreshList(*mDocument->GetJobList());
    if (mJobMenu->currentIndex() != 0) {
        mJobMenu->SelectByID(entry->Job);
    }
    ShowSelectedView();
    mTimeList->SelectRecord(entry->ID());
}

// ---- Jobs and quick entry -----------------------------------------------------------------

void MainWindow::EditJobs(int64_t job)
{
    if (!mDocument) {
        return;
    }
    const int64_t selected = mTimeList->GetSelectedID();
    JobListWindow jobs;
    jobs.setup(mDocument->GetJobList(), job);
    ShowModal::Within(jobs, this);
    // Saved or cancelled, the jobs may have changed: "New" and "Delete" write at once. A quit
    // while the window was open has closed the document.
    if (!mDocument) {
        return;
    }
    mJobMenu->RefreshList(*mDocument->GetJobList());
    ShowSelectedView();
    mTimeList->SelectRecord(selected);
    // The timer's label names its job as it is now called.
    UpdateTimerButtom();
}

bool MainWindow::FileQuickEntry_Action()
{
    if (!mDocument) {
        return true;
    }
    QuickEntryWindow quick;
    quick.setDocument(mDocument);
    const HVNJobPtr job = mDocument->GetJobList()->jobByIDMatch(mJobMenu->GetSelectedID());
    const HVNTimeCardPtr entry = quick.DoQuickEntry(this, job);
    if (entry && mDocument) {
        RefreshAfterSave(entry);
    }
    return true;
}

// ---- Deleting -----------------------------------------------------------------------------

void MainWindow::DoDeleteCard(int64_t id)
{
    if (!Confirm::Ask({QStringLiteral("Are you sure you want to delete this item?"),
                       QStringLiteral("This will permanently delete this item."),
                       QStringLiteral("Delete")})) {
        return;
    }
    // A deletion that the file refuses has been reported by the store and has left the entry
    // in place: the list shows it still, as the file holds it.
    if (!mDocument || !mDocument->DeleteBlock(QStringLiteral("TIME"), id)) {
        return;
    }
    ShowSelectedView();
}

// ---- The time list ------------------------------------------------------------------------

bool MainWindow::TimeList_MouseDown(int64_t, int64_t y)
{
    // A press on the heading row neither selects nor sorts: the rows are always in the order
    // of their start times.
    const QHeaderView* heading = mTimeList->header();
    return heading->isVisible() && y < heading->geometry().bottom() + 1;
}

bool MainWindow::TimeList_ConstructContextualMenu(QMenu& base, int64_t, int64_t)
{
    if (!mDocument || !mDocument->GetTimeCard(mTimeList->GetSelectedID())) {
        return false;
    }
    base.addAction(kEditItem);
    base.addAction(kDeleteItem);
    connect(&base, &QMenu::triggered, this,
            [this](QAction* item) { TimeList_ContextualMenuAction(item); });
    return true;
}

bool MainWindow::TimeList_ContextualMenuAction(QAction* item)
{
    const HVNTimeCardPtr card =
        mDocument ? mDocument->GetTimeCard(mTimeList->GetSelectedID()) : nullptr;
    if (!card || !item) {
        return false;
    }
    if (item->text() == kEditItem) {
        DoEditCard(card);
    } else if (item->text() == kDeleteItem) {
        DoDeleteCard(card->ID());
    }
    return false;
}

void MainWindow::TimeList_DoubleClick()
{
    if (const HVNTimeCardPtr card =
            mDocument ? mDocument->GetTimeCard(mTimeList->GetSelectedID()) : nullptr) {
        DoEditCard(card);
    }
}

// ---- The calendar's context menu ----------------------------------------------------------

bool MainWindow::CalendarView_ConstructContextualMenu(QMenu& base, int64_t x, int64_t y)
{
    const std::optional<Date> day = mCalendarView->findDateForCellAtPoint(x, y);
    if (!day) {
        return false;
    }
    const auto showMonth = [this](HVNActionMenuItem& item, HVNActionMenuItem::Dictionary& info) {
        return ShowCurrentMonthMenuHandler(item, info);
    };
    auto* newTime = new HVNActionMenuItem(
        QStringLiteral("New Time for ") + day->LongDate() + QStringLiteral("..."), &base);
    newTime->userInfo.setValue(QStringLiteral("date"), Variant(*day));
    newTime->setActionDelegate(
        [this](HVNActionMenuItem& item, HVNActionMenuItem::Dictionary& info) {
            return DoEditCardForDateMenuHandler(item, info);
        });
    base.addAction(newTime);
    base.addSeparator();
    auto* current = new HVNActionMenuItem(QStringLiteral("Show Current Month"), &base);
    current->userInfo.setValue(QStringLiteral("date"), Variant(Date()));
    current->setActionDelegate(showMonth);
    base.addAction(current);
    auto* selected = new HVNActionMenuItem(QStringLiteral("Show Selected Month"), &base);
    selected->userInfo.setValue(QStringLiteral("date"),
                                Variant(mCalendarView->GetSelectionRunDate()));
    selected->setActionDelegate(showMonth);
    base.addAction(selected);
    return true;
}

bool MainWindow::DoEditCardForDateMenuHandler(HVNActionMenuItem&,
                                              HVNActionMenuItem::Dictionary& info)
{
    if (const Variant* value = info.Find(QStringLiteral("date")); value && value->isDate()) {
        DoNewTime(mJobMenu->GetSelectedID(), value->DateValue());
    }
    return true;
}

bool MainWindow::ShowCurrentMonthMenuHandler(HVNActionMenuItem&,
                                             HVNActionMenuItem::Dictionary& info)
{
    if (const Variant* value = info.Find(QStringLiteral("date")); value && value->isDate()) {
        const Date day = value->DateValue();
        mCalendarView->ShowMonth(day.Month(), day.Year());
    }
    return true;
}

// ---- Menu handlers ------------------------------------------------------------------------

bool MainWindow::FileEnterNewTime_Action()
{
    DoNewTime(mJobMenu->GetSelectedID(), std::nullopt);
    return true;
}

bool MainWindow::EditEditJobs_Action()
{
    EditJobs(-1);
    return true;
}

bool MainWindow::EditDelete_Action()
{
    const int64_t id = mTimeList->GetSelectedID();
    if (id != -1) {
        DoDeleteCard(id);
    }
    return true;
}
