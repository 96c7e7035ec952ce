#include "platform/MessageBox.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hourvane"));

    MessageBox::setHandler([](const QString& text) {
        QMessageBox box;
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    });

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hourvane"));
    window.resize(560, 650);
    window.show();
    return app.exec();
}
