/*
 * Keeps a document's jobs as an ordered vector and finds or removes them by identifier or by
 * label. Every lookup scans from the front and returns the first match.
 */
#include "HVNJobList.h"

#include "RecordListing.h"

#include <algorithm>

void HVNJobList::deleteByIDMatch(int64_t identifier)
{
    const auto found = std::find_if(Item.begin(), Item.end(),
                                    [&](const HVNJobPtr& job) { return job->ID() == identifier; });
    if (found != Item.end()) {
        Item.erase(found);
    }
}

void HVNJobList::initWithBlockList(const BlockTable& table)
{
    RecordListing::appendRecords(table, Item);
}

HVNJobPtr HVNJobList::jobByIDMatch(int64_t identifier) const
{
    return RecordListing::firstWithID(Item, identifier);
}

HVNJobPtr HVNJobList::jobByLabelMatch(const QString& label) const
{
    // The search text is turned into its stored label form once, before the loop.
    const QString key = HVNJob::LabelKey(label);
    for (const HVNJobPtr& job : Item) {
        if (QString::compare(HVNJob::LabelKey(job->Label), key, Qt::CaseInsensitive) == 0) {
            return job;
        }
    }
    return nullptr;
}
