#include "platform/FileLock.h"
#include "support/LockHolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

using namespace locktest;

namespace {

// Takes the lock at `path` with `take` and checks its answer, and that it came after `atLeast`
// and before `below` milliseconds.
template<typename Take>
void expectAnswer(Take take, const QString& path, FileLock::Result expected, qint64 atLeast,
                  qint64 below)
{
    QElapsedTimer waited;
    waited.start();
    FileLock::Result result = FileLock::Result::Unavailable;
    const auto lock = take(path, &result);
    EXPECT_EQ(result, expected);
    EXPECT_EQ(lock != nullptr, expected == FileLock::Result::Locked);
    EXPECT_GE(waited.elapsed(), atLeast);
    EXPECT_LT(waited.elapsed(), below);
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

// A process that lives until the test ends: another program (started anew), or a copy of the
// test's own program without the lock file open.
class Bystander
{
public:
    explicit Bystander(bool anotherProgram)
    {
        mPid = ::fork();
        if (mPid == 0) {
            if (anotherProgram) {
                ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
            }
            ::pause();
            ::_exit(0);
        }
        // Until the new program has taken its own name.
        if (anotherProgram) {
            waitUntilRunning(mPid, "sleep");
        }
    }
    ~Bystander()
    {
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
    }
    pid_t pid() const { return mPid; }

private:
    pid_t mPid = -1;
};

TEST(FileLock, ALivingHolderIsRefusedAtOnceAndOneThatLetsGoSoonIsWaitedFor)
{
    enum Names { Itself, Nobody, AnotherProgram, ACopyWithoutTheFile };
    const struct
    {
        const char* what;
        Names names;
        int holdMilliseconds;
        FileLock::Result expected;
        qint64 atLeast, below;
    } cases[] = {
        // Another copy that is running: refused without waiting for it to let go. (The
        // margins are wide: on a busy machine a process may wait long for its turn.)
        {"living copy", Itself, 60000, FileLock::Result::Held, 0,
         FileLock::kHolderWaitMilliseconds},
        // A taker that has not named itself yet, or a holder that is ending: waited for.
        {"not yet named, then lets go", Nobody, 1500, FileLock::Result::Locked, 700,
         FileLock::kHolderWaitMilliseconds},
        {"never named, never lets go", Nobody, 60000, FileLock::Result::Held,
         FileLock::kHolderWaitMilliseconds, 60000},
        // The process the file names has gone and its id is used again, while something that
        // is no copy still holds the lock (a child that shares the ended copy's open files):
        // waited for as well.
        {"names another program, then lets go", AnotherProgram, 1500, FileLock::Result::Locked, 700,
         FileLock::kHolderWaitMilliseconds},
        {"names a copy without the file, then lets go", ACopyWithoutTheFile, 1500,
         FileLock::Result::Locked, 700, FileLock::kHolderWaitMilliseconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("lock");
        std::unique_ptr<Bystander> named;
        if (c.names == AnotherProgram || c.names == ACopyWithoutTheFile) {
            named = std::make_unique<Bystander>(c.names == AnotherProgram);
        }
        OtherHolder holder(path, c.names != Nobody, c.holdMilliseconds, named ? named->pid() : 0);
        ASSERT_TRUE(holder.locked());
        expectAnswer(FileLock::Take, path, c.expected, c.atLeast, c.below);
    }
}

TEST(FileLock, NoLockWhereNoneCanBeMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.lock"));
    for (const QString& path :
         {dir.filePath("no/such/folder/lock"), dir.filePath("folder.lock"), QString()}) {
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

// A symbolic link at the lock's path, left by anyone, is never followed and never a reason to
// go without a lock: it is replaced by a lock file, and that lock keeps the next taker out.
TEST(FileLock, ALinkAtTheLocksPathIsReplacedNotFollowed)
{
    const struct
    {
        const char* what;
        const char* target; // relative to the test's folder
    } cases[] = {
        {"to a file", "elsewhere/file"},        {"to nothing", "elsewhere/none"},
        {"to a folder", "elsewhere"},           {"to itself", "lock"},
        {"to a link to a file", "second-link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
        {
            QFile file(dir.filePath("elsewhere/file"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept as it is\n");
        }
        ASSERT_TRUE(QFile::link(dir.filePath("elsewhere/file"), dir.filePath("second-link")));
        const QString path = dir.filePath("lock");
        ASSERT_TRUE(QFile::link(dir.filePath(c.target), path));

        FileLock::Result result = FileLock::Result::Unavailable;
        auto lock = FileLock::Take(path, &result);
        EXPECT_EQ(result, FileLock::Result::Locked);
        ASSERT_TRUE(lock);
        const QFileInfo info(path);
        EXPECT_FALSE(info.isSymLink());
        EXPECT_TRUE(info.isFile());
        QFile file(dir.filePath("elsewhere/file"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "kept as it is\n");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere/none")));
        EXPECT_EQ(
            QDir(dir.filePath("elsewhere")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"file"});

        // Another process is kept out as by any lock file.
        const pid_t other = ::fork();
        if (other == 0) {
            FileLock::Result seen = FileLock::Result::Locked;
            const bool refused = FileLock::Take(path, &seen) == nullptr;
            ::_exit(refused && seen == FileLock::Result::Held ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        lock.reset();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Copies that find the same link at once replace it one at a time: one of them holds the lock,
// every other is refused; none removes the lock file that another has made in its place.
TEST(FileLock, CopiesThatFindALinkAtOnceGetOneLock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lock");
    constexpr int kTakers = 8;
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), path));
        // Each taker waits for its byte on `start`, answers on `answers`, and holds what it got
        // until `release` is closed.
        int start[2];
        int answers[2];
        int release[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(answers), 0);
        ASSERT_EQ(::pipe(release), 0);
        std::vector<pid_t> takers;
        for (int i = 0; i < kTakers; ++i) {
            const pid_t taker = ::fork();
            if (taker == 0) {
                ::close(start[1]);
                ::close(answers[0]);
                ::close(release[1]);
                char byte = 0;
                if (::read(start[0], &byte, 1) != 1) {
                    ::_exit(2);
                }
                FileLock::Result result = FileLock::Result::Unavailable;
                const auto lock = FileLock::Take(path, &result);
                byte = result == FileLock::Result::Locked ? 'L'
                       : result == FileLock::Result::Held ? 'H'
                                                          : 'U';
                [[maybe_unused]] const ssize_t w = ::write(answers[1], &byte, 1);
                [[maybe_unused]] const ssize_t r = ::read(release[0], &byte, 1);
                ::_exit(0);
            }
            takers.push_back(taker);
        }
        ::close(start[0]);
        ::close(answers[1]);
        ::close(release[0]);
        const QByteArray go(kTakers, 'g');
        ASSERT_EQ(::write(start[1], go.constData(), kTakers), kTakers);
        QByteArray results;
        char byte = 0;
        while (results.size() < kTakers && ::read(answers[0], &byte, 1) == 1) {
            results += byte;
        }
        ::close(release[1]);
        ::close(start[1]);
        ::close(answers[0]);
        for (const pid_t taker : takers) {
            ::waitpid(taker, nullptr, 0);
        }
        EXPECT_EQ(results.count('L'), 1) << results.constData();
        EXPECT_EQ(results.count('H'), kTakers - 1) << results.constData();
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        QFile::remove(path);
    }
}

// The descriptors of this process that have `path` open, with their close-on-exec flags.
static std::vector<bool> closeOnExecOfDescriptorsOf(const QString& path)
{
    std::vector<bool> found;
    struct stat file;
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) {
        return found;
    }
    for (const QString& fd :
         QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat opened;
        if (::stat(QFile::encodeName("/proc/self/fd/" + fd).constData(), &opened) == 0 &&
            opened.st_dev == file.st_dev && opened.st_ino == file.st_ino) {
            found.push_back((::fcntl(fd.toInt(), F_GETFD) & FD_CLOEXEC) != 0);
        }
    }
    return found;
}

// A lock on the file itself holds under every name of the file, hard links in other folders
// among them, with no lock file beside any of them; the file is neither written nor removed.
TEST(FileLock, AFileItselfIsLockedUnderEveryName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("home"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
    const QString path = dir.filePath("home/data");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("records\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0); // read-only is enough
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(dir.filePath("other/hard")).constData()),
              0);
    ASSERT_TRUE(QFile::link(path, dir.filePath("other/soft")));

    FileLock::Result result = FileLock::Result::Unavailable;
    auto lock = FileLock::TakeOnFile(path, &result);
    ASSERT_TRUE(lock);
    EXPECT_EQ(result, FileLock::Result::Locked);
    // Held for the lock only: a program started from this one does not inherit it.
    EXPECT_EQ(closeOnExecOfDescriptorsOf(path), std::vector<bool>{true});

    for (const QString& name : {path, dir.filePath("other/hard"), dir.filePath("other/soft")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(FileLock::TakeOnFile(name, &result), nullptr);
        EXPECT_EQ(result, FileLock::Result::Held);
        // Another process is kept out too, at once: this one is a living copy.
        const pid_t other = ::fork();
        if (other == 0) {
            QElapsedTimer waited;
            waited.start();
            FileLock::Result seen = FileLock::Result::Locked;
            const bool refused = FileLock::TakeOnFile(name, &seen) == nullptr;
            ::_exit(refused && seen == FileLock::Result::Held &&
                            waited.elapsed() < FileLock::kHolderWaitMilliseconds
                        ? 0
                        : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    lock.reset();
    EXPECT_TRUE(closeOnExecOfDescriptorsOf(path).empty());
    lock = FileLock::TakeOnFile(dir.filePath("other/hard"), &result);
    EXPECT_EQ(result, FileLock::Result::Locked);
    lock.reset();
    for (const char* folder : {"home", "other"}) {
        EXPECT_EQ(
            QDir(dir.filePath(folder))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QString(folder) == "home" ? QStringList{"data"} : QStringList({"hard", "soft"}));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "records\n");
}

TEST(FileLock, NoLockOnAFileThatIsNotThere)
{
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    for (const QString& path :
         {dir.filePath("missing"), dir.path(), dir.filePath("fifo"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        FileLock::Result result = FileLock::Result::Locked;
        EXPECT_EQ(FileLock::TakeOnFile(path, &result), nullptr); // a FIFO would wait for ever
        EXPECT_EQ(result, FileLock::Result::Unavailable);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

// The holder of a file's lock is found in the kernel's list of locks: another copy is refused
// at once, another program only after the wait (a lock is never broken), and one that lets go
// during the wait is waited for.
TEST(FileLock, AFileHeldElsewhereIsJudgedByItsHolder)
{
    using Runs = OtherHolder::Runs;
    const struct
    {
        const char* what;
        Runs runs;
        int holdMilliseconds;
        FileLock::Result expected;
        qint64 atLeast, below;
    } cases[] = {
        // (The margins are wide: on a busy machine a process may wait long for its turn.)
        {"another copy", Runs::ThisProgram, 600000, FileLock::Result::Held, 0,
         FileLock::kHolderWaitMilliseconds},
        {"another program", Runs::AnotherProgram, 600000, FileLock::Result::Held,
         FileLock::kHolderWaitMilliseconds, 60000},
        {"another program that lets go", Runs::AnotherProgram, 1500, FileLock::Result::Locked, 0,
         FileLock::kHolderWaitMilliseconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("data");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("records\n");
        }
        const OtherHolder holder(path, false, c.holdMilliseconds, 0, c.runs);
        ASSERT_TRUE(holder.locked());
        expectAnswer(FileLock::TakeOnFile, path, c.expected, c.atLeast, c.below);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "records\n");
    }
}
