#pragma once

#include "FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <memory>

// A file opened for positioned reads and writes. Every operation says whether it worked;
// once one has failed the stream stays failed, so a caller can check once at the end too.
class BinaryStream
{
public:
    enum class Mode {
        Read,      // existing file, reading only
        ReadWrite, // existing file, reading and writing; never creates it
        CreateNew  // a file that must not exist yet, created empty for writing
    };

    // Answers nullptr when the file cannot be opened in that mode.
    static std::unique_ptr<BinaryStream> Open(const FolderItem& file, Mode mode);

    ~BinaryStream();

    int64_t Length() const;
    int64_t Position() const;
    bool setPosition(int64_t position);

    // Reads up to `count` bytes from the current position.
    QByteArray Read(int64_t count);
    QByteArray ReadAll();
    bool Write(const QByteArray& bytes);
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

private:
    explicit BinaryStream(const QString& path) : mFile(path) {}

    QFile mFile;
    bool mFailed = false;
};
