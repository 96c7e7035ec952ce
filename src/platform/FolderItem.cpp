#include "FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The absolute path that the system reaches by `path`, written without "." and "..": each ".."
// is the parent of the folder that the path before it reaches. Where that path ends in a
// symbolic link, that is the parent of the folder at the end of the link ("dl/.." with dl a
// link to "real/Documents" is "real"), as the system reads it; elsewhere it is the path without
// its last part, as before. Parts that do not exist are taken as they are written, so a path
// the system could not follow is only cleaned as text.
QString systemPath(const QString& path)
{
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QString resolved; // empty for the root
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) {
            continue;
        }
        if (part != QLatin1String("..")) {
            resolved += QLatin1Char('/') + part;
            continue;
        }
        const QByteArray native = QFile::encodeName(resolved);
        struct stat info;
        if (!resolved.isEmpty() && ::lstat(native.constData(), &info) == 0 &&
            S_ISLNK(info.st_mode)) {
            if (char* real = ::realpath(native.constData(), nullptr)) {
                resolved = QFile::decodeName(real);
                std::free(real);
                if (resolved == QLatin1String("/")) {
                    resolved.clear();
                }
            }
        }
        resolved.truncate(qMax<qsizetype>(resolved.lastIndexOf(QLatin1Char('/')), 0));
    }
    return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}

} // namespace

FolderItem::FolderItem(const QString& path) : mPath(path.isEmpty() ? QString() : systemPath(path))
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
    if (!canonical.isEmpty() || mPath.isEmpty() || mPath == QLatin1String("/")) {
        return canonical.isEmpty() ? mPath : canonical;
    }
    // A file still to be made: its folder's canonical path and its name.
    const QString folder = QFileInfo(Parent().mPath).canonicalFilePath();
    return folder.isEmpty() ? mPath : QDir(folder).filePath(Name());
}

bool FolderItem::sameFileAs(const FolderItem& other) const
{
    if (isNull() || other.isNull()) {
        return false;
    }
    // Two names of one file (hard links) are one file.
    struct stat mine;
    struct stat theirs;
    if (::stat(QFile::encodeName(mPath).constData(), &mine) == 0 &&
        ::stat(QFile::encodeName(other.mPath).constData(), &theirs) == 0) {
        return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
    }
    return canonicalPath() == other.canonicalPath();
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
