#include "TimeCardWindow.h"

#include "controls/SearchableMenu.h"
#include "fields/KXAutoCompleteEditField.h"
#include "fields/KXEditFormatField.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

// Record and Cancel: what the editor writes, in which order, and what the opener learns.

namespace {

// The payload bytes of a record, to put back when a write of it failed: the commit has
// already written the record's fields into its payload by then.
QByteArray payloadOf(const HVNBlock& block)
{
    return block.Data ? block.Data->StringValue(0, block.Data->Size()) : QByteArray();
}

void restorePayload(HVNBlock& block, const QByteArray& bytes)
{
    if (block.Data) {
        block.Data->setStringValue(0, bytes);
    }
}

} // namespace

void TimeCardWindow::setResult(bool cancelled)
{
    if (CancelClicked) {
        CancelClicked->setUInt8Value(0, cancelled ? 1 : 0);
    }
}

void TimeCardWindow::RecordBtn_Action()
{
    setResult(false);
    if (mEditJob->text().isEmpty()) {
        Beep::Play();
        MessageBox::Show(QStringLiteral("You must select a job before clicking record."));
        return;
    }
    const HVNDocumentPtr document = mCard ? mCard->DataDocument() : nullptr;
    if (!document) {
        MessageBox::Show(QStringLiteral("Fatal Error: Called Commit while .Document is nil."));
        setResult(true);
        return;
    }

    // Every write below is checked: a failed one stops Record with the editor open, as the user
    // left it, and the block saying that nothing was recorded. The store has said why.
    const HVNJobPtr job = recordJob(*document);
    if (!job) {
        setResult(true);
        return;
    }
    EntryValues values;
    values.Job = job->ID();
    if (!recordNote(*document, values.Note)) {
        setResult(true);
        return;
    }

    // The day of the date field at the hours and minutes of the time fields; an end before
    // the start lies on the next day.
    const Date day = mEditDate->getValue().DateValue();
    const Date startTime = mEditStart->getValue().DateValue();
    const Date endTime = mEditEnd->getValue().DateValue();
    values.StartTime =
        Date(day.Year(), day.Month(), day.Day(), startTime.Hour(), startTime.Minute());
    values.EndTime = Date(day.Year(), day.Month(), day.Day(), endTime.Hour(), endTime.Minute());
    if (values.StartTime.TotalSeconds() > values.EndTime.TotalSeconds()) {
        values.EndTime.setDay(values.EndTime.Day() + 1);
    }
    values.Bonus = mEditBonus->getValue().DoubleValue();
    values.Unpaid = mEditUnpaid->getValue().Int64Value();
    values.Rate = mEditPayRate->getValue().DoubleValue();
    // Whole minutes of overtime; seconds below a minute are dropped.
    const int64_t overtime = mEditOvertime->getValue().Int64Value();
    values.OTHours = overtime / 60 / 60;
    values.OTMinutes = overtime / 60 % 60;
    values.OTMultiplier = getMultiplier();

    if (mCard->Pointer == HVNBlock::kNone && !recordRememberedValues(*job, values)) {
        setResult(true);
        return;
    }
    if (!recordEntry(values)) {
        setResult(true);
        return;
    }
    accept();
}

HVNJobPtr TimeCardWindow::recordJob(HVNDocument& document)
{
    const QString label = mEditJob->text();
    if (const HVNJobPtr job = mJobList->jobByLabelMatch(label)) {
        return job;
    }
    const QString key = HVNJob::LabelKey(label);
    for (const auto& [typed, job] : mRecordedJobs) {
        if (HVNJob::LabelKey(typed).compare(key, Qt::CaseInsensitive) == 0) {
            return job;
        }
    }
    // A label no job has: a new job with the usual overtime settings (40 hours a week, from
    // Monday, at one and a half times the rate).
    const HVNJobPtr job = document.NewJob();
    job->Label = label;
    job->OvertimeExceed = 40.0f;
    job->OvertimeMultiplier = 1.5f;
    job->OvertimeHourlyUnit = false;
    job->FirstDayOfWeek = 2;
    if (!job->DoCommit()) {
        return nullptr; // never written: nothing to put back
    }
    mRecordedJobs.emplace_back(label, job);
    return job;
}

