#include "platform/widgets/DesktopServices.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hourvane"));
    installDesktopServices();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hourvane"));
    window.resize(560, 650);
    window.show();
    return app.exec();
}
