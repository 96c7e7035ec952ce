/*
 * Keeps a date as one clamped count of wall-clock seconds from 1904-01-01 and works each calendar
 * field out of it on demand, with integer civil-day arithmetic. Constructors and setters go
 * through totalSecondsOf or clampSeconds, so the stored value is never NaN and stays within
 * kMaxSeconds. Each field setter reads the current fields, replaces one and rebuilds the total.
 * The text forms hand days in QDate's range to the display locale and write other days plainly.
 */
#include "Date.h"

#include "Clock.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace {

// Days are counted from 1904-01-01. Beyond about 290 million years either way the value
// means nothing to a time card; it is clamped there so that arithmetic can never overflow,
// whatever a damaged file holds.
constexpr double kMaxSeconds = 9.0e15;

// NaN becomes 0, which is 1904-01-01 00:00:00; infinities fall into the bounds below.
double clampSeconds(double s)
{
    if (std::isnan(s)) {
        return 0;
    }
    if (s > kMaxSeconds) {
        return kMaxSeconds;
    }
    if (s < -kMaxSeconds) {
        return -kMaxSeconds;
    }
    return s;
}

// Rounds the quotient toward negative infinity, unlike plain division: floorDiv(-7, 2) is -3 from
// the division, lowered to -4 because the remainder is nonzero and the signs differ. b must not be
// 0.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// The remainder takes the sign of b: floorMod(-1, 12) is 11, which is how month 0 becomes December
// of the year before.
int64_t floorMod(int64_t a, int64_t b)
{
    return a - floorDiv(a, b) * b;
}

// Days from 0000-03-01 based civil arithmetic, proleptic Gregorian.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March so that the leap day falls at the end of the counted year;
    // January and February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    // Day of the year counted from March 1; the 153/5 step gives the 31/30 pattern of month
    // lengths, e.g. mp 1 (April) starts at (153 + 2) / 5 = 31.
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468; // days since 1970-01-01
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) {
        ++y;
    }
}

// Days from 1970-01-01 to the zero point of the stored seconds; adding it to a day count since
// 1904 gives the count civilFromDays expects.
const int64_t kEpochDays = daysFromCivil(1904, 1, 1);

// Field values from outside are bounded so that the sums below cannot overflow.
int64_t bound(int64_t v)
{
    // 2^40 is far beyond any meaningful field, yet small enough that the day, month and year sums
    // and the products in daysFromCivil stay well inside int64.
    constexpr int64_t kLimit = int64_t(1) << 40;
    return v > kLimit ? kLimit : (v < -kLimit ? -kLimit : v);
}

} // namespace

Date::Date() : mTotalSeconds(clampSeconds(Clock::NowTotalSeconds()))
{
}

Date::Date(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second)
    : mTotalSeconds(totalSecondsOf(year, month, day, hour, minute, second))
{
}

Date::Date(FromSeconds, double totalSeconds) : mTotalSeconds(clampSeconds(totalSeconds))
{
}

Date Date::fromTotalSeconds(double totalSeconds)
{
    return Date(FromSeconds{}, totalSeconds);
}

void Date::setTotalSeconds(double totalSeconds)
{
    mTotalSeconds = clampSeconds(totalSeconds);
}

double Date::totalSecondsOf(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                            int64_t second)
{
    year = bound(year);
    month = bound(month);
    day = bound(day);
    // Month overflow moves the year first, then the day count absorbs everything else.
    const int64_t m0 = month - 1;
    // Example: month 13 gives m0 12, so the year rises by one and month becomes 1; month 0 gives
    // m0 -1, so the year falls by one and month becomes 12.
    year += floorDiv(m0, 12);
    month = floorMod(m0, 12) + 1;
    // The day is added as an offset from the first of the month, so day 0 lands on the last day of
    // the month before and day 32 lands in the month after.
    const double days = double(daysFromCivil(year, month, 1) - kEpochDays) + double(day - 1);
    const double secs = days * 86400.0 + double(bound(hour)) * 3600.0 +
                        double(bound(minute)) * 60.0 + double(bound(second));
    return clampSeconds(secs);
}

Date::Fields Date::fields() const
{
    // Floors rather than truncates, so any time before 1904 falls on the earlier day: total -1
    // gives days -1 and secOfDay 86399, which is 1903-12-31 23:59:59.
    const double whole = std::floor(mTotalSeconds);
    const int64_t total = static_cast<int64_t>(whole);
    const int64_t days = floorDiv(total, 86400);
    const int64_t secOfDay = total - days * 86400;
    Fields f{};
    civilFromDays(days + kEpochDays, f.year, f.month, f.day);
    f.hour = static_cast<int>(secOfDay / 3600);
    f.minute = static_cast<int>((secOfDay / 60) % 60);
    f.second = static_cast<int>(secOfDay % 60);
    return f;
}

int64_t Date::Year() const
{
    return fields().year;
}
int Date::Month() const
{
    return fields().month;
}
int Date::Day() const
{
    return fields().day;
}
int Date::Hour() const
{
    return fields().hour;
}
int Date::Minute() const
{
    return fields().minute;
}
int Date::Second() const
{
    return fields().second;
}

int Date::DayOfWeek() const
{
    // Day 0 gives floorMod(5, 7) + 1 = 6; day -1 gives 5, a Thursday.
    const int64_t total = static_cast<int64_t>(std::floor(mTotalSeconds));
    const int64_t days = floorDiv(total, 86400);
    // 1904-01-01 was a Friday (6).
    return static_cast<int>(floorMod(days + 5, 7)) + 1;
}

