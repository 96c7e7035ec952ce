#include "platform/FileLock.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Another process holding the lock at `path` with a kernel lock, as another copy of the
// program does. It names itself in the file unless `named` is false (a taker that has locked
// the file but not yet written it, or one whose file still names the copy that left it), and
// lets go after `holdMilliseconds`, or when the test ends.
class OtherHolder
{
public:
    OtherHolder(const QString& path, bool named, int holdMilliseconds)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        mPid = ::fork();
        if (mPid == 0) {
            ::close(ready[0]);
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::_exit(1);
            }
            if (named) {
                const QByteArray text = QByteArray::number(::getpid()) + "\nhourvane\nhost\n";
                [[maybe_unused]] const ssize_t w = ::write(fd, text.constData(), text.size());
            }
            [[maybe_unused]] const ssize_t w = ::write(ready[1], "r", 1);
            ::usleep(static_cast<useconds_t>(holdMilliseconds) * 1000);
            ::_exit(0); // the kernel lets go of the lock; the file stays, as after a kill
        }
        ::close(ready[1]);
        char byte = 0;
        mLocked = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~OtherHolder()
    {
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    bool locked() const { return mLocked; }

private:
    pid_t mPid = -1;
    bool mLocked = false;
};

// Makes a file that cannot be written or removed: immutable where that is allowed, else
// read-only in a read-only folder. Answers false when neither holds (as root without the
// immutable attribute).
bool makeUnremovable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    int flags = 0;
    const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) {
        ::close(fd);
    }
    if (!immutable) {
        ::chmod(name.constData(), 0444);
        ::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0555);
    }
    return ::unlink(name.constData()) != 0 && ::open(name.constData(), O_WRONLY) < 0;
}

void makeRemovable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    ::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0755);
    const int fd = ::open(name.constData(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

} // namespace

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
