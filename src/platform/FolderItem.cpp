#include "FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

FolderItem::FolderItem(const QString& path)
    : mPath(path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
{
}

QString FolderItem::NativePath() const
{
    return QDir::toNativeSeparators(mPath);
}

QString FolderItem::Name() const
{
    return QFileInfo(mPath).fileName();
}

FolderItem FolderItem::Parent() const
{
    return FolderItem(QFileInfo(mPath).absolutePath());
}

FolderItem FolderItem::Child(const QString& name) const
{
    return FolderItem(mPath + QLatin1Char('/') + name);
}

bool FolderItem::Exists() const
{
    return !mPath.isEmpty() && QFileInfo::exists(mPath);
}

bool FolderItem::isFolder() const
{
    return !mPath.isEmpty() && QFileInfo(mPath).isDir();
}

bool FolderItem::isFile() const
{
    struct stat info;
    return !mPath.isEmpty() && ::stat(QFile::encodeName(mPath).constData(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

int64_t FolderItem::Length() const
{
    return QFileInfo(mPath).size();
}

bool FolderItem::CreateAsFolder() const
{
    return !mPath.isEmpty() && QDir().mkpath(mPath) && isFolder();
}

bool FolderItem::Delete() const
{
    if (mPath.isEmpty() || isFolder()) {
        return false;
    }
    return !Exists() || QFile::remove(mPath);
}

QString FolderItem::canonicalPath() const
{
    const QString canonical = QFileInfo(mPath).canonicalFilePath();
    return canonical.isEmpty() ? mPath : canonical;
}

bool FolderItem::sameFileAs(const FolderItem& other) const
{
    return !isNull() && !other.isNull() && canonicalPath() == other.canonicalPath();
}

std::optional<FolderItem> FolderItem::WriteTarget() const
{
    if (isNull()) {
        return std::nullopt;
    }
    QByteArray path = QFile::encodeName(NativePath());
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
