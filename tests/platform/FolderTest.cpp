/*
 * Runs FolderItem, BinaryStream and BrenvikKit against real temporary folders, links, hard links
 * and FIFOs. FolderItem tests check how a given path is normalised and when two items name one
 * file. BinaryStream tests cover open modes, positioned writes, truncation, refusal of anything
 * but regular files, and identity shared across names. BrenvikKit tests change HOME and the
 * application folder, which outlive a single test, and put them back at the end.
 */
#include "platform/BinaryStream.h"
#include "platform/BrenvikKit.h"
#include "platform/FolderItem.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FolderItem, NamesPathsAndSameness)
{
    QTemporaryDir dir;
    const FolderItem folder(dir.path());
    const FolderItem file = folder.Child("Hourvane Data");
    EXPECT_EQ(file.Name(), "Hourvane Data");
    EXPECT_EQ(file.Parent().NativePath(), folder.NativePath());
    EXPECT_FALSE(file.Exists());
    const FolderItem upper = folder.Child("HOURVANE DATA");
    EXPECT_FALSE(file.sameFileAs(upper)); // letter case counts
    // "sub" does not exist, so the ".." after it is taken by text alone and the path collapses to
    // the folder's own "Hourvane Data".
    EXPECT_TRUE(file.sameFileAs(FolderItem(dir.path() + "/sub/../Hourvane Data")));
    EXPECT_TRUE(folder.Child("a/b/c").CreateAsFolder());
    EXPECT_TRUE(folder.Child("a/b/c").isFolder());
    // The link is made before its target exists and dangles until the stream below creates the
    // file.
    QFile::link(file.NativePath(), dir.path() + "/link");
    auto s = BinaryStream::Open(file, BinaryStream::Mode::CreateNew);
    ASSERT_TRUE(s);
    s->Close();
    EXPECT_TRUE(file.sameFileAs(folder.Child("link")));
}

// A ".." after a symbolic link to a folder leads where the system goes: to the parent of the
// link's target. Elsewhere a path reads as before, its links kept as written.
TEST(FolderItem, PathsMeanWhatTheyMeanToTheSystem)
{
    QTemporaryDir dir;
    // The canonical root is used because paths found by following a link come back through the
    // link's target, so expectations built from a non-canonical root would not match.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir().mkpath(root + "/real/Documents/sub"));
    ASSERT_TRUE(QDir().mkpath(root + "/user/plain"));
    testfile::write(root + "/real/Documents/Hourvane Data", "entries");
    ASSERT_TRUE(QFile::link(root + "/real/Documents", root + "/user/dl"));
    // A relative target is read from the link's own folder: /user plus "../real/Documents" gives
    // /real/Documents.
    ASSERT_TRUE(QFile::link("../real/Documents", root + "/user/relative"));
    // A link to a link: ".." after it goes to the parent of the final target, /real.
    ASSERT_TRUE(QFile::link(root + "/user/dl", root + "/user/chain"));
    const struct
    {
        const char* given;
        const char* path;
    } cases[] = {
        {"/user/dl/../Documents/Hourvane Data", "/real/Documents/Hourvane Data"},
        {"/user/relative/../Documents/Hourvane Data", "/real/Documents/Hourvane Data"},
        {"/user/chain/./../Documents//Hourvane Data", "/real/Documents/Hourvane Data"},
        {"/user/dl/../../user/x", "/user/x"},
        {"/user/dl/..", "/real"},
        // No link before the "..": as before, and links elsewhere stay in the path.
        {"/user/plain/../Documents/Hourvane Data", "/user/Documents/Hourvane Data"},
        {"/user/dl/sub/../Hourvane Data", "/user/dl/Hourvane Data"},
        {"/user/missing/../x", "/user/x"},
        {"/user/dl/Hourvane Data", "/user/dl/Hourvane Data"},
        {"/user/./plain/", "/user/plain"},
    };
    // Worked case: "/user/dl/../../user/x" follows dl to /real/Documents, the first ".." gives
    // /real, the second gives the root, and the result is /user/x. In "/user/dl/sub/../Hourvane
    // Data" the ".." follows "sub", which is no link, so dl stays in the path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const FolderItem item(root + c.given);
        EXPECT_EQ(item.NativePath(), root + c.path);
        // Besides matching text, the normalised path and the expected one must name the same file.
        EXPECT_TRUE(item.sameFileAs(FolderItem(root + c.path)));
    }
    // A ".." at the root stays at the root.
    EXPECT_EQ(FolderItem("/..").NativePath(), "/");

    // Relative paths, children and parents are read the same way.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root + "/user"));
    const FolderItem relative("dl/../Documents/Hourvane Data");
    // The current folder is put back before the check below, so the relative path must already be
    // resolved when the item is built.
    QDir::setCurrent(current);
    EXPECT_EQ(relative.NativePath(), root + "/real/Documents/Hourvane Data");
    // Child reads its argument by the same rule, so "../Documents" after the link dl lands in
    // /real/Documents.
    EXPECT_EQ(FolderItem(root + "/user/dl").Child("../Documents").NativePath(),
              root + "/real/Documents");
    EXPECT_EQ(FolderItem(root + "/user/dl/../Documents/Hourvane Data").Parent().NativePath(),
              root + "/real/Documents");
    EXPECT_EQ(FolderItem(root + "/user/dl/../Documents/Hourvane Data").WriteTarget()->NativePath(),
              root + "/real/Documents/Hourvane Data");
    // None of these calls creates the folder that a purely textual reading would have named.
    EXPECT_FALSE(QFileInfo::exists(root + "/user/Documents"));
}

