#pragma once

#include "HVNJob.h"
#include "store/BlockTable.h"

#include <QString>
#include <memory>
#include <vector>

class HVNDocument;

// All jobs of a data file at the moment the list was built, holding the document's own job
// records in the order of the document's job table. The list is not told of later changes:
// build a new one (HVNDocument::GetJobList) to see jobs committed or deleted since.
class HVNJobList
{
public:
    // Removes the first listed job with that identifier from Item; the record itself and the
    // document are left alone.
    void deleteByIDMatch(int64_t identifier);
    // Appends every job of a document's job table, in the table's order.
    void initWithBlockList(const BlockTable& table);
    // The first listed job with that identifier, or nil.
    HVNJobPtr jobByIDMatch(int64_t identifier) const;
    // The first listed job whose whole label equals the text, ignoring letter case, or nil.
    // Labels are compared in the form a label field keeps (HVNJob::LabelKey): a text longer
    // than a label holds finds the job stored under its first 31 bytes, and a TAB, CR or LF
    // matches a space. Disabled jobs are found too.
    HVNJobPtr jobByLabelMatch(const QString& label) const;

    std::vector<HVNJobPtr> Item;
    // The document the list was built from; the list itself does not use it.
    std::shared_ptr<HVNDocument> Document;
};

using HVNJobListPtr = std::shared_ptr<HVNJobList>;
