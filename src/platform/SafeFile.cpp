#include "SafeFile.h"

#include "BinaryStream.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <climits>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file that a write to `path` must replace: the path itself, or, when it is a symbolic
// link, the file at the end of its chain of links, so that the new bytes go where the link
// leads and the link stays. A link that leads nowhere names the file to be made. The answer's
// folder is written as its canonical path. Nothing when the chain loops or its last folder
// cannot be found.
std::optional<FolderItem> finalTarget(const FolderItem& item)
{
    QByteArray path = QFile::encodeName(item.NativePath());
    // As many links as the system itself follows before it gives up with ELOOP.
    for (int links = 0;; ++links) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        if (links == 40) {
            return std::nullopt;
        }
        QByteArray target(static_cast<qsizetype>(info.st_size > 0 ? info.st_size : PATH_MAX),
                          Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length <= 0 || length > target.size()) {
            return std::nullopt;
        }
        target.truncate(length);
        // A relative link is read from the folder that holds it.
        path = target.startsWith('/') ? target : path.left(path.lastIndexOf('/') + 1) + target;
    }
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") {
        return std::nullopt;
    }
    char* folder = ::realpath(slash > 0 ? path.left(slash).constData() : "/", nullptr);
    if (!folder) {
        return std::nullopt;
    }
    const QString resolved = QFile::decodeName(folder) + QLatin1Char('/') + QFile::decodeName(name);
    std::free(folder);
    return FolderItem(resolved);
}

} // namespace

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
    const std::optional<FolderItem> resolved = finalTarget(given);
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
