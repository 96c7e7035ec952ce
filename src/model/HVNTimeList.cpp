#include "HVNTimeList.h"

#include "HVNJob.h"

#include <typeinfo>

namespace {

// The block as a time entry, or nil. A table of entries holds time entries of that very class,
// which a comparison of types finds far sooner than a dynamic cast; subclasses take the cast.
HVNTimeCard* asTimeCard(HVNBlock* block)
{
    if (block && typeid(*block) == typeid(HVNTimeCard)) {
        return static_cast<HVNTimeCard*>(block);
    }
    return dynamic_cast<HVNTimeCard*>(block);
}

} // namespace

void HVNTimeList::initWithDictionaryList(const BlockTable& table)
{
    mJobAnswers.emplace();
    PrepareMatching();
    // Entries not yet made from the file are offered as a stand-in filled from their bytes,
    // and made only when kept.
    HVNTimeCard* accepted = nullptr;
    table.blocks.Offer(
        [this, &accepted](HVNBlock& block) {
            HVNTimeCard* entry = asTimeCard(&block);
            accepted = entry && DoesMatch(*entry) ? entry : nullptr;
            return accepted != nullptr;
        },
        [this, &accepted](const HVNBlockPtr& block) {
            // The pointer was cast already; it is shared only now that the entry is kept.
            mTimeCard.emplace_back(block, accepted);
        });
    mJobAnswers.reset();
}

const HVNTimeCardPtr& HVNTimeList::Item(int64_t index) const
{
    static const HVNTimeCardPtr none;
    if (index < 0 || index >= Count()) {
        return none;
    }
    return mTimeCard[static_cast<std::size_t>(index)];
}

bool HVNTimeList::Matches(const HVNTimeCard& entry)
{
    PrepareMatching();
    return DoesMatch(entry);
}

double HVNTimeList::TotalHours() const
{
    double sum = 0.0;
    for (const HVNTimeCardPtr& entry : mTimeCard) {
        sum += entry->totalHours();
    }
    return sum;
}

double HVNTimeList::TotalPay() const
{
    double sum = 0.0;
    for (const HVNTimeCardPtr& entry : mTimeCard) {
        sum += entry->totalPay();
    }
    return sum;
}

bool HVNTimeList::DoesMatch(const HVNTimeCard&)
{
    return false;
}

bool HVNTimeList::hasEnabledJob(const HVNTimeCard& entry)
{
    const auto lookUp = [&entry] {
        const HVNJobPtr job = entry.jobObject();
        return job && !job->Disabled;
    };
    if (!mJobAnswers) {
        return lookUp();
    }
    if (const bool* known = mJobAnswers->Find(entry.Job)) {
        return *known;
    }
    const bool answer = lookUp();
    mJobAnswers->setValue(entry.Job, answer);
    return answer;
}
