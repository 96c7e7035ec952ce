/*
 * Keeps a date as three separate integers (month, day and year), so a part can hold a value no
 * real date would. mSubFieldSelection picks the part that typing and stepping change: 1 the month,
 * 2 the day, 3 the year. SetValue, StepWhole and OpenParts rebuild all three parts from a Date,
 * GetValue builds a Date from them, and Text writes them zero-padded.
 */
#include "KXEditDateFormatter.h"

#include "platform/Format.h"

namespace {

// Remainder with the sign of b, unlike C++ %: floorMod(-3, 10000) gives -3 + 10000 = 9997.
int64_t floorMod(int64_t a, int64_t b)
{
    const int64_t m = a % b;
    return m < 0 ? m + b : m;
}

} // namespace

Variant KXEditDateFormatter::GetValue()
{
    return Variant(Date(mYear, mMonth, mDay));
}

bool KXEditDateFormatter::SetValue(const Variant& value)
{
    if (!value.isDate()) {
        return false;
    }
    setParts(value.DateValue());
    Draw();
    return true;
}

QString KXEditDateFormatter::Text() const
{
    return Format(mMonth, QStringLiteral("00")) + u'/' + Format(mDay, QStringLiteral("00")) + u'/' +
           Format(mYear, QStringLiteral("0000"));
}

void KXEditDateFormatter::TypeDigit(int digit)
{
    const bool first = mKeystrokesInField == 1;
    switch (mSubFieldSelection) {
    case 1:
        mMonth = first ? digit : ShiftIn(mMonth, digit);
        break;
    case 2:
        mDay = first ? digit : ShiftIn(mDay, digit);
        break;
    case 3: {
        // A year outside 0 to 9999 (set from a date) is taken by its last four digits.
        const int64_t year = floorMod(mYear, 10000);
        if (mKeystrokesInField <= 2) {
            mYear = (year / 100) * 100 + ShiftIn(year, digit);
        } else {
            // From the third keystroke on, the year keeps its last three digits and takes the new
            // digit after them: 2024 with 7 gives 24 * 10 + 7 = 247, shown as 0247.
            mYear = floorMod(year, 1000) * 10 + digit;
        }
        break;
    }
    default:
        break;
    }
}

void KXEditDateFormatter::StepSubField(int direction)
{
    switch (mSubFieldSelection) {
    case 1:
        mMonth = StepWrapping(mMonth, direction, 1, 12);
        break;
    case 2:
        mDay = StepWrapping(mDay, direction, 1, 31);
        break;
    case 3:
        // Up after 9999 comes 0; down the year stops at 0. A year beyond 9999 set from a date
        // steps down by one.
        mYear += direction;
        if ((direction > 0 && mYear > 9999) || (direction < 0 && mYear < 1)) {
            mYear = 0;
        }
        break;
    default:
        break;
    }
}

void KXEditDateFormatter::StepWhole(int direction)
{
    setParts(Date(mYear, mMonth, mDay + direction));
}

void KXEditDateFormatter::OpenParts()
{
    setParts(Date());
}

std::optional<bool> KXEditDateFormatter::OwnKey(const QString& key)
{
    if (key != QStringLiteral("/")) {
        return std::nullopt;
    }
    // The count restarts, so the next digit typed in the new part counts as its first.
    mKeystrokesInField = 0;
    if (mSubFieldSelection < 3) {
        ++mSubFieldSelection;
        Draw();
    }
    // The key is taken even in the year, where there is no next part to move to.
    return true;
}

void KXEditDateFormatter::setParts(const Date& date)
{
    mMonth = date.Month();
    mDay = date.Day();
    mYear = date.Year();
}
