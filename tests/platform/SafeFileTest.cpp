/*
 * Tests SafeFile::Write, which puts bytes into the file a FolderItem names and returns a bool. It
 * can also fill a Failure value that tells whether the file could not be created or could not be
 * written. The checks cover new and replaced files, kept permissions, a failed write that leaves
 * the old contents, the EmptyOnly mode that only fills a missing or empty file, and writing
 * through a symbolic link. After a write the folder listing, hidden entries included, must hold
 * the target alone, so no temporary file may be left behind. The helpers contents and put read and
 * write with QFile directly, without going through SafeFile.
 */
#include "platform/SafeFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives a fixed marker, so a missing file fails the comparisons
// instead of reading as empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// An ASSERT in this void helper returns from the helper only; the calling test carries on.
void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SafeFile, WritesNewFilesAndReplacesOldOnesLeavingNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    ASSERT_TRUE(SafeFile::Write(FolderItem(path), "first\n"));
    EXPECT_EQ(contents(path), "first\n");

    // Narrowing the permissions first lets the later check show that the replaced file keeps the
    // old owner-only mode.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // An empty QByteArray is written, and the call still succeeds with a zero-length file.
    ASSERT_TRUE(SafeFile::Write(FolderItem(path), QByteArray()));
    EXPECT_EQ(contents(path), QByteArray());
    // The "user" flags describe whoever runs the test; the owner, group and other ones are stored.
    const auto stored =
        QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(stored, QFile::ReadOwner | QFile::WriteOwner);
    // Hidden entries are listed too, so a dot-named temporary file would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"report.txt"});
}

TEST(SafeFile, FailureKeepsTheOldFileWhole)
{
    // Root can write in a folder without write permission, so the failure could not be brought
    // about.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    put(path, "old contents");
    // The folder loses its write bit, so nothing can be created or renamed inside it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(SafeFile::Write(FolderItem(path), "new"));
    // Write permission comes back before the checks so that the temporary folder and its file can
    // be deleted when dir goes out of scope.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(contents(path), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"report.txt"});
}

TEST(SafeFile, RefusesAFolderAndAMissingFolder)
{
    QTemporaryDir dir;
    // A folder, a path in a missing folder and a default-constructed FolderItem are each refused.
    EXPECT_FALSE(SafeFile::Write(FolderItem(dir.path()), "x"));
    EXPECT_FALSE(SafeFile::Write(FolderItem(dir.filePath("missing/report.txt")), "x"));
    EXPECT_FALSE(SafeFile::Write(FolderItem(), "x"));
}

TEST(SafeFile, ANewFileNeverReplacesOneThatHoldsAnything)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Hourvane Data");
    const auto newOnly = [&](const QByteArray& bytes) {
        return SafeFile::Write(FolderItem(path), bytes, FileSystem::Replace::EmptyOnly);
    };
    // The file does not exist yet, so EmptyOnly allows it to be made.
    ASSERT_TRUE(newOnly("first"));
    EXPECT_EQ(contents(path), "first");
    // Refused because the file now holds bytes, and its contents stay as they were.
    EXPECT_FALSE(newOnly("second"));
    EXPECT_EQ(contents(path), "first");
    put(path, QByteArray()); // an empty file, as a creation cut short leaves
    // An existing file that is empty counts as free to fill.
    EXPECT_TRUE(newOnly("third"));
    EXPECT_EQ(contents(path), "third");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Hourvane Data"});
}

TEST(SafeFile, TellsWhetherTheFileCouldNotBeMadeOrNotBeWritten)
{
    QTemporaryDir dir;
    put(dir.filePath("a file"), "x");
    const struct
    {
        const char* what;
        QString target;
        rlim_t diskSpace; // 0: unlimited
        SafeFile::Failure failure;
    } cases[] = {
        {"written", dir.filePath("report.txt"), 0, SafeFile::Failure::None},
        {"a folder", dir.path(), 0, SafeFile::Failure::Create},
        {"a missing folder", dir.filePath("missing/report.txt"), 0, SafeFile::Failure::Create},
        {"a file as its folder", dir.filePath("a file/report.txt"), 0, SafeFile::Failure::Create},
        {"a full disk", dir.filePath("full.txt"), 4, SafeFile::Failure::Write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Failure starts as Write, so the "written" case shows that a success sets None rather
        // than leaving the value alone.
        SafeFile::Failure failure = SafeFile::Failure::Write;
        bool written = false;
        {
            // The limit object lives only inside this block, so it covers the Write call and is
            // gone before the checks.
            std::optional<FileSizeLimit> full;
            if (c.diskSpace) {
                full.emplace(c.diskSpace);
            }
            written = SafeFile::Write(FolderItem(c.target), "the new contents", &failure);
        }
        // Success is expected exactly when the case expects no failure.
        EXPECT_EQ(written, c.failure == SafeFile::Failure::None);
        EXPECT_EQ(failure, c.failure);
    }
}

// A new data file behind a link is made where the link leads, and never over a file there
// that holds anything; the link stays.
TEST(SafeFile, ANewFileBehindALinkIsMadeWhereTheLinkLeads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("synced"));
    const QString link = dir.filePath("Hourvane Data");
    const QString target = dir.filePath("synced/Hourvane Data");
    // The link is relative and points into the "synced" subfolder, where the file must be created.
    ASSERT_TRUE(QFile::link("synced/Hourvane Data", link));
    const auto newOnly = [&](const QByteArray& bytes) {
        return SafeFile::Write(FolderItem(link), bytes, FileSystem::Replace::EmptyOnly);
    };
    ASSERT_TRUE(newOnly("first"));
    EXPECT_EQ(contents(target), "first");
    // Refused because the target the link leads to now holds bytes.
    EXPECT_FALSE(newOnly("second"));
    EXPECT_EQ(contents(target), "first");
    // The link is still a link to the same target; it has not been replaced by a regular file.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    // Only the target lies in the linked folder, with no temporary file beside it.
    EXPECT_EQ(QDir(dir.filePath("synced"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Hourvane Data"});
}
