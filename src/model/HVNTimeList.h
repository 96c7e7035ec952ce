#pragma once

#include "HVNTimeCard.h"
#include "platform/OrderedDictionary.h"
#include "store/BlockTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A selection of the time entries of one data file. The list never reads the file: the
// document hands it its whole table of entries (BlockDocument::MatchForList), and the list
// keeps, in the table's order, the entries for which its DoesMatch event answers true. Each
// kind of list answers DoesMatch with one selection rule; a plain list answers nothing and so
// stays empty.
//
// A list is a snapshot: it holds the document's own entry objects, so later edits of a
// selected entry show in its totals, but entries added to or deleted from the document later
// neither enter nor leave it. Make a new list for every new selection.
//
// Use: make a list of one kind, set its filter, hand it to the document's MatchForList, then
// read Count, Item, TotalHours and TotalPay.
class HVNTimeList : public BlockTableReceiver
{
public:
    // The job filter that selects the entries of every job.
    static constexpr int64_t kAllJobs = -1;

    // The number of selected entries.
    int64_t Count() const { return static_cast<int64_t>(mTimeCard.size()); }
    // Offers every time entry of a document's table to DoesMatch, in the table's order, and
    // appends the accepted ones. Anything in the table that is not a time entry is skipped.
    // The list is not cleared first: a second call appends the accepted entries again.
    void initWithDictionaryList(const BlockTable& table) override;
    // The selected entry at a position from 0 to Count() - 1; nil outside that range. The
    // reference stays valid until the list is filled again or destroyed.
    const HVNTimeCardPtr& Item(int64_t index) const;
    // The list's answer for one entry; the list is not changed.
    bool Matches(const HVNTimeCard& entry);
    // The sums of the selected entries' totalHours and totalPay, in list order, worked out
    // afresh from the entries' current fields on every call; 0 for an empty list.
    double TotalHours() const;
    double TotalPay() const;

protected:
    // Raised once for every candidate entry; true keeps it. The base version means "not
    // answered", which drops the entry. An entry not yet read from the file is offered as a
    // stand-in that is refilled for the next one, so keep nothing of it but the answer.
    virtual bool DoesMatch(const HVNTimeCard& entry);
    // Raised before entries are offered (before a table, or before the one entry of Matches),
    // so that a kind can work out once what its rule needs of its filter.
    virtual void PrepareMatching() {}

    // The rules every kind shares. The job filter passes the entries of the job `filter`
    // names, or of every job when it is kAllJobs; it is tested first, as it needs no look-up.
    static bool passesJobFilter(const HVNTimeCard& entry, int64_t filter)
    {
        return filter == kAllJobs || entry.Job == filter;
    }
    // True when the entry's job record exists and is not disabled. While a table is being
    // offered, the answer for each job identifier is looked up once and remembered: a table
    // holds the entries of one document, whose jobs do not change during the pass.
    bool hasEnabledJob(const HVNTimeCard& entry);

private:
    std::vector<HVNTimeCardPtr> mTimeCard;
    // The answers of hasEnabledJob by job identifier, kept only while a table is offered.
    std::optional<OrderedDictionary<int64_t, bool>> mJobAnswers;
};

using HVNTimeListPtr = std::shared_ptr<HVNTimeList>;
