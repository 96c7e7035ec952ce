#include "HVNTimeDateMatchList.h"

void HVNTimeDateMatchList::PrepareMatching()
{
    mFirstMoment = Date::totalSecondsOf(FromYear, FromMonth, FromDay, 0, 0, 0);
    mLastMoment = Date::totalSecondsOf(ToYear, ToMonth, ToDay, 23, 59, 59);
}

bool HVNTimeDateMatchList::DoesMatch(const HVNTimeCard& entry)
{
    if (!passesJobFilter(entry, Job)) {
        return false;
    }
    // The range is tested before the job is looked up: it is the cheaper test, and the order
    // of the tests does not change the answer.
    const double start = entry.StartTime.TotalSeconds();
    if (start < mFirstMoment || start > mLastMoment) {
        return false;
    }
    return hasEnabledJob(entry);
}
