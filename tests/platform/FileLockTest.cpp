#include "platform/FileLock.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utime.h>

TEST(FileLock, AHeldLockIsNeverTakenOverHoweverOld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lock");
    QLockFile holder(path); // another copy of the program, still running
    ASSERT_TRUE(holder.tryLock(0));
    const qint64 anHourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    struct utimbuf times = {anHourAgo, anHourAgo};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);

    FileLock::Result result = FileLock::Result::Locked;
    EXPECT_EQ(FileLock::Take(path, &result), nullptr);
    EXPECT_EQ(result, FileLock::Result::Held);
    EXPECT_TRUE(QFile::exists(path));

    holder.unlock();
    auto lock = FileLock::Take(path, &result);
    ASSERT_TRUE(lock);
    EXPECT_EQ(result, FileLock::Result::Locked);
    EXPECT_EQ(FileLock::Take(path, &result), nullptr); // held by this copy now
    EXPECT_EQ(result, FileLock::Result::Held);
    lock.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(FileLock, NoLockWhereNoneCanBeMade)
{
    QTemporaryDir dir;
    FileLock::Result result = FileLock::Result::Locked;
    EXPECT_EQ(FileLock::Take(dir.filePath("no/such/folder/lock"), &result), nullptr);
    EXPECT_EQ(result, FileLock::Result::Unavailable);
    EXPECT_EQ(FileLock::Take(QString(), &result), nullptr);
    EXPECT_EQ(result, FileLock::Result::Unavailable);
}
