/*
 * Checks the shared main menu: its titles and items in order, when each item is enabled, what
 * Ctrl+W closes, what the help and quit items do, and that every window carries the same menu bar.
 * MainMenu is one instance reached through MainMenu::instance(), and the window tests drive the
 * app through its startup and about actions before calling Refresh. Enabling is only worked out by
 * Refresh, so each check of enabled items or triggering follows a Refresh.
 */
#include "AppTest.h"
#include "app/AboutWindow.h"
#include "app/KXAboutBoxKit.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

using Kind = MenuItem::Kind;

TEST(MainMenu, ItemsNamesCaptionsAndShortcuts)
{
    // One row per menu title or item in display order, with the title it belongs to, its kind,
    // caption, shortcut and auto-enable flag.
    const struct
    {
        const char* menu;
        Kind kind;
        const char* name;
        const char* caption;
        const char* shortcut;
        bool autoEnable;
    } expected[] = {
        {"UntitledMenu3", Kind::Title, "UntitledMenu3", "File", "", false},
        {"UntitledMenu3", Kind::Plain, "FileEnterNewTime", "New Entry...", "Cmd+N", false},
        {"UntitledMenu3", Kind::Plain, "FileQuickEntry", "Quick Entry...", "Cmd+Shift+N", true},
        {"UntitledMenu3", Kind::Separator, "UntitledSeparator", "-", "", true},
        {"UntitledMenu3", Kind::Plain, "FileClose", "Close", "Cmd+W", true},
        {"UntitledMenu3", Kind::Separator, "UntitledMenu5", "-", "", true},
        {"UntitledMenu3", Kind::Plain, "FileExport", "Export...", "", false},
        {"UntitledMenu3", Kind::Plain, "FilePrint", "Print...", "Cmd+P", false},
        {"UntitledMenu3", Kind::Separator, "UntitledMenu4", "-", "", true},
        {"UntitledMenu3", Kind::Quit, "FileQuit", "Quit", "Cmd+Q", true},
        {"UntitledMenu0", Kind::Title, "UntitledMenu0", "Edit", "", false},
        {"UntitledMenu0", Kind::Plain, "EditUndo", "Undo", "Cmd+Z", false},
        {"UntitledMenu0", Kind::Separator, "UntitledMenu2", "-", "", false},
        {"UntitledMenu0", Kind::Plain, "EditCut", "Cut", "Cmd+X", false},
        {"UntitledMenu0", Kind::Plain, "EditCopy", "Copy", "Cmd+C", false},
        {"UntitledMenu0", Kind::Plain, "EditPaste", "Paste", "Cmd+V", false},
        {"UntitledMenu0", Kind::Plain, "EditClear", "Clear", "", false},
        {"UntitledMenu0", Kind::Plain, "EditDelete", "Delete", "", false},
        {"UntitledMenu0", Kind::Plain, "EditSelectAll", "Select All", "Cmd+A", false},
        {"UntitledMenu0", Kind::Separator, "UntitledMenu1", "-", "", false},
        {"UntitledMenu0", Kind::Plain, "EditEditJobs", "Edit Jobs...", "", false},
        {"HelpMenu", Kind::Title, "HelpMenu", "Help", "", false},
        {"HelpMenu", Kind::Plain, "HelpVisitBrenvikSoftware", "Visit Brenvik Software...", "",
         true},
        {"HelpMenu", Kind::Plain, "HelpProvideFeedback", "Provide Feedback...", "", true},
        {"HelpMenu", Kind::Plain, "HelpHourvaneHelp", "Hourvane Help", "Cmd+?", true},
        {"HelpMenu", Kind::Separator, "UntitledSeparator0", "-", "", true},
        {"HelpMenu", Kind::ApplicationMenu, "AppleAbout", "About Hourvane...", "", false},
        {"HelpMenu", Kind::Separator, "UntitledSeparator1", "-", "", true},
        {"HelpMenu", Kind::Plain, "HelpFileDoctor", "File Doctor...", "", true},
    };
    MainMenu* bar = MainMenu::instance();
    // A second call returns the same pointer, so every window works on one menu.
    EXPECT_EQ(bar, MainMenu::instance());
    QList<MenuItem*> all;
    // Flattens the bar as each title followed by its items, which is the order of the rows above.
    for (MenuItem* title : bar->Menus()) {
        all << title << bar->ItemsOf(title->Name());
    }
    // The counts must match before indexing, or the loop would read past the table.
    ASSERT_EQ(all.size(), int(std::size(expected)));
    for (int i = 0; i < all.size(); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.name);
        const MenuItem* item = all[i];
        EXPECT_EQ(item->Name(), e.name);
        EXPECT_EQ(item->kind(), e.kind);
        EXPECT_EQ(item->Caption(), e.caption);
        EXPECT_EQ(item->KeyboardShortcut(), e.shortcut);
        EXPECT_EQ(item->AutoEnable(), e.autoEnable);
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(bar->Child(e.name), item);
        // Titles are not among their own items, so only items are looked up in their menu.
        if (e.kind != Kind::Title) {
            EXPECT_TRUE(bar->ItemsOf(e.menu).contains(bar->Child(e.name)));
        }
    }
}

