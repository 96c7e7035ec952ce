#include "SafeFile.h"

#include "BinaryStream.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Pushes the folder's entry for a renamed file to the disk. Best effort: some file systems
// refuse to sync a folder, and the rename itself has already happened.
void syncFolder(const FolderItem& folder)
{
    const int fd = ::open(QFile::encodeName(folder.NativePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool SafeFile::Write(const FolderItem& target, const QByteArray& bytes)
{
    return Write(target, bytes, nullptr);
}

bool SafeFile::Write(const FolderItem& target, const QByteArray& bytes, Failure* failure)
{
    auto failed = [failure](Failure step) {
        if (failure) {
            *failure = step;
        }
        return false;
    };
    if (failure) {
        *failure = Failure::None;
    }
    if (target.isNull() || target.isFolder()) {
        return failed(Failure::Create);
    }
    const FolderItem folder = target.Parent();
    std::unique_ptr<BinaryStream> stream;
    FolderItem temporary;
    for (int attempt = 0; attempt < 16 && !stream; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate(), 36);
        temporary =
            folder.Child(QStringLiteral(".") + target.Name() + QStringLiteral(".") + suffix);
        if (!temporary.Exists()) {
            stream = BinaryStream::Open(temporary, BinaryStream::Mode::CreateNew);
        }
    }
    if (!stream) {
        return failed(Failure::Create);
    }
    bool ok = stream->Write(bytes) && stream->Sync();
    ok = stream->Close() && ok;
    if (ok && target.Exists()) {
        // A replaced file keeps who may read it.
        QFile::setPermissions(temporary.NativePath(), QFileInfo(target.NativePath()).permissions());
    }
    ok = ok && ::rename(QFile::encodeName(temporary.NativePath()).constData(),
                        QFile::encodeName(target.NativePath()).constData()) == 0;
    if (!ok) {
        temporary.Delete();
        return failed(Failure::Write);
    }
    syncFolder(folder);
    return true;
}