// One file under every name: a link, a hard link, a file still to be made in a linked folder.
TEST(FolderItem, OneFileUnderEveryName)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + "/real");
    testfile::write(root + "/real/f", "bytes");
    ASSERT_EQ(::link(QFile::encodeName(root + "/real/f").constData(),
                     QFile::encodeName(root + "/hard").constData()),
              0);
    ASSERT_TRUE(QFile::link(root + "/real", root + "/dl"));
    testfile::write(root + "/other", "bytes");
    const struct
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"/real/f", "/hard", true},
        {"/real/f", "/dl/f", true},
        {"/real/missing", "/dl/missing", true},
        {"/real/f", "/other", false},
        {"/real/f", "/real/F", false},
        {"/real/missing", "/real/f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        // "/real/missing" and "/dl/missing" count as one file although neither exists, because the
        // linked folder resolves to the same place; a different name or letter case is never the
        // same.
        EXPECT_EQ(FolderItem(root + c.a).sameFileAs(FolderItem(root + c.b)), c.same);
    }
}

TEST(BinaryStream, ModesAndPositionedWrites)
{
    QTemporaryDir dir;
    const FolderItem file(dir.path() + "/f");
    EXPECT_FALSE(BinaryStream::Open(file, BinaryStream::Mode::Read));
    // Neither Read nor ReadWrite creates a missing file; only CreateNew does.
    EXPECT_FALSE(BinaryStream::Open(file, BinaryStream::Mode::ReadWrite)); // never creates
    {
        auto s = BinaryStream::Open(file, BinaryStream::Mode::CreateNew);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->Write("hello world"));
        EXPECT_TRUE(s->Close());
    }
    EXPECT_FALSE(BinaryStream::Open(file, BinaryStream::Mode::CreateNew)); // never overwrites
    {
        auto s = BinaryStream::Open(file, BinaryStream::Mode::ReadWrite);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->setPosition(6));
        EXPECT_TRUE(s->Write("WORLD"));
        EXPECT_TRUE(s->Sync());
        // Worked bytes: "hello world" is 11 bytes; "WORLD" written at offset 6 gives "hello
        // WORLD", and truncating to 9 leaves "hello WOR".
        EXPECT_TRUE(s->Truncate(9));
        EXPECT_TRUE(s->Close());
    }
    auto r = BinaryStream::Open(file, BinaryStream::Mode::Read);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ReadAll(), "hello WOR");
    EXPECT_FALSE(r->setPosition(-1));
    // A failed seek also leaves the stream in a failed state.
    EXPECT_FALSE(r->ok());
    // A folder is refused even in Read mode.
    EXPECT_FALSE(BinaryStream::Open(FolderItem(dir.path()), BinaryStream::Mode::Read));
}

TEST(BinaryStream, OnlyRegularFilesAreOpenedAndNothingElseIsWaitedOn)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.path() + "/folder";
    QDir().mkpath(folder);
    // Each of these exists yet is no regular file, the character device among them.
    for (const QString& path : {fifo, folder, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        const FolderItem item(path);
        EXPECT_TRUE(item.Exists());
        EXPECT_FALSE(item.isFile());
        for (const auto mode : {BinaryStream::Mode::Read, BinaryStream::Mode::ReadWrite}) {
            int error = 0;
            EXPECT_FALSE(BinaryStream::Open(item, mode, &error)); // a FIFO would wait for ever
            // A refusal must report a nonzero error code through the out-parameter.
            EXPECT_NE(error, 0);
        }
    }
    EXPECT_FALSE(FolderItem(dir.path() + "/missing").isFile());
}

