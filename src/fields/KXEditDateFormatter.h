#pragma once

#include "KXEditSegmentedFormatter.h"

// Makes a format field a date field showing MM/DD/YYYY, edited part by part: 1 the month,
// 2 the day, 3 the year. "/" moves on to the next part. Its value is a date at 00:00:00; parts
// typed out of range are shown as typed and carried over when the value is read (02/31/2024
// reads as March 2, 2024). It takes only a date.
//
// Typing: in the month and the day, the first digit since the count started gives the part,
// each further digit shifts in behind the part's last digit (1, 2, 5 give 12, then 25). In the
// year, the first two digits replace the last two (the century stays: 2023 with 2, 4 gives
// 2032, then 2024), from the third on each digit shifts in behind the last three.
// Steps: month 1 to 12 and day 1 to 31 wrap; the year runs from 0 to 9999, wraps from 9999 to
// 0 and stops at 0 going down; the whole date steps by one day.
class KXEditDateFormatter : public KXEditSegmentedFormatter
{
protected:
    Variant GetValue() override;
    bool SetValue(const Variant& value) override;

    int64_t LastSubField() const override { return 3; }
    QString Text() const override;
    int ThirdPartWidth() const override { return 4; }
    void TypeDigit(int digit) override;
    void StepSubField(int direction) override;
    void StepWhole(int direction) override;
    void OpenParts() override;
    std::optional<bool> OwnKey(const QString& key) override;

private:
    void setParts(const Date& date);

    int64_t mMonth = 0;
    int64_t mDay = 0;
    int64_t mYear = 0;
};
