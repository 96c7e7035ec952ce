#include "HVNDocument.h"

#include "store/FieldLimits.h"
#include "store/HVNFreeBlock.h"

namespace {
const QString kTimeType = QStringLiteral("TIME");
const QString kTimerType = QStringLiteral("TMR_");
const QString kJobType = QStringLiteral("JOB_");
const QString kNoteType = QStringLiteral("NOTE");
const QString kFreeType = QStringLiteral("FREE");
const QString kSettingsType = QStringLiteral("ExSt");
const QString kHeaderType = QStringLiteral("Hrvn");
} // namespace

bool HVNDocument::Open(const FolderItem& file)
{
    mReadingFile = true;
    const bool read = BlockDocument::Open(file);
    mReadingFile = false;
    if (!read) {
        return false;
    }
    if (!ExpandedSettings) {
        auto settings = HVNBlock::Make<HVNExpandedSettingsBlock>();
        settings->setDocument(weak_from_this().lock());
        settings->init();
        if (!isReadOnly() && !settings->DoCommit()) {
            return false;
        }
        ExpandedSettings = settings;
    }
    if (isReadOnly()) {
        blockTrash.clear();
    }
    // Surplus settings blocks are freed from the last one found to the first.
    while (!blockTrash.empty()) {
        const HVNBlockPtr surplus = blockTrash.back();
        blockTrash.pop_back();
        if (!surplus->Delete()) {
            return false;
        }
    }
    // Every settings block was entered under the same "no identifier" key, and freeing the
    // surplus ones took that entry out; enter the kept one again, so that the document still
    // knows it and closes it with the others.
    AddBlockToDatabase(ExpandedSettings);
    return true;
}

template<typename T> std::shared_ptr<T> HVNDocument::newRecord()
{
    auto record = HVNBlock::Make<T>();
    record->setDocument(weak_from_this().lock());
    record->init();
    return record;
}

template<typename T> std::shared_ptr<T> HVNDocument::newEntryObject() const
{
    return HVNBlock::Make<T>(mReadingFile || isMakingStoredBlock() ? HVNTimeCard::Origin::FromFile
                                                                   : HVNTimeCard::Origin::New);
}

HVNTimeCardPtr HVNDocument::NewTimeCard()
{
    return newRecord<HVNTimeCard>();
}

HVNJobPtr HVNDocument::NewJob()
{
    return newRecord<HVNJob>();
}

HVNNoteBlockPtr HVNDocument::NewNote()
{
    return newRecord<HVNNoteBlock>();
}

HVNTimerBlockPtr HVNDocument::NewTCTimer()
{
    return MakeTCTimer([](HVNTimerBlock&) {});
}

HVNTimerBlockPtr HVNDocument::NewTCTimer(const Date& start, int64_t job)
{
    return MakeTCTimer([&start, job](HVNTimerBlock& timer) {
        timer.StartTime.setTotalSeconds(start.TotalSeconds());
        timer.EndTime.setTotalSeconds(start.TotalSeconds() + 60);
        timer.Job = job;
    });
}

HVNTimerBlockPtr HVNDocument::MakeTCTimer(const std::function<void(HVNTimerBlock&)>& setUp)
{
    // The timer takes a time entry's identifier, drawn from the time entries' own counter, so
    // that it never matches an entry handed out while the document is open, written or not.
    // It is written under its own type from the start: a run that ends while the timer is
    // being set up leaves a timer in the file, never a stray entry.
    auto timer = HVNBlock::Make<HVNTimerBlock>();
    timer->setDocument(weak_from_this().lock());
    timer->mBlockID = NewTimeCard()->ID();
    setUp(*timer);
    if (!timer->DoCommit()) {
        return nullptr;
    }
    timer->isNew = true;
    return timer;
}

HVNTimeCardPtr HVNDocument::FinishTCTimer(const HVNTimerBlockPtr& timer)
{
    if (!timer || timer->Document().get() != this || !timer->Data ||
        FindBlock(kTimerType, timer->ID()) != timer) {
        return nullptr;
    }
    const int64_t stored = timer->ID();
    auto entry = HVNBlock::Make<HVNTimeCard>(HVNTimeCard::Origin::FromFile);
    // Files written by earlier versions can hold an entry under the timer's identifier: their
    // counter of entries started afresh at each opening and did not skip the timer's. The
    // finished entry then takes a new identifier, so that it replaces no entry.
    int64_t id = stored;
    if (FindBlock(kTimeType, stored)) {
        entry->setDocument(weak_from_this().lock());
        id = GetNextID(*entry);
        RemoveBlockFromDatabase(timer);
        timer->mBlockID = id;
        timer->Data->setInt32Value(timer->BlockIDLocation, static_cast<int32_t>(id));
    }
    ConvertBlock(timer, entry);
    if (entry->DoCommit()) {
        return entry;
    }
    // The file still holds the timer: so does the index, under its stored identifier.
    auto back = HVNBlock::Make<HVNTimerBlock>(HVNTimeCard::Origin::FromFile);
    ConvertBlock(entry, back);
    if (id != stored) {
        RemoveBlockFromDatabase(back);
        back->Data->setInt32Value(back->BlockIDLocation, static_cast<int32_t>(stored));
        back->mBlockID = stored;
        AddBlockToDatabase(back);
    }
    return nullptr;
}

