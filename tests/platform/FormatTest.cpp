/*
 * Checks Format, which writes a double through a text mask, and Val, which reads the number at the
 * start of a text. Each Format test fills a table of number, mask and expected text and passes it
 * to expectFormats, which checks every row. The Val tests loop over their own rows or assert
 * single values. Each backslash is doubled in the C++ literals, so "\\$" in the source is the
 * escaped literal "$" that Format receives.
 */
#include "platform/Format.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <span>

namespace {

struct FormatCase
{
    double number;
    const char* mask;
    const char* want;
};

// EXPECT_EQ does not stop the loop, so every row is checked. The trace names the mask and number
// of any row that fails.
void expectFormats(std::span<const FormatCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " with " + std::to_string(c.number));
        EXPECT_EQ(Format(c.number, QString::fromUtf8(c.mask)), QString::fromUtf8(c.want));
    }
}

} // namespace

// Sections split on an unescaped ";" and are chosen by sign. For example, -2.25 under the first
// mask takes the second section and gives "(2.25)" with no minus sign. A one-section mask instead
// puts "-" before everything, literal "$" included. Placeholders fill from the right, so "0\\;0"
// with 7 gives "0;7". With 5, "0#" gives "05" but "#0" gives "5". Integer digits are never cut:
// 12345 under "00" stays whole.
TEST(Format, WritesNumbersWithMasks)
{
    const FormatCase cases[] = {
        // Three sections: positive, negative, zero.
        {7.5, "0.00;\\(0.00\\);\\z\\e\\r\\o", "7.50"},
        {-2.25, "0.00;\\(0.00\\);\\z\\e\\r\\o", "(2.25)"},
        {0, "0.00;\\(0.00\\);\\z\\e\\r\\o", "zero"},
        {12.5, "\\$0.00;\\(\\$0.00\\);\\$0.00", "$12.50"},
        {-3, "\\$0.00;\\(\\$0.00\\);\\$0.00", "($3.00)"},
        {0, "\\$0.00;\\(\\$0.00\\);\\$0.00", "$0.00"},
        // The money mask.
        {12.5, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "$12.50"},
        {1234.567, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "$1234.57"},
        {-3.5, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "($3.50)"},
        {0.5, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "$0.50"},
        {19.999, "\\$#0.00;\\(\\$#0.00\\);\\$#0.00", "$20.00"},
        // Hours.
        {7.5, "#0.00", "7.50"},
        {0, "#0.00", "0.00"},
        {123456789.125, "#0.00", "123456789.13"},
        {12.5, "\\$#0.00", "$12.50"},
        // One section: a negative number takes a leading minus.
        {-3, "\\$#0.00", "-$3.00"},
        {-0.5, "#0.00", "-0.50"},
        // Zero-padded parts of dates and times.
        {3, "00", "03"},
        {12, "00", "12"},
        {0, "0000", "0000"},
        {2024, "0000", "2024"},
        {12345, "00", "12345"},
        // "#" writes only significant digits.
        {0, "#", ""},
        {0.5, "#.##", ".5"},
        {1.5, "#.##", "1.5"},
        {3, "#.##", "3."},
        {2, "0.0#", "2.0"},
        {2.25, "0.0#", "2.25"},
        {5, "#0", "5"},
        {5, "0#", "05"},
        // Thousands separators.
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},
        {0, "#,##0", "0"},
        {-1234, "#,##0;(#,##0)", "(1,234)"},
        // Literals, escaped or not.
        {5, "0 \\H\\o\\u\\r\\s", "5 Hours"},
        {5, "a;b;c", "a"},
        {-5, "a;b;c", "b"},
        {0, "a;b;c", "c"},
        {7, "0\\;0", "0;7"},
        // No integer places: the integer digits go before the point.
        {12.5, ".00", "12.50"},
        // Large numbers keep all their digits.
        {1e20, "#0", "100000000000000000000"},
        {123456789012.0, "#0.00", "123456789012.00"},
        // Non-numbers.
        {std::numeric_limits<double>::quiet_NaN(), "#0.00", "NaN"},
        {std::numeric_limits<double>::infinity(), "#0.00", "INF"},
        {-std::numeric_limits<double>::infinity(), "#0.00", "-INF"},
    };
    expectFormats(cases);
}

// Rounding follows the decimal value as typed: 2.675 must give 2.68. A carry can add a digit or a
// separator group, so 9.995 gives "10.00".
TEST(Format, RoundsHalfAwayFromZeroAtTheLastShownDigit)
{
    const FormatCase cases[] = {
        {0.125, "#0.00", "0.13"},
        {-0.125, "#0.00", "-0.13"},
        {2.675, "#0.00", "2.68"}, // held as 2.67499999..., shown as typed
        {1.005, "#0.00", "1.01"},
        {0.994, "#0.00", "0.99"},
        {9.995, "#0.00", "10.00"},
        {99.5, "#0", "100"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.45, "0.0", "0.5"},
        {1234.5, "#,##0", "1,235"},
        {999999.5, "#,##0", "1,000,000"},
    };
    expectFormats(cases);
}

// The sign is judged after rounding: -0.004 at two places becomes 0. It takes the zero section, or
// the first section when there are only two, and gets no minus sign under one section.
TEST(Format, ANumberThatRoundsToZeroIsWrittenAsZero)
{
    const FormatCase cases[] = {
        {0.004, "0.00;\\(0.00\\);\\z\\e\\r\\o", "zero"},
        {-0.004, "0.00;\\(0.00\\);\\z\\e\\r\\o", "zero"},
        {-0.004, "\\$#0.00;\\(\\$#0.00\\)", "$0.00"},
        {-0.004, "#0.00", "0.00"},
        {-0.0, "#0.00;(#0.00)", "0.00"},
    };
    expectFormats(cases);
}

// Leading spaces and one sign are skipped, and then the digits, point and exponent are read as far
// as they form a number. An "e" with nothing after it is dropped, so "1e" gives 1, and a comma
// ends the number. Text with no leading number gives 0.
TEST(Val, ReadsTheNumberAtTheStartOfAText)
{
    const struct
    {
        const char* text;
        double want;
    } cases[] = {
        {"12.5", 12.5}, {"12.5abc", 12.5}, {"  -3", -3},  {"+4", 4},         {".5", 0.5},
        {"5.", 5},      {"007", 7},        {"1e3", 1000}, {"2.5E-1x", 0.25}, {"1e", 1},
        {"1e+", 1},     {"1,234.5", 1},    {"abc", 0},    {"", 0},           {"-", 0},
        {".", 0},       {"$7", 0},         {"(3.50)", 0}, {"- 3", 0},        {"0.1", 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The comparison is exact, so "0.1" must give the same double as the literal 0.1.
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.want);
    }
}

TEST(Val, NumbersBeyondADoubleBecomeInfinityOrZero)
{
    EXPECT_EQ(Val("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("1e99999999999999999999"), std::numeric_limits<double>::infinity());
    // Four hundred nines is about 1e400, beyond the largest double.
    EXPECT_EQ(Val(QString(400, u'9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("1e-400"), 0.0);
    // The text is 1e-401, below the smallest double, so it reads as 0 rather than failing.
    EXPECT_EQ(Val("0." + QString(400, u'0') + "1"), 0.0);
    EXPECT_EQ(Val("0e-99999"), 0.0);
}
