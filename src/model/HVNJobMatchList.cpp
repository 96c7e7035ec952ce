/*
 * Matches each entry that passes the job filter and whose job is enabled.
 */
#include "HVNJobMatchList.h"

bool HVNJobMatchList::DoesMatch(const HVNTimeCard& entry)
{
    return passesJobFilter(entry, Job) && hasEnabledJob(entry);
}
