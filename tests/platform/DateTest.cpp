/*
 * Tests the Date value type, a count of seconds from the start of 1904 that converts to and from
 * year, month, day, hour, minute and second. Fields out of range carry over as on a calendar, and
 * year 0 and negative years are included. The tests also cover the numbering of weekdays and days
 * of the year, the locale-dependent text forms and their two-digit-year variants, the clock that a
 * default-constructed Date reads, and that damaged second counts still give a usable date.
 */
#include "platform/Date.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Holds the fields in constructor order and serves both as input and as the expected accessor
// results. They are int64_t so that out-of-range and extreme values can be given.
struct Ymdhms
{
    int64_t y, mo, d, h, mi, s;
};

void expectFields(const Date& date, Ymdhms want)
{
    EXPECT_EQ(date.Year(), want.y);
    EXPECT_EQ(date.Month(), want.mo);
    EXPECT_EQ(date.Day(), want.d);
    EXPECT_EQ(date.Hour(), want.h);
    EXPECT_EQ(date.Minute(), want.mi);
    EXPECT_EQ(date.Second(), want.s);
}

} // namespace

TEST(Date, TotalSecondsCountFromTheStartOf1904)
{
    const struct
    {
        Ymdhms fields;
        double seconds;
    } cases[] = {
        {{1904, 1, 1, 0, 0, 0}, 0},
        {{1904, 1, 2, 0, 0, 0}, 86400},
        {{1903, 12, 31, 0, 0, 0}, -86400},
        {{2000, 2, 29, 0, 0, 0}, 3034627200.0},
        {{2015, 1, 1, 0, 0, 0}, 3502915200.0},
        {{2024, 3, 1, 0, 0, 0}, 3792096000.0},
        {{2028, 12, 31, 9, 0, 0}, 3944710800.0},
    };
    // Each case is checked both ways: the constructor gives the seconds, and fromTotalSeconds
    // gives back the fields. Worked case: 2000-02-29 comes 96 years (24 of them leap, 35064 days)
    // plus 59 days after 1904-01-01, and 35123 x 86400 = 3034627200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Date d(c.fields.y, c.fields.mo, c.fields.d, c.fields.h, c.fields.mi, c.fields.s);
        EXPECT_EQ(d.TotalSeconds(), c.seconds);
        expectFields(Date::fromTotalSeconds(c.seconds), c.fields);
    }
}

