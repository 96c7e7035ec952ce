#pragma once

#include "HVNTimeList.h"

// Selects the entries of one job, or of every job, whatever their dates (the job deletion
// window, the reports). Entries of a disabled or missing job are never selected.
class HVNJobMatchList : public HVNTimeList
{
public:
    // The job filter: a job's identifier, or kAllJobs (-1).
    int64_t Job = 0;

protected:
    bool DoesMatch(const HVNTimeCard& entry) override;
};

using HVNJobMatchListPtr = std::shared_ptr<HVNJobMatchList>;
