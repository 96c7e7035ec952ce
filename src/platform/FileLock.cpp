#include "FileLock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty lock file younger than this may be one that its taker has made but not yet locked.
constexpr qint64 kTakingMilliseconds = 1000;

qint64 ageInMilliseconds(const struct stat& info)
{
    const qint64 modified = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return QDateTime::currentMSecsSinceEpoch() - modified;
}

// Removes a lock file that no living process holds. A holder keeps a native lock (flock) on its
// lock file for as long as it holds it, and takes it before it writes its details there; so a
// file that can be locked was left behind, unless it is empty and so young that its taker may
// not have locked it yet. Answers whether it removed the file.
bool removeIfAbandoned(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    bool removed = false;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        (info.st_size > 0 || ageInMilliseconds(info) > kTakingMilliseconds)) {
        // Only the file that was judged: another taker may have put a new one in its place.
        struct stat current;
        if (::stat(name.constData(), &current) == 0 && current.st_ino == info.st_ino &&
            current.st_dev == info.st_dev) {
            removed = ::unlink(name.constData()) == 0;
        }
    }
    ::close(fd);
    return removed;
}

// Whether a lock file is empty and young enough to be one that is being taken right now.
bool beingTaken(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_size == 0 &&
           ageInMilliseconds(info) <= kTakingMilliseconds;
}

} // namespace

FileLock::FileLock(std::unique_ptr<QLockFile> lock, QString path)
    : mLock(std::move(lock)), mPath(std::move(path))
{
}

FileLock::~FileLock()
{
    mLock->unlock();
}

std::unique_ptr<FileLock> FileLock::Take(const QString& path, Result* result)
{
    const auto answer = [result](Result r) {
        if (result) {
            *result = r;
        }
    };
    if (path.isEmpty()) {
        answer(Result::Unavailable);
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Qt takes over a lock whose owner's process is gone, and one older than this that nobody
    // holds. Neither covers a lock left empty by a kill while it was written (its owner is not
    // named), nor the case where Qt's own helper lock beside it was left so: those are removed
    // below, once no process holds them.
    lock->setStaleLockTime(kStaleMilliseconds);
    const QString helper = path + QStringLiteral(".rmlock");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock->tryLock(0)) {
            answer(Result::Locked);
            return std::unique_ptr<FileLock>(new FileLock(std::move(lock), path));
        }
        if (lock->error() != QLockFile::LockFailedError) {
            answer(Result::Unavailable);
            return nullptr;
        }
        // Both are judged, the helper first: Qt takes over a lock only through its helper.
        const bool helperCleared = removeIfAbandoned(helper);
        if (removeIfAbandoned(path) || helperCleared) {
            continue;
        }
        // A lock that is being taken right now is judged again once its taker has locked it.
        if ((!beingTaken(path) && !beingTaken(helper)) ||
            waited.elapsed() > 2 * kTakingMilliseconds) {
            break;
        }
        QThread::msleep(50);
    }
    answer(Result::Held);
    return nullptr;
}
