#include "BinaryStream.h"

#include "FileFaults.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What is read at a time past the length a file had when its reading began.
constexpr int64_t kChunk = 1 << 16;

} // namespace

std::unique_ptr<BinaryStream> BinaryStream::Open(const FolderItem& file, Mode mode, int* error)
{
    const auto refuse = [error](int e) -> std::unique_ptr<BinaryStream> {
        if (error) {
            *error = e;
        }
        return nullptr;
    };
    if (file.isNull()) {
        return refuse(ENOENT);
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    }
    if (FileFaults::Fail(FileFaults::Call::Open)) {
        return refuse(errno);
    }
    const QByteArray path = QFile::encodeName(file.NativePath());
    int fd;
    do {
        fd = ::open(path.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return refuse(errno);
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int e = errno;
        ::close(fd);
        return refuse(e);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(EINVAL);
    }
    // Regular files ignore the flag, but reads and writes should not depend on that.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::unique_ptr<BinaryStream> stream(new BinaryStream(fd));
    stream->mIdentity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return stream;
}

BinaryStream::~BinaryStream()
{
    if (mFd >= 0) {
        ::close(mFd);
    }
}

bool BinaryStream::fail(int error)
{
    if (!mFailed) {
        mFailed = true;
        mError = error ? error : EIO;
    }
    return false;
}

int64_t BinaryStream::Length()
{
    struct stat info;
    if (mFd < 0 || ::fstat(mFd, &info) != 0) {
        fail(errno);
        return -1;
    }
    return info.st_size;
}

bool BinaryStream::setPosition(int64_t position)
{
    if (mFailed || mFd < 0 || position < 0) {
        return fail(EINVAL);
    }
    mPosition = position;
    return true;
}

QByteArray BinaryStream::Read(int64_t count)
{
    if (mFailed || mFd < 0 || count <= 0) {
        return QByteArray();
    }
    if (FileFaults::Fail(FileFaults::Call::Read)) {
        fail(errno);
        return QByteArray();
    }
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(mFd, bytes.data() + done, static_cast<size_t>(count - done),
                                  static_cast<off_t>(mPosition + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
            return QByteArray();
        }
        if (n == 0) {
            break; // the end of the file
        }
        done += n;
    }
    bytes.truncate(static_cast<qsizetype>(done));
    mPosition += done;
    return bytes;
}

QByteArray BinaryStream::ReadAll()
{
    const int64_t length = Length();
    if (length < 0) {
        return QByteArray();
    }
    // What is left of the file as its length stands now; a file that grows meanwhile is read
    // on to its new end.
    QByteArray all = Read(std::max<int64_t>(length - mPosition, 0));
    for (;;) {
        const QByteArray more = Read(kChunk);
        if (more.isEmpty()) {
            break;
        }
        all += more;
    }
    return mFailed ? QByteArray() : all;
}

bool BinaryStream::Write(const QByteArray& bytes, int64_t* written)
{
    if (written) {
        *written = 0;
    }
    if (mFailed || mFd < 0) {
        return fail(EBADF);
    }
    int64_t count = bytes.size();
    int injected = 0;
    if (FileFaults::Fail(FileFaults::Call::Write)) {
        injected = errno;
        if (!FileFaults::PartialWrite()) {
            return fail(injected);
        }
        count /= 2; // the first half reaches the file, then the disk fails
    }
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(mFd, bytes.constData() + done, static_cast<size_t>(count - done),
                                   static_cast<off_t>(mPosition + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        done += n;
        if (written) {
            *written = done;
        }
    }
    if (done < count) {
        return fail(errno);
    }
    mPosition += done;
    return injected ? fail(injected) : true;
}

bool BinaryStream::Truncate(int64_t length)
{
    if (mFailed || mFd < 0 || length < 0) {
        return fail(EINVAL);
    }
    if (FileFaults::Fail(FileFaults::Call::Truncate)) {
        return fail(errno);
    }
    int result;
    do {
        result = ::ftruncate(mFd, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    return result == 0 || fail(errno);
}

bool BinaryStream::Flush()
{
    // Every write goes straight to the system: nothing waits in the stream.
    return !mFailed && mFd >= 0;
}

bool BinaryStream::Sync()
{
    if (mFailed || mFd < 0) {
        return fail(EBADF);
    }
    if (FileFaults::Fail(FileFaults::Call::Sync)) {
        return fail(errno);
    }
    return ::fdatasync(mFd) == 0 || fail(errno);
}

bool BinaryStream::Close()
{
    if (mFd < 0) {
        return !mFailed;
    }
    const bool injected = FileFaults::Fail(FileFaults::Call::Close);
    const int injectedError = errno;
    // The descriptor is released even when closing reports an error; it must not be closed
    // twice.
    const int result = ::close(mFd);
    const int closeError = errno;
    mFd = -1;
    if (injected) {
        return fail(injectedError);
    }
    if (result != 0 && closeError != EINTR) {
        return fail(closeError);
    }
    return !mFailed;
}
