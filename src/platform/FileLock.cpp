#include "FileLock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kPollMilliseconds = 50;
// How often a symbolic link is met at the lock's path before the lock counts as one that
// cannot be made.
constexpr int kMaxLinkRounds = 10;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file `fd` is still the file at `name` (a holder removes its lock file as it
// releases it, and the next taker makes a new one).
bool stillAt(int fd, const QByteArray& name)
{
    struct stat opened;
    struct stat current;
    return ::fstat(fd, &opened) == 0 && ::stat(name.constData(), &current) == 0 &&
           sameFile(opened, current);
}

QByteArray readSmallFile(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    char bytes[512];
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    return got > 0 ? QByteArray(bytes, static_cast<qsizetype>(got)) : QByteArray();
}

// The name the kernel gives a process (its program's name, cut to 15 bytes), from the contents
// of its /proc/<pid>/stat; empty when there is none.
QByteArray processName(const QByteArray& stat)
{
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    return open >= 0 && close > open ? stat.mid(open + 1, close - open - 1) : QByteArray();
}

// Whether the process has the file open. A process whose open files cannot be looked at
// (another user's) is taken to have it.
bool hasOpen(const QByteArray& proc, const struct stat& file)
{
    DIR* fds = ::opendir((proc + "/fd").constData());
    if (!fds) {
        return errno == EACCES || errno == EPERM;
    }
    bool found = false;
    while (const struct dirent* entry = ::readdir(fds)) {
        struct stat opened;
        if (entry->d_name[0] != '.' &&
            ::stat((proc + "/fd/" + entry->d_name).constData(), &opened) == 0 &&
            sameFile(opened, file)) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

// Whether the process `pid` is a living copy of this program that has the file open. A process
// that is ending (killed, its memory being freed) still holds its locks until its files close.
// A process id is used again once its process has gone, so one that now names another program,
// or a process that does not have the file open, is no holder to refuse for: whatever still
// holds the lock (a child that a library made without starting another program in it shares
// its parent's open files) is waited for like a holder on its way out.
bool isLivingCopy(qlonglong pid, const struct stat& file)
{
    if (pid <= 0) {
        return false;
    }
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    const QByteArray stat = readSmallFile(proc + "/stat");
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) {
        return false; // gone
    }
    if (processName(stat) != processName(readSmallFile("/proc/self/stat"))) {
        return false; // its id now names another program
    }
    // After the name: state, parent, group, session, terminal, its group, flags.
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    if (fields.size() < 7) {
        return false;
    }
    const char state = fields[0].isEmpty() ? 'X' : fields[0][0];
    constexpr qulonglong kExiting = 0x4; // the kernel's PF_EXITING
    if (state == 'Z' || state == 'X' || (fields[6].toULongLong() & kExiting) != 0) {
        return false;
    }
    // A kill that the process has not yet been given the processor to act on.
    const QByteArray status = readSmallFile(proc + "/status");
    constexpr qulonglong kKill = 1ULL << (SIGKILL - 1);
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) {
            if ((line.mid(7).trimmed().toULongLong(nullptr, 16) & kKill) != 0) {
                return false;
            }
        }
    }
    return hasOpen(proc, file);
}

// The process id that the held lock file `name` names on its first line; 0 while it names
// none: a taker locks the file first and names itself after, so for a moment a held lock file
// is empty or still names the process that left it.
qlonglong namedHolder(const QByteArray& name)
{
    const QByteArray contents = readSmallFile(name);
    const qsizetype end = contents.indexOf('\n');
    if (end <= 0) {
        return 0; // empty, or its first line not yet written whole
    }
    bool ok = false;
    const qlonglong pid = contents.left(end).toLongLong(&ok);
    return ok ? pid : 0;
}

