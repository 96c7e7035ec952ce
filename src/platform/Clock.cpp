#include "Clock.h"

#include "Date.h"

#include <QDateTime>

namespace {
Clock::Source& installedSource()
{
    static Clock::Source source;
    return source;
}
} // namespace

double Clock::SystemNowTotalSeconds()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const double whole =
        Date(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()).TotalSeconds();
    return whole + t.msec() / 1000.0;
}

double Clock::NowTotalSeconds()
{
    const Source& source = installedSource();
    return source ? source() : SystemNowTotalSeconds();
}

Clock::Source Clock::setSource(Source source)
{
    Source previous = std::move(installedSource());
    installedSource() = std::move(source);
    return previous;
}
