#include "controls/calendar/KXCalendarModel.h"
#include "model/HVNCalendarMatching.h"
#include "model/HVNJobMatchList.h"
#include "model/HVNTimeDateMatchList.h"
#include "support/DataFileTest.h"
#include "support/KeepAllList.h"

#include <functional>
#include <limits>

namespace {

constexpr int64_t kMissingJob = 4711;

// A selection that answers true for every day and notes the dates it was asked about.
class EveryDay : public DateSelection
{
public:
    bool isDateSelected(const Date& date) const override
    {
        asked.push_back(date.SQLDateTime());
        return true;
    }
    mutable QStringList asked;
};

// A data file with three jobs: A (1000), B (1001) and C (1002), C disabled.
class TimeListTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        doc = open();
        jobA = job("A");
        jobB = job("B");
        jobC = job("C", true);
    }

    HVNJobPtr job(const QString& label, bool disabled = false)
    {
        return storedJob(*doc, label, disabled);
    }

    // A committed entry of `job`, starting and ending at the given moments.
    HVNTimeCardPtr entry(int64_t job, const Date& start, const Date& end)
    {
        return storedEntry(*doc, job, start, end);
    }
    // A committed one-hour entry of `job`.
    HVNTimeCardPtr entry(int64_t job, const Date& start)
    {
        Date end = start;
        end.setHour(start.Hour() + 1);
        return entry(job, start, end);
    }

    template<typename List> std::shared_ptr<List> filled(std::shared_ptr<List> list)
    {
        doc->MatchForList(*list);
        return list;
    }

    static std::vector<int64_t> ids(const HVNTimeList& list)
    {
        std::vector<int64_t> out;
        for (int64_t i = 0; i < list.Count(); ++i) {
            out.push_back(list.Item(i)->ID());
        }
        return out;
    }

    // A calendar model, opened, with the given days selected.
    static std::shared_ptr<KXCalendarModel> calendar(const std::vector<Date>& days)
    {
        auto cal = std::make_shared<KXCalendarModel>();
        cal->Open();
        for (const Date& day : days) {
            cal->SelectedDatesAdd(day);
        }
        return cal;
    }

    HVNDocumentPtr doc;
    HVNJobPtr jobA, jobB, jobC;
};

} // namespace

TEST_F(TimeListTest, EveryKindAppliesTheJobFilterAndSkipsDisabledAndMissingJobs)
{
    const int64_t a = jobA->ID(), b = jobB->ID(), c = jobC->ID();
    const int64_t e0 = entry(a, Date(2015, 3, 2, 10, 0))->ID();
    const int64_t e1 = entry(b, Date(2015, 3, 3, 10, 0))->ID();
    entry(c, Date(2015, 3, 4, 10, 0));
    entry(kMissingJob, Date(2015, 3, 5, 10, 0));
    const int64_t e4 = entry(a, Date(2015, 3, 6, 10, 0))->ID();

    // Each kind made so that its own rule takes every entry above: all of March 2015.
    std::vector<Date> march;
    for (int day = 1; day <= 31; ++day) {
        march.push_back(Date(2015, 3, day));
    }
    const struct
    {
        const char* kind;
        std::function<HVNTimeListPtr(int64_t)> make;
    } kinds[] = {
        {"job",
         [](int64_t filter) {
             auto list = std::make_shared<HVNJobMatchList>();
             list->Job = filter;
             return list;
         }},
        {"date range",
         [](int64_t filter) {
             auto list = std::make_shared<HVNTimeDateMatchList>();
             list->Job = filter;
             list->FromYear = 2015, list->FromMonth = 3, list->FromDay = 1;
             list->ToYear = 2015, list->ToMonth = 3, list->ToDay = 31;
             return list;
         }},
        {"calendar",
         [&march](int64_t filter) {
             auto list = std::make_shared<HVNCalendarMatching>();
             list->jobCode = filter;
             list->Calendar = calendar(march);
             return list;
         }},
    };
    const struct
    {
        int64_t filter;
        std::vector<int64_t> expected;
    } filters[] = {
        {-1, {e0, e1, e4}}, // every job that exists and is enabled
        {a, {e0, e4}},
        {b, {e1}},
        {c, {}},           // a disabled job's list is empty
        {kMissingJob, {}}, // entries whose job record is missing are in no list
        {0, {}},           // the filter as a new list has it
    };
    for (const auto& kind : kinds) {
        for (const auto& f : filters) {
            SCOPED_TRACE(testing::Message() << kind.kind << ", filter " << f.filter);
            EXPECT_EQ(ids(*filled(kind.make(f.filter))), f.expected);
        }
    }
}

