#pragma once

#include "platform/FolderItem.h"

#include <QMainWindow>

// A window that shows a data file: the base of the main window. The application finds the
// window of a file through `documentFile`.
class DocumentWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DocumentWindow(QWidget* parent = nullptr);

    // The data file the window shows.
    FolderItem documentFile;
};
