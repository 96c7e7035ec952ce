/*
 * GoogleTest checks of the file doctor window. Each fixture test gets a new, shown window over the
 * data file that DataFileTest provides. "Choose..." is answered through a seam that replaces the
 * open dialog, and "Quick Repair" is driven by clicks. Results are checked three ways: by the
 * file's bytes, by the entries a separate document reads back, and by the fixture's recorded
 * messages. The cases cover layout, choosing a file, settings-block repair, salvaging damaged
 * files with a backup copy, refused files, and File Close.
 */
#include "dialogs/FileDoctorWindow.h"
#include "platform/FileDialogs.h"
#include "support/DataFileTest.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testfile;

namespace {

// The window is held in a QPointer, so a window that deletes itself leaves it null and the
// destructor skips the close.
class FileDoctorTest : public DataFileTest
{
protected:
    FileDoctorTest()
    {
        window = new FileDoctorWindow();
        window->show();
    }
    ~FileDoctorTest() override
    {
        if (window) {
            window->close();
        }
        // Flushes any deletion that closing queued, so no window outlives its test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Choose...", answered with the file (or a cancel).
    void choose(const std::optional<FolderItem>& file)
    {
        // The seam replaces the open dialog only while this call runs; the lambda refers to
        // `file`, which lives until the click returns.
        ScopedSeam<FileDialogs::OpenService> dialog(
            [&](const FileDialogs::OpenRequest&) { return file; });
        QTest::mouseClick(window->SelectFileButton(), Qt::LeftButton);
    }
    void quickRepair() { QTest::mouseClick(window->PushButton1(), Qt::LeftButton); }

    // A data file with a settings block and three entries, closed.
    QList<int64_t> makeFileWithEntries()
    {
        const HVNDocumentPtr doc = open();
        QList<int64_t> ids;
        for (int day = 1; day <= 3; ++day) {
            ids << storedEntry(*doc, 1000, Date(2024, 3, day, 9, 0, 0),
                               Date(2024, 3, day, 17, 0, 0))
                       ->ID();
        }
        doc->Close();
        return ids;
    }
    // The entries a new document reads from the file.
    QList<int64_t> entriesRead(bool whole = true)
    {
        auto doc = std::make_shared<HVNDocument>();
        EXPECT_TRUE(doc->Open(file()));
        // -1 means no damage was found; with whole false the read must instead report damage.
        EXPECT_EQ(doc->damageOffset() == -1, whole);
        QList<int64_t> ids;
        // With no "TIME" table the list stays empty; otherwise ids come in the table's order,
        // which the tests compare against stored order.
        if (BlockTablePtr table = doc->TableOf("TIME")) {
            table->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr&) { ids << id; });
        }
        doc->Close();
        return ids;
    }

    QPointer<FileDoctorWindow> window;
};

TEST_F(FileDoctorTest, Layout)
{
    EXPECT_EQ(window->windowTitle(), "Hourvane File Doctor");
    EXPECT_EQ(window->centralWidget()->size(), QSize(600, 400));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const struct
    {
        const char* name;
        QWidget* control;
        QRect geometry;
        const char* text;
    } controls[] = {
        {"SelectFileButton", window->SelectFileButton(), {500, 14, 80, 20}, "Choose..."},
        {"FilePathLabel", window->FilePathLabel(), {20, 14, 468, 20}, "no file selected"},
        {"PushButton1", window->PushButton1(), {20, 46, 141, 20}, "Quick Repair"},
    };
    // Controls keep their place when the window is made larger.
    for (const QSize size : {QSize(600, 400), QSize(900, 700)}) {
        // Adds the frame's extra height (window minus content area) so the content area becomes
        // exactly `size`: first 600 x 400, then 900 x 700.
        window->resize(size.width(),
                       size.height() + window->height() - window->centralWidget()->height());
        for (const auto& c : controls) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.control->geometry(), c.geometry);
            if (auto* label = qobject_cast<QLabel*>(c.control)) {
                EXPECT_EQ(label->text(), c.text);
            } else {
                // Every control in the table that is not a label is a push button.
                EXPECT_EQ(static_cast<QPushButton*>(c.control)->text(), c.text);
            }
        }
    }
    // Nothing to repair before a file is chosen.
    EXPECT_FALSE(window->PushButton1()->isEnabled());
}

