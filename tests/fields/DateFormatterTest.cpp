/*
 * Checks the date formatter, which shows month/day/year with one part active at a time. Tabbing in
 * selects the month, and Tab or "/" moves to the next part. Digits fill the active part. "+", "-"
 * and "=" step either the active part or, with everything selected, the whole date. A part may
 * hold a number out of its range, and the value read back then rolls over into the neighbouring
 * parts. show must succeed, and value reads the date back.
 */
#include "FieldTestSupport.h"
#include "fields/KXEditDateFormatter.h"

namespace {

class DateFormatterTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        install<KXEditDateFormatter>();
    }
    void show(const Date& date) { ASSERT_TRUE(field->setValue(Variant(date))); }
    Date value() { return field->getValue().DateValue(); }
};

} // namespace

TEST_F(DateFormatterTest, OpensOnToday)
{
    EXPECT_EQ(field->text(), "03/07/2024");
    EXPECT_EQ(value(), Date(2024, 3, 7));
}

// Two-digit parts keep the last two digits typed: "125" leaves 25 in the month, which reads as
// January two years on. Month 13 reads as January of the next year, month 00 as December of the
// one before, and day 00 as the last day of the previous month. "+1" from month 9 steps to 10 and
// counts as a first keystroke, so the 1 appends and leaves 01.
TEST_F(DateFormatterTest, TypedDigitsFillTheActivePart)
{
    // Keys typed after the focus came in by Tab (the month is active): "\t" is Tab.
    const struct
    {
        Date shown;
        const char* keys;
        const char* text;
        Selection selected;
        Date value;
    } cases[] = {
        {Date(2024, 3, 7), "12", "12/07/2024", {0, 2}, Date(2024, 12, 7)},
        {Date(2024, 3, 7), "125", "25/07/2024", {0, 2}, Date(2026, 1, 7)},
        {Date(2024, 3, 7), "4", "04/07/2024", {0, 2}, Date(2024, 4, 7)},
        {Date(2024, 3, 7), "13", "13/07/2024", {0, 2}, Date(2025, 1, 7)},
        {Date(2024, 3, 7), "\t5", "03/05/2024", {3, 2}, Date(2024, 3, 5)},
        {Date(2024, 3, 7), "/5", "03/05/2024", {3, 2}, Date(2024, 3, 5)},
        {Date(2024, 3, 7), "2\t00", "02/00/2024", {3, 2}, Date(2024, 1, 31)},
        {Date(2024, 3, 7), "2\t31", "02/31/2024", {3, 2}, Date(2024, 3, 2)},
        {Date(2024, 3, 7), "00", "00/07/2024", {0, 2}, Date(2023, 12, 7)},
        {Date(2023, 3, 7), "\t\t2", "03/07/2032", {6, 4}, Date(2032, 3, 7)},
        {Date(2023, 3, 7), "\t\t24", "03/07/2024", {6, 4}, Date(2024, 3, 7)},
        {Date(2023, 3, 7), "//199", "03/07/0199", {6, 4}, Date(199, 3, 7)},
        {Date(2023, 3, 7), "//1998", "03/07/1998", {6, 4}, Date(1998, 3, 7)},
        // "/" at the year moves nothing but starts the count again.
        {Date(2023, 3, 7), "//19/9", "03/07/2099", {6, 4}, Date(2099, 3, 7)},
        // "/" and Tab start the count again in the next part.
        {Date(2024, 3, 7), "1/2/", "01/02/2024", {6, 4}, Date(2024, 1, 2)},
        // "+" counts as a keystroke.
        {Date(2024, 9, 7), "+1", "01/07/2024", {0, 2}, Date(2024, 1, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tabInShowing(Variant(c.shown));
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        // Selection gives a start and a length: {0, 2} is the month, {3, 2} the day and {6, 4} the
        // year.
        EXPECT_EQ(selectionOf(field), c.selected);
        EXPECT_EQ(value(), c.value);
    }
}

// Typing 1 into the month gives 01. Clicking on the day and typing 5 gives 05 because the count
// restarts. A second click on the day keeps counting, so 6 appends and gives 56.
TEST_F(DateFormatterTest, AClickThatChangesThePartStartsTheCountAgain)
{
    tabIn();
    type("1");
    clickAt(4);
    type("5");
    EXPECT_EQ(field->text(), "01/05/2024");
    // A click on the active part keeps counting.
    clickAt(4);
    type("6");
    EXPECT_EQ(field->text(), "01/56/2024");
}

TEST_F(DateFormatterTest, ADigitWithTheWholeDateSelectedChangesNothing)
{
    // With all ten characters selected there is no active part, so the digit is dropped and the
    // selection stays whole.
    tabIn();
    field->SelectAll();
    type("5");
    EXPECT_EQ(field->text(), "03/07/2024");
    EXPECT_EQ(selectionOf(field), (Selection{0, 10}));
}

// With everything selected, steps move the whole date across month and year ends, including the
// leap day. A single part wraps inside its own range without carrying: month 12 "+" gives 01 in
// the same year, and January 31 "+" shows 02/31. The year wraps from 9999 up to 0000 but stops at
// 0000 going down.
TEST_F(DateFormatterTest, StepsWrapEachPartOrMoveTheWholeDate)
{
    // Keys after Tab into the field; "\t" moves to the next part; "*" selects all.
    const struct
    {
        Date shown;
        const char* keys;
        const char* text;
    } cases[] = {
        {Date(2024, 12, 31), "*+", "01/01/2025"},  {Date(2024, 3, 1), "*-", "02/29/2024"},
        {Date(2024, 3, 1), "*=", "03/02/2024"},    {Date(2024, 12, 15), "+", "01/15/2024"},
        {Date(2024, 1, 15), "-", "12/15/2024"},    {Date(2024, 1, 31), "+", "02/31/2024"},
        {Date(2024, 3, 31), "\t+", "03/01/2024"},  {Date(2024, 3, 1), "\t-", "03/31/2024"},
        {Date(9999, 3, 1), "\t\t+", "03/01/0000"}, {Date(0, 3, 1), "\t\t-", "03/01/0000"},
        {Date(1, 3, 1), "\t\t-", "03/01/0000"},    {Date(2024, 3, 1), "\t\t=", "03/01/2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tabInShowing(Variant(c.shown));
        for (const QChar k : QString::fromUtf8(c.keys)) {
            if (k == u'*') {
                field->SelectAll();
            } else {
                type(k);
            }
        }
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(DateFormatterTest, ArrowsBesideTheFieldStepTheWholeDate)
{
    // Increment and Decrement move the whole date by one day and leave nothing selected, whatever
    // part was active.
    show(Date(2024, 2, 28));
    field->Increment();
    EXPECT_EQ(field->text(), "02/29/2024");
    field->Increment();
    EXPECT_EQ(field->text(), "03/01/2024");
    field->Decrement();
    field->Decrement();
    field->Decrement();
    EXPECT_EQ(field->text(), "02/27/2024");
    EXPECT_EQ(selectionOf(field), (Selection{0, 0}));
}

TEST_F(DateFormatterTest, TakesOnlyADate)
{
    // Any time of day is dropped. Integers, doubles, strings and an empty Variant are refused, and
    // the shown date is kept.
    show(Date(2024, 5, 6, 14, 30, 15));
    EXPECT_EQ(field->text(), "05/06/2024");
    EXPECT_EQ(value(), Date(2024, 5, 6));
    for (const Variant& v : {Variant(5), Variant(3.5), Variant("05/07/2024"), Variant()}) {
        SCOPED_TRACE(v.StringValue().toStdString());
        EXPECT_FALSE(field->setValue(v));
        EXPECT_EQ(field->text(), "05/06/2024");
    }
}

TEST_F(DateFormatterTest, SettingAValueKeepsTheActivePart)
{
    // Tab moves the active part to the day. setValue keeps the day selected and restarts the digit
    // count, so 1 then gives 01.
    tabIn();
    type("\t");
    show(Date(2025, 11, 30));
    EXPECT_EQ(field->text(), "11/30/2025");
    EXPECT_EQ(selectionOf(field), (Selection{3, 2}));
    type("1");
    EXPECT_EQ(field->text(), "11/01/2025");
}

TEST_F(DateFormatterTest, AYearBeyondFourDigitsIsShownWhole)
{
    show(Date(12345, 1, 2));
    EXPECT_EQ(field->text(), "01/02/12345");
    EXPECT_EQ(value(), Date(12345, 1, 2));
    // Typing into it works on its last four digits.
    backtabIn();
    type("7");
    EXPECT_EQ(field->text(), "01/02/2357");
}

// Each case steps by one from the number the part holds. Month 25 "-" gives 24, read as December
// of the next year. Day 45 "-" gives 44, which is 13 days past March's 31, so it reads as the 13th
// of April. Going up past the top, as with month 25 "+", restarts at the bottom, 01.
TEST_F(DateFormatterTest, APartOutOfRangeStepsFromWhatItHolds)
{
    // Parts typed beyond their range (or a year set from a date) step by one from the value
    // they hold; only going up past the top starts again at the bottom.
    const struct
    {
        Date shown;
        const char* keys; // after Tab into the field; "\t" moves to the next part
        const char* text;
        Date read;
    } cases[] = {
        {Date(2024, 3, 7), "25-", "24/07/2024", Date(2025, 12, 7)},
        {Date(2024, 3, 7), "14-", "13/07/2024", Date(2025, 1, 7)},
        {Date(2024, 3, 7), "25+", "01/07/2024", Date(2024, 1, 7)},
        {Date(2024, 3, 7), "00-", "12/07/2024", Date(2024, 12, 7)},
        {Date(2024, 3, 7), "\t45-", "03/44/2024", Date(2024, 4, 13)},
        {Date(2024, 3, 7), "\t45+", "03/01/2024", Date(2024, 3, 1)},
        {Date(2024, 3, 7), "\t00+", "03/01/2024", Date(2024, 3, 1)},
        {Date(12000, 3, 7), "\t\t-", "03/07/11999", Date(11999, 3, 7)},
        {Date(12000, 3, 7), "\t\t+", "03/07/0000", Date(0, 3, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        tabInShowing(Variant(c.shown));
        type(QString::fromUtf8(c.keys));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(value(), c.read);
    }
}
