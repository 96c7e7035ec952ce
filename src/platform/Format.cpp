/*
 * Formats a double through a mask of up to three semicolon-separated sections (positive, negative,
 * zero) and reads text back into a double. Format splits the mask, parses a section into tokens
 * and place counts, rounds the magnitude to that section's decimal places as decimal digit
 * strings, and renders those strings through the tokens. A negative number uses the second
 * section, with no sign added, when that section is non-empty, and otherwise the first section
 * with a leading minus. A number that rounds to zero uses the third section when it is non-empty.
 * Val reads a leading number, ignores whatever follows it, and hands a rebuilt string to
 * from_chars.
 */
#include "Format.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One section of a mask, taken apart.
struct Section
{
    // Literal is shown as written; Always is a '0' place that always shows a digit; Significant is
    // a '#' place that shows a digit only when one is there; Point is the first '.'.
    enum Kind { Literal, Always, Significant, Point };
    struct Token
    {
        Kind kind;
        QChar ch;
    };
    std::vector<Token> tokens;
    bool grouping = false;
    int integerPlaces = 0;
    int decimalPlaces = 0;
    // Together with integerPlaces this sets the minimum count of integer digits: "#,##0.00" has
    // integerPlaces 4 and leftmostAlways 3, so at least one digit is shown.
    int leftmostAlways = -1;  // among the integer places, counted from the left
    // Decimal places after this one are trimmed when they would show a trailing zero.
    int rightmostAlways = -1; // among the decimal places, counted from the left
    bool hasPoint = false;
};

Section parseSection(const QString& text)
{
    Section s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash makes the next character a literal; a lone backslash at the end is dropped.
        if (c == u'\\') {
            if (i + 1 < text.size()) {
                s.tokens.push_back({Section::Literal, text.at(++i)});
            }
        } else if (c == u'0' || c == u'#') {
            const Section::Kind kind = c == u'0' ? Section::Always : Section::Significant;
            s.tokens.push_back({kind, c});
            if (s.hasPoint) {
                if (kind == Section::Always) {
                    s.rightmostAlways = s.decimalPlaces;
                }
                ++s.decimalPlaces;
            } else {
                if (kind == Section::Always && s.leftmostAlways < 0) {
                    s.leftmostAlways = s.integerPlaces;
                }
                ++s.integerPlaces;
            }
        } else if (c == u'.' && !s.hasPoint) {
            s.hasPoint = true;
            s.tokens.push_back({Section::Point, c});
        } else if (c == u',' && !s.hasPoint) {
            // A comma before the point only turns grouping on and adds no token, so where it
            // stands does not matter; after the point it falls to the literal branch, as does a
            // second '.'.
            s.grouping = true;
        } else {
            s.tokens.push_back({Section::Literal, c});
        }
    }
    return s;
}

// Splits a mask at the semicolons that are not made literal, keeping the backslashes.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // The escaped pair is kept whole so that an escaped semicolon does not split the mask, and
        // parseSection later still sees the backslash.
        if (c == u'\\' && i + 1 < mask.size()) {
            current += c;
            current += mask.at(++i);
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last section is always added, so even an empty mask gives one section and parts.at(0)
    // exists.
    sections << current;
    return sections;
}

// The magnitude of a number in decimal digits, rounded half away from zero.
struct Digits
{
    std::string integer;  // no leading zeros; empty for a magnitude below 1
    std::string fraction; // exactly the requested number of digits

