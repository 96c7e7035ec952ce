/*
 * Lists a document's notes in table order and finds the first one with a given identifier.
 */
#include "HVNNoteList.h"

#include "RecordListing.h"

void HVNNoteList::initWithBlockList(const BlockTable& table)
{
    RecordListing::appendRecords(table, Item);
}

HVNNoteBlockPtr HVNNoteList::noteByIDMatch(int64_t identifier) const
{
    return RecordListing::firstWithID(Item, identifier);
}
