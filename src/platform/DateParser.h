#pragma once

#include "Date.h"

#include <QLocale>
#include <QString>
#include <optional>

// Reads a date that the user typed, in the forms of the user's date settings: the system's
// short date form (the form the program writes, so every date it shows reads back), the same
// with the year written out or cut to two digits, the long date form, and the ISO form
// "YYYY-MM-DD". Days and months may be written with or without a leading zero, and blanks
// around the text are ignored. A two-digit year names the year of the hundred from 80 years
// before the current year to 19 years after it. The date answered is that day at 00:00:00.
class DateParser
{
public:
    // The date typed, in the display locale's forms (Date::DisplayLocale); nothing when the
    // text is empty or names no calendar day.
    static std::optional<Date> ParseDate(const QString& text);
    // The same in the forms of `locale`, with two-digit years placed around `currentYear`.
    static std::optional<Date> ParseDate(const QString& text, const QLocale& locale,
                                         int64_t currentYear);
};
