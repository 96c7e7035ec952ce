// The main window's timer. A running timer is a record of the data file, the document's
// pending timer entry, so it survives closing the window and quitting; nothing updates the
// display while it runs.
#include "app/MainWindow.h"

#include "controls/JobPopupMenu.h"
#include "platform/SystemServices.h"
#include "platform/widgets/ModalWindows.h"

#include <QLabel>
#include <QPushButton>

void MainWindow::TimerBtn_Action()
{
    if (!mDocument) {
        return;
    }
    if (const HVNTimerBlockPtr timer = mDocument->GetTCTimer()) {
        StopTimer(timer);
    } else {
        StartTimer();
    }
}

void MainWindow::StartTimer()
{
    // Written at once as a timer that starts now, for the filter's job (its end a minute
    // later): if the run ends from here on, the file holds a timer that the user can stop or
    // clear.
    const HVNTimerBlockPtr timer = mDocument->NewTCTimer(Date(), mJobMenu->GetSelectedID());
    if (!timer) {
        return; // the store has said why; no timer runs
    }
    // With the Ctrl key held the timer starts at once; otherwise the user reviews it first.
    const bool recorded = Keyboard::isDown(Keyboard::CommandKey) || DoEditCard(timer);
    if (!mDocument) {
        return; // a quit closed the window and its document meanwhile: the file keeps the timer
    }
    if (recorded) {
        // A failed write has been reported by the store; the timer runs all the same, as the
        // file holds it.
        timer->DoCommit();
    } else {
        // A deletion that the file refuses has been reported, and leaves a timer running that
        // the user can stop or clear.
        mDocument->DeleteBlock(timer);
    }
    UpdateTimerButtom();
}

void MainWindow::StopTimer(const HVNTimerBlockPtr& timer)
{
    // The end lives in memory only until the entry is recorded: a cancelled stop leaves the
    // timer running as the file holds it, and the next stop sets the end again.
    timer->EndTime = Date();
    if (!DoEditCard(timer)) {
        return;
    }
    // A stop that the file refuses has been reported by the store and leaves the timer running.
    if (const HVNTimeCardPtr entry = mDocument->FinishTCTimer(timer)) {
        RefreshAfterSave(entry);
    }
    UpdateTimerButtom();
}

void MainWindow::CancelTimerBtn_Action()
{
    if (!Confirm::Ask({QStringLiteral("Are you sure you want to clear the timer?"),
                       QStringLiteral("This will delete any time currently tracked by this timer."),
                       QStringLiteral("Clear")})) {
        return;
    }
    if (mDocument) {
        if (const HVNTimerBlockPtr timer = mDocument->GetTCTimer()) {
            // A deletion that the file refuses has been reported by the store and leaves the
            // timer running, as the file holds it.
            mDocument->DeleteBlock(timer);
        }
    }
    UpdateTimerButtom();
}

void MainWindow::UpdateTimerButtom()
{
    if (!mDocument) {
        return;
    }
    const HVNTimerBlockPtr timer = mDocument->GetTCTimer();
    if (!timer) {
        mTimerBtn->setText(QStringLiteral("Start Timer"));
        mTimerLabel->clear();
        mTimerDetails->clear();
        mCancelTimerBtn->hide();
        return;
    }
    mTimerBtn->setText(QStringLiteral("Stop Timer"));
    // A timer whose job is not found (one started while the filter showed all jobs) keeps the
    // labels as they were.
    if (const HVNJobPtr job = mDocument->GetJobList()->jobByIDMatch(timer->Job)) {
        mTimerLabel->setText(QStringLiteral("Now Timing: ") + job->ShownLabel());
        mTimerDetails->setText(QStringLiteral("Started on ") + timer->StartTime.ShortDate() +
                               QStringLiteral(" at ") + timer->StartTime.ShortTime());
    }
    mCancelTimerBtn->show();
}
