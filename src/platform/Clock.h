#pragma once

#include "Seam.h"

// The one source of "now" for the whole program. Real runs read the local wall clock;
// tests install a fixed or stepping clock so that dates made "now" are predictable.
class Clock
{
public:
    using Source = Seam<Clock, double()>;

    // Wall-clock seconds since 1904-01-01 00:00:00 local time, with a fraction.
    static double NowTotalSeconds() { return Source::callOr(&SystemNowTotalSeconds); }
    // Reads the local wall clock, whatever source is installed.
    static double SystemNowTotalSeconds();
};

// Installs a clock for the life of a scope (tests).
class ScopedClock : public ScopedSeam<Clock::Source>
{
public:
    explicit ScopedClock(Clock::Source::Handler source) : ScopedSeam(std::move(source)) {}
    explicit ScopedClock(double fixedTotalSeconds)
        : ScopedSeam([fixedTotalSeconds] { return fixedTotalSeconds; })
    {
    }
};
