#pragma once

#include "HVNNoteBlock.h"
#include "store/BlockTable.h"

#include <memory>
#include <vector>

// All notes of a data file at the moment the list was built, holding the document's own note
// records in the order of the document's note table; notes no entry points to are listed too.
class HVNNoteList
{
public:
    // Appends every note of a document's note table, in the table's order.
    void initWithBlockList(const BlockTable& table);
    // The first listed note with that identifier, or nil (0, the identifier of no note, finds
    // none).
    HVNNoteBlockPtr noteByIDMatch(int64_t identifier) const;

    std::vector<HVNNoteBlockPtr> Item;
};

using HVNNoteListPtr = std::shared_ptr<HVNNoteList>;