TEST(Date, FieldsNormaliseLikeACalendar)
{
    const struct
    {
        const char* what;
        Ymdhms given;
        Ymdhms want;
    } cases[] = {
        {"day 0 is the last day of the previous month",
         {2024, 3, 0, 0, 0, 0},
         {2024, 2, 29, 0, 0, 0}},
        {"day 0 of a common year", {2023, 3, 0, 0, 0, 0}, {2023, 2, 28, 0, 0, 0}},
        {"month 13 is January of the next year", {2024, 13, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}},
        {"month 0 is December of the year before", {2024, 0, 15, 0, 0, 0}, {2023, 12, 15, 0, 0, 0}},
        {"day 32 rolls into the next month", {2024, 1, 32, 0, 0, 0}, {2024, 2, 1, 0, 0, 0}},
        {"negative days count back", {2024, 3, -1, 0, 0, 0}, {2024, 2, 28, 0, 0, 0}},
        {"hour 24 is the next day", {2024, 12, 31, 24, 0, 0}, {2025, 1, 1, 0, 0, 0}},
        {"seconds carry", {2024, 1, 1, 23, 59, 60}, {2024, 1, 2, 0, 0, 0}},
        {"negative minutes borrow", {2024, 1, 1, 0, -1, 0}, {2023, 12, 31, 23, 59, 0}},
        {"year 0 exists and is a leap year", {0, 2, 29, 0, 0, 0}, {0, 2, 29, 0, 0, 0}},
        {"negative years", {-1, 12, 32, 0, 0, 0}, {0, 1, 1, 0, 0, 0}},
        {"1900 is not a leap year", {1900, 2, 29, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor carries overflow from the seconds all the way up to the year, with
        // Gregorian month lengths. So year -1, month 12, day 32 becomes 0-01-01.
        expectFields(Date(c.given.y, c.given.mo, c.given.d, c.given.h, c.given.mi, c.given.s),
                     c.want);
    }
}

TEST(Date, SettersKeepTheOtherFieldsAndNormalise)
{
    Date d(2024, 1, 31, 10, 30, 15);
    d.setMonth(2); // 31 February becomes 2 March
    expectFields(d, {2024, 3, 2, 10, 30, 15});
    d.setDay(0);
    expectFields(d, {2024, 2, 29, 10, 30, 15});
    d.setYear(2023); // 29 February 2023 becomes 1 March
    expectFields(d, {2023, 3, 1, 10, 30, 15});
    // Each setter replaces one field and then normalises the whole date, so the result depends on
    // the order of calls. Here hour -1 borrows a day from 1 March, giving 28 February 23:30.
    // Minute 90 then carries an hour, giving 1 March 0:30.
    d.setHour(-1);
    expectFields(d, {2023, 2, 28, 23, 30, 15});
    d.setMinute(90);
    expectFields(d, {2023, 3, 1, 0, 30, 15});
    d.setSecond(0);
    expectFields(d, {2023, 3, 1, 0, 30, 0});
}

// DayOfWeek counts from 1 for Sunday to 7 for Saturday, and DayOfYear counts from 1. 31 December
// of leap year 2024 is day 366. 27 December 1903, before the 1904 start, still comes out as a
// Sunday and as day 334 + 27 = 361.
TEST(Date, WeekdaysRunFromSundayOne)
{
    const struct
    {
        Ymdhms day;
        int weekday;
        int dayOfYear;
    } cases[] = {
        {{1904, 1, 1, 0, 0, 0}, 6, 1},                                       // Friday
        {{2003, 1, 1, 0, 0, 0}, 4, 1},                                       // Wednesday
        {{2024, 5, 8, 23, 59, 59}, 4, 129}, {{2024, 5, 5, 0, 0, 0}, 1, 126}, // Sunday
        {{2024, 5, 11, 0, 0, 0}, 7, 132},   {{2024, 12, 31, 0, 0, 0}, 3, 366},
        {{1903, 12, 27, 0, 0, 0}, 1, 361},
    };
    for (const auto& c : cases) {
        const Date d(c.day.y, c.day.mo, c.day.d, c.day.h, c.day.mi, c.day.s);
        SCOPED_TRACE(d.SQLDateTime().toStdString());
        EXPECT_EQ(d.DayOfWeek(), c.weekday);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
    }
}

TEST(Date, TextForms)
{
    const Date d(2024, 3, 7, 14, 5, 9);
    // SQLDate pads month and day to two digits, and SQLDateTime adds a 24-hour time padded the
    // same way.
    EXPECT_EQ(d.SQLDate(), "2024-03-07");
    EXPECT_EQ(d.SQLDateTime(), "2024-03-07 14:05:09");
    EXPECT_EQ(d.ShortDate(), "3/7/24"); // the tests run in en_US
    EXPECT_EQ(d.ShortTime(), "2:05 PM");
    EXPECT_EQ(Date(0, 1, 2).ShortDate(), "1/2/0");
    EXPECT_EQ(d.LongDate(), "Thursday, March 7, 2024");
    EXPECT_EQ(Date(0, 1, 2).LongDate(), "1/2/0") << "beyond the locale's calendar: the short form";
}

TEST(Date, TheCLocaleShowsDatesAsUSEnglish)
{
    const struct
    {
        QLocale system;
        QString date;
    } cases[] = {
        {QLocale::c(), "5/14/24"},
        {QLocale(QLocale::German, QLocale::Germany), "14.05.24"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "14/05/2024"},
    };
    // DisplayLocaleFor gives the C locale the month/day/two-digit-year form and leaves the other
    // system locales as they are. German and British dates therefore keep their own order and year
    // length.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system.name().toStdString());
        EXPECT_EQ(
            Date::DisplayLocaleFor(c.system).toString(QDate(2024, 5, 14), QLocale::ShortFormat),
            c.date);
    }
}

TEST(Date, TwoDigitYearFormatCutsLongYearsAndKeepsQuotedText)
{
    const struct
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"dd/MM/yyyy", "dd/MM/yy"},
        {"yyyy/M/d", "yy/M/d"},
        {"M/d/yy", "M/d/yy"},
        {"d. M. yyyy", "d. M. yy"},
        {"d.MM.yy 'y'.", "d.MM.yy 'y'."},
        {"'yyyy' yyyy", "'yyyy' yy"},
        {"d'' yyyy''", "d'' yy''"},
        {"dd.MM.", "dd.MM."},
    };
    // Every unquoted yyyy becomes yy, while text inside single quotes is left alone. A doubled
    // quote is a literal quote that opens no quoted section, so the yyyy after it is still cut. A
    // format without a year comes back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Date::TwoDigitYearFormat(QString::fromLatin1(c.format)), c.expected);
    }
}