// The enabled items with a main window in front, the about window in front, and no window.
TEST_F(AppTest, EnablingInEachWindowContext)
{
    // Items enabled whatever window is in front, including with none.
    const QStringList always = {
        "FileQuit",         "AppleAbout",    "HelpVisitBrenvikSoftware", "HelpProvideFeedback",
        "HelpHourvaneHelp", "HelpFileDoctor"};
    const QStringList mainWindowOnly = {"FileEnterNewTime", "FileQuickEntry", "FileExport",
                                        "FilePrint", "EditEditJobs"};
    // Disabled everywhere: Delete while the window lists nothing, the edit items without a
    // focused text.
    const QStringList never = {"EditDelete", "EditUndo",  "EditCut",      "EditCopy",
                               "EditPaste",  "EditClear", "EditSelectAll"};
    const struct
    {
        const char* context;
        QStringList enabled;
    } cases[] = {
        {"main window in front", always + mainWindowOnly + QStringList{"FileClose"}},
        {"about window in front", always + QStringList{"FileClose"}},
        {"no window open", always},
    };
    // Starting with no file arguments opens one main window on the default data file.
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    MainWindow* main = mainWindows()[0];
    MainMenu* bar = MainMenu::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        const QString context = c.context;
        if (context.startsWith("main")) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        } else if (context.startsWith("about")) {
            app->AppleAbout_Action();
            ASSERT_TRUE(QTest::qWaitForWindowActive(KXAboutBoxKit::KXAboutBoxWindow()));
        } else {
            closeAllWindows();
            ASSERT_EQ(App::WindowCount(), 0);
        }
        // Enabling is recomputed here, as when the menu opens, and must happen after the window in
        // front changes.
        bar->Refresh();
        // FileClose is checked as its own group because it is enabled with either window in front
        // but not with none.
        for (const QStringList& names : {always, mainWindowOnly, never, QStringList{"FileClose"}}) {
            for (const QString& name : names) {
                SCOPED_TRACE(name.toStdString());
                EXPECT_EQ(bar->Child(name)->isEnabled(), c.enabled.contains(name));
            }
        }
        // The menus themselves always open.
        for (MenuItem* title : bar->Menus()) {
            EXPECT_TRUE(title->isEnabled());
        }
    }
}

TEST_F(AppTest, CtrlWClosesTheFrontWindowOnly)
{
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    // QPointer turns null once the window is deleted, which is how the closing is checked.
    QPointer<MainWindow> main = mainWindows()[0];

    app->AppleAbout_Action();
    QPointer<AboutWindow> about = KXAboutBoxKit::KXAboutBoxWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_W, Qt::ControlModifier);
    // Closing defers deletion, so posted deletions are run before checking the pointers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);
    EXPECT_EQ(KXAboutBoxKit::KXAboutBoxWindow(), nullptr);
    // Closing the about window must leave the main window open and visible.
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());

    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // The shared pointer keeps the document object alive after its window is deleted, so its
    // Header can be checked.
    const HVNDocumentPtr document = main->document();
    QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
    EXPECT_FALSE(document->Header); // closed with its window
}

TEST_F(AppTest, HelpItemsOpenTheMakersPagesAndQuitAsksToQuit)
{
    const struct
    {
        const char* item;
        QStringList pages;
        int quits;
    } cases[] = {
        {"HelpVisitBrenvikSoftware", {"https://brenvik.example/"}, 0},
        {"HelpProvideFeedback", {"https://brenvik.example/support/"}, 0},
        {"FileQuit", {}, 1},
    };
    MainMenu* bar = MainMenu::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Counters are reset so each case counts only its own pages and quit requests.
        openedPages.clear();
        quitRequests = 0;
        // Chosen from the menu: worked out as the menu opens, then triggered.
        bar->Refresh();
        bar->Child(c.item)->trigger();
        EXPECT_EQ(openedPages, c.pages);
        EXPECT_EQ(quitRequests, c.quits);
    }
}

TEST_F(AppTest, EveryWindowShowsTheMenuBar)
{
    app->RaiseStartupEvents({});
    app->AppleAbout_Action();
    // value(0) gives null if no main window opened, which the ASSERT in the loop then catches.
    QList<QMainWindow*> windows = {mainWindows().value(0), KXAboutBoxKit::KXAboutBoxWindow()};
    for (QMainWindow* window : windows) {
        ASSERT_TRUE(window);
        const QList<QAction*> menus = window->menuBar()->actions();
        ASSERT_EQ(menus.size(), 3);
        EXPECT_EQ(menus[0]->text(), "File");
        EXPECT_EQ(menus[1]->text(), "Edit");
        EXPECT_EQ(menus[2]->text(), "Help");
        // The last Help action is the same object as the shared File Doctor item, showing both
        // windows use the one menu.
        EXPECT_EQ(menus[2]->menu()->actions().last(),
                  MainMenu::instance()->Child("HelpFileDoctor"));
    }
}

} // namespace
