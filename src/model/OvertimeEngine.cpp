/*
 * Files time entries into a four-level index by job, year, overtime unit and identifier, and sums
 * them by walking that index. addToDatabase gets the job's remembered place from placeOf, the year
 * from yearOf and the unit from unitOf. It reuses the remembered map of entries while the index
 * version, year and unit still agree, and otherwise walks the levels with entriesUnder. Each new
 * map or new index raises mIndexVersion, which retires every remembered place at once. unitOf sets
 * mFirstDayOfWeek just before weekOfYear reads it.
 */
#include "OvertimeEngine.h"

#include "HVNJob.h"

namespace {

constexpr int64_t kSecondsPerWeek = 7 * 24 * 60 * 60;

} // namespace

void OvertimeEngine::addToDatabase(const HVNTimeCardPtr& entry)
{
    if (!entry) {
        return;
    }
    if (!mUnitDatabase) {
        mUnitDatabase.emplace();
        ++mIndexVersion;
    }
    JobPlace& place = placeOf(*entry);
    const int64_t unit = unitOf(place.job.get(), *entry);
    const int64_t year = yearOf(entry->StartTime);
    if (!place.entries || place.indexVersion != mIndexVersion || place.year != year ||
        place.unit != unit) {
        place.entries = &entriesUnder(entry->Job, year, unit);
        // Recorded after entriesUnder, which may have raised the version while making maps, so the
        // place matches the index as it now stands.
        place.indexVersion = mIndexVersion;
        place.year = year;
        place.unit = unit;
    }
    place.entries->setValue(entry->ID(), entry);
}

OvertimeEngine::JobPlace& OvertimeEngine::placeOf(const HVNTimeCard& entry)
{
    const int64_t jobIdentifier = entry.Job;
    JobPlace* place = mPlaces.Find(jobIdentifier);
    if (!place) {
        mPlaces.setValue(jobIdentifier, {});
        place = mPlaces.Find(jobIdentifier);
    }
    // Looked up through the first entry of the job that has a document; an entry without one
    // may come first.
    if (!place->jobLookedUp && entry.Document()) {
        place->job = entry.jobObject();
        place->jobLookedUp = true;
    }
    return *place;
}

OvertimeEngine::EntryMap& OvertimeEngine::entriesUnder(int64_t job, int64_t year, int64_t unit)
{
    // The map under `key`, made empty and entered when missing.
    const auto descend = [this](auto& map, int64_t key) -> auto&
    {
        if (auto* found = map.Find(key)) {
            return *found;
        }
        map.setValue(key, {});
        ++mIndexVersion;
        return *map.Find(key);
    };
    // Job, then year, then unit; the generic lambda serves each level's map type.
    return descend(descend(descend(*mUnitDatabase, job), year), unit);
}

int64_t OvertimeEngine::yearOf(const Date& date)
{
    const double seconds = date.TotalSeconds();
    // Before the first call both bounds are 0, so this range is empty and the year is worked out.
    if (seconds >= mLastYearStart && seconds < mLastYearEnd) {
        return mLastYear;
    }
    mLastYear = date.Year();
    mLastYearStart = Date::totalSecondsOf(mLastYear, 1, 1);
    mLastYearEnd = Date::totalSecondsOf(mLastYear + 1, 1, 1);
    return mLastYear;
}

int64_t OvertimeEngine::unitOf(const HVNJob* job, const HVNTimeCard& entry)
{
    if (!job || !job->CalculateOvertime) {
        return 0;
    }
    if (job->OvertimeHourlyUnit) {
        // Day of the month only: within one year, entries of the same job on 3 March and 3 April
        // share unit 3.
        return entry.StartTime.Day();
    }
    setFirstDayOfWeek(job->FirstDayOfWeek);
    return weekOfYear(entry.StartTime);
}

void OvertimeEngine::initWithList(const HVNTimeList& list)
{
    // Replaces any earlier index; the job records kept in mPlaces stay.
    mUnitDatabase.emplace();
    ++mIndexVersion;
    for (int64_t i = 0; i < list.Count(); ++i) {
        addToDatabase(list.Item(i));
    }
}

int64_t OvertimeEngine::weekOfYear(const Date& date)
{
    if (mFirstDayOfWeek < 1 || mFirstDayOfWeek > 7) {
        mFirstDayOfWeek = 1;
    }
    // 1 January of the date's year at the current time of day.
    Date reference;
    reference.setFields(date.Year(), 1, 1, reference.Hour(), reference.Minute(),
                        reference.Second());
    // Onto the first weekday within the Sunday-to-Saturday week that holds 1 January: at most
    // six days either way. The steps are counted because at the far ends of the date range a
    // step can be held back by the clamping of dates.
    for (int step = 0; step < 6 && reference.DayOfWeek() != mFirstDayOfWeek; ++step) {
        // Example: 1 January a Wednesday (4) with weeks starting Monday (2) gives two steps back,
        // to 30 December; 1 January a Sunday (1) with weeks starting Saturday (7) gives six steps
        // forward, to 7 January.
        if (mFirstDayOfWeek < reference.DayOfWeek()) {
            reference.setDay(reference.Day() - 1);
        } else {
            reference.setDay(reference.Day() + 1);
        }
    }
    const auto seconds = static_cast<int64_t>(date.TotalSeconds() - reference.TotalSeconds());
    // Division truncates toward zero, so a date less than a week before the reference gives 0,
    // which is week 1; a date seven days after the reference gives 1, which is week 2.
    return seconds / kSecondsPerWeek + 1;
}

template<typename Fn> double OvertimeEngine::sumOfEntries(Fn fn, bool unitByUnit) const
{
    double total = 0.0;
    if (!mUnitDatabase) {
        return total;
    }
    mUnitDatabase->ForEach([&](const int64_t&, const YearMap& years) {
        years.ForEach([&](const int64_t&, const UnitMap& units) {
            units.ForEach([&](const int64_t&, const EntryMap& entries) {
                // Both branches add the same values; summing each unit first changes only the
                // order of the floating-point additions, so the two totals can differ in their
                // last digits.
                if (!unitByUnit) {
                    entries.ForEach(
                        [&](const int64_t&, const HVNTimeCardPtr& entry) { total += fn(*entry); });
                    return;
                }
                double unitSum = 0.0;
                entries.ForEach(
                    [&](const int64_t&, const HVNTimeCardPtr& entry) { unitSum += fn(*entry); });
                total += unitSum;
            });
        });
    });
    return total;
}

double OvertimeEngine::totalHours() const
{
    return sumOfEntries([](const HVNTimeCard& entry) { return entry.totalHours(); }, false);
}

double OvertimeEngine::totalPay() const
{
    return sumOfEntries([](const HVNTimeCard& entry) { return entry.totalPay(); }, true);
}
