// Entries and notes read from the data file get their records when first used.
#include "model/HVNTimeDateMatchList.h"
#include "support/DataFileTest.h"

#include <QtEndian>

using namespace testfile;

namespace {

class OnDemandTest : public DataFileTest
{
protected:
    // A job, three entries of 2023 and three of 2024 (identifiers 1000 to 1005; the 2024 ones
    // 1003 to 1005), and two notes, stored by one document; then the file opened afresh.
    HVNDocumentPtr openStoredFile()
    {
        auto doc = open();
        job = storedJob(*doc, "Job")->ID();
        for (int year : {2023, 2023, 2023, 2024, 2024, 2024}) {
            storedEntry(*doc, job, Date(year, 5, 1, 9, 0, 0), Date(year, 5, 1, 11, 0, 0), 10);
        }
        for (const char* text : {"first", "second"}) {
            auto note = doc->NewNote();
            note->Text = QString::fromLatin1(text);
            EXPECT_TRUE(note->DoCommit());
        }
        return reopen(doc);
    }

    static HVNTimeDateMatchListPtr yearList(HVNDocument& doc, int64_t year)
    {
        auto list = std::make_shared<HVNTimeDateMatchList>();
        list->Job = HVNTimeList::kAllJobs;
        list->FromYear = list->ToYear = year;
        list->FromMonth = list->FromDay = 1;
        list->ToMonth = 12;
        list->ToDay = 31;
        doc.MatchForList(*list);
        return list;
    }

    static const BlockSlots& entries(const HVNDocument& doc)
    {
        return doc.TableOf(QStringLiteral("TIME"))->blocks;
    }

    int64_t job = 0;
};

} // namespace

TEST_F(OnDemandTest, AListMakesTheEntriesItKeepsAndTheyAreTheDocumentsOwn)
{
    auto doc = openStoredFile();
    EXPECT_EQ(entries(*doc).Count(), 6u);
    EXPECT_LT(entries(*doc).LoadedCount(), 6u);

    const auto list = yearList(*doc, 2024);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_DOUBLE_EQ(list->TotalHours(), 6.0);
    EXPECT_DOUBLE_EQ(list->TotalPay(), 60.0);
    EXPECT_LE(entries(*doc).LoadedCount(), 4u); // the kept three, and at most the first
    for (int64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list->Item(i)->ID(), 1003 + i);
        EXPECT_EQ(doc->GetTimeCard(1003 + i), list->Item(i));
        EXPECT_EQ(list->Item(i)->Document(), doc);
        EXPECT_FALSE(list->Item(i)->isNew);
        EXPECT_FALSE(list->Item(i)->isChanged());
    }
    // A second list gets the same objects.
    EXPECT_EQ(yearList(*doc, 2024)->Item(1), list->Item(1));
    EXPECT_EQ(yearList(*doc, 2023)->Count(), 3);

    // Notes are all made when their list is.
    const auto notes = doc->GetNoteList();
    ASSERT_EQ(notes->Item.size(), 2u);
    EXPECT_EQ(notes->Item[1]->Text, "second");
}

TEST_F(OnDemandTest, EntriesNeverMadeCanBeChangedDeletedAndKeepTheirIdentifiers)
{
    auto doc = openStoredFile();
    // Identifiers of entries not made yet are taken, by new entries and by the timer alike.
    EXPECT_EQ(doc->NewTimeCard()->ID(), 1006);
    const auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->ID(), 1007);

    const HVNTimeCardPtr changed = doc->GetTimeCard(1004);
    ASSERT_TRUE(changed);
    changed->Bonus = 5;
    ASSERT_TRUE(changed->DoCommit());
    ASSERT_TRUE(doc->DeleteBlock(QStringLiteral("TIME"), 1001));

    doc = reopen(doc);
    EXPECT_EQ(entries(*doc).Keys(), (std::vector<int64_t>{1000, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(doc->GetTCTimer()->ID(), 1007);
    EXPECT_EQ(doc->GetTimeCard(1004)->Bonus, 5);
    EXPECT_EQ(doc->GetTimeCard(1005)->Bonus, 0);
    EXPECT_DOUBLE_EQ(yearList(*doc, 2024)->TotalPay(), 65.0);
}

TEST_F(OnDemandTest, ClosingClosesWhatWasMade)
{
    auto doc = openStoredFile();
    const auto list = yearList(*doc, 2023);
    ASSERT_EQ(list->Count(), 3);
    const HVNTimeCardPtr kept = list->Item(0);
    const BlockTablePtr table = doc->TableOf(QStringLiteral("TIME"));

    EXPECT_TRUE(doc->Close());
    EXPECT_TRUE(kept->isClosed());
    EXPECT_EQ(kept->Data, nullptr); // and with it the bytes of the file it was reading
    EXPECT_TRUE(table->blocks.isEmpty());
}

TEST_F(OnDemandTest, BlocksWaitingForTheirRecordsReadAsTheyWouldAtOnce)
{
    // Three entries: 1000, a second 1000 that replaces the first and is listed at its own
    // place, and one whose payload is too short to hold an identifier (read as 0, with its
    // other fields 0).
    QByteArray first = idPayload(1000, 64);
    QByteArray second = idPayload(1000, 64);
    qToBigEndian<double>(7200, second.data() + 20); // ends two hours after 1904
    const QByteArray bytes = header() + block("JOB_", idPayload(1000, 512)) + block("TIME", first) +
                             block("TIME", idPayload(1001, 64)) + block("TIME", second) +
                             block("TIME", QByteArray(2, '\x01'));
    auto doc = openWith(bytes);
    ASSERT_TRUE(opened);
    EXPECT_EQ(entries(*doc).Keys(), (std::vector<int64_t>{1001, 1000, 0}));
    EXPECT_DOUBLE_EQ(doc->GetTimeCard(1000)->totalHours(), 2.0);
    EXPECT_EQ(doc->GetTimeCard(1000)->Pointer, 264 + 520 + 72 + 72);
    EXPECT_EQ(doc->GetTimeCard(0)->EndTime.TotalSeconds(), 0);
    EXPECT_EQ(doc->GetTimeCard(0)->Data->Size(), 2);
    EXPECT_EQ(doc->GetTimeCard(1001)->Job, 1000); // a stored job of 0 is the first job
}
