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
    table.blocks.ForEach([this](const int64_t&, const HVNBlockPtr& block) {
        // The pointer is cast first and shared only when the entry is kept.
        HVNTimeCard* entry = asTimeCard(block.get());
        if (entry && DoesMatch(*entry)) {
            mTimeCard.emplace_back(block, entry);
        }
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
