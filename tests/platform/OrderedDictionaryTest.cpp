#include "platform/OrderedDictionary.h"

#include <gtest/gtest.h>
#include <string>

using Dict = OrderedDictionary<int, std::string>;

namespace {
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
    d.setValue(10, "B");
    EXPECT_EQ(keysOf(d), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(*d.Find(10), "B");
    EXPECT_EQ(d.Count(), 3u);
    EXPECT_EQ(d.EntryAt(1).second, "B");
    EXPECT_EQ(d.Find(99), nullptr);
}

TEST(OrderedDictionary, RemovalKeepsTheOrderOfTheRest)
{
    Dict d;
    for (int i = 0; i < 200; ++i) {
        d.setValue(i, std::to_string(i));
    }
    for (int i = 0; i < 200; i += 3) {
        EXPECT_TRUE(d.Remove(i));
    }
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
    EXPECT_EQ(*d.Find(4), "4");
}
