#pragma once

#include "platform/widgets/MenuBar.h"

// The application's one menu bar: File, Edit and Help. The application object and every
// window show it; handlers are bound to its item names (see MenuBar and MenuHandlers).
class MainMenu : public MenuBar
{
    Q_OBJECT

public:
    // The shared bar, built on the first call; it lasts as long as the QApplication.
    static MainMenu* instance();

private:
    explicit MainMenu(QObject* parent);

    // Each builds one menu: title, then items in order.
    void UntitledMenu3(); // File
    void UntitledMenu0(); // Edit
    void HelpMenu();
};
