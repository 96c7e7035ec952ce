#pragma once

#include "NSListBox.h"
#include "model/HVNTimeCard.h"
#include "model/HVNTimeList.h"

#include <QString>
#include <cstdint>

// The list of time entries: one row per entry of a time list, in six columns "Job", "Date",
// "Begin", "End", "Hours" and "Pay", sorted by start time. Each row keeps the entry it shows;
// what it shows is taken from the entry when the row is made and not updated later, so an
// entry changed or deleted since stays as it was until the owner fills the list again. A row's
// texts are written when it is first drawn or read.
//
// The "Date" column shows the system's short date with a two-digit year, so that it fits the
// column's 75 pixels in every locale ("31/12/26" where the short form is "31/12/2026"); the
// times are the system's short time form.
//
// Every heading sorts, and whichever is clicked the rows are ordered by start time (a second
// click on the same heading turns the order round). Entries that start at the same moment are
// ordered by identifier, so that the order is always the same.
//
// The list's `Open` (from NSListBox) comes after its columns are set up, which the constructor
// does; the owner's own handling of clicks, double clicks and context menus is the tree
// widget's, as for any NSListBox.
class HVNTimeCardListBox : public NSListBox
{
    Q_OBJECT

public:
    explicit HVNTimeCardListBox(QWidget* parent = nullptr);

    // The masks of the "Hours" and "Pay" columns.
    static QString HoursMask();
    static QString PayMask();
    // The job column's text for an entry whose job the document does not hold.
    static QString UnknownJobText();

    // Replaces every row by the entries of the list, sorted by start time, and keeps the list.
    // No row is selected afterwards. The job labels come from the job list of the first
    // entry's document, fetched once for the whole fill. A nil list empties the list box.
    void initWithTimeList(const HVNTimeListPtr& list);
    // The identifier of the entry in the selected row, or -1 when no row is selected.
    int64_t GetSelectedID() const;
    // Selects the row whose entry has this identifier, wherever the sort has put it, and
    // scrolls it into view; the selection stays as it was when no row has it.
    void SelectRecord(int64_t id);

    // The entry that a row shows, or nil outside the rows.
    HVNTimeCardPtr RowEntry(int64_t row) const;
    // The time list last shown; nil before the first fill.
    const HVNTimeListPtr& TimeList() const { return mTimeList; }

    // How the rows are ordered: -1 when `a` comes before `b`, 1 when after, 0 for one entry.
    // By start time, then by identifier.
    static int CompareRows(const HVNTimeCard& a, const HVNTimeCard& b);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Places the decimal points of "Hours" and "Pay" 20 pixels left of the columns' right
    // edges, or further left when the list's font needs more room for the widest end of a
    // number, a negative amount's ".00)", so that no text is cut off at the edge.
    void placeDecimalPoints();

    HVNTimeListPtr mTimeList;
};
