#pragma once

class Date;

// Whatever holds a set of selected calendar days (the month calendar). The calendar-matching
// time list asks it, day by day, without knowing the control behind it.
class DateSelection
{
public:
    virtual ~DateSelection() = default;
    // True when the day on which `date` falls is selected; the time of day does not matter.
    virtual bool isDateSelected(const Date& date) const = 0;
};
