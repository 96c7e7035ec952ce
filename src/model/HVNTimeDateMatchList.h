#pragma once

#include "HVNTimeList.h"

// Selects the entries of one job, or of every job, that start within an inclusive range of
// whole days: from 00:00:00 of the first day to 23:59:59 of the last (the main window's month
// and year views, the reports). Only the start counts: an entry that starts on the last day
// and ends after midnight is selected, one that starts the evening before the first day is
// not. A range whose first day lies after its last selects nothing. Entries of a disabled or
// missing job are never selected.
//
// The days are given as year, month and day numbers and normalised as dates are (day 0 is
// the last day of the month before, month 13 January of the next year); values far outside
// any calendar, such as those of a damaged stored view, are bounded by the date arithmetic
// and never make the list build the days between.
class HVNTimeDateMatchList : public HVNTimeList
{
public:
    int64_t FromDay = 0;
    int64_t FromMonth = 0;
    int64_t FromYear = 0;
    // The job filter: a job's identifier, or kAllJobs (-1).
    int64_t Job = 0;
    int64_t ToDay = 0;
    int64_t ToMonth = 0;
    int64_t ToYear = 0;

protected:
    bool DoesMatch(const HVNTimeCard& entry) override;
    // Works out the range's first and last moment, in total seconds.
    void PrepareMatching() override;

private:
    double mFirstMoment = 0;
    double mLastMoment = 0;
};

using HVNTimeDateMatchListPtr = std::shared_ptr<HVNTimeDateMatchList>;
