#include "AppTest.h"
#include "app/AboutWindow.h"
#include "app/KXAboutBoxKit.h"
#include "platform/widgets/DesktopServices.h"
#include "support/LockHolder.h"

#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kRunning = "A copy of Hourvane is already running.";
const QString kNoDataFile = "Can't find or create data file.";
const QString kCannotOpen = "The data file could not be opened.";
const QString kBadPreferences = "The preferences file could not be read.  It has been deleted "
                                "and a new one will be created in it's place on next launch.";

// A data file as a new one stands after its first opening: header and settings block.
QByteArray openedDataFile()
{
    return testfile::header() + testfile::block("ExSt", testfile::zeros(512));
}

TEST_F(AppTest, VersionDataAndMenuBar)
{
    EXPECT_EQ(App::instance(), app.get());
    EXPECT_EQ(app->MajorVersion, 1);
    EXPECT_EQ(app->MinorVersion, 8);
    EXPECT_EQ(app->BugVersion, 2);
    EXPECT_EQ(app->StageCode, 3);
    EXPECT_EQ(app->NonReleaseVersion, 5);
    EXPECT_EQ(app->ShortVersion, "1.8.2");
    EXPECT_EQ(app->LongVersion, "Hourvane time cards");
    EXPECT_EQ(app->PackageInfo, app->ShortVersion + " " + app->LongVersion);
    EXPECT_EQ(app->menuBar(), MainMenu::instance());
}

TEST_F(AppTest, FirstRunCreatesTheDataFileAndPreferencesAndShowsTheMainWindow)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    app->RaiseStartupEvents({});

    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("; ").toStdString();
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    const QByteArray data = testfile::read(dataFile());
    ASSERT_EQ(data.size(), 784);
    EXPECT_EQ(testfile::typeAt(data, 0), "Hrvn");
    EXPECT_EQ(testfile::int32At(data, 8), 130);     // format version
    EXPECT_EQ(testfile::int32At(data, 8 + 5), 1);   // week view
    EXPECT_EQ(testfile::typeAt(data, 264), "ExSt"); // settings block
    const QByteArray preferences = testfile::read(preferencesFile());
    ASSERT_EQ(preferences.size(), 1296);
    EXPECT_EQ(preferences.at(272), 1); // the preference, read once and so written

    const QList<MainWindow*> windows = mainWindows();
    ASSERT_EQ(windows.size(), 1);
    MainWindow* window = windows[0];
    EXPECT_EQ(window->windowTitle(), "Hourvane");
    EXPECT_EQ(window->centralWidget()->size(), QSize(560, 650));
    EXPECT_EQ(window->menuBar()->actions().size(), 3);
    EXPECT_TRUE(window->documentFile.sameFileAs(FolderItem(dataFile())));
    ASSERT_TRUE(window->document());
    EXPECT_TRUE(window->document()->getFile().sameFileAs(FolderItem(dataFile())));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST_F(AppTest, PortableFolderBesideTheApplicationHoldsBothFiles)
{
    const QString portable = appFolder() + "/devuser";
    QDir().mkpath(portable);
    app->RaiseStartupEvents({});

    EXPECT_EQ(QFileInfo(portable + "/Documents/Hourvane Data").size(), 784);
    EXPECT_EQ(QFileInfo(portable + "/Preferences/Hourvane Preferences").size(), 1296);
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
    EXPECT_FALSE(QFileInfo::exists(preferencesFile()));
    EXPECT_EQ(mainWindows().size(), 1);
}

