#pragma once

#include "Seam.h"

#include <QString>

// Every message the program shows to the user in a modal message box goes through here.
// With no handler installed the text goes to standard error.
class MessageBox
{
public:
    using Service = Seam<MessageBox, void(const QString& text)>;
    using Handler = Service::Handler;

    static void Show(const QString& text);
    static Handler setHandler(Handler handler) { return Service::set(std::move(handler)); }

    // From now on every text goes to standard error, handler or not: nobody is there to
    // answer a box (the desktop is ending the program).
    static void setUnattended(bool unattended);
};
