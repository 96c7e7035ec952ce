/*
 * Holds a time of day as an hour from 1 to 12, a minute and an AM flag, and converts between that
 * and the 24-hour clock for the value and for whole-value steps. The day comes from the last date
 * set, or else from a default Date.
 */
#include "KXEditTimeFormatter.h"

#include "platform/Format.h"

namespace {

constexpr int64_t kMinutesPerDay = 24 * 60;

} // namespace

Variant KXEditTimeFormatter::GetValue()
{
    Date value = mCustomDate ? *mCustomDate : Date();
    // Only the hour and minute come from the field; seconds are always 0.
    value.setFields(value.Year(), value.Month(), value.Day(), hour24(), mMinute, 0);
    return Variant(value);
}

bool KXEditTimeFormatter::SetValue(const Variant& value)
{
    if (!value.isDate()) {
        // A value that is no date also drops the remembered day, so GetValue falls back to the
        // default Date.
        mCustomDate.reset();
        return false;
    }
    const Date date = value.DateValue();
    mCustomDate = date;
    setParts(date.Hour(), date.Minute());
    Draw();
    return true;
}

QString KXEditTimeFormatter::Text() const
{
    return Format(mHour, QStringLiteral("00")) + u':' + Format(mMinute, QStringLiteral("00")) +
           (mAM ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

void KXEditTimeFormatter::TypeDigit(int digit)
{
    const bool first = mKeystrokesInField == 1;
    if (mSubFieldSelection == 1) {
        // Above 12 (20 to 99 included) the hour starts again with the digit, so the hour
        // always reads as a time of day.
        mHour = first ? digit : ShiftIn(mHour, digit, 12);
    } else if (mSubFieldSelection == 2) {
        // 4 then 7 gives 47, while 7 then 8 gives 8, because 78 is above 59.
        mMinute = first ? digit : ShiftIn(mMinute, digit, 59);
    }
}

void KXEditTimeFormatter::StepSubField(int direction)
{
    switch (mSubFieldSelection) {
    case 1:
        mHour = StepWrapping(mHour, direction, 1, 12);
        break;
    case 2:
        mMinute = StepWrapping(mMinute, direction, 0, 59);
        break;
    case 3:
        mAM = !mAM;
        break;
    default:
        break;
    }
}

void KXEditTimeFormatter::StepWhole(int direction)
{
    // 11:59 PM stepped up gives 23*60+59+1 = 1440, which wraps to 0, that is 12:00 AM; the date is
    // left untouched.
    int64_t minutes = (hour24() * 60 + mMinute + direction) % kMinutesPerDay;
    if (minutes < 0) {
        minutes += kMinutesPerDay;
    }
    setParts(minutes / 60, minutes % 60);
}

void KXEditTimeFormatter::OpenParts()
{
    const Date now;
    setParts(now.Hour(), now.Minute());
}

std::optional<bool> KXEditTimeFormatter::OwnKey(const QString& key)
{
    const bool am = key.compare(QStringLiteral("a"), Qt::CaseInsensitive) == 0;
    const bool pm = key.compare(QStringLiteral("p"), Qt::CaseInsensitive) == 0;
    if (!am && !pm) {
        return std::nullopt;
    }
    if (mSubFieldSelection == 3) {
        mAM = am;
        Draw();
    }
    return true;
}

int64_t KXEditTimeFormatter::hour24() const
{
    if (mAM) {
        return mHour >= 12 ? 0 : mHour;
    }
    return mHour == 12 ? 12 : mHour + 12;
}

// Hour 0 becomes 12 AM and hour 13 becomes 1 PM.
void KXEditTimeFormatter::setParts(int64_t hour24, int64_t minute)
{
    mAM = hour24 < 12;
    const int64_t hour = hour24 % 12;
    mHour = hour == 0 ? 12 : hour;
    mMinute = minute;
}