TEST(Date, ShortDateWithTwoDigitYearKeepsTheLocalesOrder)
{
    const struct
    {
        const char* locale;
        const char* shortDate;
        const char* twoDigitYear;
    } cases[] = {
        {"en_US", "12/31/26", "12/31/26"},   {"en_GB", "31/12/2026", "31/12/26"},
        {"de_DE", "31.12.26", "31.12.26"},   {"fr_FR", "31/12/2026", "31/12/26"},
        {"ja_JP", "2026/12/31", "26/12/31"}, {"C", "12/31/26", "12/31/26"},
    };
    // A default-constructed QLocale copies the current default, so restoring it after the loop
    // leaves the other tests in en_US. Only EXPECT checks run inside the loop, so the restore is
    // always reached.
    const QLocale saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const Date day(2026, 12, 31, 23, 59);
        EXPECT_EQ(day.ShortDate(), c.shortDate);
        EXPECT_EQ(day.ShortDateTwoDigitYear(), c.twoDigitYear);
    }
    QLocale::setDefault(saved);
    // Years that the locale's forms cannot write are written plainly, in full.
    EXPECT_EQ(Date(0, 1, 2).ShortDateTwoDigitYear(), "1/2/0");
    EXPECT_EQ(Date(12345, 1, 2).ShortDateTwoDigitYear(), "1/2/12345");
}

TEST(Date, NowComesFromTheInstalledClock)
{
    {
        // 3792096000 is the start of 1 March 2024, as the first test's table shows. The extra
        // 3600.5 seconds make 01:00:00, with the half second kept in TotalSeconds but not shown by
        // Second.
        ScopedClock clock(3792096000.0 + 3600.5);
        const Date now;
        EXPECT_EQ(now.TotalSeconds(), 3792096000.0 + 3600.5);
        expectFields(now, {2024, 3, 1, 1, 0, 0});
    }
    // Once the ScopedClock goes out of scope, Date reads the system clock again. The check
    // requires that time to fall within a minute after the reading taken just before.
    const double before = Clock::SystemNowTotalSeconds();
    const Date real;
    EXPECT_GE(real.TotalSeconds(), before);
    EXPECT_LT(real.TotalSeconds() - before, 60);
}

TEST(Date, ValuesFromDamagedDataStayUsable)
{
    for (double bad : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        // Overflowing, infinite and NaN second counts must still give a month in 1..12, a weekday
        // in 1..7 and a non-empty SQL date.
        const Date d = Date::fromTotalSeconds(bad);
        EXPECT_GE(d.Month(), 1);
        EXPECT_LE(d.Month(), 12);
        EXPECT_GE(d.DayOfWeek(), 1);
        EXPECT_LE(d.DayOfWeek(), 7);
        EXPECT_FALSE(d.SQLDate().isEmpty());
    }
    // Fields all at INT64_MAX must not overflow into a day below 1.
    const Date huge(INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX);
    EXPECT_GE(huge.Day(), 1);
}