HVNTimeCardPtr HVNDocument::GetTimeCard(int64_t identifier) const
{
    return std::dynamic_pointer_cast<HVNTimeCard>(FindBlock(kTimeType, identifier));
}

HVNTimerBlockPtr HVNDocument::GetTCTimer() const
{
    const BlockTablePtr table = TableOf(kTimerType);
    if (!table) {
        return nullptr;
    }
    HVNTimerBlockPtr first;
    table->blocks.ForEach([&](const int64_t&, const HVNBlockPtr& block) {
        if (!first) {
            first = std::dynamic_pointer_cast<HVNTimerBlock>(block);
        }
    });
    return first;
}

HVNJobListPtr HVNDocument::GetJobList()
{
    auto list = std::make_shared<HVNJobList>();
    list->initWithBlockList(*MakeTableOf(kJobType));
    list->Document = std::static_pointer_cast<HVNDocument>(weak_from_this().lock());
    return list;
}

HVNNoteListPtr HVNDocument::GetNoteList()
{
    auto list = std::make_shared<HVNNoteList>();
    list->initWithBlockList(*MakeTableOf(kNoteType));
    return list;
}

std::shared_ptr<HVNHeader> HVNDocument::header() const
{
    return std::dynamic_pointer_cast<HVNHeader>(Header);
}

int64_t HVNDocument::SelectedTab() const
{
    const auto h = header();
    return h ? h->SelectedTab : 1;
}

bool HVNDocument::setSelectedTab(int64_t value)
{
    const auto h = header();
    if (!h) {
        return false;
    }
    h->SelectedTab = value;
    return !h->isChanged() || h->DoCommit();
}

bool HVNDocument::ShowAll() const
{
    const auto h = header();
    return h && h->ShowAll;
}

bool HVNDocument::setShowAll(bool value)
{
    const auto h = header();
    if (!h) {
        return false;
    }
    h->ShowAll = value;
    return !h->isChanged() || h->DoCommit();
}

bool HVNDocument::CanConvertDocumentVersion(double version)
{
    // Only files of version 1.00 can be brought up to date.
    return FieldLimits::truncatedTo<int32_t>(version * 100) == 100;
}

HVNBlockPtr HVNDocument::NewBlockForType(const QString& type)
{
    if (type == kTimeType) {
        return newEntryObject<HVNTimeCard>();
    }
    if (type == kJobType) {
        return HVNBlock::Make<HVNJob>();
    }
    if (type == kFreeType) {
        return HVNBlock::Make<HVNFreeBlock>();
    }
    if (type == kNoteType) {
        return HVNBlock::Make<HVNNoteBlock>();
    }
    if (type == kTimerType) {
        return newEntryObject<HVNTimerBlock>();
    }
    if (type == kSettingsType) {
        // The first settings block read is the one in use; later ones wait for Open to free
        // them.
        auto settings = HVNBlock::Make<HVNExpandedSettingsBlock>();
        if (!ExpandedSettings) {
            ExpandedSettings = settings;
        } else {
            blockTrash.push_back(settings);
        }
        return settings;
    }
    if (type == kHeaderType) {
        return HVNBlock::Make<HVNHeader>();
    }
    return nullptr;
}

double HVNDocument::ProvideCurrentVersion()
{
    return 1.3;
}

QString HVNDocument::ProvideHeaderSignature()
{
    return kHeaderType;
}

int64_t HVNDocument::ProvideSizeForHeader()
{
    return HVNHeader::kPayloadSize;
}

double HVNDocument::ProvideVersionFromHeader(HVNBlock& header)
{
    const auto* h = dynamic_cast<HVNHeader*>(&header);
    return h ? h->Version() : 0;
}

QStringList HVNDocument::ProvideBlockTypes()
{
    return {kTimeType, kJobType, kFreeType, kNoteType, kTimerType, kSettingsType, kHeaderType};
}

int64_t HVNDocument::ProvideSizeForType(const QString& type)
{
    if (type == kTimeType || type == kTimerType) {
        return HVNTimeCard::kPayloadSize;
    }
    if (type == kJobType) {
        return HVNJob::kPayloadSize;
    }
    if (type == kNoteType) {
        return HVNNoteBlock::kPayloadSize;
    }
    if (type == kSettingsType) {
        return HVNExpandedSettingsBlock::kPayloadSize;
    }
    if (type == kHeaderType) {
        return HVNHeader::kPayloadSize;
    }
    if (type == kFreeType) {
        return 0;
    }
    return -1;
}

bool HVNDocument::LoadsOnDemand(const QString& type)
{
    // The many entries and notes: a year's list needs a few of them, and the note list is
    // made only when asked for.
    return type == kTimeType || type == kNoteType;
}

QStringList HVNDocument::TypesSharingIdentifiers(const QString& type)
{
    if (type == kTimeType || type == kTimerType) {
        return {kTimeType, kTimerType};
    }
    return {type};
}
