#include "store/BlockTable.h"
#include "TestDocument.h"

#include <gtest/gtest.h>

namespace {

// Makes records whose value is the position they were made from, and counts them.
class FakeSource : public StoredBlockSource
{
public:
    HVNBlockPtr MakeStoredBlock(const QString& type, int64_t position) override
    {
        if (position == kUnreadable) {
            return nullptr;
        }
        ++made;
        auto record = HVNBlock::Make<TestRecord>(type);
        record->Value = static_cast<int32_t>(position);
        return record;
    }
    void RereadStoredBlock(HVNBlock& record, int64_t position) override
    {
        ++reread;
        static_cast<TestRecord&>(record).Value = static_cast<int32_t>(position);
    }

    static constexpr int64_t kUnreadable = 666;
    int made = 0;
    int reread = 0;
};

int32_t valueOf(const HVNBlockPtr& block)
{
    return static_cast<const TestRecord&>(*block).Value;
}

class BlockSlotsTest : public ::testing::Test
{
protected:
    // Five stored blocks, 1 to 5, at positions 100 to 500.
    void SetUp() override
    {
        table.setSource(source, QStringLiteral("RECD"));
        for (int64_t key = 1; key <= 5; ++key) {
            table.setStored(key, key * 100);
        }
    }

    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    BlockSlots table;
};

} // namespace

TEST_F(BlockSlotsTest, StoredBlocksAreMadeWhenFirstAskedForAndStayTheSame)
{
    EXPECT_EQ(table.Count(), 5u);
    EXPECT_TRUE(table.HasKey(3));
    EXPECT_EQ(table.Keys(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(source->made, 0);

    const HVNBlockPtr* found = table.Find(3);
    ASSERT_TRUE(found && *found);
    EXPECT_EQ(valueOf(*found), 300);
    EXPECT_EQ(source->made, 1);
    const HVNBlock* first = found->get();
    EXPECT_EQ(table.Find(3)->get(), first);
    EXPECT_EQ(source->made, 1);
    EXPECT_EQ(table.Find(9), nullptr);
    EXPECT_EQ(table.LoadedCount(), 1u);

    std::vector<int64_t> closed;
    table.ForEachLoaded([&](const int64_t& key, const HVNBlockPtr&) { closed.push_back(key); });
    EXPECT_EQ(closed, (std::vector<int64_t>{3}));

    std::vector<int32_t> values;
    table.ForEach([&](const int64_t&, const HVNBlockPtr& b) { values.push_back(valueOf(b)); });
    EXPECT_EQ(values, (std::vector<int32_t>{100, 200, 300, 400, 500}));
    EXPECT_EQ(source->made, 5);
    EXPECT_EQ(table.Find(3)->get(), first);
    EXPECT_EQ(table.EntryAt(2).first, 3);
    EXPECT_EQ(table.EntryAt(2).second.get(), first);
}

TEST_F(BlockSlotsTest, OfferMakesOnlyTheAcceptedBlocksInOrder)
{
    table.Find(2); // made before the pass
    std::vector<int32_t> kept;
    std::vector<int32_t> offered;
    table.Offer(
        [&](HVNBlock& b) {
            offered.push_back(static_cast<TestRecord&>(b).Value);
            return static_cast<TestRecord&>(b).Value % 200 != 0;
        },
        [&](const HVNBlockPtr& b) { kept.push_back(valueOf(b)); });
    EXPECT_EQ(offered, (std::vector<int32_t>{100, 200, 300, 400, 500}));
    EXPECT_EQ(kept, (std::vector<int32_t>{100, 300, 500}));
    // Made: 1 and 3 (kept), then a stand-in refused as 4 and read afresh as 5 (kept); 2 was
    // made before the pass.
    EXPECT_EQ(source->made, 4);
    EXPECT_EQ(source->reread, 1);
    EXPECT_EQ(table.LoadedCount(), 4u); // 1, 2, 3, 5
    EXPECT_EQ(valueOf(*table.Find(4)), 400);

    // The kept records are the table's own.
    std::vector<const HVNBlock*> again;
    table.Offer([](HVNBlock&) { return true; },
                [&](const HVNBlockPtr& b) { again.push_back(b.get()); });
    EXPECT_EQ(again[0], table.Find(1)->get());
    EXPECT_EQ(again[2], table.Find(3)->get());
}

TEST_F(BlockSlotsTest, ALaterCopyGoesLastAndTellsWhereTheEarlierLay)
{
    table.Find(2)->get()->Pointer = 200; // a made record, where it was read
    EXPECT_EQ(table.appendStored(2, 600), 200);
    EXPECT_EQ(table.appendStored(4, 700), 400);
    EXPECT_EQ(table.appendStored(9, 800), -1);
    EXPECT_EQ(table.Keys(), (std::vector<int64_t>{1, 3, 5, 2, 4, 9}));
    EXPECT_EQ(valueOf(*table.Find(2)), 600); // made afresh from the later copy
}

TEST_F(BlockSlotsTest, EntriesAreReplacedInPlaceAndRemoved)
{
    const HVNBlockPtr made = *table.Find(2);
    auto replacement = HVNBlock::Make<TestRecord>();
    replacement->Value = 7;
    table.setValue(2, replacement); // a made record replaced by another
    table.setValue(4, replacement); // a stored block replaced by a record
    table.setStored(5, 900);        // a stored block by another
    table.setStored(1, 800);        // a made record by a stored block
    table.Find(1);
    EXPECT_TRUE(table.Remove(3));
    EXPECT_FALSE(table.Remove(3));
    EXPECT_TRUE(table.Remove(2));

    std::vector<std::pair<int64_t, int32_t>> seen;
    table.ForEach(
        [&](const int64_t& key, const HVNBlockPtr& b) { seen.emplace_back(key, valueOf(b)); });
    EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int32_t>>{{1, 800}, {4, 7}, {5, 900}}));
    EXPECT_EQ(made.use_count(), 1); // the table let go of the replaced record

    table.Clear();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.Find(1), nullptr);
}

TEST_F(BlockSlotsTest, BlocksThatCannotBeMadeAreSkipped)
{
    table.setStored(6, FakeSource::kUnreadable);
    EXPECT_EQ(table.Find(6), nullptr);
    int visited = 0;
    table.ForEach([&](const int64_t&, const HVNBlockPtr&) { ++visited; });
    EXPECT_EQ(visited, 5);
    EXPECT_TRUE(table.HasKey(6));

    // Once the source is gone, stored blocks can no longer be made; made ones stay.
    source.reset();
    table.setStored(7, 700);
    EXPECT_EQ(table.Find(7), nullptr);
    EXPECT_NE(table.Find(1), nullptr);
    int offered = 0;
    table.Offer([&](HVNBlock&) { return ++offered > 0; }, [](const HVNBlockPtr&) {});
    EXPECT_EQ(offered, 5);
}
