/*
 * Tests Variant, a value that holds nothing, an integer, a double, text or a Date, and its
 * conversions between these. Each case builds a Variant and reads it back either through kind and
 * the is- queries or through DoubleValue, Int64Value, StringValue and DateValue. The expected
 * results show doubles cut toward zero and held at the int64 limits, NaN read as 0, text read by
 * its leading number, and dates counted in total seconds from the start of 1904.
 */
#include "platform/Variant.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Variant, HoldsEachKind)
{
    const Date date(2024, 3, 7, 14, 5, 37);
    EXPECT_EQ(Variant().kind(), Variant::Kind::Nil);
    EXPECT_EQ(Variant(int32_t(5)).kind(), Variant::Kind::Integer);
    EXPECT_EQ(Variant(int64_t(5)).kind(), Variant::Kind::Integer);
    // Narrow unsigned integers are of kind Integer as well.
    EXPECT_EQ(Variant(uint8_t(5)).kind(), Variant::Kind::Integer);
    EXPECT_EQ(Variant(5.0).kind(), Variant::Kind::Double);
    EXPECT_EQ(Variant(QStringLiteral("5")).kind(), Variant::Kind::Text);
    // A plain C string is taken as text.
    EXPECT_EQ(Variant("5").kind(), Variant::Kind::Text);
    EXPECT_EQ(Variant(date).kind(), Variant::Kind::Date);

    EXPECT_TRUE(Variant().isNil());
    EXPECT_TRUE(Variant(date).isDate());
    EXPECT_TRUE(Variant(5).isNumber());
    EXPECT_TRUE(Variant(5.5).isNumber());
    // Text never counts as a number, even when it reads as one.
    EXPECT_FALSE(Variant("5").isNumber());
    EXPECT_FALSE(Variant(5).isDate());
}

TEST(Variant, ConvertsBetweenKinds)
{
    const Date date(2024, 3, 7, 14, 5, 37);
    // Worked values: 3725.9 gives 3725 and -2.5 gives -2, so doubles are cut toward zero. 0.1 +
    // 0.2 prints as 0.30000000000000004 and 1e20 prints in full digits. "12.5abc" reads as 12.5
    // while "abc" reads as 0. A date gives its total seconds and prints in a year-month-day
    // hour:minute:second form.
    const struct
    {
        const char* what;
        Variant value;
        double asDouble;
        int64_t asInt64;
        const char* asString;
    } cases[] = {
        {"nothing", Variant(), 0, 0, ""},
        {"an integer", Variant(5400), 5400, 5400, "5400"},
        {"a negative integer", Variant(int64_t(-7)), -7, -7, "-7"},
        {"a double", Variant(3725.9), 3725.9, 3725, "3725.9"},
        {"a negative double", Variant(-2.5), -2.5, -2, "-2.5"},
        {"a whole double", Variant(1000000.0), 1e6, 1000000, "1000000"},
        {"a large double", Variant(1e20), 1e20, std::numeric_limits<int64_t>::max(),
         "100000000000000000000"},
        {"a small double", Variant(0.0001), 0.0001, 0, "0.0001"},
        {"an inexact sum", Variant(0.1 + 0.2), 0.1 + 0.2, 0, "0.30000000000000004"},
        {"a numeric text", Variant("12.5abc"), 12.5, 12, "12.5abc"},
        {"a text", Variant("abc"), 0, 0, "abc"},
        {"a date", Variant(date), date.TotalSeconds(), int64_t(date.TotalSeconds()),
         "2024-03-07 14:05:37"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Exact equality holds because each expected double is the same literal or sum as the one
        // stored.
        EXPECT_EQ(c.value.DoubleValue(), c.asDouble);
        EXPECT_EQ(c.value.Int64Value(), c.asInt64);
        EXPECT_EQ(c.value.StringValue(), QString::fromUtf8(c.asString));
    }
}

TEST(Variant, KeepsIntegersOfEveryWidth)
{
    // A double cannot hold int64 max exactly, since it would become 2 to the 63rd, so this checks
    // that the integer comes back unchanged.
    const int64_t big = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(Variant(big).Int64Value(), big);
    EXPECT_EQ(Variant(big).StringValue(), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(Variant(std::numeric_limits<int64_t>::min()).Int64Value(),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Variant(uint16_t(65535)).Int64Value(), 65535);
}

TEST(Variant, DoublesBeyondTheIntegerRangeSaturate)
{
    EXPECT_EQ(Variant(-1e30).Int64Value(), std::numeric_limits<int64_t>::min());
    // NaN has no integer value and reads as 0.
    EXPECT_EQ(Variant(std::numeric_limits<double>::quiet_NaN()).Int64Value(), 0);
    EXPECT_EQ(Variant(std::numeric_limits<double>::infinity()).Int64Value(),
              std::numeric_limits<int64_t>::max());
    // 2 to the 63rd, one more than int64 max, is held at max as well.
    EXPECT_EQ(Variant(9223372036854775808.0).Int64Value(), std::numeric_limits<int64_t>::max());
}

TEST(Variant, GivesDates)
{
    const Date date(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(Variant(date).DateValue(), date);
    // Other kinds are read as total seconds.
    EXPECT_EQ(Variant(86400).DateValue(), Date(1904, 1, 2));
    // Nil reads as zero seconds, which is the first day of 1904.
    EXPECT_EQ(Variant().DateValue(), Date(1904, 1, 1));
}
