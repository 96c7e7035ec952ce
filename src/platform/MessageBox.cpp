#include "MessageBox.h"

#include <cstdio>

namespace {
MessageBox::Handler& installed()
{
    static MessageBox::Handler handler;
    return handler;
}
} // namespace

void MessageBox::Show(const QString& text)
{
    if (installed()) {
        installed()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

MessageBox::Handler MessageBox::setHandler(Handler handler)
{
    Handler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}
