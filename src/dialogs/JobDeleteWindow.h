#pragma once

#include "model/HVNJob.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "Delete Job Options": warns that deleting a job is permanent, and on "Delete Job" deletes
// every stored time entry of the job and then the job itself, each freed in the data file at
// once. "Cancel" closes it without a change. It reports nothing back: the caller asks the job
// whether it is deleted (HVNBlock::isDeleted).
//
// The window is used through one shared instance: Instance() makes it or answers the one that
// is open; once it has closed, it is gone and the next Instance() makes a fresh one. Use:
//
//     JobDeleteWindow::Instance()->theJob = job;
//     ShowModal::Within(*JobDeleteWindow::Instance(), parent);
//     if (job->isDeleted()) ...
//
// Return presses "Delete Job". "Cancel" is not the cancel button: Escape presses no button and
// the window stays open, so that only a click on one of its two buttons decides. The window
// asks for no close button, and a close asked for by other means (a desktop that draws one all
// the same, or its close key) is refused in the same way.
class JobDeleteWindow : public QDialog
{
    Q_OBJECT

public:
    static JobDeleteWindow* Instance();

    // Deletes every stored time entry of the job, whether or not the job is disabled, then the
    // job. The entries' notes and the running timer's entry stay. The entries' places in the
    // file are freed in one write group, and the job is deleted only once they are all on the
    // disk. Stops at the first write that fails (the store has shown why): the job and every
    // entry not yet freed stay as they were. Answers whether the job was deleted.
    static bool DeleteJobAndEntries(HVNJob& job);

    // The job to delete; set by the caller before the window is shown, cleared after a
    // deletion.
    HVNJobPtr theJob;

    QLabel* StaticText1;
    QLabel* StaticText4;
    QPushButton* PushButton2; // "Cancel"
    QPushButton* PushButton1; // "Delete Job", the default button

    // "Delete Job": deletes the job and its entries, then closes.
    void PushButton1_Action();
    // "Cancel": closes; nothing is deleted.
    void PushButton2_Action();

protected:
    // Escape, and closing the window by other means than its buttons, do nothing.
    void reject() override {}

private:
    JobDeleteWindow();
    // Closes the window and ends the shared instance.
    void end();

    bool mEnded = false;
};
