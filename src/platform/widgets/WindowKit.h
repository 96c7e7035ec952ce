#pragma once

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
};
