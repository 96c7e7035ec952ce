/*
 * Checks the time-card record against the bytes of the data file that DataFileTest opens: a new
 * card's defaults and when it is first written, where each field sits in its 64-byte payload, how
 * hours and pay are totalled, how edits are detected and rolled back, how values too large for
 * their fields are clamped, how a card finds its job, and that a timer block shares the card's
 * layout. Each test opens a fresh file, edits records, commits them with DoCommit, and then reads
 * the raw bytes or reopens the file to see what was stored.
 */
#include "support/DataFileTest.h"

#include <cstring>

using namespace testfile;

namespace {

class TimeCardTest : public DataFileTest
{
};

// Reads the four bytes at offset as a big-endian IEEE single. The bits go through memcpy rather
// than a pointer cast, so the float is built without breaking aliasing rules. The caller must make
// sure that offset plus four lies within bytes.
float singleAt(const QByteArray& bytes, int offset)
{
    const quint32 bits = qFromBigEndian<quint32>(bytes.constData() + offset);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

TEST_F(TimeCardTest, NewEntryHasItsDefaultsAndIsWrittenAtItsFirstCommit)
{
    auto doc = open();
    // The freshly opened file is 784 bytes long, so the first block appended will start at offset
    // 784.
    ASSERT_EQ(bytes().size(), 784);
    auto entry = doc->NewTimeCard();
    EXPECT_EQ(entry->ID(), 1000);
    EXPECT_EQ(entry->Job, 1000);
    EXPECT_TRUE(entry->isNew);
    EXPECT_EQ(entry->Pointer, -1000);
    EXPECT_EQ(entry->CreationDate.TotalSeconds(), now());
    // Start and end: the current hour, minute 0, the seconds kept.
    const Date hour(2024, 3, 15, 10, 0, 17);
    EXPECT_EQ(entry->StartTime, hour);
    EXPECT_EQ(entry->EndTime, hour);
    EXPECT_EQ(entry->Note, 0);
    EXPECT_EQ(entry->Rate, 0.0);
    EXPECT_EQ(entry->Bonus, 0.0);
    EXPECT_EQ(entry->Unpaid, 0);
    EXPECT_EQ(entry->OTHours, 0);
    EXPECT_EQ(entry->OTMinutes, 0);
    EXPECT_EQ(entry->OTMultiplier, 0.0f);
    EXPECT_EQ(entry->DataDocument(), doc);
    EXPECT_FALSE(entry->isChanged()); // its payload does not hold its identifier yet
    EXPECT_EQ(bytes().size(), 784);   // nothing written
    EXPECT_EQ(doc->GetTimeCard(1000), nullptr);

    // Only the first commit appends the record. Until then it exists only in memory, and the
    // document does not hand it out.
    ASSERT_TRUE(entry->DoCommit());
    QByteArray file = bytes();
    ASSERT_EQ(file.size(), 856);
    // 856 - 784 = 72 bytes are appended. They hold a 4-byte length (0x48 = 72, the whole block),
    // then a 4-byte type tag, then the payload, which begins with the identifier 0x3e8 = 1000.
    EXPECT_EQ(file.mid(784, 12).toHex(), "00000048"
                                         "54494d45"
                                         "000003e8");
    EXPECT_FALSE(entry->isNew);
    EXPECT_FALSE(entry->isChanged());
    EXPECT_EQ(doc->GetTimeCard(1000), entry);

    entry->Rate = 12.5;
    // A later commit rewrites the block in place. The size stays 856, and the rate lands at
    // payload offset 28, which is file offset 792 + 28.
    ASSERT_TRUE(entry->DoCommit());
    file = bytes();
    EXPECT_EQ(file.size(), 856);
    EXPECT_EQ(doubleAt(file, 792 + 28), 12.5);
}

TEST_F(TimeCardTest, EveryFieldHasItsPlaceInThePayload)
{
    auto doc = open();
    auto entry = doc->NewTimeCard();
    entry->CreationDate = Date(2023, 1, 2, 3, 4, 5);
    entry->StartTime = Date(2023, 1, 2, 8, 0, 0);
    entry->EndTime = Date(2023, 1, 2, 16, 45, 0);
    entry->Rate = 21.75;
    entry->Job = 1007;
    entry->Bonus = -3.5;
    entry->Note = 1042;
    entry->Unpaid = 2700;
    entry->OTHours = 2;
    entry->OTMinutes = 15;
    entry->OTMultiplier = 1.75f;
    ASSERT_TRUE(entry->DoCommit());

    // The payload follows the 8-byte block header, so it starts at 784 + 8 = 792 and runs to the
    // end of the file. The three dates, the rate and the bonus are doubles. The identifier, job,
    // note and unpaid seconds are 32-bit integers. The overtime hours and minutes take one byte
    // each, and the multiplier is a 4-byte float.
    const QByteArray p = bytes().mid(792, 64);
    EXPECT_EQ(int32At(p, 0), 1000);
    EXPECT_EQ(doubleAt(p, 4), Date(2023, 1, 2, 3, 4, 5).TotalSeconds());
    EXPECT_EQ(doubleAt(p, 12), Date(2023, 1, 2, 8, 0, 0).TotalSeconds());
    EXPECT_EQ(doubleAt(p, 20), Date(2023, 1, 2, 16, 45, 0).TotalSeconds());
    EXPECT_EQ(doubleAt(p, 28), 21.75);
    EXPECT_EQ(int32At(p, 36), 1007);
    EXPECT_EQ(doubleAt(p, 40), -3.5);
    EXPECT_EQ(int32At(p, 48), 1042);
    EXPECT_EQ(int32At(p, 52), 2700);
    EXPECT_EQ(p.at(56), 2);
    EXPECT_EQ(p.at(57), 15);
    EXPECT_EQ(singleAt(p, 58), 1.75f);
    // Bytes 62 and 63 come after the last field and stay zero.
    EXPECT_EQ(p.mid(62).toHex(), "0000");

    // Read back from the file, every field comes back.
    auto again = reopen(doc)->GetTimeCard(1000);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isNew);
    EXPECT_FALSE(again->isChanged());
    EXPECT_EQ(again->CreationDate, entry->CreationDate);
    EXPECT_EQ(again->StartTime, entry->StartTime);
    EXPECT_EQ(again->EndTime, entry->EndTime);
    EXPECT_EQ(again->Rate, 21.75);
    EXPECT_EQ(again->Job, 1007);
    EXPECT_EQ(again->Bonus, -3.5);
    EXPECT_EQ(again->Note, 1042);
    EXPECT_EQ(again->Unpaid, 2700);
    EXPECT_EQ(again->OTHours, 2);
    EXPECT_EQ(again->OTMinutes, 15);
    EXPECT_EQ(again->OTMultiplier, 1.75f);
}

TEST_F(TimeCardTest, HoursAndPayOfOneEntry)
{
    // Worked case with multiplier 0: the hours are 8.5 - 1800/3600 = 8, and the pay is 8 x 20 + 5
    // = 165. The overtime adds 1.5 x 20 x (0 - 1) = -30, giving 135. Overtime never changes the
    // hours.
    const struct
    {
        const char* what;
        int unpaid;
        float multiplier;
        double hours;
        double pay;
    } cases[] = {
        // 8 h x 20 + 5, and the 1.5 overtime hours earn 20 x (multiplier - 1) on top.
        {"overtime at 1.5", 1800, 1.5f, 8.0, 180.0},
        {"overtime at the plain rate", 1800, 1.0f, 8.0, 165.0},
        {"overtime multiplier left at 0 earns nothing", 1800, 0.0f, 8.0, 135.0},
        // Unpaid time longer than the period: negative hours, negative pay.
        {"unpaid longer than the period", 9 * 3600, 1.0f, -0.5, -5.0},
    };
    auto doc = open();
    std::vector<int64_t> ids;
    for (const auto& c : cases) {
        auto entry = doc->NewTimeCard();
        entry->StartTime = Date(2024, 3, 11, 9, 0, 0);
        entry->EndTime = Date(2024, 3, 11, 17, 30, 0);
        entry->Unpaid = c.unpaid;
        entry->Rate = 20;
        entry->Bonus = 5;
        entry->OTHours = 1;
        entry->OTMinutes = 30;
        entry->OTMultiplier = c.multiplier;
        ASSERT_TRUE(entry->DoCommit());
        ids.push_back(entry->ID());
    }
    // Totals are checked on the records read back from the reopened file, so they come from the
    // stored fields. ids keeps each card's identifier because every NewTimeCard call hands out its
    // own.
    auto again = reopen(doc);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        auto entry = again->GetTimeCard(ids[i]);
        ASSERT_TRUE(entry);
        EXPECT_DOUBLE_EQ(entry->totalHours(), cases[i].hours);
        EXPECT_DOUBLE_EQ(entry->totalPay(), cases[i].pay);
    }
}

