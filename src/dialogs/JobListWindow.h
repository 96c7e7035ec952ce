#pragma once

#include "model/HVNJob.h"
#include "model/HVNJobList.h"

#include <QDialog>
#include <cstdint>

class KXEditField;
class KXEditFormatField;
class NSListBox;
class StoredTextArea;
class QCheckBox;
class QLabel;
class QPushButton;

// "Job List": where the user creates, renames, describes, prices, enables, disables and
// deletes jobs. The list on the left holds every job of the data file with a check box that
// says whether it is enabled; the fields on the right show the selected job.
//
// The window edits the document's own job records in memory: every keystroke in a field and
// every click on a check box changes the job at once. "Save" commits every listed job;
// "Cancel" (or Escape) rolls every listed job back to its stored bytes. "New" and "Delete"
// act on the data file at once and "Cancel" does not undo them.
//
// Use: make a window for each opening, call setup with a job list just made by
// HVNDocument::GetJobList and the identifier of the job to select (-1 for the first row),
// and show it with ShowModal::Within. The window returns no result.
class JobListWindow : public QDialog
{
    Q_OBJECT

public:
    explicit JobListWindow(QWidget* parent = nullptr);
    ~JobListWindow() override;

    // The notes field holds at most this many characters, and no more bytes than the job's
    // description keeps.
    static constexpr int kNotesLimit = 250;

    // The controls, by their names in the layout.
    QLabel* WindowLabel;
    NSListBox* JobList;
    QPushButton* AddJobBtn;    // "New"
    QPushButton* RemoveJobBtn; // "Delete"
    QPushButton* PushButton2;  // "Cancel", the cancel button
    QPushButton* PushButton1;  // "Save", the default button
    QWidget* OptionPanel;      // the job fields, enabled while a job is selected
    QLabel* StaticText3;
    KXEditField* EditJobLabel;
    QLabel* StaticText4;
    StoredTextArea* EditJobNote;
    QLabel* StaticText5;
    KXEditFormatField* EditPayRate;
    QCheckBox* CalcOvertimeBox;

    // Stores the list and fills the rows; selects the job with that identifier, or the first
    // row when no listed job has it.
    void setup(const HVNJobListPtr& list, int64_t jobID);
    // Shows the selected job in the fields, or empties them when none is selected.
    void UpdateUI();

    // The handlers of the controls' events.
    // "Save": commits every listed job and closes; when a commit fails (the store has said
    // why) the window stays open with the user's edits.
    void PushButton1_Action();
    // "Cancel": rolls every listed job back and closes.
    void PushButton2_Action();
    void JobList_Open();
    void JobList_Change();
    void JobList_CellAction(int64_t row, int64_t column);
    void CalcOvertimeBox_Action();
    void EditPayRate_TextChanged();
    void EditPayRate_Open();
    void EditJobNote_TextChange();
    void EditJobLabel_TextChange();
    // "New": makes a job, writes it at once and selects it with its label ready to be typed
    // over.
    void AddJobBtn_Action();
    // "Delete": deletes the selected job and its time entries through the job deletion
    // window.
    void RemoveJobBtn_Action();

protected:
    // Escape presses "Cancel".
    void reject() override;

private:
    void CreateControls();
    // A press on a row's check box toggles it without changing the selection.
    bool JobList_MouseDown(int64_t x, int64_t y);
    // Takes the keyboard focus from whichever control has it, so that its editing ends.
    void finishEditing();

    HVNJobListPtr mList;
    HVNJobPtr mSelectedJob;
};
