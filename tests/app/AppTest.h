#pragma once

// A fixture for tests of the application shell: a new user's empty home folder, a runtime
// folder of its own (for the single-instance lock), the application lying in a folder of its
// own, messages, quit requests and opened web pages captured, and the application object made
// as start-up makes it.

#include "app/App.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "documents/UserDefaults.h"
#include "platform/BrenvikKit.h"
#include "platform/SystemServices.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class AppTest : public ::testing::Test
{
protected:
    AppTest()
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            mSavedEnvironment.append({name, qgetenv(name)});
        }
        qputenv("HOME", home().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("XDG_RUNTIME_DIR", mRuntime.path().toUtf8());
        QDir().mkpath(appFolder());
        BrenvikKit::setApplicationFolder(FolderItem(appFolder()));
        UserDefaults::ResetForNewRun();
        app = Startup::NewAppInstance();
        Startup::ApplicationAddMenuHandlers(*app);
    }

    ~AppTest() override
    {
        closeAllWindows();
        app.reset();
        UserDefaults::ResetForNewRun();
        BrenvikKit::setApplicationFolder(FolderItem());
        for (const auto& [name, value] : mSavedEnvironment) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }

    QString home() const { return mRoot.path() + "/home"; }
    QString appFolder() const { return mRoot.path() + "/bin"; }
    QString dataFile() const { return home() + "/Documents/Hourvane Data"; }
    QString preferencesFile() const { return home() + "/.config/Hourvane Preferences"; }
    QString runtimeFolder() const { return mRuntime.path(); }
    // A file in a folder of the test's own.
    QString path(const QString& name) const { return mRoot.path() + "/" + name; }

    // The open main windows.
    static QList<MainWindow*> mainWindows()
    {
        QList<MainWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<MainWindow*>(w); main && main->isVisible()) {
                found << main;
            }
        }
        return found;
    }

    // Closes every window as quitting does, and deletes them.
    static void closeAllWindows()
    {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Ends the run's application object and makes the next one, as a new start of the program
    // does; messages and quit requests are counted afresh.
    void startAgain()
    {
        closeAllWindows();
        app.reset();
        UserDefaults::ResetForNewRun();
        app = Startup::NewAppInstance();
        messages.texts.clear();
        quitRequests = 0;
    }

    // Holds the single-instance lock as another running copy would.
    std::unique_ptr<QLockFile> lockAsAnotherCopy() const
    {
        auto lock =
            std::make_unique<QLockFile>(runtimeFolder() + "/org.hourvane.single-instance.lock");
        EXPECT_TRUE(lock->tryLock(0));
        return lock;
    }

    MessageCapture messages;
    int quitRequests = 0;
    QStringList openedPages;
    ScopedSeam<Quit::Service> quitSeam{[this](int code) {
        EXPECT_EQ(code, 0);
        ++quitRequests;
    }};
    ScopedSeam<OpenURL::Service> urlSeam{[this](const QString& url) { openedPages << url; }};
    std::unique_ptr<App> app;

private:
    QTemporaryDir mRoot;
    QTemporaryDir mRuntime;
    QList<std::pair<const char*, QByteArray>> mSavedEnvironment;
};
