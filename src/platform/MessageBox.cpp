#include "MessageBox.h"

#include <cstdio>

void MessageBox::Show(const QString& text)
{
    Service::callOr(
        [](const QString& t) { std::fprintf(stderr, "%s\n", t.toLocal8Bit().constData()); }, text);
}
