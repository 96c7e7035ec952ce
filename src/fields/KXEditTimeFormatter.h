#pragma once

#include "KXEditSegmentedFormatter.h"

#include <optional>

// Makes a format field a time-of-day field showing "hh:mm AM" or "hh:mm PM", edited part by
// part: 1 the hour (1 to 12), 2 the minute, 3 the AM/PM marker, which "a" and "p" set while it
// is active. Its value is a date-time on the remembered day (the day of the last date-time
// set), or today when there is none, at the shown time with seconds 0.
//
// Typing: the first digit since the count started gives the part; a further digit shifts in
// behind the part's last digit, unless that would pass 12 for the hour or 59 for the minute,
// when the part starts again with the digit (1, 2, 3 give 12, then 03). A lone 0 in the hour
// reads as midnight with AM and noon with PM. Steps: the hour wraps within 1 to 12 and the
// minute within 0 to 59, neither carrying; the marker toggles; the whole value steps by one
// minute across noon and midnight, on the same day.
class KXEditTimeFormatter : public KXEditSegmentedFormatter
{
public:
    bool isAM() const { return mAM; }

protected:
    Variant GetValue() override;
    bool SetValue(const Variant& value) override;

    int64_t LastSubField() const override { return 3; }
    QString Text() const override;
    int ThirdPartWidth() const override { return 2; }
    void TypeDigit(int digit) override;
    void StepSubField(int direction) override;
    void StepWhole(int direction) override;
    void OpenParts() override;
    std::optional<bool> OwnKey(const QString& key) override;

private:
    // The shown time on the 24-hour clock.
    int64_t hour24() const;
    void setParts(int64_t hour24, int64_t minute);

    bool mAM = false;
    std::optional<Date> mCustomDate;
    int64_t mHour = 0;
    int64_t mMinute = 0;
};
