#pragma once

#include <QString>
#include <cstdint>

// A reference to a file or folder by path. The item need not exist.
class FolderItem
{
public:
    FolderItem() = default;
    explicit FolderItem(const QString& path);

    bool isNull() const { return mPath.isEmpty(); }

    // The absolute path as the system writes it.
    QString NativePath() const;
    // The last component of the path.
    QString Name() const;
    FolderItem Parent() const;
    FolderItem Child(const QString& name) const;

    bool Exists() const;
    bool isFolder() const;
    // True for a regular file (links followed); false for a folder, a FIFO, a device, a socket
    // or nothing at all.
    bool isFile() const;
    int64_t Length() const;

    // Creates this folder and any missing parents; answers whether it exists afterwards.
    bool CreateAsFolder() const;
    // Deletes the file (not a folder); answers whether it is gone.
    bool Delete() const;

    // The canonical path (links resolved) when the item exists, otherwise the cleaned absolute
    // path. Two items name the same file exactly when these are equal; letter case counts.
    QString canonicalPath() const;
    bool sameFileAs(const FolderItem& other) const;

private:
    QString mPath;
};
