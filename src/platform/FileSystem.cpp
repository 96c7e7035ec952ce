/*
 * Renames and folder syncs for whole-file writes, each first asking FileFaults whether to fail so
 * tests can force an error. With Replace::EmptyOnly, Rename first tries a rename that the kernel
 * refuses over any existing target, and falls back to a plain rename only when the target turns
 * out to be an empty regular file, or when that kind of rename is unsupported and a stat shows the
 * target absent or empty.
 */
#include "FileSystem.h"

#include "FileFaults.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

bool Rename(const FolderItem& from, const FolderItem& to, Replace replace)
{
    // A null item has no path, so it is reported as missing with ENOENT instead of being handed to
    // the system.
    if (from.isNull() || to.isNull()) {
        errno = ENOENT;
        return false;
    }
    if (FileFaults::Fail(FileFaults::Call::Rename)) {
        return false;
    }
    const QByteArray source = QFile::encodeName(from.NativePath());
    const QByteArray target = QFile::encodeName(to.NativePath());
    if (replace == Replace::EmptyOnly) {
        // Never over a file that holds anything: the rename itself refuses an existing
        // target, and only an empty regular file is replaced.
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0) {
            return true;
        }
        // Saved at once because the stat below may overwrite errno.
        const int refused = errno;
        struct stat info;
        const bool exists = ::stat(target.constData(), &info) == 0;
        // EEXIST means the target exists, and an empty regular file falls through to the plain
        // rename below, which replaces it; EINVAL or ENOSYS mean the no-replace flag is not
        // supported here, so the stat result decides instead.
        if (refused == EEXIST) {
            if (!S_ISREG(info.st_mode) || info.st_size != 0) {
                errno = EEXIST;
                return false;
            }
        } else if (refused != EINVAL && refused != ENOSYS) {
            errno = refused;
            return false;
        } else if (exists && (!S_ISREG(info.st_mode) || info.st_size != 0)) {
            // The file system cannot refuse for us: look first.
            errno = EEXIST;
            return false;
        }
    }
    // For Replace::Any, and for EmptyOnly once the target is known to be absent or empty, this
    // replaces any existing target in one step.
    return ::rename(source.constData(), target.constData()) == 0;
}

bool SyncFolder(const FolderItem& folder)
{
    if (FileFaults::Fail(FileFaults::Call::Sync)) {
        return false;
    }
    const int fd = ::open(QFile::encodeName(folder.NativePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // errno is read before close so that close cannot change it.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(fd);
    return synced;
}

} // namespace FileSystem
