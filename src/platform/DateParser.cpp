#include "DateParser.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// A two-digit year names the year of the hundred from 80 years before `currentYear` to 19
// after it.
int64_t widenYear(int64_t twoDigits, int64_t currentYear)
{
    const int64_t lowest = currentYear - 80;
    int64_t year = lowest - (((lowest % 100) + 100) % 100) + twoDigits;
    if (year < lowest) {
        year += 100;
    }
    return year;
}

// Reads a date written in a pattern of day, month and year numbers ("M/d/yy", "dd.MM.yyyy",
// "yyyy/MM/dd"): each number may have one or two digits (the year two or four), and blanks
// around the separators do not count. Answers nothing for a pattern that names months or
// weekdays by name, and for a text that does not fit or names no calendar day.
std::optional<Date> readNumbers(const QString& text, const QString& pattern, int64_t currentYear)
{
    static const QRegularExpression token(QStringLiteral("d+|M+|y+|[A-Za-z]+|[^A-Za-z]+"));
    QString expression = QStringLiteral("^");
    QList<QChar> order;
    for (auto it = token.globalMatch(pattern); it.hasNext();) {
        const QString part = it.next().captured();
        const QChar first = part.at(0);
        if (first == u'd' || first == u'M') {
            if (part.size() > 2) {
                return std::nullopt; // a weekday or month name
            }
            expression += QStringLiteral("(\\d{1,2})");
            order << first;
        } else if (first == u'y') {
            expression += QStringLiteral("(\\d{4}|\\d{2})");
            order << first;
        } else if (first.isLetter()) {
            return std::nullopt; // an era, a quoted word or another field
        } else {
            const QString separator = part.trimmed();
            expression += separator.isEmpty()
                              ? QStringLiteral("\\s+")
                              : QStringLiteral("\\s*") + QRegularExpression::escape(separator) +
                                    QStringLiteral("\\s*");
        }
    }
    expression += QStringLiteral("$");
    if (order.size() != 3 || !order.contains(u'd') || !order.contains(u'M') ||
        !order.contains(u'y')) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = QRegularExpression(expression).match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    for (int i = 0; i < 3; ++i) {
        const QString digits = match.captured(i + 1);
        const int64_t value = digits.toLongLong();
        if (order[i] == u'd') {
            day = value;
        } else if (order[i] == u'M') {
            month = value;
        } else {
            year = digits.size() == 2 ? widenYear(value, currentYear) : value;
        }
    }
    if (month < 1 || month > 12 || day < 1 || day > Date::daysInMonth(year, int(month))) {
        return std::nullopt;
    }
    return Date(year, month, day);
}

} // namespace

std::optional<Date> DateParser::ParseDate(const QString& text)
{
    return ParseDate(text, Date::DisplayLocale(), Date().Year());
}

std::optional<Date> DateParser::ParseDate(const QString& text, const QLocale& locale,
                                          int64_t currentYear)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& pattern :
         {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-M-d")}) {
        if (const std::optional<Date> day = readNumbers(typed, pattern, currentYear)) {
            return day;
        }
    }
    // The long form names the month (and the weekday) in the locale's words.
    QString longForm = locale.dateFormat(QLocale::LongFormat);
    longForm.replace(QRegularExpression(QStringLiteral("(?<!d)dd(?!d)")), QStringLiteral("d"));
    const QDate day = locale.toDate(typed, longForm);
    if (day.isValid()) {
        return Date(day.year(), day.month(), day.day());
    }
    return std::nullopt;
}
