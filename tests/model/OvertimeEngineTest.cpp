#include "model/OvertimeEngine.h"
#include "model/HVNJobMatchList.h"
#include "support/DataFileTest.h"

#include <tuple>

using Filing = std::tuple<int64_t, int64_t, int64_t, int64_t>; // job, year, unit, identifier

// A data file for the engine, with the engine's private parts within reach.
class OvertimeEngineTest : public DataFileTest
{
protected:
    void SetUp() override { doc = open(); }

    static int64_t weekOfYear(OvertimeEngine& engine, const Date& date)
    {
        return engine.weekOfYear(date);
    }
    static void setFirstDayOfWeek(OvertimeEngine& engine, int64_t value)
    {
        engine.setFirstDayOfWeek(value);
    }
    static int64_t firstDayOfWeek(const OvertimeEngine& engine) { return engine.firstDayOfWeek(); }

    // Every filing of the index, in the index's order.
    static std::vector<Filing> filings(const OvertimeEngine& engine)
    {
        std::vector<Filing> out;
        if (!engine.mUnitDatabase) {
            return out;
        }
        engine.mUnitDatabase->ForEach([&](const int64_t& job, const OvertimeEngine::YearMap& ys) {
            ys.ForEach([&](const int64_t& year, const OvertimeEngine::UnitMap& units) {
                units.ForEach([&](const int64_t& unit, const OvertimeEngine::EntryMap& entries) {
                    entries.ForEach([&](const int64_t& id, const HVNTimeCardPtr&) {
                        out.emplace_back(job, year, unit, id);
                    });
                });
            });
        });
        return out;
    }

    enum class Overtime { None, PerDay, PerWeek };
    HVNJobPtr job(Overtime overtime, int64_t firstDayOfWeek = 2, bool disabled = false)
    {
        auto j = doc->NewJob();
        j->CalculateOvertime = overtime != Overtime::None;
        j->OvertimeHourlyUnit = overtime == Overtime::PerDay;
        j->OvertimeExceed = 40;
        j->OvertimeMultiplier = 1.5f;
        j->FirstDayOfWeek = firstDayOfWeek;
        j->Disabled = disabled;
        EXPECT_TRUE(j->DoCommit());
        return j;
    }

    HVNTimeCardPtr entry(int64_t job, const Date& start, const Date& end, double rate = 0)
    {
        return storedEntry(*doc, job, start, end, rate);
    }

    HVNJobMatchListPtr allJobs()
    {
        auto list = std::make_shared<HVNJobMatchList>();
        list->Job = -1;
        doc->MatchForList(*list);
        return list;
    }

    HVNDocumentPtr doc;
};

TEST_F(OvertimeEngineTest, WeekOfYearStartsWeeksOnTheFirstWeekdayAtTheCurrentTimeOfDay)
{
    // 1 January 2015 is a Thursday; 2028 is a leap year beginning on a Saturday.
    const ScopedClock nineOClock(Date(2015, 6, 15, 9, 0, 0).TotalSeconds());
    const struct
    {
        int64_t firstDay;
        Date date;
        int64_t week;
        int64_t firstDayAfter;
    } cases[] = {
        // Monday: weeks start on Monday 29 December 2014 at 09:00.
        {2, Date(2015, 1, 1, 10, 0), 1, 2},
        {2, Date(2015, 1, 5, 8, 0), 1, 2},
        {2, Date(2015, 1, 5, 10, 0), 2, 2},
        {2, Date(2015, 12, 31, 23, 0), 53, 2},
        // Saturday: weeks start on Saturday 3 January 2015; days before it are in week 1.
        {7, Date(2015, 1, 1, 10, 0), 1, 7},
        {7, Date(2015, 1, 10, 8, 0), 1, 7},
        {7, Date(2015, 1, 10, 10, 0), 2, 7},
        {7, Date(2015, 12, 31, 23, 0), 52, 7},
        // Not a weekday: Sunday, kept from then on; weeks start on Sunday 28 December 2014.
        {0, Date(2015, 1, 4, 8, 59, 59), 1, 1},
        {9, Date(2015, 1, 4, 9, 0, 0), 2, 1},
        {1, Date(2028, 12, 31, 9, 0, 0), 54, 1},
        {1, Date(2028, 12, 31, 8, 59, 59), 53, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first weekday " << c.firstDay << ", "
                                        << c.date.SQLDateTime().toStdString());
        OvertimeEngine engine;
        setFirstDayOfWeek(engine, c.firstDay);
        EXPECT_EQ(weekOfYear(engine, c.date), c.week);
        EXPECT_EQ(firstDayOfWeek(engine), c.firstDayAfter);
    }
}

