#pragma once

#include "platform/FolderItem.h"
#include "platform/widgets/MenuHandlers.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class DocumentWindow;
class MenuBar;
class FileLock;

// The application object: one per run, made at start-up (Startup::NewAppInstance) and reached
// everywhere through App::instance(). It answers the application's events: Open, the two
// document events that open data files in main windows, the re-open event, and the menu
// enabling; and it carries out the About and Help commands.
//
// A run that cannot go on (a second copy, unreadable preferences, no data file) shows its
// message and asks the platform to quit; from then on every event of the application object
// returns at once, so no window is opened afterwards.
class App : public QObject
{
    Q_OBJECT

public:
    App();
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The application object, or nullptr before start-up made it.
    static App* instance();

    // Version data, stored at start-up.
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int StageCode = 0; // 0 development, 1 alpha, 2 beta, 3 final
    int NonReleaseVersion = 0;
    QString ShortVersion;
    QString LongVersion;
    QString PackageInfo; // ShortVersion, a blank, LongVersion

    // The menu bar every window of the application shows.
    MenuBar* menuBar() const { return mMenuBar; }
    void setMenuBar(MenuBar* bar);

    // Raised by the platform once the event loop runs: Open, then NewDocument when no file
    // was given, else OpenDocument for each file given, in order.
    void RaiseStartupEvents(const QStringList& files);

    // Open: automatic quit on, then the single-instance test, then the preferences (opened or
    // created, and their one preference read).
    void Event_Open();
    // Opens "Hourvane Data" in the documents folder.
    void Event_NewDocument();
    // Opens a data file in a main window of its own, creating the file when it does not exist
    // or is empty (a creation cut short); a file already shown only brings its window to the
    // front. A null file, a file that
    // cannot be created and a file that cannot be opened end the run.
    void Event_OpenDocument(const FolderItem& file);
    // The re-open event ("aevt", "rapp") while no window is open raises NewDocument. Answers
    // false for every event, so the platform goes on with its own handling.
    bool Event_HandleAppleEvent(const QString& eventClass, const QString& eventID);
    // Enables the About item.
    void Event_EnableMenuItems(const MenuEnabler& enable);

    // Menu handlers; each answers true once its command has run.
    bool AppleAbout_Action();
    // Shows the help window (made and filled from the help book when none is open) in front.
    bool HelpHourvaneHelp_Action();
    // Opens a new File Doctor window; it repairs no file that a window here has open.
    bool HelpFileDoctor_Action();
    bool HelpProvideFeedback_Action();
    bool HelpVisitBrenvikSoftware_Action();

    // True when a document window shows the file (the same file, letter case counting); that
    // window has then been shown and brought to the front.
    bool CheckForOpenFile(const FolderItem& file);
    // The shown window of the file, or nullptr.
    static DocumentWindow* WindowOfFile(const FolderItem& file);
    FolderItem GetDocumentsFolder();
    // True when another running copy holds the single-instance lock. Only the first call of a
    // run can answer true.
    bool isAppAlreadyRunning();

    // True once the run has been asked to end.
    bool isQuitting() const { return mQuitting; }
    // The number of open windows of the application.
    static int WindowCount();

    // The single-instance lock; empty until the first single-instance test.
    std::unique_ptr<FileLock> instanceMutex;
    // Set once the single-instance test has run.
    bool mInstanceTested = false;

    static const QString kHomePage;
    static const QString kSupportPage;
    static const QString kCopyright;

private:
    // Shows the message and ends the run.
    void quitWith(const QString& message);

    MenuBar* mMenuBar = nullptr;
    bool mQuitting = false;
};
