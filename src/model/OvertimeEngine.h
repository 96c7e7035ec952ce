#pragma once

#include "HVNJobList.h"
#include "HVNTimeCard.h"
#include "HVNTimeList.h"
#include "platform/OrderedDictionary.h"

#include <cstdint>
#include <optional>

// Totals the hours and the pay of a time list for the main window's summary.
//
// The entries are filed into an index by job, calendar year of their start and overtime unit,
// and under each unit by their identifier. The unit is 0 for a job that does not calculate
// overtime, the day of the month for a job whose overtime counts per day, and the week of the
// year (weekOfYear, with the job's first weekday) for one whose overtime counts per week. The
// totals are the plain sums of the entries' own totalHours and totalPay: no threshold or
// multiplier of a job enters them, overtime reaches them only through each entry's own
// overtime part. The grouping decides only the order of the additions and which filings count
// as one (the same job, year, unit and identifier).
//
// An entry whose job is not in the engine's job list, or that belongs to no document, is
// filed under unit 0, so the totals still equal the list's own totals.
//
// Use: a new engine, initWithList with the list shown, then totalHours and totalPay, as often
// and in whichever order; reading them changes nothing.
class OvertimeEngine
{
public:
    OvertimeEngine() = default;
    // The engine remembers places inside its own index: it is neither copied nor moved.
    OvertimeEngine(const OvertimeEngine&) = delete;
    OvertimeEngine& operator=(const OvertimeEngine&) = delete;

    // The index's levels; every level keeps its keys in the order they were first filed.
    using EntryMap = OrderedDictionary<int64_t, HVNTimeCardPtr>; // identifier -> entry
    using UnitMap = OrderedDictionary<int64_t, EntryMap>;        // unit number -> entries
    using YearMap = OrderedDictionary<int64_t, UnitMap>;         // year -> units
    using JobMap = OrderedDictionary<int64_t, YearMap>;          // job -> years

    // Files one entry, making the index when there is none. The job list is taken from the
    // first entry that has a document and kept for the engine's life. An entry whose
    // identifier is already filed under the same job, year and unit replaces the one held.
    void addToDatabase(const HVNTimeCardPtr& entry);
    // Drops everything filed so far and files every entry of the list, in list order.
    void initWithList(const HVNTimeList& list);
    // Does nothing: the totals are always worked out from the index when they are read.
    void recalculate() {}
    // The sum of totalHours over every filed entry; 0 when nothing is filed.
    double totalHours() const;
    // The sum of totalPay over every filed entry, added up unit by unit; 0 when nothing is
    // filed.
    double totalPay() const;

private:
    friend class OvertimeEngineTest;

    int64_t firstDayOfWeek() const { return mFirstDayOfWeek; }
    void setFirstDayOfWeek(int64_t value) { mFirstDayOfWeek = value; }
    bool weeklyUnit() const { return mWeeklyUnit; }
    void setWeeklyUnit(bool value) { mWeeklyUnit = value; }
    // The week of the date's year, 1 to 54. Weeks start on the weekday mFirstDayOfWeek
    // (1 Sunday .. 7 Saturday; any other value is first set to 1) at the current time of day,
    // counted from that weekday in the Sunday-to-Saturday week holding 1 January; a date
    // before that reference is in week 1.
    int64_t weekOfYear(const Date& date);
    // What the engine remembers of each job it has met: the job record as the first entry with
    // a document found it (looked up once; the engine keeps it alive), and where its last entry
    // was filed, so that the next entry of the same job, year and unit goes there without
    // walking the index.
    struct JobPlace
    {
        bool jobLookedUp = false;
        std::shared_ptr<const HVNJob> job;
        EntryMap* entries = nullptr; // valid while indexVersion is mIndexVersion
        uint64_t indexVersion = 0;
        int64_t year = 0;
        int64_t unit = 0;
    };
    JobPlace& placeOf(const HVNTimeCard& entry);
    // The unit number under which an entry of `job` (nil: no job) is filed.
    int64_t unitOf(const HVNJob* job, const HVNTimeCard& entry);
    // The calendar year of a date. The bounds of the last year met are kept, since entries
    // mostly come year by year.
    int64_t yearOf(const Date& date);
    // The map of entries under job, year and unit, made when missing.
    EntryMap& entriesUnder(int64_t job, int64_t year, int64_t unit);
    // The sum of fn(entry) over every filed entry, walking the index level by level; with
    // `unitByUnit` each unit is summed first and its sum added to the total.
    template<typename Fn> double sumOfEntries(Fn fn, bool unitByUnit) const;

    std::optional<JobMap> mUnitDatabase;
    OrderedDictionary<int64_t, JobPlace> mPlaces;
    // Counts the changes that can move a map of entries: a new map on levels 1 to 3, a new
    // index. A remembered place is used only while the count is what it was when it was set.
    uint64_t mIndexVersion = 1;
    int64_t mLastYear = 0;
    double mLastYearStart = 0; // 1 January, 00:00:00
    double mLastYearEnd = 0;   // 1 January of the year after
    int64_t mFirstDayOfWeek = 0;
    bool mWeeklyUnit = false;
};
