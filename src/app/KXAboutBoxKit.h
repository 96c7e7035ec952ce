#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

class AboutWindow;

// Keeps at most one about box open.
class KXAboutBoxKit
{
public:
    // Shows the open about box again (its contents unchanged), or makes, sets up and shows a
    // new one.
    static void KXAboutShowStandardAbout(const QImage& icon, const QString& name,
                                         const QString& copyright);
    // Forgets the about box; it calls this as it closes.
    static void KXAboutWindowDidClose();
    // The open about box, or nullptr.
    static AboutWindow* KXAboutBoxWindow();
};
