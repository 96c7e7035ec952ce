#pragma once

// Mouse events go through the window system, as a user's would: the widget that takes a press
// gets its moves and release, a refused press goes to the parent, and hover, enter and leave
// are reported.
#define QTEST_QPA_MOUSE_HANDLING

#include "support/TestSupport.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "rgba(" << c.red() << ", " << c.green() << ", " << c.blue() << ", " << c.alpha() << ")";
}

inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace controltest {

// Shows a widget as a window and makes it the active window.
inline bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return false;
    }
    int count = 0;
};

// How often a widget paints after it is sent an event of the given type (a window's
// activation, say) and the event loop has run.
inline int paintsAfter(QWidget& widget, QEvent::Type type)
{
    QApplication::processEvents();
    PaintCounter paints(&widget);
    QEvent event(type);
    QApplication::sendEvent(&widget, &event);
    QApplication::processEvents();
    return paints.count;
}

// Gives a window one palette for its active and inactive states, as some desktops do, so that
// nothing repaints on activation unless a control asks for it.
inline void samePaletteWhenInactive(QWidget& window)
{
    QPalette palette = window.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    window.setPalette(palette);
}

// What a widget shows now, painted afresh.
inline QImage shot(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor at(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

inline QColor grey(int value)
{
    return QColor(value, value, value);
}

// Mouse actions at a point of a widget, left button unless told.
inline void press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers m = {})
{
    QTest::mousePress(w, b, m, p);
}
inline void release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = {})
{
    QTest::mouseRelease(w, b, m, p);
}
inline void move(QWidget* w, QPoint p)
{
    QTest::mouseMove(w, p);
}
inline void click(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    press(w, p, b);
    release(w, p, b);
}

// A picture of one colour, with an opaque mask unless told.
inline QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace controltest
