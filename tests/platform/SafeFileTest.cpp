#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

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

    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(SafeFile::Write(FolderItem(path), QByteArray()));
    EXPECT_EQ(contents(path), QByteArray());
    // The "user" flags describe whoever runs the test; the owner, group and other ones are stored.
    const auto stored =
        QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(stored, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"report.txt"});
}

TEST(SafeFile, FailureKeepsTheOldFileWhole)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    put(path, "old contents");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(SafeFile::Write(FolderItem(path), "new"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(contents(path), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"report.txt"});
}

TEST(SafeFile, RefusesAFolderAndAMissingFolder)
{
    QTemporaryDir dir;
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
    ASSERT_TRUE(newOnly("first"));
    EXPECT_EQ(contents(path), "first");
    EXPECT_FALSE(newOnly("second"));
    EXPECT_EQ(contents(path), "first");
    put(path, QByteArray()); // an empty file, as a creation cut short leaves
    EXPECT_TRUE(newOnly("third"));
    EXPECT_EQ(contents(path), "third");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Hourvane Data"});
}
