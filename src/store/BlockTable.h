#pragma once

#include "HVNBlock.h"
#include "platform/OrderedDictionary.h"

#include <cstdint>
#include <optional>

// The table of one block type: its blocks by identifier, in the order in which they were
// entered, and the next identifier to try for the type. The counter lives only in memory.
struct BlockTable
{
    OrderedDictionary<int64_t, HVNBlockPtr> blocks;
    std::optional<int64_t> nextID;
};

using BlockTablePtr = std::shared_ptr<BlockTable>;

// Whatever takes the time-entry table from a document to pick its entries from it.
class BlockTableReceiver
{
public:
    virtual ~BlockTableReceiver() = default;
    virtual void initWithDictionaryList(const BlockTable& table) = 0;
};
