#pragma once

#include "Date.h"

#include <QString>
#include <concepts>
#include <cstdint>
#include <variant>

// A value of one of a few kinds: nothing, an integer (of any width, held as 64 bits), a double,
// a text or a date. Fields hand their values out and take them in as variants, so that one
// operation serves dates, times, durations and amounts alike.
class Variant
{
public:
    enum class Kind { Nil, Integer, Double, Text, Date };

    Variant() = default;
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Variant(T value)
        : mValue(static_cast<int64_t>(value))
    {
    }
    Variant(double value) : mValue(value) {}
    Variant(const QString& text) : mValue(text) {}
    Variant(const char* text) : mValue(QString::fromUtf8(text)) {}
    Variant(const ::Date& date) : mValue(date) {}
    // A Boolean is no kind of its own; refuse it rather than let it pass as an integer.
    Variant(bool) = delete;

    Kind kind() const { return static_cast<Kind>(mValue.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isDate() const { return kind() == Kind::Date; }
    // An integer or a double.
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    // Conversions. Numbers convert into each other (a double toward zero, NaN to 0, values
    // beyond the 64-bit range to its ends); a text reads the number at its start (see Val);
    // a date converts to its total seconds; nothing converts to 0.
    double DoubleValue() const;
    int64_t Int64Value() const;
    // A number is written in plain decimal notation with no exponent and as few digits as
    // read back to the same value ("12.5", "1000000", "0.1"); a date as "YYYY-MM-DD hh:mm:ss";
    // nothing as the empty text.
    QString StringValue() const;
    // The date held; any other kind gives the date of its DoubleValue as total seconds.
    ::Date DateValue() const;

private:
    std::variant<std::monostate, int64_t, double, QString, ::Date> mValue;
};
