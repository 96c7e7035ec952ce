#pragma once

#include "model/HVNTimeDateMatchList.h"
#include "documents/HVNDocument.h"

// The time list of one year's entries of all jobs, filled by the document, as the main
// window's year view makes it.
inline HVNTimeDateMatchListPtr yearList(HVNDocument& document, int64_t year)
{
    auto list = std::make_shared<HVNTimeDateMatchList>();
    list->Job = HVNTimeList::kAllJobs;
    list->FromYear = list->ToYear = year;
    list->FromMonth = list->FromDay = 1;
    list->ToMonth = 12;
    list->ToDay = 31;
    document.MatchForList(*list);
    return list;
}
