/*
 * Builds the bare base window; the application sets documentFile afterwards.
 */
#include "app/DocumentWindow.h"

DocumentWindow::DocumentWindow(QWidget* parent) : QMainWindow(parent)
{
}
