#pragma once

// Lock files as other copies of the program leave them: held by another process, or left
// behind where they cannot be removed. For the tests of the locks.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace locktest {

// Waits until the process `pid` (a child that has just called exec) runs the program `name`;
// answers whether it does.
inline bool waitUntilRunning(pid_t pid, const char* name)
{
    const QString exe = QString("/proc/%1/exe").arg(pid);
    const QString ending = QLatin1Char('/') + QLatin1String(name);
    // A minute: a busy machine may take long to start a program.
    for (int i = 0; i < 6000 && !QFileInfo(exe).symLinkTarget().endsWith(ending); ++i) {
        ::usleep(10000);
    }
    return QFileInfo(exe).symLinkTarget().endsWith(ending);
}

// Another process holding the lock at `path` with a kernel lock, as another copy of the
// program does. It names itself in the file unless `named` is false (a taker that has locked
// the file but not yet written it, or one whose file still names the copy that left it), or
// names the process `names` instead (a process id used again), and lets go after
// `holdMilliseconds`, or when the test ends. With `Runs::AnotherProgram` the holder is no
// copy: once it has the lock it starts `sleep`, which keeps the open file and its lock.
class OtherHolder
{
public:
    enum class Runs { ThisProgram, AnotherProgram };

    OtherHolder(const QString& path, bool named, int holdMilliseconds, pid_t names = 0,
                Runs runs = Runs::ThisProgram)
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
                const QByteArray text =
                    QByteArray::number(names > 0 ? names : ::getpid()) + "\nhourvane\nhost\n";
                [[maybe_unused]] const ssize_t w = ::write(fd, text.constData(), text.size());
            }
            [[maybe_unused]] const ssize_t w = ::write(ready[1], "r", 1);
            if (runs == Runs::AnotherProgram) {
                const QByteArray seconds = QByteArray::number(holdMilliseconds / 1000.0);
                ::execlp("sleep", "sleep", seconds.constData(), static_cast<char*>(nullptr));
            }
            ::usleep(static_cast<useconds_t>(holdMilliseconds) * 1000);
            ::_exit(0); // the kernel lets go of the lock; the file stays, as after a kill
        }
        ::close(ready[1]);
        char byte = 0;
        mLocked = ::read(ready[0], &byte, 1) == 1 &&
                  (runs == Runs::ThisProgram || waitUntilRunning(mPid, "sleep"));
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
inline bool makeUnremovable(const QString& path)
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

inline void makeRemovable(const QString& path)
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

} // namespace locktest
