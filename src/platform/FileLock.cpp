#include "FileLock.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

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
    // The holder keeps a native lock (flock) on the lock file for as long as it holds it, and
    // Qt removes a lock file only after taking that native lock itself; so age makes a lock
    // stale only when nobody holds it. A lock whose owner's process is gone is taken over at
    // once, whatever its age.
    lock->setStaleLockTime(kStaleMilliseconds);
    if (lock->tryLock(0)) {
        answer(Result::Locked);
        return std::unique_ptr<FileLock>(new FileLock(std::move(lock), path));
    }
    if (lock->error() != QLockFile::LockFailedError) {
        answer(Result::Unavailable);
        return nullptr;
    }
    // A lock file that names no owner (empty or garbled: its writer was killed before it
    // could write it) can only be judged by its age. Wait until it is old enough, once; a
    // lock that a living process is just taking names its owner by then.
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock->getLockInfo(&pid, &host, &application)) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kStaleMilliseconds + 500) {
            QThread::msleep(50);
            if (lock->tryLock(0)) {
                answer(Result::Locked);
                return std::unique_ptr<FileLock>(new FileLock(std::move(lock), path));
            }
            if (lock->error() != QLockFile::LockFailedError ||
                lock->getLockInfo(&pid, &host, &application)) {
                break;
            }
        }
    }
    answer(lock->error() == QLockFile::LockFailedError ? Result::Held : Result::Unavailable);
    return nullptr;
}
