/*
 * Sets up the Qt application and runs it. Main names the program, installs the desktop services
 * and quit-signal handling, declares the file types, then builds the App with its version data,
 * menu bar and menu handlers. The command-line files are handed to the App through a queued call,
 * and control stays in the event loop until it ends.
 */
#include "app/Startup.h"

#include "app/App.h"
#include "app/BundlePictures.h"
#include "app/MainMenu.h"
#include "platform/FileTypes.h"
#include "platform/QuitSignals.h"
#include "platform/widgets/DesktopServices.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int Startup::Main(QApplication& qapp)
{
    QApplication::setApplicationName(QStringLiteral("Hourvane"));
    QApplication::setApplicationVersion(QStringLiteral("1.8.2"));
    QGuiApplication::setDesktopFileName(QStringLiteral("hourvane"));
    // Automatic quit comes on with the application's Open event.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installDesktopServices();
    // The desktop's requests to end the program (log-out, Ctrl+C in a terminal) quit it as the
    // Quit command does, so every window saves its view state first.
    QuitSignals::Install();

    FileTypes::_Initialize();
    // The App lives in Main's scope until exec returns, so the raw pointers captured by the menu
    // handlers stay valid for the whole event loop.
    const std::unique_ptr<App> app = NewAppInstance();
    ApplicationAddMenuHandlers(*app);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(BundlePictures::HVNIconPic())));

    // Every argument is a file to open; there are no options.
    const QStringList files = QCoreApplication::arguments().mid(1);
    App* application = app.get();
    // Queued so that RaiseStartupEvents runs only once exec has started the event loop. With
    // `application` as the context object, the call is dropped if the App is destroyed first.
    QMetaObject::invokeMethod(
        application, [application, files] { application->RaiseStartupEvents(files); },
        Qt::QueuedConnection);
    return qapp.exec();
}

std::unique_ptr<App> Startup::NewAppInstance()
{
    auto app = std::make_unique<App>();
    app->MajorVersion = 1;
    app->MinorVersion = 8;
    app->BugVersion = 2;
    app->StageCode = 3;
    app->NonReleaseVersion = 5;
    app->ShortVersion = QStringLiteral("1.8.2");
    app->LongVersion = QStringLiteral("Hourvane time cards");
    // For example, "1.8.2" and "Hourvane time cards" join into "1.8.2 Hourvane time cards".
    app->PackageInfo = app->ShortVersion + QLatin1Char(' ') + app->LongVersion;
    app->setMenuBar(MainMenu::instance());
    return app;
}

void Startup::ApplicationAddMenuHandlers(App& app)
{
    // Each handler captures the App by raw pointer and answers what its action answers.
    MenuHandlers& menus = MenuHandlers::Of(&app);
    App* a = &app;
    menus.AddMenuHandler(QStringLiteral("AppleAbout"), [a] { return a->AppleAbout_Action(); });
    menus.AddMenuHandler(QStringLiteral("HelpHourvaneHelp"),
                         [a] { return a->HelpHourvaneHelp_Action(); });
    menus.AddMenuHandler(QStringLiteral("HelpFileDoctor"),
                         [a] { return a->HelpFileDoctor_Action(); });
    menus.AddMenuHandler(QStringLiteral("HelpProvideFeedback"),
                         [a] { return a->HelpProvideFeedback_Action(); });
    menus.AddMenuHandler(QStringLiteral("HelpVisitBrenvikSoftware"),
                         [a] { return a->HelpVisitBrenvikSoftware_Action(); });
    // The enabling pass is forwarded to the App, which decides each item's state.
    menus.EnableMenuItems = [a](const MenuEnabler& enable) { a->Event_EnableMenuItems(enable); };
}
