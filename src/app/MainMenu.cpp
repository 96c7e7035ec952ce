/*
 * Builds the shared menu bar from constant tables: each menu function passes its title and a list
 * of ItemSpec rows to build, which appends the menu and then each row in order under the menu's
 * internal name. instance() makes the bar on demand with the QCoreApplication as parent, so the
 * bar is destroyed with it; the QPointer turns null after that, and a later call then makes a new
 * bar.
 */
#include "app/MainMenu.h"

#include <QCoreApplication>
#include <QPointer>
#include <initializer_list>

namespace {

using Kind = MenuItem::Kind;

// One menu row: its kind, the name its handler is bound to, the caption shown, the shortcut text
// ("" for none) and the autoEnable flag passed on to MenuBar::AppendItem.
struct ItemSpec
{
    Kind kind;
    const char* name;
    const char* caption;
    const char* shortcut;
    bool autoEnable;
};

void build(MenuBar& bar, const char* menuName, const char* caption,
           std::initializer_list<ItemSpec> items)
{
    // The Latin-1 menu name is the key that AppendItem files each of the menu's items under, so it
    // must match the name AppendMenu was given.
    const QString menu = QString::fromLatin1(menuName);
    bar.AppendMenu(menu, QString::fromLatin1(caption));
    for (const ItemSpec& i : items) {
        bar.AppendItem(menu, i.kind, QString::fromLatin1(i.name), QString::fromLatin1(i.caption),
                       i.autoEnable, QString::fromLatin1(i.shortcut));
    }
}

} // namespace

MainMenu* MainMenu::instance()
{
    static QPointer<MainMenu> shared;
    if (!shared) {
        shared = new MainMenu(QCoreApplication::instance());
    }
    return shared;
}

MainMenu::MainMenu(QObject* parent) : MenuBar(parent)
{
    // The order of these calls is the order of the menus on the bar: File, Edit, then Help.
    UntitledMenu3();
    UntitledMenu0();
    HelpMenu();
}

void MainMenu::UntitledMenu3()
{
    // New Entry, Export and Print have autoEnable false; MainWindow::Event_EnableMenuItems enables
    // them by these names while a main window is in front. Each separator row uses "-" as its
    // caption and a name of its own.
    build(*this, "UntitledMenu3", "File",
          {
              {Kind::Plain, "FileEnterNewTime", "New Entry...", "Cmd+N", false},
              {Kind::Plain, "FileQuickEntry", "Quick Entry...", "Cmd+Shift+N", true},
              {Kind::Separator, "UntitledSeparator", "-", "", true},
              {Kind::Plain, "FileClose", "Close", "Cmd+W", true},
              {Kind::Separator, "UntitledMenu5", "-", "", true},
              {Kind::Plain, "FileExport", "Export...", "", false},
              {Kind::Plain, "FilePrint", "Print...", "Cmd+P", false},
              {Kind::Separator, "UntitledMenu4", "-", "", true},
              {Kind::Quit, "FileQuit", "Quit", "Cmd+Q", true},
          });
}

void MainMenu::UntitledMenu0()
{
    // Every Edit row has autoEnable false; the main window enables Edit Jobs, and Delete only
    // while a row of its time list is selected.
    build(*this, "UntitledMenu0", "Edit",
          {
              {Kind::Plain, "EditUndo", "Undo", "Cmd+Z", false},
              {Kind::Separator, "UntitledMenu2", "-", "", false},
              {Kind::Plain, "EditCut", "Cut", "Cmd+X", false},
              {Kind::Plain, "EditCopy", "Copy", "Cmd+C", false},
              {Kind::Plain, "EditPaste", "Paste", "Cmd+V", false},
              {Kind::Plain, "EditClear", "Clear", "", false},
              {Kind::Plain, "EditDelete", "Delete", "", false},
              {Kind::Plain, "EditSelectAll", "Select All", "Cmd+A", false},
              {Kind::Separator, "UntitledMenu1", "-", "", false},
              {Kind::Plain, "EditEditJobs", "Edit Jobs...", "", false},
          });
}

void MainMenu::HelpMenu()
{
    // About is the one ApplicationMenu row and has autoEnable false; App::Event_EnableMenuItems
    // enables it. Its handler is AppleAbout_Action, found through the name "AppleAbout".
    build(*this, "HelpMenu", "Help",
          {
              {Kind::Plain, "HelpVisitBrenvikSoftware", "Visit Brenvik Software...", "", true},
              {Kind::Plain, "HelpProvideFeedback", "Provide Feedback...", "", true},
              {Kind::Plain, "HelpHourvaneHelp", "Hourvane Help", "Cmd+?", true},
              {Kind::Separator, "UntitledSeparator0", "-", "", true},
              {Kind::ApplicationMenu, "AppleAbout", "About Hourvane...", "", false},
              // Where a user whose data file was damaged finds the File Doctor.
              {Kind::Separator, "UntitledSeparator1", "-", "", true},
              {Kind::Plain, "HelpFileDoctor", "File Doctor...", "", true},
          });
}
