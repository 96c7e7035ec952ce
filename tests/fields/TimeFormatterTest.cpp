/*
 * Checks a formatter that shows an edit field's date value as a 12-hour time, "hh:mm AM" or "hh:mm
 * PM", and reads it back. Each test sets a value or pins the clock, then steps, types or clicks,
 * and compares the field's text and read-back value with a table of cases. The read-back keeps the
 * day of the set value and drops the seconds. Once a value is refused, the day falls back to
 * today.
 */
#include "FieldTestSupport.h"
#include "fields/KXEditTimeFormatter.h"

namespace {

class TimeFormatterTest : public FieldTest
{
protected:
    // The base setup runs first. The installed formatter is kept so tests can ask it for its AM/PM
    // state.
    void SetUp() override
    {
        FieldTest::SetUp();
        formatter = install<KXEditTimeFormatter>();
    }
    // A refused value fails here with ASSERT_TRUE, which in gtest returns from this helper only,
    // not from the calling test.
    void show(const Date& date) { ASSERT_TRUE(field->setValue(Variant(date))); }
    Date value() { return field->getValue().DateValue(); }

    std::shared_ptr<KXEditTimeFormatter> formatter;
};

} // namespace

// With no value set, a new formatter starts at the clock's time with the seconds dropped. A clock
// at 0:10:42 shows "12:10 AM" and reads back 0:10:00 on the clock's day.
TEST_F(TimeFormatterTest, OpensOnTheCurrentTime)
{
    const struct
    {
        int hour, minute;
        const char* text;
    } cases[] = {
        {12, 30, "12:30 PM"}, {0, 10, "12:10 AM"}, {23, 5, "11:05 PM"}, {9, 7, "09:07 AM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedClock now(Date(2024, 3, 7, c.hour, c.minute, 42).TotalSeconds());
        // Each case gets a fresh formatter, since the expected text is the time of the clock
        // pinned when the formatter is set.
        field->setFormatter(std::make_shared<KXEditTimeFormatter>());
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(value(), Date(2024, 3, 7, c.hour, c.minute, 0));
    }
}

// 14:05:37 shows "02:05 PM" and reads back 14:05:00 on the same day. isAM holds only for hours
// below 12, so noon shows "12:00 PM".
TEST_F(TimeFormatterTest, ShowsASetTimeAndReadsItBackOnItsDay)
{
    const struct
    {
        Date given;
        const char* text;
        Date read;
    } cases[] = {
        {Date(2021, 6, 1, 0, 0, 0), "12:00 AM", Date(2021, 6, 1, 0, 0, 0)},
        {Date(2021, 6, 1, 12, 0, 0), "12:00 PM", Date(2021, 6, 1, 12, 0, 0)},
        {Date(2021, 6, 1, 14, 5, 37), "02:05 PM", Date(2021, 6, 1, 14, 5, 0)},
        {Date(2021, 6, 1, 11, 59, 59), "11:59 AM", Date(2021, 6, 1, 11, 59, 0)},
        {Date(2021, 6, 1, 23, 59, 0), "11:59 PM", Date(2021, 6, 1, 23, 59, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        show(c.given);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(value(), c.read);
        EXPECT_EQ(formatter->isAM(), c.given.Hour() < 12);
    }
}

// Each refused value (a number, a plain string, an empty variant) leaves the text as it was. It
// does drop the earlier value's day, so the read-back is today at the shown time.
TEST_F(TimeFormatterTest, ARefusedValueForgetsTheRemeberedDay)
{
    show(Date(2021, 6, 1, 14, 5, 0));
    for (const Variant& v : {Variant(5), Variant("14:05"), Variant()}) {
        SCOPED_TRACE(v.StringValue().toStdString());
        EXPECT_FALSE(field->setValue(v));
        EXPECT_EQ(field->text(), "02:05 PM");
        // Today, at the shown time.
        EXPECT_EQ(value(), Date(2024, 3, 7, 14, 5, 0));
    }
}

// Stepping the whole value moves it by one minute and wraps inside the day: 23:59 plus one is 0:00
// of the same day, not the next.
TEST_F(TimeFormatterTest, TheWholeValueStepsByAMinuteOnTheSameDay)
{
    const struct
    {
        Date shown;
        int direction;
        const char* text;
        Date read;
    } cases[] = {
        {Date(2021, 6, 1, 11, 59), +1, "12:00 PM", Date(2021, 6, 1, 12, 0)},
        {Date(2021, 6, 1, 12, 59), +1, "01:00 PM", Date(2021, 6, 1, 13, 0)},
        {Date(2021, 6, 1, 23, 59), +1, "12:00 AM", Date(2021, 6, 1, 0, 0)},
        {Date(2021, 6, 1, 0, 0), -1, "11:59 PM", Date(2021, 6, 1, 23, 59)},
        {Date(2021, 6, 1, 12, 0), -1, "11:59 AM", Date(2021, 6, 1, 11, 59)},
        {Date(2021, 6, 1, 13, 0), -1, "12:59 PM", Date(2021, 6, 1, 12, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        show(c.shown);
        step(c.direction);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(value(), c.read);
    }
}

// Stepping one part changes only that part. Minute 59 plus one gives 00 and keeps the hour, and 11
// AM plus one gives 12 AM and keeps the marker. Two Tabs reach the marker, and "=" steps up like
// "+".
TEST_F(TimeFormatterTest, PartsStepWithoutCarrying)
{
    // Keys after Tab into the field (the hour is active).
    const struct
    {
        Date shown;
        const char* keys;
        const char* text;
    } cases[] = {
        {Date(2021, 6, 1, 12, 30), "+", "01:30 PM"},
        {Date(2021, 6, 1, 0, 30), "+", "01:30 AM"},
        {Date(2021, 6, 1, 13, 30), "-", "12:30 PM"},
        {Date(2021, 6, 1, 11, 30), "+", "12:30 AM"},
        {Date(2021, 6, 1, 9, 59), "\t+", "09:00 AM"},
        {Date(2021, 6, 1, 9, 0), "\t-", "09:59 AM"},
        {Date(2021, 6, 1, 9, 0), "\t\t+", "09:00 PM"},
        {Date(2021, 6, 1, 21, 0), "\t\t-", "09:00 AM"},
        {Date(2021, 6, 1, 9, 0), "=", "10:00 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tabInShowing(Variant(c.shown));
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    }
}

// A first digit fills the part, and a second joins it unless the pair would pass 12; then it
// starts the part again. So "15" gives 1 and then 05, and "123" gives 12 and then 03. The minute
// works the same way up to 59, so "75" gives 05. An hour of 00 with PM reads back as 12.
TEST_F(TimeFormatterTest, TypedDigitsFillTheActivePart)
{
    // Keys after Tab into the field showing 09:30 PM on June 1, 2021.
    const struct
    {
        const char* keys;
        const char* text;
        int readHour, readMinute;
    } cases[] = {
        {"10", "10:30 PM", 22, 30},
        {"15", "05:30 PM", 17, 30},
        {"09", "09:30 PM", 21, 30},
        {"123", "03:30 PM", 15, 30},
        {"12", "12:30 PM", 12, 30},
        {"0", "00:30 PM", 12, 30},
        // A second digit that would pass 12 starts the hour again, 0 included.
        {"20", "00:30 PM", 12, 30},
        {"90", "00:30 PM", 12, 30},
        {"21", "01:30 PM", 13, 30},
        {"11", "11:30 PM", 23, 30},
        {"\t45", "09:45 PM", 21, 45},
        {"\t75", "09:05 PM", 21, 5},
        {"\t60", "09:00 PM", 21, 0},
        {"\t5", "09:05 PM", 21, 5},
        // "+" counts as a keystroke.
        {"+3", "03:30 PM", 15, 30},
        // The marker takes no digits; "a" and "p" set it only while it is active.
        {"\t\t7", "09:30 PM", 21, 30},
        {"\t\ta", "09:30 AM", 9, 30},
        {"\t\tA", "09:30 AM", 9, 30},
        {"\t\tap", "09:30 PM", 21, 30},
        {"a", "09:30 PM", 21, 30},
        {"\ta", "09:30 PM", 21, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tabInShowing(Variant(Date(2021, 6, 1, 21, 30)));
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(value(), Date(2021, 6, 1, c.readHour, c.readMinute, 0));
    }
}

// With the marker on AM, the same "00" reads back as hour 0, so the value becomes 0:30 of the same
// day.
TEST_F(TimeFormatterTest, ALoneZeroHourIsMidnightInTheMorning)
{
    show(Date(2021, 6, 1, 9, 30));
    tabIn();
    type("0");
    EXPECT_EQ(field->text(), "00:30 AM");
    EXPECT_EQ(value(), Date(2021, 6, 1, 0, 30));
}

// Clicking at character 3 of a field without focus gives it focus and selects the two minute
// digits. The typed "1" then replaces the whole minute and shows 01.
TEST_F(TimeFormatterTest, AClickOnTheMinuteOfAFieldWithoutFocusSelectsTheMinute)
{
    show(Date(2021, 6, 1, 9, 30));
    clickAt(3);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(selectionOf(field), (Selection{3, 2}));
    type("1");
    EXPECT_EQ(field->text(), "09:01 AM");
}