TEST(BinaryStream, StreamsOfOneFileShareItsIdentityUnderAnyName)
{
    QTemporaryDir dir;
    const FolderItem file(dir.path() + "/f");
    BinaryStream::Open(file, BinaryStream::Mode::CreateNew)->Close();
    QFile::link(file.NativePath(), dir.path() + "/link");
    // Identity is taken from an opened stream, so a symbolic link and its target compare equal
    // while a separate file does not.
    const auto identityOf = [](const QString& path) {
        return BinaryStream::Open(FolderItem(path), BinaryStream::Mode::Read)->identity();
    };
    EXPECT_EQ(identityOf(dir.path() + "/f"), identityOf(dir.path() + "/link"));
    BinaryStream::Open(FolderItem(dir.path() + "/g"), BinaryStream::Mode::CreateNew)->Close();
    EXPECT_NE(identityOf(dir.path() + "/f"), identityOf(dir.path() + "/g"));
}

TEST(BrenvikKit, PortableFolderRule)
{
    QTemporaryDir home;
    QTemporaryDir app;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    // XDG_CONFIG_HOME is unset so that, with no portable folder present, preferences fall back to
    // HOME/.config.
    qunsetenv("XDG_CONFIG_HOME");
    // The application folder is where the lookups below search for portable folders.
    BrenvikKit::setApplicationFolder(FolderItem(app.path()));

    const auto inHome = [&](const QString& p) { return FolderItem(home.path() + p).NativePath(); };
    const auto inApp = [&](const QString& p) { return FolderItem(app.path() + p).NativePath(); };

    // No portable folder: the user's own folders.
    EXPECT_EQ(BrenvikKit::PreferencesFolder().NativePath(), inHome("/.config"));
    EXPECT_EQ(BrenvikKit::DocumentsFolder().NativePath(), inHome("/Documents"));

    // "devuser" on the desktop.
    QDir().mkpath(home.path() + "/Desktop/devuser");
    EXPECT_EQ(BrenvikKit::PreferencesFolder().NativePath(), inHome("/Desktop/devuser/Preferences"));
    // Finding the portable folder also creates its Preferences subfolder.
    EXPECT_TRUE(QFileInfo(home.path() + "/Desktop/devuser/Preferences").isDir());

    // "devuser" beside the application wins over the desktop.
    QDir().mkpath(app.path() + "/devuser");
    EXPECT_EQ(BrenvikKit::DocumentsFolder().NativePath(), inApp("/devuser/Documents"));
    EXPECT_TRUE(QFileInfo(app.path() + "/devuser/Documents").isDir());

    // "Brenvik Mobile Data" wins over both.
    QDir().mkpath(app.path() + "/Brenvik Mobile Data");
    // Each call searches again, so a folder made between calls changes the answer at once.
    EXPECT_EQ(BrenvikKit::PreferencesFolder().NativePath(),
              inApp("/Brenvik Mobile Data/Preferences"));

    // An empty FolderItem clears the application folder for later tests.
    BrenvikKit::setApplicationFolder(FolderItem());
    qputenv("HOME", oldHome);
    if (!oldConfig.isEmpty()) {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
}

TEST(BrenvikKit, ResourcesFolderInstalledElseSourceTree)
{
    QTemporaryDir prefix;
    QDir().mkpath(prefix.path() + "/bin");
    BrenvikKit::setApplicationFolder(FolderItem(prefix.path() + "/bin"));

    // Run from the build tree: the source tree's resources, which hold the pictures.
    EXPECT_TRUE(BrenvikKit::ResourcesFolder().Child("HVNIconPic.png").Exists());
    EXPECT_EQ(BrenvikKit::ResourcesFolder().Name(), "resources");

    // Installed: share/hourvane beside bin.
    QDir().mkpath(prefix.path() + "/share/hourvane");
    // Once share/hourvane exists under the prefix, it is preferred over the source tree.
    EXPECT_EQ(BrenvikKit::ResourcesFolder().NativePath(),
              FolderItem(prefix.path() + "/share/hourvane").NativePath());

    BrenvikKit::setApplicationFolder(FolderItem());
}
