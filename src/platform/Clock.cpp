/*
 * Builds the local time as a Date's total seconds, then adds the milliseconds its whole-second
 * fields drop.
 */
#include "Clock.h"

#include "Date.h"

#include <QDateTime>

double Clock::SystemNowTotalSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const double whole =
        Date(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()).TotalSeconds();
    return whole + t.msec() / 1000.0;
}