TEST(FileDoctorWindow, TheMenuBarTakesNoRoomFromTheControls)
{
    // The application attaches its menu bar after making the window: the window grows by the
    // bar, the content area below it stays 600 x 400, and the controls stand where they are
    // placed from its top.
    auto* window = new FileDoctorWindow();
    auto* bar = new QMenuBar(window);
    bar->addMenu(QStringLiteral("File"));
    window->setMenuBar(bar);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->centralWidget()->size(), QSize(600, 400));
    EXPECT_GT(bar->height(), 0);
    // The bar adds its own height on top of the 400-pixel content area.
    EXPECT_EQ(window->height(), 400 + bar->height());
    EXPECT_EQ(window->centralWidget()->y(), bar->height());
    EXPECT_EQ(window->SelectFileButton()->mapTo(window, QPoint(0, 0)),
              QPoint(500, bar->height() + 14));
    EXPECT_EQ(window->PushButton1()->mapTo(window, QPoint(0, 0)), QPoint(20, bar->height() + 46));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FileDoctorTest, ChoosingAndCancellingAFile)
{
    makeFileWithEntries();
    choose(file());
    EXPECT_EQ(window->FilePathLabel()->text(), path());
    EXPECT_TRUE(window->PushButton1()->isEnabled());
    // A cancel clears the previous choice rather than keeping it.
    choose(std::nullopt);
    EXPECT_EQ(window->FilePathLabel()->text(), "no file selected");
    EXPECT_FALSE(window->selectedFile);
    EXPECT_FALSE(window->PushButton1()->isEnabled());

    // A path too long for the label is shortened in its middle; the tip holds all of it.
    const QString deep = dir.path() + "/" + QString("folder/").repeated(30) + "Hourvane Data";
    choose(FolderItem(deep));
    EXPECT_EQ(window->FilePathLabel()->toolTip(), deep);
    // 0x2026 is the ellipsis; the end of the path stays readable.
    EXPECT_TRUE(window->FilePathLabel()->text().contains(QChar(0x2026)));
    EXPECT_TRUE(window->FilePathLabel()->text().endsWith("Hourvane Data"));
}

TEST_F(FileDoctorTest, QuickRepairOfTheSettingsBlocks)
{
    const QByteArray settings = block("ExSt", zeros(512));
    const QByteArray entry = block("TIME", idPayload(1000, 64));
    const struct
    {
        const char* what;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"healthy", header() + settings + entry, header() + settings + entry},
        {"two settings blocks", header() + settings + entry + settings,
         header() + settings + entry + block("FREE", zeros(512))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(path(), c.before);
        choose(file());
        quickRepair();
        EXPECT_EQ(read(path()), c.after);
        // Pressed again, it finds nothing more to do.
        quickRepair();
        EXPECT_EQ(read(path()), c.after);
        EXPECT_TRUE(messages.texts.isEmpty());
        // The repair's document is closed: nothing holds the file.
        ASSERT_TRUE(window->databaseDocument);
        // The repair's document stays in repair mode with no header loaded, showing the file was
        // released.
        EXPECT_FALSE(window->databaseDocument->Header);
        EXPECT_TRUE(window->databaseDocument->repairMode);
    }

    // A file without a settings block gets one, written at its end.
    write(path(), header() + entry);
    // No new choice is needed: the file chosen in the loop is still selected.
    quickRepair();
    const QByteArray repaired = read(path());
    EXPECT_EQ(repaired.left(264 + 72), header() + entry);
    // The new block starts at 336, just past the header and the entry (264 + 72 bytes); its length
    // word reads 520.
    EXPECT_EQ(int32At(repaired, 264 + 72), 520);
    EXPECT_EQ(typeAt(repaired, 264 + 72), "ExSt");
    EXPECT_EQ(repaired.size(), 264 + 72 + 520);
    quickRepair();
    EXPECT_EQ(read(path()), repaired);
}

