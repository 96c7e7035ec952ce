#pragma once

#include "Seam.h"

#include <QString>

// Small system services reached through seams (see Seam.h). The defaults, used when nothing is
// installed, do nothing visible: no sound, no keys held, no browser.

// The system beep.
struct Beep
{
    using Service = Seam<Beep, void()>;
    static void Play()
    {
        Service::callOr([] {});
    }
};

// The state of the modifier keys at the moment an action runs. The Command key of the
// desktop this program was first made for is the Ctrl key here.
struct Keyboard
{
    enum Key { CommandKey, ShiftKey, OptionKey };
    using Service = Seam<Keyboard, bool(Key)>;
    static bool isDown(Key key)
    {
        return Service::callOr([](Key) { return false; }, key);
    }
};

// Ending the run: the application quits with the given exit code once control returns to
// the event loop. Code that asks to quit must not go on as if the run continued.
struct Quit
{
    using Service = Seam<Quit, void(int exitCode)>;
    static void Request(int exitCode = 0)
    {
        Service::callOr([](int) {}, exitCode);
    }
};

// Opening a web page in the default browser.
struct OpenURL
{
    using Service = Seam<OpenURL, void(const QString& url)>;
    static void Show(const QString& url)
    {
        Service::callOr([](const QString&) {}, url);
    }
};
