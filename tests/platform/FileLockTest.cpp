#include "platform/FileLock.h"
#include "support/LockHolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace locktest;

TEST(FileLock, AHeldLockIsNeverTakenOverHoweverOld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lock");
    QLockFile holder(path); // a copy of the program made before the lock was a kernel lock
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

TEST(FileLock, ALivingHolderIsRefusedAtOnceAndOneThatLetsGoSoonIsWaitedFor)
{
    const struct
    {
        const char* what;
        bool named;
        int holdMilliseconds;
        FileLock::Result expected;
        qint64 atLeast, below;
    } cases[] = {
        // Another copy that is running: refused without waiting.
        {"living copy", true, 60000, FileLock::Result::Held, 0, 1000},
        // A taker that has not named itself yet, or a holder that is ending: waited for.
        {"not yet named, then lets go", false, 800, FileLock::Result::Locked, 700,
         FileLock::kHolderWaitMilliseconds},
        {"never named, never lets go", false, 60000, FileLock::Result::Held,
         FileLock::kHolderWaitMilliseconds, 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("lock");
        OtherHolder holder(path, c.named, c.holdMilliseconds);
        ASSERT_TRUE(holder.locked());
        QElapsedTimer waited;
        waited.start();
        FileLock::Result result = FileLock::Result::Unavailable;
        const auto lock = FileLock::Take(path, &result);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(lock != nullptr, c.expected == FileLock::Result::Locked);
        EXPECT_GE(waited.elapsed(), c.atLeast);
        EXPECT_LT(waited.elapsed(), c.below);
    }
}

TEST(FileLock, NoLockWhereNoneCanBeMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.lock"));
    for (const QString& path : {dir.filePath("no/such/folder/lock"), dir.filePath("folder.lock"),
                                QString()}) {
        SCOPED_TRACE(path.toStdString());
        FileLock::Result result = FileLock::Result::Locked;
        EXPECT_EQ(FileLock::Take(path, &result), nullptr);
        EXPECT_EQ(result, FileLock::Result::Unavailable);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.lock")).isDir());
}

TEST(FileLock, ALeftoverThatCannotBeRemovedIsLockedInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("locks/lock");
    ASSERT_TRUE(QDir(dir.path()).mkdir("locks"));
    // Left by a copy that has ended, naming it.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(gone) + "\nhourvane\nhost\n");
    }
    if (!makeUnremovable(path)) {
        makeRemovable(path);
        GTEST_SKIP() << "no way to make a file that cannot be removed here";
    }
    FileLock::Result result = FileLock::Result::Unavailable;
    auto lock = FileLock::Take(path, &result);
    EXPECT_EQ(result, FileLock::Result::Locked);
    ASSERT_TRUE(lock);
    // Still a lock: a second taker is refused while it is held...
    EXPECT_EQ(FileLock::Take(path, &result), nullptr);
    EXPECT_EQ(result, FileLock::Result::Held);
    // ...and takes it once it is let go; the file stays where it is.
    lock.reset();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_NE(FileLock::Take(path, &result), nullptr);
    EXPECT_EQ(result, FileLock::Result::Locked);
    makeRemovable(path);
}
