#include "WindowKit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>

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
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    return content;
}
