#pragma once

#include <QString>
#include <functional>

// Every message the program shows to the user in a modal message box goes through here.
// The widget layer installs the real message box at start-up; tests install a handler that
// collects the texts. With no handler installed the text goes to standard error.
class MessageBox
{
public:
    using Handler = std::function<void(const QString& text)>;

    static void Show(const QString& text);

    // Answers the handler that was installed before.
    static Handler setHandler(Handler handler);
};
