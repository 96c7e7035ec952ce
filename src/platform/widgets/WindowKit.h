#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QMainWindow;
class QWidget;

// Setting up the program's windows.
class WindowKit
{
public:
    // Makes `window` a document window of a fixed size: the title, a content area of `width`
    // × `height` pixels below its menu bar (if any), close and minimise buttons but no
    // maximise button, not resizable, centred on the main screen. Answers the content area, in
    // which controls are placed at window coordinates.
    static QWidget* SetUpFixedWindow(QMainWindow* window, const QString& title, int width,
                                     int height);

    // Moves `window` so that it stands centred on the free area of the main screen (see
    // PlaceCentred).
    static void CentreOnScreen(QWidget* window);

    // Where a window whose frame is `frame` goes to stand centred on `centre`, kept inside
    // `area` (the free area of a screen): a window that does not fit keeps its top-left corner
    // at the area's top-left, so that its title bar and menu bar stay within reach.
    static QPoint PlaceCentred(const QRect& frame, const QPoint& centre, const QRect& area);

    // `place`, the top-left corner of a window of `size`, moved as little as it takes to keep
    // the window inside `area`; where the window is larger than the area, its top-left corner
    // goes to the area's top-left.
    static QPoint KeepInside(const QPoint& place, const QSize& size, const QRect& area);
};
