/*
 * Tests of the Help menu's two commands on a started application: "Hourvane Help" and the File
 * Doctor. Each test raises the start-up events so that one main window shows, then works the menu,
 * keys or a window's buttons and checks the visible windows, the captured messages and the data
 * file's bytes.
 */
#include "AppTest.h"
#include "dialogs/FileDoctorWindow.h"
#include "help/HelpBook.h"
#include "help/HelpWindow.h"
#include "platform/FileDialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace {

class HelpMenuTest : public AppTest
{
protected:
    // HelpBook is reset when each test starts and again when it ends, as AppTest does with the
    // user defaults.
    HelpMenuTest() { HelpBook::ResetForNewRun(); }
    ~HelpMenuTest() override { HelpBook::ResetForNewRun(); }

    // Only visible windows count, so a File Doctor that has been closed but not yet deleted is not
    // found; the list follows the order of QApplication::topLevelWidgets().
    static QList<FileDoctorWindow*> doctors()
    {
        QList<FileDoctorWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* doctor = qobject_cast<FileDoctorWindow*>(w); doctor && doctor->isVisible()) {
                found << doctor;
            }
        }
        return found;
    }
};

TEST_F(HelpMenuTest, HourvaneHelpShowsTheOneHelpWindowInFront)
{
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    MainWindow* main = mainWindows()[0];
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    // Ctrl+? goes to the active main window; HelpWindow::Existing() then gives the one help window
    // that it made.
    QTest::keyClick(main, Qt::Key_Question, Qt::ControlModifier);
    QPointer<HelpWindow> help = HelpWindow::Existing();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(help));

    // Asked again from the main window, the same window comes to the front.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Refresh brings the menu items' enabling up to date before the item is triggered.
    MainMenu::instance()->Refresh();
    MainMenu::instance()->Child("HelpHourvaneHelp")->trigger();
    // The same pointer shows that no second help window was made.
    EXPECT_EQ(HelpWindow::Existing(), help.data());
    EXPECT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(HelpMenuTest, FileDoctorOpensANewWindowEachTime)
{
    app->RaiseStartupEvents({});
    MainMenu* bar = MainMenu::instance();
    // Each trigger adds a window: one after the first pass, two after the second.
    for (int opened = 1; opened <= 2; ++opened) {
        bar->Refresh();
        bar->Child("HelpFileDoctor")->trigger();
        ASSERT_EQ(doctors().size(), opened);
    }
    for (FileDoctorWindow* doctor : doctors()) {
        EXPECT_EQ(doctor->menuBar()->actions().size(), 3);
        EXPECT_EQ(doctor->FilePathLabel()->text(), "no file selected");
    }
    // Ctrl+W closes the File Doctor in front, and only it.
    QPointer<FileDoctorWindow> front = doctors().last();
    front->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    // The deferred deletes are flushed so that the QPointer is cleared if Ctrl+W deleted the
    // window.
    QTest::keyClick(front, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(front);
    EXPECT_EQ(doctors().size(), 1);
    EXPECT_EQ(mainWindows().size(), 1);
}

// The File Doctor does not repair the file a main window has open; once that window has
// closed it does, and the file opens again afterwards.
TEST_F(HelpMenuTest, FileDoctorLeavesTheFileOfAMainWindowAlone)
{
    app->RaiseStartupEvents({});
    ASSERT_EQ(mainWindows().size(), 1);
    QPointer<MainWindow> main = mainWindows()[0];
    // The window's settings block and a second one that a repair would free.
    testfile::write(dataFile(),
                    testfile::read(dataFile()) + testfile::block("ExSt", testfile::zeros(512)));
    const QByteArray before = testfile::read(dataFile());

    ASSERT_TRUE(app->HelpFileDoctor_Action());
    QPointer<FileDoctorWindow> doctor = doctors().value(0);
    ASSERT_TRUE(doctor);
    // The open-file chooser answers with the data file, so "Select File" picks it without showing
    // a dialog.
    ScopedSeam<FileDialogs::OpenService> chooser(
        [this](const FileDialogs::OpenRequest&) { return std::optional(FolderItem(dataFile())); });
    QTest::mouseClick(doctor->SelectFileButton(), Qt::LeftButton);
    QTest::mouseClick(doctor->PushButton1(), Qt::LeftButton);
    EXPECT_EQ(messages.texts,
              QStringList{"The file " + FolderItem(dataFile()).NativePath() +
                          " is open in a window of Hourvane. Close that window, then repair "
                          "the file."});
    // The refused repair left every byte of the file as it was.
    EXPECT_EQ(testfile::read(dataFile()), before);

    messages.texts.clear();
    // The main window is closed and its deletion flushed, so that nothing in the program holds the
    // file any more.
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(main);
    const QByteArray closed = testfile::read(dataFile());
    QTest::mouseClick(doctor->PushButton1(), Qt::LeftButton);
    EXPECT_TRUE(messages.texts.isEmpty());
    const QByteArray repaired = testfile::read(dataFile());
    // The repair keeps the file's size. The block appended at the end starts 520 bytes before it
    // (512 bytes of zeros and 8 more), and that block is now marked FREE.
    EXPECT_EQ(repaired.size(), closed.size());
    EXPECT_EQ(testfile::typeAt(repaired, repaired.size() - 520), "FREE");

    // The repaired file opens again in one main window without a message.
    app->Event_OpenDocument(FolderItem(dataFile()));
    EXPECT_EQ(mainWindows().size(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
}

} // namespace
