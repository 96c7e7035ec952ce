#pragma once

#include "FolderItem.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

// A regular file opened for positioned reads and writes. Every operation says whether it
// worked; once one has failed the stream stays failed, so a caller can check once at the end
// too. Every call passes through FileFaults, so tests can fail any one of them.
class BinaryStream
{
public:
    enum class Mode {
        Read,      // existing file, reading only
        ReadWrite, // existing file, reading and writing; never creates it
        CreateNew  // a file that must not exist yet, created empty for writing
    };

    // Which file a stream has open: the same device and inode are the same file, under
    // whatever name.
    struct Identity
    {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };

    // Answers nullptr when the file cannot be opened in that mode. Only regular files are
    // opened: a folder, a FIFO or a device is refused at once, without waiting on it (EINVAL).
    // `error`, when given, receives the errno of a refusal.
    static std::unique_ptr<BinaryStream> Open(const FolderItem& file, Mode mode,
                                              int* error = nullptr);

    ~BinaryStream();
    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    // The file's length, or -1 when it cannot be known.
    int64_t Length();
    int64_t Position() const { return mPosition; }
    bool setPosition(int64_t position);

    // Reads up to `count` bytes from the current position; fewer at the end of the file.
    QByteArray Read(int64_t count);
    QByteArray ReadAll();
    // Writes every byte at the current position, or fails. `written`, when given, receives how
    // many bytes reached the file, also when the write failed part of the way.
    bool Write(const QByteArray& bytes, int64_t* written = nullptr);
    // Cuts or extends the file to `length` bytes.
    bool Truncate(int64_t length);
    // Hands what was written to the system, without waiting for the disk: later reads of the
    // file see it, and a process that dies keeps it.
    bool Flush();
    // Pushes what was written through to the disk.
    bool Sync();
    // Closes the file; answers false when any operation on the stream failed.
    bool Close();

    bool ok() const { return !mFailed; }
    // The errno of the first failure, 0 while none failed.
    int error() const { return mError; }
    Identity identity() const { return mIdentity; }

private:
    explicit BinaryStream(int fd) : mFd(fd) {}
    bool fail(int error);

    int mFd = -1;
    int64_t mPosition = 0;
    Identity mIdentity;
    bool mFailed = false;
    int mError = 0;
};