// The second copy stops before it opens the preferences: even preferences that it could not
// read stay as the running copy has them.
TEST_F(AppTest, SecondCopyQuitsWithoutTouchingThePreferences)
{
    const auto otherCopy = lockAsAnotherCopy();
    QDir().mkpath(home() + "/.config");
    const QByteArray unreadable("not a block file");
    testfile::write(preferencesFile(), unreadable);

    app->RaiseStartupEvents({});

    EXPECT_EQ(messages.texts, QStringList({kRunning}));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(app->isQuitting());
    EXPECT_EQ(testfile::read(preferencesFile()), unreadable);
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
    EXPECT_TRUE(mainWindows().isEmpty());

    // Nothing the ending run is asked afterwards opens a window or says more.
    app->Event_NewDocument();
    app->Event_OpenDocument(FolderItem(dataFile()));
    app->Event_HandleAppleEvent("aevt", "rapp");
    EXPECT_TRUE(mainWindows().isEmpty());
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(AppTest, OnlyTheFirstSingleInstanceTestCanFindAnotherCopy)
{
    {
        const auto otherCopy = lockAsAnotherCopy();
        EXPECT_TRUE(app->isAppAlreadyRunning());
        EXPECT_FALSE(app->isAppAlreadyRunning());
    }
    // The copy that got the lock keeps it: a later copy finds it running.
    App second;
    EXPECT_FALSE(second.isAppAlreadyRunning());
    App third;
    EXPECT_TRUE(third.isAppAlreadyRunning());
}

// Preferences that cannot be created are reported once; the run goes on with the default.
TEST_F(AppTest, PreferencesThatCannotBeCreatedAreReportedOnce)
{
    // A file where the preferences folder should be.
    QDir().mkpath(home());
    testfile::write(home() + "/.config", "not a folder");

    app->RaiseStartupEvents({});

    EXPECT_EQ(messages.texts,
              QStringList{"Couldn't write to file " + FolderItem(preferencesFile()).NativePath()});
    EXPECT_EQ(quitRequests, 0);
    EXPECT_EQ(mainWindows().size(), 1);
    EXPECT_EQ(testfile::read(dataFile()).size(), 784);
}

TEST_F(AppTest, UnreadablePreferencesEndTheRunBeforeAnyDataFile)
{
    QDir().mkpath(home() + "/.config");
    testfile::write(preferencesFile(), "not a block file");

    app->RaiseStartupEvents({path("a.hvndb")});

    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(messages.texts.last(), kBadPreferences);
    EXPECT_EQ(quitRequests, 1);
    EXPECT_FALSE(QFileInfo::exists(preferencesFile()));
    EXPECT_FALSE(QFileInfo::exists(path("a.hvndb")));
    EXPECT_TRUE(mainWindows().isEmpty());
}

// Each case is a run started with a good data file, the bad one, and another good one: the
// first opens, the bad one ends the run, the last is not opened.
TEST_F(AppTest, DataFileThatCannotBeOpenedEndsTheRun)
{
    const auto bytes = [](const QByteArray& content) {
        return [content](const QString& p) { testfile::write(p, content); };
    };
    const QString bad = FolderItem(path("bad")).NativePath();
    const struct
    {
        const char* what;
        std::function<void(const QString&)> make;
        QStringList messages;
    } cases[] = {
        {"another block type first",
         bytes(testfile::block("Xxxx", testfile::zeros(256))),
         {"Not a valid file.", kCannotOpen}},
        {"header too small",
         bytes(testfile::block("Hrvn", testfile::zeros(8))),
         {"Not a valid file.  Header too small.", kCannotOpen}},
        {"another format version", bytes(testfile::header(120)), {kCannotOpen}},
        // Not files at all: refused at once, by name, without waiting on a FIFO for a writer.
        {"a folder",
         [](const QString& p) { QDir().mkpath(p); },
         {"Couldn't open file " + bad, kCannotOpen}},
        {"a FIFO",
         [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p), 0600), 0); },
         {"Couldn't open file " + bad, kCannotOpen}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAgain();
        testfile::write(path("good"), openedDataFile());
        QDir(path("bad")).removeRecursively();
        QFile::remove(path("bad"));
        c.make(path("bad"));
        const QByteArray before =
            QFileInfo(path("bad")).isFile() ? testfile::read(path("bad")) : "";
        QFile::remove(path("after"));

        app->RaiseStartupEvents({path("good"), path("bad"), path("after")});

        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(quitRequests, 1);
        EXPECT_EQ(mainWindows().size(), 1);
        if (QFileInfo(path("bad")).isFile()) {
            EXPECT_EQ(testfile::read(path("bad")), before);
        }
        EXPECT_FALSE(QFileInfo::exists(path("after")));
    }
}