// The processes that took the kernel's flock locks on the file, as the kernel lists them in
// /proc/locks ("1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF"; a line with
// "->" is a taker waiting for the lock). Lines are matched by the inode alone, since the device
// the list gives is not always the one stat gives (btrfs); isLivingCopy then looks for the file
// itself among the holder's open files.
QList<qlonglong> flockHolders(const struct stat& file)
{
    QList<qlonglong> holders;
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return holders;
    }
    QByteArray list;
    char chunk[8192];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
        list.append(chunk, static_cast<qsizetype>(qMax<ssize_t>(got, 0)));
    }
    ::close(fd);
    const QByteArray inode = ':' + QByteArray::number(static_cast<qulonglong>(file.st_ino));
    for (const QByteArray& line : list.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5].endsWith(inode)) {
            holders << fields[4].toLongLong();
        }
    }
    return holders;
}

// What the lock file says about its holder.
QByteArray holderText()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n' +
           QByteArray(program_invocation_short_name) + '\n' + QByteArray(host) + '\n';
}

// Removes a symbolic link that stands at the lock's path, so that a regular lock file can be
// made there; the link's target is never opened. Takers that find a link do this one at a time
// under a lock on the folder: a link is only ever replaced by a taker holding it, so the path
// that was a link when looked at is still one when it is removed, and no taker removes a lock
// file that another has made in the link's place. Answers false, with errno, when the link
// cannot be removed (a folder that cannot be written) or the folder cannot be locked.
bool removeLinkAt(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folderName = slash > 0 ? name.left(slash) : slash == 0 ? "/" : ".";
    const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) ||
            waited.elapsed() >= FileLock::kHolderWaitMilliseconds) {
            ::close(folder);
            errno = error;
            return false;
        }
        QThread::msleep(kPollMilliseconds / 10);
    }
    struct stat info;
    bool removed = true;
    int error = 0;
    if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::unlink(name.constData()) != 0) {
        removed = false;
        error = errno;
    }
    ::close(folder); // lets go of the folder's lock
    errno = error;
    return removed;
}

void tellUnavailable(const QString& path, int error)
{
    std::fprintf(stderr, "Hourvane: no lock can be made at %s (%s); going on without one.\n",
                 QFile::encodeName(path).constData(), std::strerror(error));
}

// What a taker does whose flock was refused with `error`, its own open file closed: gives up
// when no lock can be had there (Unavailable), or when the holder, as `holder` finds it (its
// process id, 0 when not known, and whether it is a living copy), is a living copy or has
// been waited for long enough (Held); otherwise nothing: it waits and tries again.
std::optional<FileLock::Result>
judgeRefusal(const QString& path, int error, const QElapsedTimer& waited,
             const std::function<std::pair<qlonglong, bool>()>& holder)
{
    if (error != EWOULDBLOCK && error != EINTR) {
        tellUnavailable(path, error);
        return FileLock::Result::Unavailable;
    }
    const auto [pid, living] = holder();
    if (living || waited.elapsed() >= FileLock::kHolderWaitMilliseconds) {
        std::fprintf(stderr, "Hourvane: %s is held by another process%s.\n",
                     QFile::encodeName(path).constData(),
                     pid > 0 ? (" (" + QByteArray::number(pid) + ")").constData() : "");
        return FileLock::Result::Held;
    }
    return std::nullopt;
}

} // namespace

FileLock::FileLock(int fd, QString path, bool owned)
    : mFd(fd), mPath(std::move(path)), mOwned(owned)
{
}

