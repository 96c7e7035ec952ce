/*
 * Matches entries that pass the job filter, have an enabled job and start on a selected calendar
 * day.
 */
#include "HVNCalendarMatching.h"

bool HVNCalendarMatching::DoesMatch(const HVNTimeCard& entry)
{
    if (!passesJobFilter(entry, jobCode) || !hasEnabledJob(entry)) {
        return false;
    }
    return Calendar && Calendar->isDateSelected(entry.StartTime);
}
