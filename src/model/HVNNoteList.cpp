#include "HVNNoteList.h"

void HVNNoteList::initWithBlockList(const BlockTable& table)
{
    table.blocks.ForEach([this](const int64_t&, const HVNBlockPtr& block) {
        if (auto note = std::dynamic_pointer_cast<HVNNoteBlock>(block)) {
            Item.push_back(std::move(note));
        }
    });
}

HVNNoteBlockPtr HVNNoteList::noteByIDMatch(int64_t identifier) const
{
    for (const HVNNoteBlockPtr& note : Item) {
        if (note->ID() == identifier) {
            return note;
        }
    }
    return nullptr;
}