TEST_F(OvertimeEngineTest, WeekOfYearEndsAtTheEdgesOfTheDateRange)
{
    // Dates from damaged data sit at the ends of the range dates can hold, where moving the
    // reference by a day can be held back. Every first weekday still gets an answer.
    for (const double seconds : {-1e300, 1e300}) {
        for (int64_t firstDay = 1; firstDay <= 7; ++firstDay) {
            SCOPED_TRACE(testing::Message() << seconds << ", first weekday " << firstDay);
            OvertimeEngine engine;
            setFirstDayOfWeek(engine, firstDay);
            EXPECT_GE(weekOfYear(engine, Date::fromTotalSeconds(seconds)), 1);
        }
    }
}

TEST_F(OvertimeEngineTest, EntriesAreFiledByJobYearAndOvertimeUnit)
{
    const ScopedClock nineOClock(Date(2015, 6, 15, 9, 0, 0).TotalSeconds());
    const int64_t plain = job(Overtime::None)->ID();
    auto dayFlagOnly = job(Overtime::None);
    dayFlagOnly->OvertimeHourlyUnit = true; // counts only with CalculateOvertime
    ASSERT_TRUE(dayFlagOnly->DoCommit());
    const int64_t perDay = job(Overtime::PerDay)->ID();
    const int64_t perMonday = job(Overtime::PerWeek, 2)->ID();
    const int64_t perSunday = job(Overtime::PerWeek, 0)->ID(); // not a weekday: Sunday
    constexpr int64_t kMissing = 4711;

    const struct
    {
        const char* name;
        int64_t job;
        Date start;
        int64_t unit;
    } cases[] = {
        {"no overtime", plain, Date(2015, 3, 3, 10, 0), 0},
        {"per-day flag alone", dayFlagOnly->ID(), Date(2015, 3, 3, 10, 0), 0},
        {"per day", perDay, Date(2015, 3, 3, 10, 0), 3},
        {"per day, next month", perDay, Date(2015, 4, 3, 10, 0), 3},
        {"per day, next year", perDay, Date(2016, 3, 3, 10, 0), 3},
        {"per week from Monday, before 09:00", perMonday, Date(2015, 1, 5, 8, 0), 1},
        {"per week from Monday", perMonday, Date(2015, 1, 5, 10, 0), 2},
        {"per week from Sunday", perSunday, Date(2015, 1, 4, 10, 0), 2},
        {"missing job", kMissing, Date(2015, 3, 3, 10, 0), 0},
    };
    OvertimeEngine engine;
    std::vector<Filing> expected;
    for (const auto& c : cases) {
        auto e = entry(c.job, c.start, c.start);
        engine.addToDatabase(e);
        expected.emplace_back(c.job, c.start.Year(), c.unit, e->ID());
    }
    // 3 March and 3 April of a per-day job share one unit; 3 March of the next year does not.
    EXPECT_EQ(filings(engine), expected);
    EXPECT_EQ(firstDayOfWeek(engine), 1); // the last per-week job met starts on Sunday
}

