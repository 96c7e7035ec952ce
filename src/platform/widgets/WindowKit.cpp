/*
 * Sets up fixed-size main windows and places windows centred on the primary screen's free area.
 * SetUpFixedWindow sizes the content, locks the layout, sizes the window to fit and then centres
 * it; centring works out the place in PlaceCentred, which clamps it through KeepInside.
 */
#include "WindowKit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <algorithm>

QWidget* WindowKit::SetUpFixedWindow(QMainWindow* window, const QString& title, int width,
                                     int height)
{
    window->setWindowTitle(title);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    auto* content = new QWidget(window);
    content->setFixedSize(width, height);
    window->setCentralWidget(content);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Sized before centring, so that the frame geometry used for centring is the final one.
    window->adjustSize();
    CentreOnScreen(window);
    return content;
}

void WindowKit::CentreOnScreen(QWidget* window)
{
    // With no primary screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(PlaceCentred(window->frameGeometry(), area.center(), area));
    }
}

QPoint WindowKit::PlaceCentred(const QRect& frame, const QPoint& centre, const QRect& area)
{
    QRect placed = frame;
    placed.moveCenter(centre);
    return KeepInside(placed.topLeft(), frame.size(), area);
}

QPoint WindowKit::KeepInside(const QPoint& place, const QSize& size, const QRect& area)
{
    // The right and bottom edges first, so that the left and top win where it does not fit.
    const int x =
        std::max(area.left(), std::min(place.x(), area.left() + area.width() - size.width()));
    // Example: area top 0, height 768, window height 900 gives min(y, -132) = -132, then max(0,
    // -132) = 0, so the top edge sits at the area's top.
    const int y =
        std::max(area.top(), std::min(place.y(), area.top() + area.height() - size.height()));
    return QPoint(x, y);
}