TEST_F(TimeListTest, DateRangeRunsFromMidnightOfItsFirstDayToTheLastSecondOfItsLastDay)
{
    const int64_t a = jobA->ID();
    const int64_t firstMidnight = entry(a, Date(2015, 3, 2, 0, 0, 0))->ID();
    const int64_t eveningBefore = // ends inside the range
        entry(a, Date(2015, 3, 1, 22, 0), Date(2015, 3, 2, 2, 0))->ID();
    const int64_t secondBefore = entry(a, Date(2015, 3, 1, 23, 59, 59))->ID();
    const int64_t lastSecond = entry(a, Date(2015, 3, 4, 23, 59, 59))->ID();
    const int64_t pastMidnight = // ends after the range
        entry(a, Date(2015, 3, 4, 22, 0), Date(2015, 3, 5, 3, 0))->ID();
    const int64_t dayAfter = entry(a, Date(2015, 3, 5, 0, 0, 0))->ID();
    const int64_t inside = entry(jobB->ID(), Date(2015, 3, 3, 12, 0))->ID();
    entry(jobC->ID(), Date(2015, 3, 3, 12, 0)); // disabled: never selected

    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const struct
    {
        const char* name;
        int64_t from[3]; // year, month, day
        int64_t to[3];
        std::vector<int64_t> expected;
    } cases[] = {
        {"2 to 4 March",
         {2015, 3, 2},
         {2015, 3, 4},
         {firstMidnight, lastSecond, pastMidnight, inside}},
        {"one day", {2015, 3, 4}, {2015, 3, 4}, {lastSecond, pastMidnight}},
        {"first day after the last", {2015, 3, 4}, {2015, 3, 2}, {}},
        {"month 15 of 2014 is March 2015",
         {2014, 15, 2},
         {2015, 3, 4},
         {firstMidnight, lastSecond, pastMidnight, inside}},
        {"day 0 is the last day of the month before", {2015, 3, 5}, {2015, 4, 0}, {dayAfter}},
        {"as a new list has it", {0, 0, 0}, {0, 0, 0}, {}},
        // Values no calendar holds, as a damaged stored view could give: bounded, no hang.
        {"from the distant past to the far future",
         {kMin, kMin, kMin},
         {kMax, kMax, kMax},
         {firstMidnight, eveningBefore, secondBefore, lastSecond, pastMidnight, dayAfter, inside}},
        {"beyond the far future", {kMax, kMax, kMax}, {kMax, kMax, kMax}, {}},
        {"before the distant past", {kMin, kMin, kMin}, {kMin, kMin, kMin}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = std::make_shared<HVNTimeDateMatchList>();
        list->Job = -1;
        list->FromYear = c.from[0], list->FromMonth = c.from[1], list->FromDay = c.from[2];
        list->ToYear = c.to[0], list->ToMonth = c.to[1], list->ToDay = c.to[2];
        EXPECT_EQ(ids(*filled(list)), c.expected);
    }
}

TEST_F(TimeListTest, CalendarListSelectsEntriesStartingOnSelectedDays)
{
    const int64_t a = jobA->ID(), b = jobB->ID();
    const int64_t morning = entry(a, Date(2015, 3, 3, 0, 0))->ID();
    const int64_t night = entry(a, Date(2015, 3, 3, 23, 59, 59))->ID();
    entry(a, Date(2015, 3, 4, 12, 0));                         // a day not selected
    entry(a, Date(2015, 3, 2, 22, 0), Date(2015, 3, 3, 2, 0)); // starts the day before
    const int64_t ofB = entry(b, Date(2015, 3, 5, 8, 0))->ID();
    entry(jobC->ID(), Date(2015, 3, 5, 8, 0));
    entry(kMissingJob, Date(2015, 3, 5, 8, 0));
    entry(a, Date(1915, 3, 3, 12, 0)); // the same day a century earlier

    auto cal = calendar({Date(2015, 3, 3, 17, 0), Date(2015, 3, 5)});
    auto list = std::make_shared<HVNCalendarMatching>();
    list->jobCode = -1;
    list->Calendar = cal;
    cal.reset(); // the list holds its calendar
    EXPECT_EQ(ids(*filled(list)), (std::vector<int64_t>{morning, night, ofB}));

    list = std::make_shared<HVNCalendarMatching>();
    list->jobCode = a;
    list->Calendar = calendar({Date(2015, 3, 3), Date(2015, 3, 5)});
    EXPECT_EQ(ids(*filled(list)), (std::vector<int64_t>{morning, night}));

    // Without a calendar, or with no day selected, nothing is selected.
    list = std::make_shared<HVNCalendarMatching>();
    list->jobCode = -1;
    EXPECT_EQ(filled(list)->Count(), 0);
    list->Calendar = calendar({});
    EXPECT_EQ(filled(list)->Count(), 0);
}

TEST_F(TimeListTest, CalendarIsAskedOnlyForEntriesOfTheFilteredEnabledJobs)
{
    entry(jobA->ID(), Date(2015, 3, 3, 9, 15, 30));
    entry(jobB->ID(), Date(2015, 3, 4, 10, 0));
    entry(jobC->ID(), Date(2015, 3, 5, 10, 0));
    entry(kMissingJob, Date(2015, 3, 6, 10, 0));

    auto days = std::make_shared<EveryDay>();
    auto list = std::make_shared<HVNCalendarMatching>();
    list->jobCode = jobA->ID();
    list->Calendar = days;
    EXPECT_EQ(filled(list)->Count(), 1);
    // Asked with the entry's start itself, time of day included.
    EXPECT_EQ(days->asked, QStringList{"2015-03-03 09:15:30"});

    days->asked.clear();
    list->jobCode = -1;
    EXPECT_EQ(filled(list)->Count(), 3); // the one before, kept, and B's
    EXPECT_EQ(days->asked, (QStringList{"2015-03-03 09:15:30", "2015-03-04 10:00:00"}));
}

TEST_F(TimeListTest, ListsAreSnapshotsTotalledFromTheEntriesCurrentFields)
{
    auto first = entry(jobA->ID(), Date(2015, 3, 2, 9, 0), Date(2015, 3, 2, 17, 30));
    first->Unpaid = 1800;
    first->Rate = 20;
    first->Bonus = 5;
    ASSERT_TRUE(first->DoCommit());
    auto second = entry(jobB->ID(), Date(2015, 3, 3, 8, 0), Date(2015, 3, 3, 10, 15));
    second->Rate = 40;
    second->OTHours = 1;
    second->OTMultiplier = 1.5f;
    ASSERT_TRUE(second->DoCommit());

    auto list = filled(std::make_shared<HVNJobMatchList>());
    EXPECT_EQ(list->Count(), 0); // filter 0 names no job
    EXPECT_EQ(list->TotalHours(), 0.0);
    EXPECT_EQ(list->TotalPay(), 0.0);

    auto all = std::make_shared<HVNJobMatchList>();
    all->Job = -1;
    filled(all);
    ASSERT_EQ(all->Count(), 2);
    // The document's own records, in the table's order.
    EXPECT_EQ(all->Item(0), doc->GetTimeCard(first->ID()));
    EXPECT_EQ(all->Item(1), second);
    EXPECT_EQ(all->Item(-1), nullptr);
    EXPECT_EQ(all->Item(2), nullptr);
    // 8 h at 20 plus 5; 2.25 h at 40 plus one overtime hour at 20 extra.
    EXPECT_DOUBLE_EQ(all->TotalHours(), 8.0 + 2.25);
    EXPECT_DOUBLE_EQ(all->TotalPay(), 165.0 + 110.0);

    // Edits of a selected entry show in the totals; entries made later do not enter, and a
    // job disabled later leaves this list as it was (a new list leaves its entries out).
    second->EndTime = Date(2015, 3, 3, 11, 15);
    const int64_t later = entry(jobA->ID(), Date(2015, 3, 4, 8, 0))->ID();
    jobB->Disabled = true;
    ASSERT_TRUE(jobB->DoCommit());
    EXPECT_EQ(all->Count(), 2);
    EXPECT_DOUBLE_EQ(all->TotalHours(), 8.0 + 3.25);
    EXPECT_DOUBLE_EQ(all->TotalPay(), 165.0 + 150.0);

    // Filling again appends: every accepted entry is then held twice.
    doc->MatchForList(*all);
    EXPECT_EQ(ids(*all), (std::vector<int64_t>{first->ID(), second->ID(), first->ID(), later}));
}

TEST_F(TimeListTest, OnlyTimeEntriesAreOfferedAndMatchesLeavesTheListAlone)
{
    auto kept = entry(jobA->ID(), Date(2015, 3, 2, 9, 0));
    auto timer = HVNBlock::Make<HVNTimerBlock>(); // a kind of time entry
    BlockTable table;
    table.blocks.setValue(1, jobA);
    table.blocks.setValue(2, kept);
    table.blocks.setValue(3, timer);
    table.blocks.setValue(4, doc->NewNote());

    KeepAllList keepAll;
    keepAll.initWithDictionaryList(table);
    ASSERT_EQ(keepAll.Count(), 2);
    EXPECT_EQ(keepAll.Item(0), kept);
    EXPECT_EQ(keepAll.Item(1), timer);

    // A plain list answers nothing, so it keeps nothing.
    HVNTimeList plain;
    plain.initWithDictionaryList(table);
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_FALSE(plain.Matches(*kept));

    // Matches answers for one entry, following the current filter, and keeps nothing.
    HVNTimeDateMatchList range;
    range.Job = -1;
    range.FromYear = range.ToYear = 2015;
    range.FromMonth = range.ToMonth = 3;
    range.FromDay = range.ToDay = 2;
    EXPECT_TRUE(range.Matches(*kept));
    range.FromDay = range.ToDay = 3;
    EXPECT_FALSE(range.Matches(*kept));
    range.ToDay = 2, range.FromDay = 1;
    EXPECT_TRUE(range.Matches(*kept));
    range.Job = jobB->ID();
    EXPECT_FALSE(range.Matches(*kept));
    EXPECT_EQ(range.Count(), 0);
}
