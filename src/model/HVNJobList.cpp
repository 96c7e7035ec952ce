#include "HVNJobList.h"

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
    table.blocks.ForEach([this](const int64_t&, const HVNBlockPtr& block) {
        if (auto job = std::dynamic_pointer_cast<HVNJob>(block)) {
            Item.push_back(std::move(job));
        }
    });
}

HVNJobPtr HVNJobList::jobByIDMatch(int64_t identifier) const
{
    for (const HVNJobPtr& job : Item) {
        if (job->ID() == identifier) {
            return job;
        }
    }
    return nullptr;
}

HVNJobPtr HVNJobList::jobByLabelMatch(const QString& label) const
{
    for (const HVNJobPtr& job : Item) {
        if (QString::compare(job->Label, label, Qt::CaseInsensitive) == 0) {
            return job;
        }
    }
    return nullptr;
}
