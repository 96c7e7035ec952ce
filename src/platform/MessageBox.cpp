/*
 * Routes message-box text to an installed handler, or to standard error when none is installed or
 * once the program runs unattended.
 */
#include "MessageBox.h"

#include <cstdio>

namespace {

bool gUnattended = false;

void writeToStandardError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

void MessageBox::Show(const QString& text)
{
    // In unattended mode the handler is bypassed even when one is installed.
    if (gUnattended) {
        writeToStandardError(text);
        return;
    }
    Service::callOr(writeToStandardError, text);
}

void MessageBox::setUnattended(bool unattended)
{
    gUnattended = unattended;
}
