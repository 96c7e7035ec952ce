/*
 * Tests an insertion-ordered map from key to value. setValue adds a new key at the end or replaces
 * the value of an existing key where it stands. Remove drops an entry and leaves the rest in
 * order, and insertAt puts an entry at a given position. Find, EntryAt, NeighboursOf and Last read
 * entries back by key or by position. Each test builds its own dictionary, and the last test
 * repeats the same checks over several key patterns with 64-bit keys.
 */
#include "platform/OrderedDictionary.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using Dict = OrderedDictionary<int, std::string>;

namespace {
// Returns the keys in entry order, the form the tests compare against expected vectors.
std::vector<int> keysOf(const Dict& d)
{
    return d.Keys();
}
} // namespace

TEST(OrderedDictionary, KeepsTheOrderOfEntryAndReplacesInPlace)
{
    Dict d;
    d.setValue(30, "a");
    d.setValue(10, "b");
    d.setValue(20, "c");
    // Key 10 already exists, so only its value changes: it keeps second place and Count stays 3.
    d.setValue(10, "B");
    EXPECT_EQ(keysOf(d), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(*d.Find(10), "B");
    EXPECT_EQ(d.Count(), 3u);
    EXPECT_EQ(d.EntryAt(1).second, "B");
    // A key never entered gives a null pointer, not an empty string.
    EXPECT_EQ(d.Find(99), nullptr);
}

TEST(OrderedDictionary, RemovalKeepsTheOrderOfTheRest)
{
    Dict d;
    for (int i = 0; i < 200; ++i) {
        d.setValue(i, std::to_string(i));
    }
    // Removes 0, 3, 6 and so on up to 198, 67 keys in all, and each removal must report success.
    for (int i = 0; i < 200; i += 3) {
        EXPECT_TRUE(d.Remove(i));
    }
    // Removing a key that is already gone reports false.
    EXPECT_FALSE(d.Remove(0));
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 3 != 0) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(keysOf(d), expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(d.EntryAt(i).first, expected[i]);
    }
    // A removed key entered again goes to the end.
    d.setValue(0, "again");
    EXPECT_EQ(keysOf(d).back(), 0);
    // Removals and the re-entry of 0 leave the other values alone; 4 was never removed.
    EXPECT_EQ(*d.Find(4), "4");
}

TEST(OrderedDictionary, InsertionAtAPlaceMovesTheLaterEntriesBack)
{
    Dict d;
    for (int i = 0; i < 100; ++i) {
        d.setValue(i * 2, std::to_string(i * 2));
    }
    // Leaves 99 entries: 0, 2, ..., 198 without 10.
    d.Remove(10); // a gap left by a removal is closed first
    // After this, the entry at position k for k of 6 or more has key 2k, so position 49 holds 98
    // and position 50 holds 100.
    d.insertAt(0, -1, "first");
    // Goes between 98 and 100, moving 100 and everything after it back by one.
    d.insertAt(50, 99, "middle");
    // A position equal to Count appends, so 1000 lands at position 101.
    d.insertAt(d.Count(), 1000, "last");
    // A position past the end also appends, which puts 1001 at 102 and makes Count 103.
    d.insertAt(d.Count() + 5, 1001, "beyond");
    EXPECT_EQ(d.Count(), 103u);
    EXPECT_EQ(d.EntryAt(0).first, -1);
    EXPECT_EQ(d.EntryAt(50).first, 99);
    EXPECT_EQ(d.EntryAt(49).first, 98);
    EXPECT_EQ(d.EntryAt(51).first, 100);
    EXPECT_EQ(d.EntryAt(101).first, 1000);
    EXPECT_EQ(d.EntryAt(102).first, 1001);
    for (int key : {-1, 0, 4, 98, 99, 198, 1000, 1001}) {
        ASSERT_NE(d.Find(key), nullptr) << key;
    }
    EXPECT_EQ(*d.Find(99), "middle");
    EXPECT_EQ(d.Find(10), nullptr);

    // Neighbours skip the places of removed entries.
    d.Remove(98);
    d.Remove(100);
    const Dict::Entry* before = nullptr;
    const Dict::Entry* after = nullptr;
    // With 98 and 100 removed, the nearest live entries around 99 are 96 and 102.
    ASSERT_TRUE(d.NeighboursOf(99, before, after));
    EXPECT_EQ(before->first, 96);
    EXPECT_EQ(after->first, 102);
    ASSERT_TRUE(d.NeighboursOf(-1, before, after));
    // The first entry has no predecessor: before is set to null and the call still returns true.
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(after->first, 0);
    // A removed key has no place, so the call reports false.
    EXPECT_FALSE(d.NeighboursOf(98, before, after));
    d.Remove(1001);
    // Removing the final entry 1001 makes 1000 the last one.
    EXPECT_EQ(d.Last()->first, 1000);
    EXPECT_EQ(Dict().Last(), nullptr);
}

TEST(OrderedDictionary, FindsEveryKeyWhateverTheirPattern)
{
    const struct
    {
        const char* what;
        std::function<int64_t(int64_t)> key;
    } cases[] = {
        {"consecutive identifiers", [](int64_t i) { return 1000 + i; }},
        {"every sixteenth", [](int64_t i) { return i * 16; }},
        {"a power-of-two stride", [](int64_t i) { return i << 20; }},
        {"negative and positive", [](int64_t i) { return i % 2 ? -i : i * 7; }},
        {"scattered", [](int64_t i) { return (i * 2654435761LL) % 1000003; }},
    };
    // For each pattern, 5000 keys are entered, the even-indexed half is removed, and then every
    // key is looked up.
    constexpr int64_t kCount = 5000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrderedDictionary<int64_t, int64_t> d;
        for (int64_t i = 0; i < kCount; ++i) {
            d.setValue(c.key(i), i);
        }
        ASSERT_EQ(d.Count(), size_t(kCount));
        for (int64_t i = 0; i < kCount; i += 2) {
            ASSERT_TRUE(d.Remove(c.key(i)));
        }
        for (int64_t i = 0; i < kCount; ++i) {
            const int64_t* v = d.Find(c.key(i));
            if (i % 2) {
                ASSERT_TRUE(v);
                EXPECT_EQ(*v, i);
            } else {
                EXPECT_EQ(v, nullptr);
            }
        }
        // Index 0 was removed, so the first remaining entry is the key of index 1.
        EXPECT_EQ(d.EntryAt(0).first, c.key(1)); // order of entry kept
        // A key that no pattern produced here must not be found.
        EXPECT_FALSE(d.HasKey(INT64_MIN));
    }
}
