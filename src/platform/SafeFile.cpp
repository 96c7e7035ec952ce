#include "SafeFile.h"

#include "BinaryStream.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <unistd.h>

bool SafeFile::Write(const FolderItem& target, const QByteArray& bytes, FileSystem::Replace replace)
{
    return Write(target, bytes, nullptr, replace);
}

bool SafeFile::Write(const FolderItem& given, const QByteArray& bytes, Failure* failure,
                     FileSystem::Replace replace)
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
    if (given.isNull()) {
        return failed(Failure::Create);
    }
    const std::optional<FolderItem> resolved = given.WriteTarget();
    if (!resolved || resolved->isFolder()) {
        return failed(Failure::Create);
    }
    const FolderItem& target = *resolved;
    const FolderItem folder = target.Parent();
    std::unique_ptr<BinaryStream> stream;
    FolderItem temporary;
    for (int attempt = 0; attempt < 16 && !stream; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate(), 36);
        temporary =
            folder.Child(QStringLiteral(".") + target.Name() + QStringLiteral(".") + suffix);
        int error = 0;
        stream = BinaryStream::Open(temporary, BinaryStream::Mode::CreateNew, &error);
        if (!stream && error != EEXIST) {
            return failed(Failure::Create);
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
    if (!ok || !FileSystem::Rename(temporary, target, replace)) {
        temporary.Delete();
        return failed(Failure::Write);
    }
    // The target holds the new bytes now, whatever the folder's sync answers; a failed sync
    // still means they may not survive a power cut, so the write is not reported as done.
    return FileSystem::SyncFolder(folder) || failed(Failure::Write);
}