int Date::DayOfYear() const
{
    const Fields f = fields();
    const int64_t days = daysFromCivil(f.year, f.month, f.day) - daysFromCivil(f.year, 1, 1);
    return static_cast<int>(days) + 1;
}

void Date::setFields(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                     int64_t second)
{
    mTotalSeconds = totalSecondsOf(year, month, day, hour, minute, second);
}

void Date::setYear(int64_t year)
{
    // Rebuilt from whole-second fields, so a value out of range spills into the neighbouring
    // fields, e.g. setDay(31) in April gives May 1.
    const Fields f = fields();
    setFields(year, f.month, f.day, f.hour, f.minute, f.second);
}

void Date::setMonth(int64_t month)
{
    const Fields f = fields();
    setFields(f.year, month, f.day, f.hour, f.minute, f.second);
}

void Date::setDay(int64_t day)
{
    const Fields f = fields();
    setFields(f.year, f.month, day, f.hour, f.minute, f.second);
}

void Date::setHour(int64_t hour)
{
    const Fields f = fields();
    setFields(f.year, f.month, f.day, hour, f.minute, f.second);
}

void Date::setMinute(int64_t minute)
{
    const Fields f = fields();
    setFields(f.year, f.month, f.day, f.hour, minute, f.second);
}

void Date::setSecond(int64_t second)
{
    const Fields f = fields();
    setFields(f.year, f.month, f.day, f.hour, f.minute, second);
}

bool Date::isLeapYear(int64_t year)
{
    // floorMod keeps negative years right: years 0 and -4 are leap years.
    return (floorMod(year, 4) == 0 && floorMod(year, 100) != 0) || floorMod(year, 400) == 0;
}

int Date::daysInMonth(int64_t year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Months outside 1 to 12 have no length, so they answer 0.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

QString Date::ShortDate() const
{
    const Fields f = fields();
    // QDate has no year 0; such dates and years out of its range are written plainly.
    if (f.year >= 1 && f.year <= 9999) {
        return DisplayLocale().toString(QDate(int(f.year), f.month, f.day), QLocale::ShortFormat);
    }
    // The fallback writes month/day/year with no padding, e.g. year -44, March 15 as 3/15/-44.
    return QStringLiteral("%1/%2/%3").arg(f.month).arg(f.day).arg(f.year);
}

QString Date::LongDate() const
{
    const Fields f = fields();
    if (f.year >= 1 && f.year <= 9999) {
        return DisplayLocale().toString(QDate(int(f.year), f.month, f.day), QLocale::LongFormat);
    }
    return ShortDate();
}

QString Date::ShortDateTwoDigitYear() const
{
    const Fields f = fields();
    if (f.year >= 1 && f.year <= 9999) {
        const QLocale locale = DisplayLocale();
        return locale.toString(QDate(int(f.year), f.month, f.day),
                               TwoDigitYearFormat(locale.dateFormat(QLocale::ShortFormat)));
    }
    return ShortDate();
}

QString Date::TwoDigitYearFormat(const QString& format)
{
    QString result;
    result.reserve(format.size());
    bool quoted = false;
    // Example: "dd.MM.yyyy" becomes "dd.MM.yy", while a lone y or yy stays as written and a y
    // inside quoted text is copied unchanged.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // A quote opens or closes literal text; '' is a quote character, and toggling
            // twice leaves the state as it was.
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        if (!quoted && c == QLatin1Char('y')) {
            qsizetype run = 0;
            while (i + run < format.size() && format.at(i + run) == QLatin1Char('y')) {
                ++run;
            }
            result += run >= 3 ? QStringLiteral("yy") : format.mid(i, run);
            i += run;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

QString Date::ShortTime() const
{
    const Fields f = fields();
    return DisplayLocale().toString(QTime(f.hour, f.minute, f.second), QLocale::ShortFormat);
}

QString Date::SQLDate() const
{
    const Fields f = fields();
    // Negative years are padded after the sign, so -44 reads -0044; years past 9999 simply take
    // more digits.
    const QString year = f.year < 0 ? QStringLiteral("-%1").arg(-f.year, 4, 10, QLatin1Char('0'))
                                    : QStringLiteral("%1").arg(f.year, 4, 10, QLatin1Char('0'));
    return QStringLiteral("%1-%2-%3")
        .arg(year)
        .arg(f.month, 2, 10, QLatin1Char('0'))
        .arg(f.day, 2, 10, QLatin1Char('0'));
}

QString Date::SQLDateTime() const
{
    const Fields f = fields();
    return QStringLiteral("%1 %2:%3:%4")
        .arg(SQLDate())
        .arg(f.hour, 2, 10, QLatin1Char('0'))
        .arg(f.minute, 2, 10, QLatin1Char('0'))
        .arg(f.second, 2, 10, QLatin1Char('0'));
}

QLocale Date::DisplayLocaleFor(const QLocale& system)
{
    // The C (POSIX) locale has no date conventions of its own, and Qt's forms for it are long
    // ("14 May 2024", "11:00:00") and do not fit a list column; it reads as US English.
    if (system.language() == QLocale::C) {
        return QLocale(QLocale::English, QLocale::UnitedStates);
    }
    return system;
}

QLocale Date::DisplayLocale()
{
    // QLocale() is the system's locale unless QLocale::setDefault chose another.
    return DisplayLocaleFor(QLocale());
}
