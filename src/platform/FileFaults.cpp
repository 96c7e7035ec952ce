/*
 * Keeps one process-wide fault plan in a function-local static. Arm resets the count and stores
 * the plan. Fail counts each matching call and fails only the one whose number equals failAt.
 * Disarm restores the unarmed state.
 */
#include "FileFaults.h"

namespace {

struct State
{
    bool armed = false;
    bool triggered = false;
    int64_t calls = 0;
    FileFaults::Plan plan;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

namespace FileFaults {

void Arm(const Plan& plan)
{
    State& s = state();
    s.armed = true;
    s.triggered = false;
    s.calls = 0;
    s.plan = plan;
}

void Disarm()
{
    state() = State();
}

int64_t Calls()
{
    return state().calls;
}

bool Triggered()
{
    return state().triggered;
}

bool Fail(Call call)
{
    State& s = state();
    if (!s.armed || (s.plan.only && *s.plan.only != call)) {
        return false;
    }
    ++s.calls;
    if (s.calls != s.plan.failAt) {
        return false;
    }
    s.triggered = true;
    errno = s.plan.error;
    return true;
}

bool PartialWrite()
{
    return state().plan.partialWrite;
}

} // namespace FileFaults
