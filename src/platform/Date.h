#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

// A calendar date and wall-clock time.
//
// The value is held as total seconds: wall-clock seconds since 1904-01-01 00:00:00 in the
// proleptic Gregorian calendar, with no time zone involved, so that the hours of a day
// always follow the clock on the wall. Fields are worked out from the total seconds; setting
// a field normalises the others the way a calendar does (day 0 is the last day of the
// previous month, month 13 is January of the next year, hour 25 is 01:00 of the next day).
// Years run through 0 and below. Weekdays are numbered 1 (Sunday) to 7 (Saturday).
class Date
{
public:
    // The current date and time, read through the program's clock.
    Date();
    // The given fields, normalised.
    Date(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0,
         int64_t second = 0);

    static Date fromTotalSeconds(double totalSeconds);

    double TotalSeconds() const { return mTotalSeconds; }
    void setTotalSeconds(double totalSeconds);

    int64_t Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const; // 1 Sunday .. 7 Saturday
    int DayOfYear() const; // 1 .. 366

    // Each setter keeps the other fields and normalises; the fraction of a second is dropped.
    void setYear(int64_t year);
    void setMonth(int64_t month);
    void setDay(int64_t day);
    void setHour(int64_t hour);
    void setMinute(int64_t minute);
    void setSecond(int64_t second);
    void setFields(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                   int64_t second);

    // The locale whose short forms dates and times are shown in: the application's default
    // locale (the system's unless the program set another), with US English standing in for
    // the C locale.
    static QLocale DisplayLocale();
    static QLocale DisplayLocaleFor(const QLocale& system);

    // The day in the system's short date form, and the time in its short time form.
    QString ShortDate() const;
    QString ShortTime() const;
    // The day in the system's long date form ("Friday, March 15, 2024" in US English).
    QString LongDate() const;
    // The day in the system's short date form with the year cut to two digits (day, month and
    // year keep the locale's order and separators), for narrow columns: "31/12/26" in en_GB,
    // where the short form is "31/12/2026".
    QString ShortDateTwoDigitYear() const;
    // A QLocale date format with every year of three or more digits ("yyyy") cut to "yy";
    // quoted text is kept as it stands.
    static QString TwoDigitYearFormat(const QString& format);
    // ISO 8601 day text, "YYYY-MM-DD".
    QString SQLDate() const;
    // "YYYY-MM-DD hh:mm:ss".
    QString SQLDateTime() const;

    // Total seconds at 00:00:00 of the given day (normalised like the constructor).
    static double totalSecondsOf(int64_t year, int64_t month, int64_t day, int64_t hour = 0,
                                 int64_t minute = 0, int64_t second = 0);
    static bool isLeapYear(int64_t year);
    static int daysInMonth(int64_t year, int month);

    friend bool operator==(const Date& a, const Date& b)
    {
        return a.mTotalSeconds == b.mTotalSeconds;
    }
    friend bool operator!=(const Date& a, const Date& b) { return !(a == b); }
    friend bool operator<(const Date& a, const Date& b)
    {
        return a.mTotalSeconds < b.mTotalSeconds;
    }

private:
    // A date holding the given total seconds, clamped, with no field worked out.
    struct FromSeconds
    {
    };
    Date(FromSeconds, double totalSeconds);

    struct Fields
    {
        int64_t year;
        int month, day, hour, minute, second;
    };
    Fields fields() const;

    double mTotalSeconds = 0;
};
