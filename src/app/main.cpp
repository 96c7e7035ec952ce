/*
 * Creates the Qt application from the command line and returns Startup::Main's exit code.
 */
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    return Startup::Main(qapp);
}
