#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A reference to a file or folder by path. The item need not exist.
class FolderItem
{
public:
    FolderItem() = default;
    // The path is made absolute (a relative one is read from the current folder) and written
    // without "." and "..", each ".." meaning what it means to the system: after a symbolic
    // link to a folder, the parent of the link's target, not the folder that holds the link.
    // A path without ".." keeps its links as they are written.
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

    // The canonical path (links resolved) when the item exists; for one still to be made, its
    // folder's canonical path and its name (or the path as it is when the folder is missing
    // too). Letter case counts.
    QString canonicalPath() const;
    // Whether both items name one file: the same file on the disk when both exist, under any
    // name (links, hard links), otherwise the same canonical path.
    bool sameFileAs(const FolderItem& other) const;

    // The file that a write to this item goes to: the item itself, or, when it is a symbolic
    // link, the file at the end of its chain of links (the link stays). A link that leads
    // nowhere names the file to be made. The answer's folder is written as its canonical path,
    // so every path to one file answers the same. Nothing when the chain loops or its last
    // folder cannot be found.
    std::optional<FolderItem> WriteTarget() const;

private:
    QString mPath;
};