TEST_F(FileDoctorTest, QuickRepairOfADamagedFileKeepsEveryReadableEntryAndACopy)
{
    const QList<int64_t> stored = makeFileWithEntries();
    const QByteArray whole = bytes();
    // Where the second entry starts: after the header, the settings block and the first entry.
    int64_t second = 0;
    // Walks the blocks by the length word each one begins with, and records where the second
    // "TIME" block starts.
    for (int64_t at = 0, entries = 0; at < whole.size(); at += int32At(whole, at)) {
        if (typeAt(whole, at) == "TIME" && ++entries == 2) {
            second = at;
        }
    }
    ASSERT_GT(second, 0);
    QByteArray badLength = whole;
    // Overwrites one byte of that block's length word, so reading can no longer step from it to
    // the next block.
    badLength[static_cast<qsizetype>(second) + 2] = '\x7f';
    const struct
    {
        const char* what;
        QByteArray damaged;
        QList<int64_t> readable;
    } cases[] = {
        {"the file ends inside a block that was being written",
         whole + block("TIME", idPayload(1003, 64)).left(30), stored},
        {"an entry's length word in the middle is damaged", badLength, {stored[0], stored[2]}},
    };
    const QString copy = dir.path() + "/~Hourvane Data";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(copy);
        messages.texts.clear();
        write(path(), c.damaged);
        // Before the repair, a fresh document already reports damage and reads exactly the entries
        // listed as readable.
        EXPECT_EQ(entriesRead(false), c.readable);

        choose(file());
        quickRepair();
        // Every readable entry is kept, also those after the damage, and nothing is cut.
        EXPECT_EQ(entriesRead(), c.readable);
        // The repaired file keeps the damaged file's size, and the copy beside it holds the
        // damaged bytes unchanged.
        EXPECT_EQ(bytes().size(), c.damaged.size());
        EXPECT_EQ(read(copy), c.damaged);
        ASSERT_EQ(messages.texts.size(), 1);
        // Exactly one message, naming the copy, tells the user where the original went.
        EXPECT_TRUE(messages.texts[0].contains(copy));
    }
}

TEST_F(FileDoctorTest, FilesThatAreNotRepaired)
{
    makeFileWithEntries();
    const QByteArray dataFile = bytes();
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool inUse;
        QString message;
        bool heldElsewhere = false; // open in another copy of the program
    } cases[] = {
        {"a text file", "Just some text, long enough to be read as a length word.", false,
         "Not a valid file.  Header too small."},
        {"another kind of block file", QByteArray(header()).replace(4, 4, "Othr"), false,
         "Not a valid file."},
        {"another version", header(100) + block("ExSt", zeros(512)), false,
         "The file " + path() + " was made by another version of Hourvane. It was not changed."},
        {"open in a window", dataFile + block("TIME", idPayload(1003, 64)).left(30), true,
         "The file " + path() +
             " is open in a window of Hourvane. Close that window, then repair the file."},
        {"open in another copy", dataFile + block("TIME", idPayload(1003, 64)).left(30), false,
         "The data file is open in another copy of Hourvane.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        write(path(), c.bytes);
        // Stands in for the application's check of open windows: only the "open in a window" case
        // reports the chosen file as in use.
        window->FileInUse = [&](const FolderItem& f) { return c.inUse && f.sameFileAs(file()); };
        HVNDocumentPtr holder;
        if (c.heldElsewhere) {
            holder = std::make_shared<HVNDocument>();
            // A second document holds the file open during the repair, as another running copy of
            // the program would.
            ASSERT_TRUE(holder->Open(file()));
        }
        choose(file());
        quickRepair();
        if (holder) {
            holder->Close();
        }
        EXPECT_EQ(messages.texts, QStringList{c.message});
        EXPECT_EQ(read(path()), c.bytes);
        // A refused file gets no backup copy.
        EXPECT_FALSE(QFile::exists(dir.path() + "/~Hourvane Data"));
    }

    // A chosen file that has gone since is reported and not made again.
    messages.texts.clear();
    // The file chosen in the loop is still selected, so Quick Repair tries to open a file that no
    // longer exists.
    window->FileInUse = nullptr;
    QFile::remove(path());
    quickRepair();
    EXPECT_EQ(messages.texts, QStringList{"Couldn't open file " + path()});
    // The missing file is only reported; it is not created again.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(FileDoctorTest, FileCloseClosesTheWindow)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The window's own deletion is deferred, so the QPointer becomes null only once posted
    // deletions are flushed.
    EXPECT_TRUE(window->FileClose_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

} // namespace
