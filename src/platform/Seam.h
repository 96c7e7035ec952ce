#pragma once

#include <functional>
#include <utility>

// A replaceable system service: message boxes, the beep, the keyboard state, quitting, opening
// web pages. The widget layer installs the real service at start-up; tests install their own.
// `Tag` tells seams with the same signature apart.
template<typename Tag, typename Signature> class Seam;

template<typename Tag, typename R, typename... Args> class Seam<Tag, R(Args...)>
{
public:
    using Handler = std::function<R(Args...)>;

    // Installs a handler (an empty one uninstalls) and answers the one installed before.
    static Handler set(Handler handler)
    {
        std::swap(handler, slot());
        return handler;
    }
    static bool isInstalled() { return static_cast<bool>(slot()); }
    // Calls the installed handler; with none installed answers `fallback`'s result.
    template<typename Fallback> static R callOr(Fallback&& fallback, Args... args)
    {
        if (slot()) {
            return slot()(std::forward<Args>(args)...);
        }
        return fallback(std::forward<Args>(args)...);
    }

private:
    static Handler& slot()
    {
        static Handler handler;
        return handler;
    }
};

// Installs a handler for the life of a scope (tests).
template<typename S> class ScopedSeam
{
public:
    explicit ScopedSeam(typename S::Handler handler) : mPrevious(S::set(std::move(handler))) {}
    ~ScopedSeam() { S::set(std::move(mPrevious)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    typename S::Handler mPrevious;
};
