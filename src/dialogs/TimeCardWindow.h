#pragma once

#include "documents/HVNDocument.h"
#include "platform/Date.h"
#include "platform/MemoryBlock.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class HVNJobBevelButtonMenu;
class KXAutoCompleteEditField;
class KXEditField;
class KXEditFormatField;
class QLabel;
class QPushButton;
class SearchableMenu;
class UpDownArrows;

// The time-entry editor: the dialog in which the user creates or edits one time entry: its
// job, date, start and end time of day, unpaid time, overtime and its multiplier, hourly rate,
// bonus and note.
//
// The opener makes a new editor for each entry, sets `Owner` and `CancelClicked`, calls
// `editTimeCard` and shows the editor modally within its window (ShowModal::Within). "Record"
// writes the entry (and a new job, the note and the job's remembered values) to the data file
// and closes the editor; "Cancel" (or Escape) closes it and writes nothing. Afterwards byte 0
// of the result block tells the opener whether anything was recorded: 0 recorded, 1 not.
//
// When a write fails, Record stops there: the store has shown why, the editor stays open with
// everything the user typed, the records it changed show again what the file holds (what was
// written before the failure stays written), and the result block says "not recorded".
class TimeCardWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TimeCardWindow(QWidget* parent = nullptr);
    ~TimeCardWindow() override;

    // The window that opened the editor; the editor reads nothing of it.
    QPointer<QWidget> Owner;
    // The result block (6 bytes, made by the opener with every byte 0): Record sets byte 0 to
    // 0, Cancel to 1; bytes 1 to 5 are never written. May be none.
    MemoryBlockPtr CancelClicked;

    // Fills the editor from the entry (a new one, a stored one or the timer's) and from the
    // job and note lists of its document. Called once, before the editor is shown.
    void editTimeCard(const HVNTimeCardPtr& card);
    // The multiplier of the overtime row chosen in OTMultiplierMenu (1.0 to 4.0).
    float getMultiplier() const;

    // The rows of OTMultiplierMenu, in order.
    static const QStringList kMultiplierRows;

    // The controls, by their names.
    KXAutoCompleteEditField* EditJob() const { return mEditJob; }
    HVNJobBevelButtonMenu* JobMenu() const { return mJobMenu; }
    KXEditFormatField* EditDate() const { return mEditDate; }
    KXEditFormatField* EditStart() const { return mEditStart; }
    KXEditFormatField* EditEnd() const { return mEditEnd; }
    KXEditFormatField* EditUnpaid() const { return mEditUnpaid; }
    KXEditFormatField* EditOvertime() const { return mEditOvertime; }
    KXEditField* EditNote() const { return mEditNote; }
    KXEditFormatField* EditPayRate() const { return mEditPayRate; }
    KXEditFormatField* EditBonus() const { return mEditBonus; }
    SearchableMenu* OTMultiplierMenu() const { return mOTMultiplierMenu; }
    QPushButton* RecordBtn() const { return mRecordBtn; }
    QPushButton* CancelBtn() const { return mCancelBtn; }
    UpDownArrows* LittleArrows1() const { return mLittleArrows1; }
    UpDownArrows* LittleArrows2() const { return mLittleArrows2; }
    UpDownArrows* LittleArrows3() const { return mLittleArrows3; }
    UpDownArrows* LittleArrows4() const { return mLittleArrows4; }
    UpDownArrows* OvertimeArrows() const { return mOvertimeArrows; }
    QLabel* OvertimeLabel() const { return mOvertimeLabel; }
    QLabel* OvertimeRateLabel() const { return mOvertimeRateLabel; }
    QLabel* StaticText6() const { return mStaticText6; }

    // Handlers of the controls' events.
    void JobMenu_Changed(const QString& text);
    void EditJob_TextChange();
    bool EditJob_KeyDown(const QString& key);
    void RecordBtn_Action();
    void CancelBtn_Action();
    void OvertimeArrows_Up();
    void OvertimeArrows_Down();
    void EditOvertime_Open();
    void EditUnpaid_Open();
    void LittleArrows4_Up();
    void LittleArrows4_Down();
    void LittleArrows3_Up();
    void LittleArrows3_Down();
    void EditEnd_Open();
    void EditStart_Open();
    void LittleArrows2_Up();
    void LittleArrows2_Down();
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void EditDate_Open();
    void EditPayRate_Open();
    void EditBonus_Open();

    // Fills the job menu and the job field's phrase list, then shows the entry's job.
    void BuildJobMenu();
    // Shows the entry's note.
    void LoadNote();
    // Applies a job: its remembered values for a fresh entry, its row marked in the menu, the
    // overtime row shown or hidden.
    void setupForJob(const HVNJobPtr& job);

protected:
    // Escape and the window manager's close both cancel.
    void reject() override;
    // The window's Close: lets go of the opener, the block, the entry and the lists.
    void done(int result) override;

private:
    void buildControls();
    void wireControls();
    static void bindEditMenu(KXEditField* field);
    // Whether the entry gets the remembered values of the job applied to it.
    bool isFresh() const;
    void setResult(bool cancelled);

    // What Record writes into the entry.
    struct EntryValues
    {
        int64_t Job = 0;
        int64_t Note = 0;
        Date StartTime;
        Date EndTime;
        double Rate = 0;
        double Bonus = 0;
        int64_t Unpaid = 0;
        int64_t OTHours = 0;
        int64_t OTMinutes = 0;
        float OTMultiplier = 1;
    };
    // Record's steps that write. Each answers false (none for the job) when its write failed,
    // and has then put the records it changed back as the file holds them.
    HVNJobPtr recordJob(HVNDocument& document);
    bool recordNote(HVNDocument& document, int64_t& noteID);
    bool recordRememberedValues(HVNJob& job, const EntryValues& values);
    bool recordEntry(const EntryValues& values);

    HVNTimeCardPtr mCard;
    HVNJobListPtr mJobList;
    HVNNoteListPtr mNoteList;
    HVNJobPtr mSelectedJob;
    // Written by a Record that then failed at a later step: a retry uses them again rather
    // than make a second job or note.
    std::vector<std::pair<QString, HVNJobPtr>> mRecordedJobs; // the label as typed, the job
    HVNNoteBlockPtr mRecordedNote;

    KXAutoCompleteEditField* mEditJob = nullptr;
    HVNJobBevelButtonMenu* mJobMenu = nullptr;
    KXEditFormatField* mEditDate = nullptr;
    KXEditFormatField* mEditStart = nullptr;
    KXEditFormatField* mEditEnd = nullptr;
    KXEditFormatField* mEditUnpaid = nullptr;
    KXEditFormatField* mEditOvertime = nullptr;
    KXEditField* mEditNote = nullptr;
    KXEditFormatField* mEditPayRate = nullptr;
    KXEditFormatField* mEditBonus = nullptr;
    SearchableMenu* mOTMultiplierMenu = nullptr;
    QPushButton* mRecordBtn = nullptr;
    QPushButton* mCancelBtn = nullptr;
    UpDownArrows* mLittleArrows1 = nullptr;
    UpDownArrows* mLittleArrows2 = nullptr;
    UpDownArrows* mLittleArrows3 = nullptr;
    UpDownArrows* mLittleArrows4 = nullptr;
    UpDownArrows* mOvertimeArrows = nullptr;
    QLabel* mOvertimeLabel = nullptr;
    QLabel* mOvertimeRateLabel = nullptr;
    QLabel* mStaticText6 = nullptr;
};