    bool isZero() const
    {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Using the shortest form means 2.675, stored as slightly less than 2.675, still appears as
// "2.675e+00" and rounds to 2.68 at two decimals.
Digits roundedDigits(double magnitude, int decimals)
{
    // The shortest decimal form that reads back as the same double: the digits a person
    // typed or saw, which is what rounding half away from zero should be applied to.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const int exponent = std::stoi(text.substr(e + 1));
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());

    // For example, 1.25e-3 gives mantissa "125" and pointAt -2, so fraction becomes "00125" and
    // integer stays empty.
    const int pointAt = exponent + 1; // digits before the decimal point
    std::string integer, fraction;
    const int length = static_cast<int>(mantissa.size());
    if (pointAt <= 0) {
        fraction = std::string(-pointAt, '0') + mantissa;
    } else if (pointAt >= length) {
        integer = mantissa + std::string(pointAt - length, '0');
    } else {
        integer = mantissa.substr(0, pointAt);
        fraction = mantissa.substr(pointAt);
    }

    bool roundUp = false;
    // Only the first dropped digit decides. With fraction "125" and 2 decimals, the '5' rounds
    // "12" up.
    if (static_cast<int>(fraction.size()) > decimals) {
        roundUp = fraction[decimals] >= '5';
        fraction.resize(decimals);
    }
    fraction.resize(decimals, '0');
    // The carry ripples left through the joined digits. For example, 9.96 at one decimal gives
    // "99", both digits turn to '0', and a '1' is inserted, so integer becomes "10" and fraction
    // "0".
    if (roundUp) {
        std::string all = integer + fraction;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9') {
            all[i--] = '0';
        }
        if (i >= 0) {
            ++all[i];
        } else {
            all.insert(all.begin(), '1');
        }
        integer = all.substr(0, all.size() - decimals);
        fraction = all.substr(all.size() - decimals);
    }
    // Zero comes out of to_chars as "0e+00", giving integer "0". It is stripped here so that
    // isZero and the padding in render see an empty integer.
    const auto firstDigit = integer.find_first_not_of('0');
    integer = firstDigit == std::string::npos ? std::string() : integer.substr(firstDigit);
    return {integer, fraction};
}

QString render(const Section& s, const Digits& d)
{
    // The count is taken from the leftmost '0' rightward. "#,##0.00" with integer "" pads to "0".
    const int minimum = s.leftmostAlways < 0 ? 0 : s.integerPlaces - s.leftmostAlways;
    std::string shown = d.integer;
    if (static_cast<int>(shown.size()) < minimum) {
        shown.insert(0, minimum - shown.size(), '0');
    }
    const int length = static_cast<int>(shown.size());

    int decimalsShown = s.decimalPlaces;
    // This relies on d having been rounded to exactly s.decimalPlaces digits. For example, ".0#"
    // with fraction "50" cuts back to one place and shows ".5".
    while (decimalsShown > s.rightmostAlways + 1 && d.fraction[decimalsShown - 1] == '0') {
        --decimalsShown;
    }

    QString out;
    // When grouping is on, a comma follows every digit whose position from the right is a positive
    // multiple of three, so "1234567" becomes "1,234,567".
    auto writeInteger = [&](int index) {
        out += QLatin1Char(shown[index]);
        const int fromRight = length - 1 - index;
        if (s.grouping && fromRight > 0 && fromRight % 3 == 0) {
            out += u',';
        }
    };
    int integerPlace = 0;
    int decimalPlace = 0;
    bool afterPoint = false;
    for (const auto& t : s.tokens) {
        switch (t.kind) {
        case Section::Literal:
            out += t.ch;
            break;
        case Section::Point:
            // Without integer places the integer digits go before the point.
            if (s.integerPlaces == 0) {
                for (int i = 0; i < length; ++i) {
                    writeInteger(i);
                }
            }
            out += u'.';
            afterPoint = true;
            break;
        case Section::Always:
        case Section::Significant:
            if (afterPoint) {
                if (decimalPlace < decimalsShown) {
                    out += QLatin1Char(d.fraction[decimalPlace]);
                }
                ++decimalPlace;
            } else {
                // The first place also takes every digit the places cannot hold.
                const int index = length - s.integerPlaces + integerPlace;
                // For example, "00" with digits "12345" gives place 0 an index of 3, so it writes
                // "1234", and place 1 then writes "5". With fewer digits than places, the early
                // indexes are negative and write nothing.
                const int from = integerPlace == 0 ? 0 : index;
                for (int i = std::max(from, 0); i <= index; ++i) {
                    writeInteger(i);
                }
                ++integerPlace;
            }
            break;
        }
    }
    return out;
}

} // namespace