TEST_F(OvertimeEngineTest, TotalsAreThePlainSumsOfTheListedEntries)
{
    const int64_t plain = job(Overtime::None)->ID();
    const int64_t perWeek = job(Overtime::PerWeek)->ID();
    const int64_t disabled = job(Overtime::None, 2, true)->ID();
    const int64_t perDay = job(Overtime::PerDay)->ID();

    // 8 h less 30 min unpaid at 20, bonus 25: 7.5 h, 175.
    auto e = entry(plain, Date(2015, 3, 2, 9, 0), Date(2015, 3, 2, 17, 0), 20);
    e->Unpaid = 1800;
    e->Bonus = 25;
    ASSERT_TRUE(e->DoCommit());
    // Another year: 2 h at 20, 40.
    entry(plain, Date(2016, 1, 4, 8, 0), Date(2016, 1, 4, 10, 0), 20);
    // 10 h at 30 with 2.5 overtime hours at 1.5: 300 + 2.5 x 15 = 337.5.
    e = entry(perWeek, Date(2015, 3, 3, 8, 0), Date(2015, 3, 3, 18, 0), 30);
    e->OTHours = 2;
    e->OTMinutes = 30;
    e->OTMultiplier = 1.5f;
    ASSERT_TRUE(e->DoCommit());
    // The next week: 4 h at 30, 120.
    entry(perWeek, Date(2015, 3, 10, 8, 0), Date(2015, 3, 10, 12, 0), 30);
    // A disabled job and a missing one: not in the list.
    entry(disabled, Date(2015, 3, 4, 8, 0), Date(2015, 3, 4, 13, 0), 100);
    entry(4711, Date(2015, 3, 5, 8, 0), Date(2015, 3, 5, 13, 0), 100);
    // 3 March and 3 April: 4 h at 10, 40; 4 h less 15 min at 10, 37.5.
    entry(perDay, Date(2015, 3, 3, 13, 0), Date(2015, 3, 3, 17, 0), 10);
    e = entry(perDay, Date(2015, 4, 3, 13, 0), Date(2015, 4, 3, 17, 0), 10);
    e->Unpaid = 900;
    ASSERT_TRUE(e->DoCommit());

    auto list = allJobs();
    ASSERT_EQ(list->Count(), 6);
    OvertimeEngine engine;
    engine.initWithList(*list);
    EXPECT_DOUBLE_EQ(engine.totalHours(), 7.5 + 2 + 10 + 4 + 4 + 3.75);
    EXPECT_DOUBLE_EQ(engine.totalPay(), 175 + 40 + 337.5 + 120 + 40 + 37.5);
    EXPECT_DOUBLE_EQ(engine.totalHours(), list->TotalHours());
    EXPECT_DOUBLE_EQ(engine.totalPay(), list->TotalPay());
    // Reading the totals changes nothing; recalculate does nothing either.
    engine.recalculate();
    EXPECT_DOUBLE_EQ(engine.totalPay(), 750.0);
}

TEST_F(OvertimeEngineTest, NoThresholdOrMultiplierOfTheJobIsApplied)
{
    // 50 hours in one week of a job whose overtime starts after 40 hours at 1.5 times.
    const int64_t perWeek = job(Overtime::PerWeek)->ID();
    for (int day = 2; day <= 6; ++day) {
        entry(perWeek, Date(2015, 3, day, 8, 0), Date(2015, 3, day, 18, 0), 20);
    }
    OvertimeEngine engine;
    engine.initWithList(*allJobs());
    EXPECT_DOUBLE_EQ(engine.totalHours(), 50.0);
    EXPECT_DOUBLE_EQ(engine.totalPay(), 1000.0);
}

TEST_F(OvertimeEngineTest, OneFilingPerJobYearUnitAndIdentifier)
{
    const ScopedClock nineOClock(Date(2015, 6, 15, 9, 0, 0).TotalSeconds());
    const int64_t perWeek = job(Overtime::PerWeek)->ID();
    auto e = entry(perWeek, Date(2015, 3, 3, 8, 0), Date(2015, 3, 3, 10, 0), 10);

    // The same entry filed twice counts once.
    OvertimeEngine engine;
    engine.addToDatabase(e);
    engine.addToDatabase(e);
    EXPECT_DOUBLE_EQ(engine.totalHours(), 2.0);

    // Another record under the same identifier, job, year and unit replaces the one held.
    auto other = HVNBlock::Make<HVNTimeCard>();
    other->mBlockID = e->ID();
    other->Job = perWeek;
    other->StartTime = Date(2015, 3, 4, 8, 0); // same week
    other->EndTime = Date(2015, 3, 4, 11, 0);
    other->Rate = 10;
    engine.addToDatabase(other);
    EXPECT_DOUBLE_EQ(engine.totalHours(), 3.0);
    EXPECT_DOUBLE_EQ(engine.totalPay(), 30.0);

    // Moved into another week and filed again: held under both weeks, counted twice.
    e->StartTime = Date(2015, 3, 10, 8, 0);
    e->EndTime = Date(2015, 3, 10, 10, 0);
    engine.addToDatabase(e);
    EXPECT_EQ(filings(engine),
              (std::vector<Filing>{{perWeek, 2015, 10, e->ID()}, {perWeek, 2015, 11, e->ID()}}));
    EXPECT_DOUBLE_EQ(engine.totalHours(), 5.0);

    // initWithList drops every filing.
    engine.initWithList(*allJobs());
    EXPECT_EQ(filings(engine), (std::vector<Filing>{{perWeek, 2015, 11, e->ID()}}));
    EXPECT_DOUBLE_EQ(engine.totalHours(), 2.0);
}