// One data file reached by two paths is one file to lock: a copy that reaches it through a
// link, with a runtime folder of its own (so no single-instance lock between them), meets the
// lock of the copy that opened it by its own path, and stops there.
TEST_F(AppTest, ASecondCopyReachingTheDataFileThroughALinkIsRefused)
{
    const QString shared = path("shared");
    const QString sharedFile = shared + "/Hourvane Data";
    const QString sharedLock = shared + "/.Hourvane Data.lock";
    const struct
    {
        const char* what;
        std::function<bool()> link;
    } cases[] = {
        {"the data file is a link",
         [&] {
             return QDir().mkpath(home() + "/Documents") && QFile::link(sharedFile, dataFile());
         }},
        {"its folder is a link",
         [&] { return QDir().mkpath(home()) && QFile::link(shared, home() + "/Documents"); }},
        // Another name of the file in a folder of its own: the lock file beside it is not the
        // other copy's, the lock on the file itself is.
        {"the data file is a hard link",
         [&] {
             return QDir().mkpath(home() + "/Documents") &&
                    ::link(QFile::encodeName(sharedFile).constData(),
                           QFile::encodeName(dataFile()).constData()) == 0;
         }},
    };
    const auto listing = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ends its run first: its window, open on the shared file, saves its
        // view state as it closes, and must not write into the file made afresh below.
        startAgain();
        QDir(home()).removeRecursively();
        QFile::remove(home() + "/Documents");
        QDir(shared).removeRecursively();
        QDir().mkpath(shared);
        testfile::write(sharedFile, openedDataFile());
        ASSERT_TRUE(c.link());

        const bool hardLink =
            !QFileInfo(dataFile()).isSymLink() && !QFileInfo(home() + "/Documents").isSymLink();
        {
            // The copy that opened the file by its own path holds its lock file and the file.
            locktest::OtherHolder lockFile(sharedLock, true, 60000);
            locktest::OtherHolder itself(sharedFile, false, 60000);
            ASSERT_TRUE(lockFile.locked());
            ASSERT_TRUE(itself.locked());
            startAgain();

            app->RaiseStartupEvents({});

            EXPECT_EQ(messages.texts, QStringList{kRunning});
            EXPECT_EQ(quitRequests, 1);
            EXPECT_TRUE(mainWindows().isEmpty());
            EXPECT_EQ(testfile::read(sharedFile), openedDataFile());
            if (hardLink) {
                EXPECT_EQ(listing(home() + "/Documents"), QStringList{"Hourvane Data"});
            }
        }

        // Once that copy has ended, this one opens the file, and its lock file stands beside
        // the file itself, where the other path meets it, not beside a symbolic link; a hard
        // link is a name of the file as good as the other, and its lock file stands beside it
        // (the other copy's, left where it was killed, is free).
        startAgain();
        app->RaiseStartupEvents({});
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("; ").toStdString();
        ASSERT_EQ(mainWindows().size(), 1);
        EXPECT_TRUE(QFileInfo(sharedLock).isFile());
        EXPECT_EQ(listing(shared), QStringList({".Hourvane Data.lock", "Hourvane Data"}));
        if (!QFileInfo(home() + "/Documents").isSymLink()) {
            EXPECT_EQ(listing(home() + "/Documents"),
                      hardLink ? QStringList({".Hourvane Data.lock", "Hourvane Data"})
                               : QStringList{"Hourvane Data"});
        }
    }
}

// A symbolic link planted where the single-instance lock goes is not followed, and still
// leaves a lock that keeps a second copy out.
TEST_F(AppTest, ALinkAtTheSingleInstanceLockStillKeepsASecondCopyOut)
{
    const QString planted = path("planted");
    testfile::write(planted, "not to be written\n");
    const QString lock = runtimeFolder() + "/org.hourvane.single-instance.lock";
    ASSERT_TRUE(QFile::link(planted, lock));

    EXPECT_FALSE(app->isAppAlreadyRunning());
    EXPECT_FALSE(QFileInfo(lock).isSymLink());
    EXPECT_EQ(testfile::read(planted), "not to be written\n");
    App second;
    EXPECT_TRUE(second.isAppAlreadyRunning());
}

