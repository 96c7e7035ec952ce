#include "platform/DateParser.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(DateParser, ReadsTheFormsOfTheLocale)
{
    const struct
    {
        const char* locale;
        const char* text;
        const char* day; // "YYYY-MM-DD", or empty when the text names no day
    } cases[] = {
        // The short form as the program writes it, with the year cut or written out, and with
        // or without leading zeros.
        {"en_US", "3/15/24", "2024-03-15"},
        {"en_US", "03/05/2024", "2024-03-05"},
        {"en_US", "  3/5/24 ", "2024-03-05"},
        {"en_GB", "15/03/2024", "2024-03-15"},
        {"en_GB", "5/3/24", "2024-03-05"},
        {"de_DE", "15.03.24", "2024-03-15"},
        {"de_DE", "5.3.2024", "2024-03-05"},
        {"ja_JP", "2024/03/15", "2024-03-15"},
        // The long form and the ISO form.
        {"en_US", "Friday, March 15, 2024", "2024-03-15"},
        {"en_GB", "2024-03-15", "2024-03-15"},
        // Two-digit years name the hundred years from 80 before now to 19 after.
        {"en_US", "1/1/43", "2043-01-01"},
        {"en_US", "1/1/44", "1944-01-01"},
        {"en_US", "12/31/99", "1999-12-31"},
        {"en_US", "2/29/00", "2000-02-29"},
        // No such day, or no date at all.
        {"en_US", "2/30/24", ""},
        {"en_US", "13/1/24", ""},
        {"en_US", "", ""},
        {"en_US", "   ", ""},
        {"en_US", "yesterday", ""},
        {"en_US", "3/15/24 and more", ""},
        {"en_GB", "3/15/24", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        const std::optional<Date> day =
            DateParser::ParseDate(QString::fromUtf8(c.text), QLocale(c.locale), 2024);
        if (*c.day == 0) {
            EXPECT_FALSE(day.has_value()) << day->SQLDateTime().toStdString();
        } else {
            ASSERT_TRUE(day.has_value());
            EXPECT_EQ(day->SQLDateTime(), QString(c.day) + " 00:00:00");
        }
    }
}

TEST(DateParser, ReadsBackEveryShortDateItWrites)
{
    for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "nl_NL", "ja_JP", "zh_CN"}) {
        const QLocale locale(name);
        for (const QDate& day :
             {QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2025, 12, 31), QDate(1950, 7, 4)}) {
            const QString written = locale.toString(day, QLocale::ShortFormat);
            SCOPED_TRACE(std::string(name) + " " + written.toStdString());
            const std::optional<Date> read = DateParser::ParseDate(written, locale, 2024);
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->SQLDate(), day.toString(Qt::ISODate));
        }
    }
}

TEST(DateParser, PlacesTwoDigitYearsAroundTheClocksYear)
{
    // The program's own form in the display locale, the clock standing in 2061.
    ScopedClock clock(Date(2061, 6, 1).TotalSeconds());
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DateParser::ParseDate(QStringLiteral("1/2/80"), us, Date().Year())->SQLDate(),
              "2080-01-02");
    EXPECT_EQ(DateParser::ParseDate(QStringLiteral("1/2/81"), us, Date().Year())->SQLDate(),
              "1981-01-02");
}
