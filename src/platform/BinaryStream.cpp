#include "BinaryStream.h"

#include <unistd.h>

std::unique_ptr<BinaryStream> BinaryStream::Open(const FolderItem& file, Mode mode)
{
    if (file.isNull()) {
        return nullptr;
    }
    std::unique_ptr<BinaryStream> stream(new BinaryStream(file.NativePath()));
    QIODevice::OpenMode flags;
    switch (mode) {
    case Mode::Read:
        flags = QIODevice::ReadOnly;
        break;
    case Mode::ReadWrite:
        flags = QIODevice::ReadWrite | QIODevice::ExistingOnly;
        break;
    case Mode::CreateNew:
        flags = QIODevice::WriteOnly | QIODevice::NewOnly;
        break;
    }
    if (file.isFolder() || !stream->mFile.open(flags)) {
        return nullptr;
    }
    return stream;
}

BinaryStream::~BinaryStream()
{
    Close();
}

int64_t BinaryStream::Length() const
{
    return mFile.size();
}

int64_t BinaryStream::Position() const
{
    return mFile.pos();
}

bool BinaryStream::setPosition(int64_t position)
{
    if (mFailed || position < 0 || !mFile.seek(position)) {
        mFailed = true;
    }
    return !mFailed;
}

QByteArray BinaryStream::Read(int64_t count)
{
    if (mFailed || count <= 0) {
        return QByteArray();
    }
    return mFile.read(count);
}

QByteArray BinaryStream::ReadAll()
{
    if (mFailed) {
        return QByteArray();
    }
    return mFile.readAll();
}

bool BinaryStream::Write(const QByteArray& bytes)
{
    if (mFailed || mFile.write(bytes) != bytes.size()) {
        mFailed = true;
    }
    return !mFailed;
}

bool BinaryStream::Truncate(int64_t length)
{
    if (mFailed || length < 0 || !mFile.resize(length)) {
        mFailed = true;
    }
    return !mFailed;
}

bool BinaryStream::Flush()
{
    if (mFailed || !mFile.flush()) {
        mFailed = true;
    }
    return !mFailed;
}

bool BinaryStream::Sync()
{
    if (mFailed || !mFile.flush() || ::fdatasync(mFile.handle()) != 0) {
        mFailed = true;
    }
    return !mFailed;
}

bool BinaryStream::Close()
{
    if (mFile.isOpen()) {
        if (mFile.openMode() & QIODevice::WriteOnly) {
            if (!mFile.flush()) {
                mFailed = true;
            }
        }
        mFile.close();
        if (mFile.error() != QFileDevice::NoError) {
            mFailed = true;
        }
    }
    return !mFailed;
}
