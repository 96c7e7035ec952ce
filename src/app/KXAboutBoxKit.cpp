/*
 * A function-local QPointer tracks the one about box: showing reuses it or makes a new one, and
 * closing clears it. Since a QPointer turns null once its window object is deleted, a deleted box
 * is never handed out.
 */
#include "app/KXAboutBoxKit.h"

#include "app/AboutWindow.h"

namespace {

QPointer<AboutWindow>& openWindow()
{
    static QPointer<AboutWindow> window;
    return window;
}

} // namespace

void KXAboutBoxKit::KXAboutShowStandardAbout(const QImage& icon, const QString& name,
                                             const QString& copyright)
{
    AboutWindow* window = openWindow();
    // Setup runs only for a new box.
    if (!window) {
        window = new AboutWindow();
        openWindow() = window;
        window->Setup(icon, name, copyright);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void KXAboutBoxKit::KXAboutWindowDidClose()
{
    openWindow() = nullptr;
}

AboutWindow* KXAboutBoxKit::KXAboutBoxWindow()
{
    return openWindow();
}
