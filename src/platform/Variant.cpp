#include "Variant.h"

#include "Format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

template<class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// A double as plain decimal digits: the shortest form that reads back as the same value,
// never with an exponent, so that anything reading the number at the start of the text
// gets the whole number.
QString plainDecimal(double value)
{
    if (!std::isfinite(value)) {
        return Format(value, QStringLiteral("0"));
    }
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

double Variant::DoubleValue() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](int64_t v) { return static_cast<double>(v); },
                          [](double v) { return v; },
                          [](const QString& v) { return Val(v); },
                          [](const ::Date& v) { return v.TotalSeconds(); },
                      },
                      mValue);
}

int64_t Variant::Int64Value() const
{
    if (kind() == Kind::Integer) {
        return std::get<int64_t>(mValue);
    }
    const double v = std::trunc(DoubleValue());
    if (std::isnan(v)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (v >= limit) {
        return std::numeric_limits<int64_t>::max();
    }
    if (v < -limit) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(v);
}

QString Variant::StringValue() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](int64_t v) { return QString::number(v); },
                          [](double v) { return plainDecimal(v); },
                          [](const QString& v) { return v; },
                          [](const ::Date& v) { return v.SQLDateTime(); },
                      },
                      mValue);
}

::Date Variant::DateValue() const
{
    if (kind() == Kind::Date) {
        return std::get<::Date>(mValue);
    }
    return ::Date::fromTotalSeconds(DoubleValue());
}
