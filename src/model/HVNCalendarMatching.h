#pragma once

#include "DateSelection.h"
#include "HVNTimeList.h"

// Selects the entries of one job, or of every job, that start on a day selected in a month
// calendar (the main window's day and week views). Without a calendar, or with no day
// selected, nothing is selected; entries of a disabled or missing job never are.
//
// The calendar is reached only through DateSelection, so the model needs no widget.
class HVNCalendarMatching : public HVNTimeList
{
public:
    // The calendar whose selected days select entries; may be nil. The list holds it as long
    // as the list lives.
    std::shared_ptr<const DateSelection> Calendar;
    // The job filter: a job's identifier, or kAllJobs (-1).
    int64_t jobCode = 0;

protected:
    bool DoesMatch(const HVNTimeCard& entry) override;
};

using HVNCalendarMatchingPtr = std::shared_ptr<HVNCalendarMatching>;
