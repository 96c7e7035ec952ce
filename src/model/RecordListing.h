#pragma once

#include "store/BlockTable.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the job and note lists share: taking the records of one class from a document's table
// in the table's order, and finding the first listed record with an identifier.
namespace RecordListing {

template<typename Record>
void appendRecords(const BlockTable& table, std::vector<std::shared_ptr<Record>>& items)
{
    table.blocks.ForEach([&items](const int64_t&, const HVNBlockPtr& block) {
        if (auto record = std::dynamic_pointer_cast<Record>(block)) {
            items.push_back(std::move(record));
        }
    });
}

template<typename Record>
std::shared_ptr<Record> firstWithID(const std::vector<std::shared_ptr<Record>>& items,
                                    int64_t identifier)
{
    for (const std::shared_ptr<Record>& record : items) {
        if (record->ID() == identifier) {
            return record;
        }
    }
    return nullptr;
}

} // namespace RecordListing