TEST_F(OvertimeEngineTest, EntriesWithoutAJobOrADocumentGoUnderUnitZero)
{
    const int64_t perDay = job(Overtime::PerDay)->ID();

    // An entry that belongs to no document: its job cannot be looked up yet.
    OvertimeEngine engine;
    auto loose = HVNBlock::Make<HVNTimeCard>();
    loose->Job = perDay;
    loose->StartTime = Date(2015, 3, 3, 8, 0);
    loose->EndTime = Date(2015, 3, 3, 9, 0);
    engine.addToDatabase(loose);

    // An entry whose job record is gone; then the job is found through this entry's document.
    auto orphan = entry(4711, Date(2015, 3, 4, 8, 0), Date(2015, 3, 4, 10, 0), 10);
    engine.addToDatabase(orphan);
    auto dated = entry(perDay, Date(2015, 3, 5, 8, 0), Date(2015, 3, 5, 12, 0), 10);
    engine.addToDatabase(dated);
    engine.addToDatabase(nullptr); // nothing to file

    EXPECT_EQ(filings(engine), (std::vector<Filing>{{perDay, 2015, 0, loose->ID()},
                                                    {perDay, 2015, 5, dated->ID()},
                                                    {4711, 2015, 0, orphan->ID()}}));
    EXPECT_DOUBLE_EQ(engine.totalHours(), 1.0 + 2.0 + 4.0);
    EXPECT_DOUBLE_EQ(engine.totalPay(), 20.0 + 40.0);
}

TEST_F(OvertimeEngineTest, NothingFiledTotalsZero)
{
    OvertimeEngine fresh;
    EXPECT_EQ(fresh.totalHours(), 0.0);
    EXPECT_EQ(fresh.totalPay(), 0.0);

    OvertimeEngine engine;
    engine.initWithList(*allJobs()); // an empty list
    EXPECT_EQ(engine.totalHours(), 0.0);
    EXPECT_EQ(engine.totalPay(), 0.0);
}

TEST_F(OvertimeEngineTest, InterleavedJobsOverManyUnitsAreEachFiledOnce)
{
    // Entries of three jobs in turn, over 70 days of two years' turn: units and years keep
    // changing under every job, and maps of every level keep being added.
    const int64_t jobs[] = {job(Overtime::PerDay)->ID(), job(Overtime::PerWeek)->ID(),
                            job(Overtime::None)->ID()};
    double hours = 0;
    int count = 0;
    for (int day = 0; day < 70; ++day) {
        for (int j = 0; j < 3; ++j) {
            const Date start(2015, 11, 20 + day, 8 + j, 0);
            entry(jobs[j], start, Date(2015, 11, 20 + day, 9 + 2 * j, 0), 10);
            hours += 1 + j;
            ++count;
        }
    }
    auto list = allJobs();
    OvertimeEngine engine;
    engine.initWithList(*list);
    engine.initWithList(*list); // refilled from scratch
    EXPECT_EQ(filings(engine).size(), std::size_t(count));
    EXPECT_DOUBLE_EQ(engine.totalHours(), hours);
    EXPECT_DOUBLE_EQ(engine.totalPay(), hours * 10);
}
