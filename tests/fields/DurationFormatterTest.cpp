/*
 * Checks the time-length formatter. It holds a number of seconds and shows hours and minutes
 * followed by " H:M", keeping the seconds it does not show. Whole-value steps carry between
 * minutes and hours and wrap within 00:00 to 99:59; they move by a minute, or by a second when
 * UseSecond is set. Steps from the keyboard wrap each part without carrying. The fixture keeps the
 * installed formatter so that tests can switch UseSecond.
 */
#include "FieldTestSupport.h"
#include "fields/KXEditTimeLengthFormatter.h"

#include <limits>

namespace {

class DurationFormatterTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        formatter = install<KXEditTimeLengthFormatter>();
    }
    void show(double seconds) { ASSERT_TRUE(field->setValue(Variant(seconds))); }
    double value() { return field->getValue().DoubleValue(); }

    std::shared_ptr<KXEditTimeLengthFormatter> formatter;
};

} // namespace

TEST_F(DurationFormatterTest, OpensAtZero)
{
    EXPECT_EQ(field->text(), "00:00 H:M");
    EXPECT_EQ(field->getValue().kind(), Variant::Kind::Double);
    EXPECT_EQ(value(), 0);
}

// Integers of either width are taken, and a fraction is cut rather than rounded: 3725.9 reads
// 3725, shown as 62 minutes, 01:02. 90 shows 00:01 but still reads 90.
TEST_F(DurationFormatterTest, TakesSecondsAndKeepsTheHiddenOnes)
{
    const struct
    {
        Variant given;
        const char* text;
        double read;
    } cases[] = {
        {Variant(int64_t(5400)), "01:30 H:M", 5400},
        {Variant(int32_t(90)), "00:01 H:M", 90},
        {Variant(3725.9), "01:02 H:M", 3725},
        {Variant(359999), "99:59 H:M", 359999},
        {Variant(0), "00:00 H:M", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(field->setValue(c.given));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(value(), c.read);
    }
}

TEST_F(DurationFormatterTest, RefusesWhatIsNoNumberOfSeconds)
{
    show(5400);
    // Text, dates, empty values, negatives, NaN, infinity and 1e300 are all refused, and 5400
    // stays both shown and read.
    const Variant refused[] = {
        Variant("5400"),
        Variant(Date(2024, 1, 1)),
        Variant(),
        Variant(-60),
        Variant(-0.5),
        Variant(std::numeric_limits<double>::quiet_NaN()),
        Variant(std::numeric_limits<double>::infinity()),
        Variant(1e300),
    };
    for (const auto& v : refused) {
        SCOPED_TRACE(v.StringValue().toStdString());
        EXPECT_FALSE(field->setValue(v));
        EXPECT_EQ(field->text(), "01:30 H:M");
        EXPECT_EQ(value(), 5400);
    }
}

// A minute up from 90 gives 150, keeping the 30 hidden seconds. 359940 (99:59) up wraps to 0, and
// 0 down wraps to 359940, or to 359999 with UseSecond. Past 99 hours nothing wraps: 720000 up
// gives 720060, shown as 200:01.
TEST_F(DurationFormatterTest, TheWholeValueStepsAndCarries)
{
    const struct
    {
        double shown;
        bool useSecond;
        int direction;
        const char* text;
        double read;
    } cases[] = {
        {59 * 60, false, +1, "01:00 H:M", 3600},
        {359940, false, +1, "00:00 H:M", 0},
        {0, false, -1, "99:59 H:M", 359940},
        {90, false, +1, "00:02 H:M", 150}, // the hidden seconds stay
        {30, false, -1, "99:59 H:M", 359970},
        {59, true, +1, "00:01 H:M", 60},
        {60, true, -1, "00:00 H:M", 59},
        {0, true, -1, "99:59 H:M", 359999},
        // Beyond 99 hours (set from outside) the value steps without wrapping.
        {360000, false, -1, "99:59 H:M", 359940},
        {720000, false, +1, "200:01 H:M", 720060},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        formatter->UseSecond = c.useSecond;
        show(c.shown);
        step(c.direction);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(value(), c.read);
    }
}

// Hours 99 "+" gives 00, and minutes 59 "+" gives 00 while the hours stay at 01. 150 hours steps
// down to 149 but up restarts at 00, keeping the 20 minutes.
TEST_F(DurationFormatterTest, PartsStepWithoutCarrying)
{
    // Keys after Tab into the field (the hours are active).
    const struct
    {
        double shown;
        const char* keys;
        const char* text;
    } cases[] = {
        {99 * 3600, "+", "00:00 H:M"},
        {0, "-", "99:00 H:M"},
        {3600 + 59 * 60, "\t+", "01:00 H:M"},
        {3600, "\t-", "01:59 H:M"},
        {3600, "=", "02:00 H:M"},
        // Hours beyond 99 set from a value step down by one; up they start again at 0.
        {150 * 3600 + 20 * 60, "-", "149:20 H:M"},
        {150 * 3600 + 20 * 60, "+", "00:20 H:M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tabInShowing(Variant(c.shown));
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    }
}

// In the hours, the first digit replaces the part and later ones keep the last two: 4 gives 04 and
// 987 gives 87. In the minutes, a digit is appended to what is there unless that passes 59, in
// which case it stands alone: 45 then 3 gives 53, but 07 then 8 gives 08. Letters change nothing.
TEST_F(DurationFormatterTest, TypedDigitsFillTheActivePart)
{
    // Keys after Tab into the field showing the given hours and minutes.
    const struct
    {
        int hours, minutes;
        const char* keys;
        const char* text;
    } cases[] = {
        {7, 30, "12", "12:30 H:M"},  {7, 30, "05", "05:30 H:M"},   {7, 30, "4", "04:30 H:M"},
        {7, 30, "987", "87:30 H:M"}, {7, 30, "\t4", "07:04 H:M"},  {7, 30, "\t45", "07:45 H:M"},
        {7, 45, "\t3", "07:53 H:M"}, {7, 45, "\t30", "07:30 H:M"}, {7, 7, "\t8", "07:08 H:M"},
        {7, 7, "\t85", "07:05 H:M"}, {7, 30, "ap", "07:30 H:M"},   {7, 30, "\tap", "07:30 H:M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tabInShowing(Variant(c.hours * 3600 + c.minutes * 60));
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(DurationFormatterTest, HoursBeyondTwoDigitsKeepTheirPlaces)
{
    // With three hour digits, the minutes start at 4, and the whole text "123:45 H:M" is ten
    // characters long.
    show(123 * 3600 + 45 * 60);
    EXPECT_EQ(field->text(), "123:45 H:M");
    tabIn();
    EXPECT_EQ(selectionOf(field), (Selection{0, 3}));
    type("\t");
    EXPECT_EQ(selectionOf(field), (Selection{4, 2}));
    // A click picks the part under it: character 2 lies in the hours and character 4 in the
    // minutes.
    clickAt(2);
    EXPECT_EQ(selectionOf(field), (Selection{0, 3}));
    clickAt(4);
    EXPECT_EQ(selectionOf(field), (Selection{4, 2}));
    field->SelectAll();
    EXPECT_EQ(selectionOf(field), (Selection{0, 10}));
    // Typing brings the hours back to two digits.
    clickAt(0);
    type("5");
    EXPECT_EQ(field->text(), "05:45 H:M");
}