FileLock::~FileLock()
{
    // Removed while still held, so that no taker can lock the file and then lose it.
    const QByteArray name = QFile::encodeName(mPath);
    if (mOwned && stillAt(mFd, name)) {
        ::unlink(name.constData());
    }
    ::close(mFd);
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
    const QByteArray name = QFile::encodeName(path);
    QElapsedTimer waited;
    waited.start();
    int linkRounds = 0;
    for (;;) {
        bool owned = true;
        int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        const int openError = errno;
        if (fd < 0 && openError == ELOOP) {
            // A symbolic link at the lock's path (O_NOFOLLOW): it is not followed, it is put
            // out of the way for a lock file of our own, unless another taker has done so
            // since. One that comes back again and again leaves no lock to be made. (A loop
            // in the folders above leaves none either.)
            struct stat info;
            const bool looked = ::lstat(name.constData(), &info) == 0;
            const bool link = looked && S_ISLNK(info.st_mode);
            if (link || looked || errno == ENOENT) {
                if (linkRounds == kMaxLinkRounds || (link && !removeLinkAt(name))) {
                    tellUnavailable(path, linkRounds == kMaxLinkRounds ? ELOOP : errno);
                    answer(Result::Unavailable);
                    return nullptr;
                }
                ++linkRounds;
                continue;
            }
        }
        if (fd < 0 && (openError == EACCES || openError == EPERM || openError == EROFS)) {
            // A lock file that cannot be written (read-only, immutable, another user's) can
            // still be locked: it is used as it is and left in place.
            fd =
                ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
            owned = false;
        }
        if (fd < 0) {
            tellUnavailable(path, openError);
            answer(Result::Unavailable);
            return nullptr;
        }
        struct stat info;
        const bool statted = ::fstat(fd, &info) == 0;
        if (!statted || !S_ISREG(info.st_mode)) {
            const int error = !statted ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            ::close(fd);
            tellUnavailable(path, error);
            answer(Result::Unavailable);
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!stillAt(fd, name)) {
                ::close(fd); // released and removed by its holder meanwhile: take the new one
                continue;
            }
            if (owned) {
                const QByteArray text = holderText();
                // Only a note for people; the kernel's lock is what counts.
                if (::ftruncate(fd, 0) == 0) {
                    [[maybe_unused]] const ssize_t written =
                        ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
                }
            }
            answer(Result::Locked);
            return std::unique_ptr<FileLock>(new FileLock(fd, path, owned));
        }
        const int lockError = errno;
        ::close(fd); // closed first: a holder in this process is found by its own open file
        const auto refused = judgeRefusal(path, lockError, waited, [&] {
            const qlonglong holder = namedHolder(name);
            return std::pair(holder, isLivingCopy(holder, info));
        });
        if (refused) {
            answer(*refused);
            return nullptr;
        }
        QThread::msleep(kPollMilliseconds);
    }
}

std::unique_ptr<FileLock> FileLock::TakeOnFile(const QString& path, Result* result)
{
    const auto answer = [result](Result r) {
        if (result) {
            *result = r;
        }
    };
    const QByteArray name = QFile::encodeName(path);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Opened for reading only: the descriptor serves the lock and nothing else. O_NONBLOCK:
        // a FIFO in the file's place would otherwise wait for a writer.
        const int fd = path.isEmpty()
                           ? -1
                           : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat info;
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0) {
                ::close(fd);
            }
            answer(Result::Unavailable); // not said here: reading the file tells the user why
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            answer(Result::Locked);
            return std::unique_ptr<FileLock>(new FileLock(fd, path, false));
        }
        const int lockError = errno;
        ::close(fd); // closed first: a holder in this process is found by its own open file
        const auto refused = judgeRefusal(path, lockError, waited, [&] {
            // Nothing in the file names its holder: the kernel's list of locks does.
            const QList<qlonglong> holders = flockHolders(info);
            for (const qlonglong holder : holders) {
                if (isLivingCopy(holder, info)) {
                    return std::pair(holder, true);
                }
            }
            return std::pair(holders.isEmpty() ? 0 : holders.first(), false);
        });
        if (refused) {
            answer(*refused);
            return nullptr;
        }
        QThread::msleep(kPollMilliseconds);
    }
}

BinaryStream::Identity FileLock::identity() const
{
    struct stat info;
    if (::fstat(mFd, &info) != 0) {
        return {};
    }
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}