QString Format(double number, const QString& mask)
{
    // NaN and the infinities bypass the mask entirely.
    if (std::isnan(number)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(number)) {
        return number < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    const QStringList parts = splitSections(mask);
    const Section positive = parseSection(parts.at(0));
    // An empty section counts as absent, so "0;;" behaves like the single section "0".
    const bool hasNegative = parts.size() > 1 && !parts.at(1).isEmpty();
    const bool hasZero = parts.size() > 2 && !parts.at(2).isEmpty();

    const bool negative = number < 0;
    const double magnitude = std::fabs(number);
    if (negative && hasNegative) {
        const Section section = parseSection(parts.at(1));
        const Digits d = roundedDigits(magnitude, section.decimalPlaces);
        // The negative section is used only when rounding leaves a nonzero digit. For example,
        // -0.004 with two decimals falls through to the zero handling below.
        if (!d.isZero()) {
            return render(section, d);
        }
    } else {
        const Digits d = roundedDigits(magnitude, positive.decimalPlaces);
        if (!d.isZero()) {
            // Without a negative section, the minus goes before the whole rendered positive
            // section, literals included.
            return negative ? QStringLiteral("-") + render(positive, d) : render(positive, d);
        }
    }
    // The number rounds to zero.
    const Section section = hasZero ? parseSection(parts.at(2)) : positive;
    // Digits come from an exact 0.0, so a tiny number's own digits never show here, and no sign is
    // added.
    return render(section, roundedDigits(0.0, section.decimalPlaces));
}

// Accepts leading spaces (only ' '), one sign, digits, an optional point with digits, and an
// optional exponent; anything after these is ignored, and text with no digits before that point
// gives 0.
double Val(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype at) {
        return at < n && text.at(at) >= u'0' && text.at(at) <= u'9';
    };
    while (i < n && text.at(i) == u' ') {
        ++i;
    }
    bool minus = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        minus = text.at(i) == u'-';
        ++i;
    }
    std::string integer, fraction;
    while (isDigit(i)) {
        // Only ASCII digits reach this line, so narrowing to char keeps their value.
        integer += char(text.at(i++).unicode());
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (isDigit(i)) {
            fraction += char(text.at(i++).unicode());
        }
    }
    if (integer.empty() && fraction.empty()) {
        return 0;
    }
    // An exponent counts only when at least one digit follows its letter and sign.
    int64_t exponent = 0;
    // For example, "1e" or "1e+" leaves the exponent at 0 and reads as 1.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text.at(j) == u'-' || text.at(j) == u'+')) {
            negativeExponent = text.at(j++) == u'-';
        }
        while (isDigit(j)) {
            // Saturates far beyond any exponent a double can take.
            exponent =
                std::min<int64_t>(exponent * 10 + (text.at(j++).unicode() - '0'), int64_t(1) << 40);
        }
        exponent = negativeExponent ? -exponent : exponent;
    }

    // For example, "-.5E3" becomes "-0.5e3", so from_chars sees an explicit integer part and no
    // leading '+'.
    const std::string number = (minus ? "-" : "") + (integer.empty() ? "0" : integer) + "." +
                               fraction + "e" + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports overflow and underflow alike as result_out_of_range, so the direction is
    // worked out from the digits.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: decide by the position of the first
        // significant digit.
        const auto significant = integer.find_first_not_of('0');
        const auto firstInFraction = fraction.find_first_not_of('0');
        if (significant == std::string::npos && firstInFraction == std::string::npos) {
            return minus ? -0.0 : 0.0;
        }
        // order is one more than the power of ten of the first significant digit. "123e400" gives
        // 403 and returns infinity, while "0.001e-400" gives -402 and returns zero.
        const int64_t order = significant != std::string::npos
                                  ? static_cast<int64_t>(integer.size() - significant) + exponent
                                  : exponent - static_cast<int64_t>(firstInFraction);
        if (order > 0) {
            return minus ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        }
        return minus ? -0.0 : 0.0;
    }
    return value;
}
