// Feeds arbitrary bytes to the data file's document through a real file, reads every record,
// then writes to whatever was read and reads the result again: nothing may crash, hang, leak
// or read out of bounds, and after the first write the file must read cleanly to its end,
// with every record that was committed.
#include "FuzzFile.h"
#include "documents/HVNDocument.h"
#include "model/HVNTimeDateMatchList.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Touches everything a window would read of the records.
void readEverything(const HVNDocumentPtr& doc)
{
    // A wide range of years first, while most entries still wait for their records: those it
    // keeps are made from their bytes and must be the document's own from then on.
    auto years = std::make_shared<HVNTimeDateMatchList>();
    years->Job = HVNTimeList::kAllJobs;
    years->FromYear = 1900;
    years->ToYear = 2100;
    years->FromMonth = years->FromDay = 1;
    years->ToMonth = 12;
    years->ToDay = 31;
    doc->MatchForList(*years);
    for (int64_t i = 0; i < years->Count(); ++i) {
        if (doc->GetTimeCard(years->Item(i)->ID()) != years->Item(i)) {
            std::abort();
        }
    }
    volatile double total = years->TotalPay();
    (void)total;
    for (const QString& type : doc->TableTypes()) {
        if (BlockTablePtr table = doc->TableOf(type)) {
            table->blocks.ForEach([](const int64_t&, const HVNBlockPtr& b) { b->isChanged(); });
        }
    }
    if (BlockTablePtr entries = doc->TableOf(QStringLiteral("TIME"))) {
        entries->blocks.ForEach([](const int64_t&, const HVNBlockPtr& b) {
            if (auto entry = std::dynamic_pointer_cast<HVNTimeCard>(b)) {
                entry->jobObject();
                volatile double pay = entry->totalPay();
                (void)pay;
            }
        });
    }
    const HVNJobListPtr jobs = doc->GetJobList();
    for (const HVNJobPtr& job : jobs->Item) {
        jobs->jobByLabelMatch(job->Label);
    }
    doc->GetNoteList();
    doc->GetTCTimer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageBox::setHandler([](const QString&) {});
    const QString path = writeFuzzFile(QStringLiteral("data"), data, size);
    if (path.isEmpty()) {
        return 0;
    }

    auto doc = std::make_shared<HVNDocument>();
    if (!doc->Open(FolderItem(path))) {
        doc->Close();
        return 0;
    }
    if (!doc->ExpandedSettings || !doc->blockTrash.empty()) {
        std::abort(); // an opened data file has exactly one settings block in use
    }
    readEverything(doc);

    // New records go to the end of the file, after whatever damage the rescue made free space.
    if (const HVNJobListPtr jobs = doc->GetJobList(); !jobs->Item.empty()) {
        jobs->Item.front()->Delete();
    }
    auto entry = doc->NewTimeCard();
    entry->Rate = 12.5;
    const bool entryWritten = entry->DoCommit();
    auto job = doc->NewJob();
    job->Label = QString(40, QChar(0x00E9));
    const bool jobWritten = job->DoCommit();
    auto note = doc->NewNote();
    note->Text = QString(300, QChar(0x20AC));
    note->DoCommit();
    HVNTimerBlockPtr timer = doc->GetTCTimer();
    if (!timer) {
        timer = doc->NewTCTimer();
    }
    const bool timerWritten = timer && timer->DoCommit();
    doc->ExpandedSettings->LastJobSelected = -1;
    doc->ExpandedSettings->DoCommit();
    doc->setSelectedTab(2);
    const int64_t entryId = entry->ID();
    const int64_t jobId = job->ID();
    const int64_t timerId = timer ? timer->ID() : -1;
    doc->Close();

    auto again = std::make_shared<HVNDocument>();
    if (!again->Open(FolderItem(path)) || again->damageOffset() != -1) {
        std::abort(); // what was written must read cleanly
    }
    if (entryWritten && !again->GetTimeCard(entryId)) {
        std::abort(); // a committed entry must be found again
    }
    if (jobWritten && !again->GetJobList()->jobByIDMatch(jobId)) {
        std::abort();
    }
    if (timerWritten && (!again->GetTCTimer() || again->GetTCTimer()->ID() != timerId)) {
        std::abort();
    }
    readEverything(again);
    again->Close();
    return 0;
}
