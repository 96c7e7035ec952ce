#pragma once

#include "BinaryStream.h"

#include <QString>
#include <memory>

// A lock file held while the program uses what it guards. The lock itself is a kernel lock
// (flock) on the open lock file: the kernel drops it when its holder ends, however it ends, so
// a lock file that nobody has open locked is free to take whatever it holds, however old it is.
// Nothing is judged by the file's age or the clock. The lock file names its holder (process
// id, program name, host, one a line) for people who look at it; a taker that finds it locked
// reads it only to tell a living copy of the program (refused at once) from a holder on its
// way in or out (waited for). A symbolic link at the lock's path is never followed: it is
// replaced by a lock file of the program's own. The same kind of lock can also be taken on a
// file itself, with no lock file (TakeOnFile).
class FileLock
{
public:
    enum class Result {
        Locked,     // this lock is now held
        Held,       // a living process holds it
        Unavailable // no lock can be made there (no folder, a folder in its place, no space,
                    // a link there that cannot be removed)
    };

    // Takes the lock at `path`; answers nullptr unless the result is Locked. A lock held by a
    // living copy of this program that has the lock file open is refused at once; any other
    // holder (one that is ending, killed and not yet gone, or has only just taken the lock and
    // not yet named itself, or a file naming a process id that has since been used again) is
    // waited for a few seconds before the lock counts as held. Why a lock is Unavailable goes
    // to standard error.
    static std::unique_ptr<FileLock> Take(const QString& path, Result* result = nullptr);

    // Locks the file at `path` itself, a regular file that must exist: a kernel lock (flock) on
    // a descriptor of the file, kept open (and closed in any program started from this one)
    // while the lock is held. The kernel keys it by the file, not by its name, so every path to
    // the file, hard links among them, meets the same lock. The file is never written, made or
    // removed. A holder is found in the kernel's list of locks and judged as for a lock file: a
    // living copy of this program is refused at once, any other holder waited for a few
    // seconds. Answers Unavailable, without a word, when the file cannot be opened for reading
    // or is no regular file (reading it tells the user why); when it cannot be locked, standard
    // error says why.
    static std::unique_ptr<FileLock> TakeOnFile(const QString& path, Result* result = nullptr);

    // Releases the lock; removes a lock file that Take made.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    QString path() const { return mPath; }
    // Which file the lock holds open.
    BinaryStream::Identity identity() const;

    // How long a lock whose holder is ending, or not yet named in the file, is waited for.
    static constexpr int kHolderWaitMilliseconds = 5000;

private:
    FileLock(int fd, QString path, bool owned);

    int mFd;
    QString mPath;
    bool mOwned; // the lock file could be written, so it is removed at the release
};
