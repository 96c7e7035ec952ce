#pragma once

#include "FileSystem.h"
#include "FolderItem.h"

#include <QByteArray>

// Writing a whole file so that it is never left half-written: the bytes go to a new temporary
// file in the target's folder, are pushed to the disk, and the temporary file is then renamed
// over the target and the folder synced. On any failure the temporary file is removed and the
// target is left as it was. Shows no message: the caller says what could not be written.
//
// A target that is a symbolic link is written through: the file at the end of its links is
// replaced (the temporary file is made in that file's folder) and the link stays as it was. A
// link that leads to nothing makes the file it names; a chain of links that loops is refused
// as a file that could not be created.
class SafeFile
{
public:
    // Answers whether the target now holds exactly `bytes`, on the disk. With
    // Replace::EmptyOnly the target must not exist yet or be an empty file.
    static bool Write(const FolderItem& target, const QByteArray& bytes,
                      FileSystem::Replace replace = FileSystem::Replace::Any);

    // The step at which a write failed.
    enum class Failure {
        None,
        Create, // the new file could not be made (no folder, no permission, a folder in the way)
        Write,  // it could not be written, pushed to the disk or put in place of the target
    };
    // The same, telling through `failure` (when given) where it failed.
    static bool Write(const FolderItem& target, const QByteArray& bytes, Failure* failure,
                      FileSystem::Replace replace = FileSystem::Replace::Any);
};
