#include "FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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
