#pragma once

#include <functional>

// The one source of "now" for the whole program. Real runs read the local wall clock;
// tests install a fixed or stepping clock so that dates made "now" are predictable.
class Clock
{
public:
    using Source = std::function<double()>;

    // Wall-clock seconds since 1904-01-01 00:00:00 local time, with a fraction.
    static double NowTotalSeconds();

    // Replaces the source of "now"; an empty source restores the local clock.
    // Answers the source that was installed before.
    static Source setSource(Source source);

    // Reads the local wall clock, whatever source is installed.
    static double SystemNowTotalSeconds();
};

// Installs a clock for the life of a scope (tests).
class ScopedClock
{
public:
    explicit ScopedClock(Clock::Source source) : mPrevious(Clock::setSource(std::move(source))) {}
    explicit ScopedClock(double fixedTotalSeconds)
        : mPrevious(Clock::setSource([fixedTotalSeconds] { return fixedTotalSeconds; }))
    {
    }
    ~ScopedClock() { Clock::setSource(std::move(mPrevious)); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock::Source mPrevious;
};
