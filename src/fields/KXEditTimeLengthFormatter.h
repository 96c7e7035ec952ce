#pragma once

#include "KXEditSegmentedFormatter.h"

// Makes a format field a duration field showing "hh:mm H:M", edited part by part: 1 the hours,
// 2 the minutes. Seconds are kept but not shown. Its value is the number of seconds as a
// double; it takes an integer or a double number of seconds (fractions of a second are
// dropped); a value that is not a number, not finite, negative or beyond 10^15 seconds is
// refused.
//
// Typing: in the hours, the first digit since the count started gives the hours and each
// further digit shifts in behind the last one; in the minutes, every digit shifts in behind
// the last one and a result above 59 starts again with the digit (45 with 3 gives 53, 07 with
// 8 gives 08). Steps: hours 0 to 99 and minutes 0 to 59 wrap without carrying; the whole value
// steps by one minute (one second with UseSecond), carrying, and wraps between 99:59 and
// 00:00. Hours above 99 set from outside are shown with all their digits and edited the same
// way; the whole value then steps without wrapping.
class KXEditTimeLengthFormatter : public KXEditSegmentedFormatter
{
public:
    // Whole-value steps are one second instead of one minute.
    bool UseSecond = false;

protected:
    Variant GetValue() override;
    bool SetValue(const Variant& value) override;

    int64_t LastSubField() const override { return 2; }
    QString Text() const override;
    int FirstPartWidth() const override;
    void TypeDigit(int digit) override;
    void StepSubField(int direction) override;
    void StepWhole(int direction) override;
    void OpenParts() override;

private:
    int64_t totalSeconds() const { return mHour * 3600 + mMinute * 60 + mSecond; }

    int64_t mHour = 0;
    int64_t mMinute = 0;
    int64_t mSecond = 0;
};