bool TimeCardWindow::recordNote(HVNDocument& document, int64_t& noteID)
{
    const QString text = mEditNote->text();
    HVNNoteBlockPtr note = mNoteList->noteByIDMatch(mCard->Note);
    if (text.isEmpty()) {
        // An emptied note field takes the note off this entry. The note itself is left as it
        // is: another entry may show it too. A note that is empty itself (quick entry writes
        // one for an empty note field) was not emptied here, and the entry keeps it.
        noteID = note && note->Text.isEmpty() ? note->ID() : 0;
        return true;
    }
    if (!note) {
        note = mRecordedNote ? mRecordedNote : document.NewNote();
    }
    const QString oldText = note->Text;
    const QByteArray oldPayload = payloadOf(*note);
    note->Text = text;
    if (!note->DoCommit()) {
        note->Text = oldText;
        restorePayload(*note, oldPayload);
        return false;
    }
    if (note != mNoteList->noteByIDMatch(mCard->Note)) {
        mRecordedNote = note;
    }
    noteID = note->ID();
    return true;
}

bool TimeCardWindow::recordRememberedValues(HVNJob& job, const EntryValues& values)
{
    const double oldRate = job.LastRate;
    const Date oldStart = job.LastStart;
    const Date oldEnd = job.LastEnd;
    const int64_t oldUnpaid = job.LastUnpaid;
    const QByteArray oldPayload = payloadOf(job);
    job.LastRate = values.Rate;
    job.LastStart.setTotalSeconds(values.StartTime.TotalSeconds());
    job.LastEnd.setTotalSeconds(values.EndTime.TotalSeconds());
    job.LastUnpaid = values.Unpaid;
    if (!job.isChanged() || job.DoCommit()) {
        return true;
    }
    job.LastRate = oldRate;
    job.LastStart = oldStart;
    job.LastEnd = oldEnd;
    job.LastUnpaid = oldUnpaid;
    restorePayload(job, oldPayload);
    return false;
}

bool TimeCardWindow::recordEntry(const EntryValues& values)
{
    HVNTimeCard& card = *mCard;
    const EntryValues old{card.Job,       card.Note,        card.StartTime, card.EndTime,
                          card.Rate,      card.Bonus,       card.Unpaid,    card.OTHours,
                          card.OTMinutes, card.OTMultiplier};
    const bool wasNew = card.isNew;
    const QByteArray oldPayload = payloadOf(card);
    auto assign = [&card](const EntryValues& v) {
        card.Job = v.Job;
        card.Note = v.Note;
        card.StartTime.setTotalSeconds(v.StartTime.TotalSeconds());
        card.EndTime.setTotalSeconds(v.EndTime.TotalSeconds());
        card.Bonus = v.Bonus;
        card.Unpaid = v.Unpaid;
        card.Rate = v.Rate;
        card.OTHours = v.OTHours;
        card.OTMinutes = v.OTMinutes;
        card.OTMultiplier = v.OTMultiplier;
    };
    assign(values);
    if (card.DoCommit()) {
        return true;
    }
    // The entry shows again what the file holds (a new entry: what it was made with).
    assign(old);
    card.isNew = wasNew;
    restorePayload(card, oldPayload);
    return false;
}

void TimeCardWindow::CancelBtn_Action()
{
    setResult(true);
    QDialog::reject();
}

void TimeCardWindow::reject()
{
    CancelBtn_Action();
}

void TimeCardWindow::done(int result)
{
    QDialog::done(result);
    // Closed: let go of what the opener handed in and of the lists; the records stay in the
    // document.
    Owner = nullptr;
    CancelClicked.reset();
    mCard.reset();
    mJobList.reset();
    mNoteList.reset();
    mSelectedJob.reset();
    mEditJob->setDataSource(nullptr);
}
