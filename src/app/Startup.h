#pragma once

#include <memory>

class App;
class QApplication;

// The steps from the start of the process to the event loop.
class Startup
{
public:
    // Runs the program in the framework's application object `qapp`: sets the program's
    // names, installs the desktop behind the platform's seams, declares the file types, makes
    // the application object with its menu bar and handlers, raises the start-up events with
    // the files named on the command line, and runs the event loop. Answers the exit code.
    static int Main(QApplication& qapp);

    // Makes the application object: its version data, then the shared menu bar.
    static std::unique_ptr<App> NewAppInstance();
    // Binds the application object's menu handlers to their item names.
    static void ApplicationAddMenuHandlers(App& app);
};
