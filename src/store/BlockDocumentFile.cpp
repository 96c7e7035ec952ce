// Opening and creating the block file: its lock, and which file on the disk it is.
#include "BlockDocument.h"

#include "BlockFormat.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <sys/stat.h>

using namespace blockformat;

bool BlockDocument::Create(const FolderItem& file)
{
    mFile = file;
    mUnusable = true;
    mStopped = false;
    mDamage.clear();
    mHaveIdentity = false;
    if (!takeLock()) {
        return false;
    }
    Header = NewBlockForType(ProvideHeaderSignature());
    if (!Header) {
        return writeFailed(file);
    }
    Header->setDocument(weak_from_this().lock());
    Header->Commit();
    const QByteArray bytes =
        prefix(Header->Data->Size() + kPrefixSize, typeBytes(Header->type()).constData()) +
        QByteArray(reinterpret_cast<const char*>(Header->Data->data()),
                   static_cast<qsizetype>(Header->Data->Size()));
    // Written under a temporary name and renamed into place: a creation that is cut short
    // leaves either no file or a whole one.
    if (!SafeFile::Write(file, bytes, FileSystem::Replace::EmptyOnly)) {
        Header.reset();
        return writeFailed(file);
    }
    // The file renamed into place is locked, not one that stood there before.
    if (!lockFileItself()) {
        Header.reset();
        return false;
    }
    if (mFileLock) {
        mIdentity = mFileLock->identity();
    } else {
        struct stat info;
        if (::stat(QFile::encodeName(file.NativePath()).constData(), &info) != 0) {
            Header.reset();
            return writeFailed(file);
        }
        mIdentity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    }
    mHaveIdentity = true;
    mKnownLength = bytes.size();
    Header->Pointer = 0;
    AddBlockToDatabase(Header);
    mUnusable = false;
    return true;
}

bool BlockDocument::Open(const FolderItem& file)
{
    mFile = file;
    mStopped = false;
    if (!takeLock() || !lockFileItself()) {
        mUnusable = true;
        return false;
    }
    if (!ParseFile()) {
        return false;
    }
    // The file locked must be the file read. Another program that replaced it between the two
    // leaves the new one read: that one is locked in its turn, unless it too has been replaced.
    if (mFileLock && mFileLock->identity() != mIdentity) {
        mFileLock.reset();
        if (!lockFileItself()) {
            mUnusable = true;
            return false;
        }
        if (mFileLock && mFileLock->identity() != mIdentity) {
            mFileLock.reset();
            mUnusable = true;
            MessageBox::Show(QStringLiteral("Couldn't open file ") + mFile.NativePath());
            return false;
        }
    }
    return true;
}

bool BlockDocument::takeLock()
{
    mHeldElsewhere = false;
    if (mReadOnly || !UsesLockFile() || mLock) {
        return true;
    }
    // The lock stands beside the file itself, at the end of any links to it, so that every
    // path to one file, in this copy or another, meets the same lock.
    const FolderItem file = mFile.WriteTarget().value_or(mFile);
    FileLock::Result result = FileLock::Result::Unavailable;
    mLock = FileLock::Take(file.Parent()
                               .Child(QStringLiteral(".") + file.Name() + QStringLiteral(".lock"))
                               .NativePath(),
                           &result);
    if (result == FileLock::Result::Held) {
        return refuseAsHeld();
    }
    // Where no lock file can be made at all (a folder that cannot be written), the file is
    // used without one rather than not at all.
    return true;
}

bool BlockDocument::lockFileItself()
{
    if (mReadOnly || !UsesLockFile() || mFileLock) {
        return true;
    }
    // The lock file stands beside one name of the file; a hard link is another name, in a
    // folder of its own. This lock is on the file itself, which every name reaches.
    FileLock::Result result = FileLock::Result::Unavailable;
    mFileLock = FileLock::TakeOnFile(mFile.NativePath(), &result);
    if (result == FileLock::Result::Held) {
        mLock.reset();
        return refuseAsHeld();
    }
    // A file that cannot be read is refused by the reading; one on a file system that takes no
    // such lock is used with its lock file alone.
    return true;
}

bool BlockDocument::refuseAsHeld()
{
    mHeldElsewhere = true;
    if (mTellWhenHeld) {
        MessageBox::Show(QStringLiteral("The ") + FileKind() +
                         QStringLiteral(" is open in another copy of Hourvane."));
    }
    return false;
}
