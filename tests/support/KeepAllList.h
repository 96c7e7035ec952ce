#pragma once

#include "model/HVNTimeList.h"
#include "store/BlockTable.h"

#include <memory>
#include <vector>

// A time list that keeps every entry it is offered, in the order offered.
class KeepAllList : public HVNTimeList
{
public:
    // A list holding the given entries in this order.
    static HVNTimeListPtr of(const std::vector<HVNTimeCardPtr>& entries)
    {
        BlockTable table;
        for (const HVNTimeCardPtr& e : entries) {
            table.blocks.setValue(e->ID(), e);
        }
        auto list = std::make_shared<KeepAllList>();
        list->initWithDictionaryList(table);
        return list;
    }

protected:
    bool DoesMatch(const HVNTimeCard&) override { return true; }
};
