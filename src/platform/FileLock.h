#pragma once

#include <QString>
#include <memory>

class QLockFile;

// A lock file held while the program uses what it guards (a QLockFile). Other copies of the
// program, and other documents of this one, cannot take it while it is held. A lock that no
// living process holds is taken over: one left by a program that ended without releasing it,
// even one killed while writing it, so that the lock file is empty.
class FileLock
{
public:
    enum class Result {
        Locked,     // this lock is now held
        Held,       // a living process holds it
        Unavailable // no lock can be made there (no folder, no permission, no space)
    };

    // Takes the lock at `path`; answers nullptr unless the result is Locked.
    static std::unique_ptr<FileLock> Take(const QString& path, Result* result = nullptr);

    // Releases the lock.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    QString path() const { return mPath; }

    // The stale time given to QLockFile: the age after which a lock that no process holds
    // counts as left behind even when its owner cannot be checked. Held locks are never taken
    // over, whatever their age.
    static constexpr int kStaleMilliseconds = 2000;

private:
    FileLock(std::unique_ptr<QLockFile> lock, QString path);

    std::unique_ptr<QLockFile> mLock;
    QString mPath;
};