TEST_F(TimeCardTest, StoredJobZeroBelongsToTheFirstJob)
{
    auto doc = openWith(header() + block("TIME", idPayload(1000, 64))); // job stored as 0
    ASSERT_TRUE(opened);
    auto entry = doc->GetTimeCard(1000);
    ASSERT_TRUE(entry);
    // Loading turns a stored job of 0 into 1000, the same value NewTimeCard gives a new card's
    // job.
    EXPECT_EQ(entry->Job, 1000);
    EXPECT_TRUE(entry->isChanged()); // the payload still holds 0 until committed
    ASSERT_TRUE(entry->DoCommit());
    EXPECT_FALSE(entry->isChanged());
    // The block starts at 264, so the job sits at 264 + 8 (the block header) + 36 (its payload
    // offset).
    EXPECT_EQ(int32At(bytes(), 264 + 8 + 36), 1000);
}

// Every case edits the same committed card, and DoRollback brings back the committed values before
// the next case, so the cases do not depend on each other. The rate check shows that a rollback
// restores 10 rather than clearing the field.
TEST_F(TimeCardTest, ChangesAreSeenAndRolledBack)
{
    auto doc = open();
    auto entry = doc->NewTimeCard();
    entry->Rate = 10;
    ASSERT_TRUE(entry->DoCommit());

    const struct
    {
        const char* what;
        std::function<void(HVNTimeCard&)> change;
    } cases[] = {
        {"bonus", [](HVNTimeCard& e) { e.Bonus = 0.01; }},
        {"rate", [](HVNTimeCard& e) { e.Rate = 10.5; }},
        {"start", [](HVNTimeCard& e) { e.StartTime.setTotalSeconds(1); }},
        {"end", [](HVNTimeCard& e) { e.EndTime.setTotalSeconds(1); }},
        {"creation", [](HVNTimeCard& e) { e.CreationDate.setTotalSeconds(1); }},
        {"job", [](HVNTimeCard& e) { e.Job = 1001; }},
        {"note", [](HVNTimeCard& e) { e.Note = 1000; }},
        {"unpaid", [](HVNTimeCard& e) { e.Unpaid = 60; }},
        {"overtime hours", [](HVNTimeCard& e) { e.OTHours = 1; }},
        {"overtime minutes", [](HVNTimeCard& e) { e.OTMinutes = 1; }},
        {"overtime multiplier", [](HVNTimeCard& e) { e.OTMultiplier = 1.5f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*entry);
        EXPECT_TRUE(entry->isChanged());
        entry->DoRollback();
        EXPECT_FALSE(entry->isChanged());
        EXPECT_EQ(entry->Rate, 10.0);
    }
}

TEST_F(TimeCardTest, ValuesBeyondTheirFieldsAreHeldAtTheLimit)
{
    auto doc = open();
    auto entry = doc->NewTimeCard();
    entry->Unpaid = int64_t(1) << 40;
    entry->Note = -(int64_t(1) << 40);
    entry->OTHours = 300;
    entry->OTMinutes = -5;
    entry->OTMultiplier = 2.0f;
    ASSERT_TRUE(entry->DoCommit());
    // Each value is clamped to its stored width when written. 2^40 unpaid seconds becomes
    // INT32_MAX, and -2^40 for the note becomes INT32_MIN. 300 overtime hours becomes 255 in its
    // unsigned byte, and -5 minutes becomes 0.
    const QByteArray p = bytes().mid(792, 64);
    EXPECT_EQ(int32At(p, 52), INT32_MAX);
    EXPECT_EQ(int32At(p, 48), INT32_MIN);
    EXPECT_EQ(uint8_t(p.at(56)), 255);
    EXPECT_EQ(p.at(57), 0);
    // The neighbouring fields are untouched.
    EXPECT_EQ(int32At(p, 36), 1000);
    EXPECT_EQ(singleAt(p, 58), 2.0f);
    EXPECT_TRUE(entry->isChanged()); // the properties still hold what did not fit
}

// jobObject looks the job up in the card's document by the current Job value on each call, so
// changing Job or deleting the job changes the answer at once. An unknown identifier gives null,
// and so does a deleted job.
TEST_F(TimeCardTest, TheEntryFindsItsJob)
{
    auto doc = open();
    auto job = doc->NewJob();
    job->Label = "Plumbing";
    job->Disabled = true;
    ASSERT_TRUE(job->DoCommit());
    auto entry = doc->NewTimeCard();
    entry->Job = job->ID();
    EXPECT_EQ(entry->jobObject(), job); // disabled jobs are found too
    entry->Job = 1234;
    EXPECT_EQ(entry->jobObject(), nullptr);
    entry->Job = job->ID();
    ASSERT_TRUE(job->Delete());
    EXPECT_EQ(entry->jobObject(), nullptr);
    EXPECT_EQ(HVNBlock::Make<HVNTimeCard>()->jobObject(), nullptr); // no document
}

TEST_F(TimeCardTest, TimerBlockDiffersFromAnEntryOnlyInItsType)
{
    auto doc = open();
    auto entry = doc->NewTimeCard();
    auto timer = HVNBlock::Make<HVNTimerBlock>();
    timer->setDocument(doc);
    ASSERT_TRUE(timer->init()); // the same identifier: the entry is not committed yet
    // The cast compiles because HVNTimerBlock is a kind of HVNTimeCard. Both records get the same
    // fields, so after both commits the timer's block at 856 holds the same 64 payload bytes as
    // the card's block at 784. Only the type tag differs.
    for (HVNTimeCard* e : {entry.get(), static_cast<HVNTimeCard*>(timer.get())}) {
        e->CreationDate = Date(2024, 1, 1);
        e->StartTime = Date(2024, 1, 1, 9, 0, 0);
        e->EndTime = Date(2024, 1, 1, 10, 0, 0);
        e->Rate = 30;
        e->Note = 1001;
    }
    EXPECT_EQ(timer->type(), "TMR_");
    ASSERT_TRUE(entry->DoCommit());
    ASSERT_TRUE(timer->DoCommit());
    const QByteArray file = bytes();
    EXPECT_EQ(typeAt(file, 784), "TIME");
    EXPECT_EQ(typeAt(file, 856), "TMR_");
    EXPECT_EQ(file.mid(792, 64), file.mid(864, 64));
}
