#include "app/App.h"

#include "app/BundlePictures.h"
#include "app/DocumentWindow.h"
#include "app/KXAboutBoxKit.h"
#include "app/MainWindow.h"
#include "dialogs/FileDoctorWindow.h"
#include "documents/HVNDocument.h"
#include "documents/UserDefaults.h"
#include "help/HelpWindow.h"
#include "platform/BrenvikKit.h"
#include "platform/FileLock.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"
#include "platform/widgets/MenuBar.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>

namespace {

App* gApp = nullptr;

const QString kAlreadyRunning = QStringLiteral("A copy of Hourvane is already running.");
const QString kNoDataFile = QStringLiteral("Can't find or create data file.");
const QString kCannotOpen = QStringLiteral("The data file could not be opened.");

} // namespace

const QString App::kHomePage = QStringLiteral("https://brenvik.example/");
const QString App::kSupportPage = QStringLiteral("https://brenvik.example/support/");
const QString App::kCopyright = QStringLiteral("Copyright \u00A9 2024 Brenvik Software");

App::App()
{
    gApp = this;
}

App::~App()
{
    if (mMenuBar && mMenuBar->application() == this) {
        mMenuBar->setApplication(nullptr);
    }
    if (gApp == this) {
        gApp = nullptr;
    }
}

App* App::instance()
{
    return gApp;
}

void App::setMenuBar(MenuBar* bar)
{
    mMenuBar = bar;
    if (bar) {
        bar->setApplication(this);
    }
}

void App::RaiseStartupEvents(const QStringList& files)
{
    Event_Open();
    if (files.isEmpty()) {
        Event_NewDocument();
        return;
    }
    for (const QString& path : files) {
        Event_OpenDocument(FolderItem(path));
    }
}

void App::Event_Open()
{
    if (mQuitting) {
        return;
    }
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // A second copy stops here, before it could delete or rewrite the preferences that the
    // running copy uses.
    if (isAppAlreadyRunning()) {
        quitWith(kAlreadyRunning);
        return;
    }
    const HVNPrefDocumentPtr preferences = UserDefaults::UDGetPreferences();
    if (!preferences) {
        // The file could not be read: it has been deleted, the user told, the quit asked for.
        mQuitting = true;
        return;
    }
    preferences->CheckForUpdate();
}

void App::Event_NewDocument()
{
    if (mQuitting) {
        return;
    }
    if (isAppAlreadyRunning()) {
        quitWith(kAlreadyRunning);
        return;
    }
    const FolderItem folder = GetDocumentsFolder();
    Event_OpenDocument(folder.isNull() ? FolderItem()
                                       : folder.Child(QStringLiteral("Hourvane Data")));
}

void App::Event_OpenDocument(const FolderItem& file)
{
    if (mQuitting) {
        return;
    }
    if (isAppAlreadyRunning()) {
        quitWith(kAlreadyRunning);
        return;
    }
    if (file.isNull()) {
        quitWith(kNoDataFile);
        return;
    }
    // An empty file is what a creation cut short leaves behind; it is made anew.
    if (!file.Exists() || (file.isFile() && file.Length() == 0)) {
        const FolderItem folder = file.Parent();
        if (!folder.Exists()) {
            folder.CreateAsFolder(); // a failure shows when the file is created
        }
        // The document that creates the file is dropped; the file is opened afresh below.
        const auto creator = std::make_shared<HVNDocument>();
        creator->setTellWhenHeld(false);
        if (!creator->Create(file)) {
            // Unless another copy holds it, the writer has shown why.
            quitWith(creator->HeldElsewhere() ? kAlreadyRunning : kNoDataFile);
            return;
        }
    }
    if (CheckForOpenFile(file)) {
        return;
    }
    auto document = std::make_shared<HVNDocument>();
    // A copy that reaches a data file that another copy has open (by another path, from a
    // session of its own, so that the single-instance lock does not meet it) is a second copy
    // all the same, and is told so in the same words.
    document->setTellWhenHeld(false);
    if (!document->Open(file)) {
        quitWith(document->HeldElsewhere() ? kAlreadyRunning : kCannotOpen);
        return;
    }
    auto* window = new MainWindow();
    window->show();
    window->activateWindow();
    window->documentFile = file;
    window->OpenFile(document);
}

bool App::Event_HandleAppleEvent(const QString& eventClass, const QString& eventID)
{
    if (eventClass == QLatin1String("aevt") && eventID == QLatin1String("rapp") &&
        WindowCount() == 0) {
        Event_NewDocument();
    }
    return false;
}

void App::Event_EnableMenuItems(const MenuEnabler& enable)
{
    enable(QStringLiteral("AppleAbout"), true);
}

bool App::AppleAbout_Action()
{
    KXAboutBoxKit::KXAboutShowStandardAbout(BundlePictures::HVNIconPic(),
                                            QStringLiteral("Hourvane"), kCopyright);
    return true;
}

bool App::HelpHourvaneHelp_Action()
{
    HelpWindow::Instance()->Show();
    return true;
}

bool App::HelpFileDoctor_Action()
{
    auto* window = new FileDoctorWindow();
    window->FileInUse = [](const FolderItem& file) { return WindowOfFile(file) != nullptr; };
    if (mMenuBar) {
        mMenuBar->Attach(window);
    }
    window->show();
    window->activateWindow();
    return true;
}

bool App::HelpProvideFeedback_Action()
{
    OpenURL::Show(kSupportPage);
    return true;
}

bool App::HelpVisitBrenvikSoftware_Action()
{
    OpenURL::Show(kHomePage);
    return true;
}

bool App::CheckForOpenFile(const FolderItem& file)
{
    DocumentWindow* window = WindowOfFile(file);
    if (!window) {
        return false;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

DocumentWindow* App::WindowOfFile(const FolderItem& file)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        auto* window = qobject_cast<DocumentWindow*>(widget);
        // A closed window waits for its deletion; it shows nothing.
        if (window && window->isVisible() && window->documentFile.sameFileAs(file)) {
            return window;
        }
    }
    return nullptr;
}

FolderItem App::GetDocumentsFolder()
{
    return BrenvikKit::DocumentsFolder();
}

bool App::isAppAlreadyRunning()
{
    if (mInstanceTested) {
        return false;
    }
    mInstanceTested = true;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A lock held by a running copy is never taken over, however old; one that no living
    // process holds is, even an empty one left by a copy killed while it took the lock.
    FileLock::Result result = FileLock::Result::Unavailable;
    instanceMutex = FileLock::Take(folder.isEmpty() ? QString()
                                                    : QDir(folder).filePath(QStringLiteral(
                                                          "org.hourvane.single-instance.lock")),
                                   &result);
    // Only a lock that another copy holds stops the run. When no lock can be made at all (no
    // runtime folder, no permission), the copy runs unguarded rather than not at all; the
    // lock on the data file still keeps a second copy from writing it.
    return result == FileLock::Result::Held;
}

int App::WindowCount()
{
    int count = 0;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (const QWidget* widget : widgets) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip &&
            type != Qt::Desktop) {
            ++count;
        }
    }
    return count;
}

void App::quitWith(const QString& message)
{
    mQuitting = true;
    MessageBox::Show(message);
    Quit::Request(0);
}
