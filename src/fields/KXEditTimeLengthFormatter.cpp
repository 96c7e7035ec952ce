/*
 * Keeps a duration as hours, minutes and seconds; the value is their total in seconds, and setting
 * it splits a number of seconds back into those three parts.
 */
#include "KXEditTimeLengthFormatter.h"

#include "platform/Format.h"

#include <cmath>

namespace {

constexpr int64_t kWrap = 100 * 3600; // 100 hours: 99:59 steps up to 00:00
constexpr double kLargest = 1e15;     // seconds; about 31 million years

} // namespace

Variant KXEditTimeLengthFormatter::GetValue()
{
    return Variant(static_cast<double>(totalSeconds()));
}

bool KXEditTimeLengthFormatter::SetValue(const Variant& value)
{
    if (!value.isNumber()) {
        return false;
    }
    const double v = value.DoubleValue();
    if (!std::isfinite(v) || v < 0 || v > kLargest) {
        return false;
    }
    // 3725.9 seconds gives 1 hour, a rest of 125.9, 2 minutes and 5 seconds.
    const double hours = std::trunc(v / 3600);
    const double rest = v - hours * 3600;
    const double minutes = std::trunc(rest / 60);
    mHour = static_cast<int64_t>(hours);
    mMinute = static_cast<int64_t>(minutes);
    mSecond = static_cast<int64_t>(std::trunc(rest - minutes * 60));
    Draw();
    return true;
}

QString KXEditTimeLengthFormatter::Text() const
{
    return Format(mHour, QStringLiteral("00")) + u':' + Format(mMinute, QStringLiteral("00")) +
           QStringLiteral(" H:M");
}

// The hours take two characters, or more beyond 99 hours.
int KXEditTimeLengthFormatter::FirstPartWidth() const
{
    return static_cast<int>(Format(mHour, QStringLiteral("00")).size());
}

void KXEditTimeLengthFormatter::TypeDigit(int digit)
{
    if (mSubFieldSelection == 1) {
        // Hours keep only their last digit before the new one, so typing 1, 2, 3 gives 1, 12, then
        // 23, never more than two digits.
        mHour = mKeystrokesInField == 1 ? digit : ShiftIn(mHour, digit);
    } else if (mSubFieldSelection == 2) {
        mMinute = ShiftIn(mMinute, digit, 59);
    }
}

void KXEditTimeLengthFormatter::StepSubField(int direction)
{
    if (mSubFieldSelection == 1) {
        mHour = StepWrapping(mHour, direction, 0, 99);
    } else if (mSubFieldSelection == 2) {
        mMinute = StepWrapping(mMinute, direction, 0, 59);
    }
}

void KXEditTimeLengthFormatter::StepWhole(int direction)
{
    const bool inRange = mHour <= 99;
    int64_t total = totalSeconds() + direction * (UseSecond ? 1 : 60);
    if (inRange) {
        // 99:59 plus one minute is 360000, which wraps to 0; 00:00 minus one minute is -60 and
        // becomes 359940, that is 99:59.
        total %= kWrap;
        if (total < 0) {
            total += kWrap;
        }
    }
    mHour = total / 3600;
    mMinute = total % 3600 / 60;
    mSecond = total % 60;
}

void KXEditTimeLengthFormatter::OpenParts()
{
    mHour = 0;
    mMinute = 0;
}