TEST_F(AppTest, AnEmptyDataFileIsMadeAnew)
{
    // What a first start killed before the rename of its new file leaves: an empty file, and
    // perhaps a temporary file beside it.
    QDir().mkpath(QFileInfo(dataFile()).path());
    testfile::write(dataFile(), QByteArray());
    app->RaiseStartupEvents({});
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(quitRequests, 0);
    ASSERT_EQ(mainWindows().size(), 1);
    EXPECT_EQ(testfile::read(dataFile()).size(), 784);
}

TEST_F(AppTest, NoDataFileOrOneThatCannotBeCreatedEndsTheRun)
{
    testfile::write(path("plain"), "a file, not a folder");
    const struct
    {
        const char* what;
        FolderItem file;
    } cases[] = {
        {"no file", FolderItem()},
        {"its folder cannot be made", FolderItem(path("plain/Hourvane Data"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        app = Startup::NewAppInstance();
        messages.texts.clear();
        quitRequests = 0;

        app->Event_OpenDocument(c.file);

        ASSERT_FALSE(messages.texts.isEmpty());
        EXPECT_EQ(messages.texts.last(), kNoDataFile);
        EXPECT_EQ(quitRequests, 1);
        EXPECT_TRUE(mainWindows().isEmpty());
    }
}

TEST_F(AppTest, EachDataFileOpensOnceInAWindowOfItsOwn)
{
    app->Event_Open();
    QDir().mkpath(path("files"));
    const QString a = path("files/Work.hvndb");
    const QString b = path("files/Home.hvndb");

    app->Event_OpenDocument(FolderItem(a)); // created, then opened
    EXPECT_EQ(QFileInfo(a).size(), 784);
    ASSERT_EQ(mainWindows().size(), 1);
    MainWindow* first = mainWindows()[0];

    app->Event_OpenDocument(FolderItem(b));
    ASSERT_EQ(mainWindows().size(), 2);
    MainWindow* second = mainWindows().at(mainWindows().at(0) == first ? 1 : 0);
    EXPECT_TRUE(second->documentFile.sameFileAs(FolderItem(b)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(second));

    // The same file again, also by another spelling of its path, through a link, by a hard
    // link or with a ".." after a link to a folder inside "files": its window comes to the
    // front; no second window or document.
    QFile::link(a, path("link.hvndb"));
    ::link(QFile::encodeName(a).constData(), QFile::encodeName(path("hard.hvndb")).constData());
    QDir().mkpath(path("files/inner"));
    QFile::link(path("files/inner"), path("inner"));
    for (const QString& same : {a, path("files/../files/Work.hvndb"), path("link.hvndb"),
                                path("hard.hvndb"), path("inner/../Work.hvndb")}) {
        SCOPED_TRACE(same.toStdString());
        const HVNDocumentPtr document = first->document();
        app->Event_OpenDocument(FolderItem(same));
        EXPECT_EQ(mainWindows().size(), 2);
        EXPECT_EQ(first->document(), document);
        EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    }

    // A name that differs only in letter case is another file.
    app->Event_OpenDocument(FolderItem(path("files/work.hvndb")));
    EXPECT_EQ(mainWindows().size(), 3);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(quitRequests, 0);
    EXPECT_FALSE(QFileInfo::exists(path("Work.hvndb")));
}

// A file named on the command line with a ".." after a link to a folder is the file the system
// finds there: the existing one is opened with its entries, and no other file is made where the
// ".." would lead if it were read as text.
TEST_F(AppTest, AFileArgumentIsReadAsTheSystemReadsIt)
{
    const QString real = path("real/Documents/Hourvane Data");
    QDir().mkpath(path("real/Documents"));
    QDir().mkpath(path("user"));
    ASSERT_TRUE(QFile::link(path("real/Documents"), path("user/dl")));
    {
        ASSERT_TRUE(std::make_shared<HVNDocument>()->Create(FolderItem(real)));
        auto doc = std::make_shared<HVNDocument>();
        ASSERT_TRUE(doc->Open(FolderItem(real)));
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(doc->NewTimeCard()->DoCommit());
        }
        doc->Close();
    }
    const QString current = QDir::currentPath();
    const struct
    {
        const char* what;
        QString argument;
    } cases[] = {
        {"absolute", path("user/dl/../Documents/Hourvane Data")},
        {"from the current folder", "user/dl/../Documents/Hourvane Data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAgain();
        ASSERT_TRUE(QDir::setCurrent(path("")));
        app->RaiseStartupEvents({c.argument});
        QDir::setCurrent(current);

        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("; ").toStdString();
        EXPECT_EQ(quitRequests, 0);
        ASSERT_EQ(mainWindows().size(), 1);
        const HVNDocumentPtr document = mainWindows()[0]->document();
        ASSERT_TRUE(document);
        EXPECT_EQ(document->getFile().NativePath(), FolderItem(real).NativePath());
        EXPECT_EQ(document->TableOf("TIME")->blocks.Count(), 20u);
        EXPECT_FALSE(QFileInfo::exists(path("user/Documents")));
    }
}

TEST_F(AppTest, CheckForOpenFileSkipsClosedWindows)
{
    app->Event_Open();
    app->Event_OpenDocument(FolderItem(dataFile()));
    ASSERT_EQ(mainWindows().size(), 1);
    EXPECT_TRUE(app->CheckForOpenFile(FolderItem(dataFile())));
    EXPECT_FALSE(app->CheckForOpenFile(FolderItem(path("other"))));

    QPointer<MainWindow> window = mainWindows()[0];
    window->close(); // deleted later
    ASSERT_TRUE(window);
    EXPECT_FALSE(app->CheckForOpenFile(FolderItem(dataFile())));
    app->Event_OpenDocument(FolderItem(dataFile()));
    EXPECT_EQ(mainWindows().size(), 1);
}

TEST_F(AppTest, ReopenEventOpensTheDataFileOnlyWhileNoWindowIsOpen)
{
    const struct
    {
        const char* eventClass;
        const char* eventID;
        const char* openWindow; // "", "main", "about" or "help"
        int mainWindowsAfter;
    } cases[] = {
        {"aevt", "rapp", "", 1},     {"aevt", "rapp", "main", 1}, {"aevt", "rapp", "about", 0},
        {"aevt", "rapp", "help", 0}, {"aevt", "odoc", "", 0},     {"misc", "rapp", "", 0},
        {"AEVT", "RAPP", "", 0},
    };
    app->Event_Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QString("%1 %2 with %3").arg(c.eventClass, c.eventID, c.openWindow).toStdString());
        closeAllWindows();
        ASSERT_EQ(App::WindowCount(), 0);
        if (QString(c.openWindow) == "main") {
            app->Event_NewDocument();
        } else if (QString(c.openWindow) == "about") {
            app->AppleAbout_Action();
        } else if (QString(c.openWindow) == "help") {
            app->HelpHourvaneHelp_Action();
        }
        EXPECT_FALSE(app->Event_HandleAppleEvent(c.eventClass, c.eventID));
        EXPECT_EQ(mainWindows().size(), c.mainWindowsAfter);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(AppTest, ClosingTheMainWindowClosesItsDocument)
{
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    QPointer<MainWindow> window = mainWindows()[0];
    const HVNDocumentPtr document = window->document();
    ASSERT_TRUE(document->Header);

    window->close();
    EXPECT_FALSE(document->Header); // closed
    EXPECT_FALSE(window->document());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(testfile::read(dataFile()).size(), 784);
}

// Quitting closes every window first, so each main window closes its document as it closes.
TEST_F(AppTest, QuitClosesEveryWindowFirst)
{
    app->RaiseStartupEvents({path("one"), path("two")});
    app->AppleAbout_Action();
    QList<HVNDocumentPtr> documents;
    for (MainWindow* w : mainWindows()) {
        documents << w->document();
    }
    ASSERT_EQ(documents.size(), 2);

    quitApplication(0);
    // Leave the event loop's exit unsent: this test runs no loop of its own.
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);

    EXPECT_EQ(App::WindowCount(), 0);
    EXPECT_EQ(KXAboutBoxKit::KXAboutBoxWindow(), nullptr);
    for (const HVNDocumentPtr& d : documents) {
        EXPECT_FALSE(d->Header);
    }
}

} // namespace
