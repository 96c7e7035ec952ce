// Writing blocks: in place or appended, one at a time or in a write group, each checked and
// pushed to the disk; a write that cannot be made sure of stops all writing.
#include "BlockDocument.h"

#include "BlockFormat.h"
#include "HVNDocumentManager.h"
#include "HVNFreeBlock.h"
#include "platform/MessageBox.h"

#include <cstring>

using namespace blockformat;

bool BlockDocument::WriteBlock(const HVNBlockPtr& block)
{
    return writeBlock(block, block && block->Data ? block->Data->Size() : 0);
}

// Writes the block, whose payload the file holds at `storedPayload` bytes where it lies: fewer
// than the block's own when a commit has brought a short block to its full size.
bool BlockDocument::writeBlock(const HVNBlockPtr& block, int64_t storedPayload)
{
    if (!block) {
        return false;
    }
    if (mReadOnly || mUnusable || mStopped || !block->Data || block->Data->Size() < 1 ||
        block->Data->Size() > INT32_MAX - kPrefixSize) {
        return refuseWrite();
    }
    if (!rescueIfDamaged()) {
        return false;
    }
    // Alone, a write opens the file, waits for the disk and closes the file; in a write group
    // it uses the group's file and leaves the wait to the group's end.
    if (mWriteGroupDepth == 0) {
        const std::unique_ptr<BinaryStream> stream = openForWriting();
        if (!stream) {
            return false;
        }
        const bool ok = writeBlockTo(*stream, block, storedPayload, true);
        stream->Close(); // what was written is on the disk; closing cannot change that
        return ok;
    }
    if (!mGroupStream) {
        mGroupStream = openForWriting();
        if (!mGroupStream) {
            return false;
        }
    }
    const bool ok = writeBlockTo(*mGroupStream, block, storedPayload, false);
    mGroupUnflushed = true;
    if (!mGroupStream->ok()) {
        // A failed stream stays failed: the group's next write opens the file again, and what
        // the group wrote before still waits for the flush at its end.
        mGroupStream.reset();
    }
    return ok;
}

bool BlockDocument::writeBlockTo(BinaryStream& stream, const HVNBlockPtr& block,
                                 int64_t storedPayload, bool waitForDisk)
{
    const int64_t payloadSize = block->Data->Size();
    const QByteArray type = typeBytes(block->type());
    const QByteArray bytes = prefix(payloadSize + kPrefixSize, type.constData()) +
                             QByteArray(reinterpret_cast<const char*>(block->Data->data()),
                                        static_cast<qsizetype>(payloadSize));
    const auto settle = [&] { return waitForDisk ? stream.Sync() : stream.Flush(); };

    const bool stored = block->Pointer != HVNBlock::kNone;
    const int64_t storedLength = storedPayload + kPrefixSize;
    const uint32_t storedType = storedTypeOf(block);
    if (stored && !prefixIs(stream, block->Pointer, storedLength, storedType)) {
        return false;
    }
    if (stored && storedLength == bytes.size()) {
        // In place, over the block's own bytes, which are kept to be put back if the write
        // fails half-way.
        stream.setPosition(block->Pointer);
        const QByteArray old = stream.Read(bytes.size());
        if (!stream.ok() || old.size() != bytes.size()) {
            return writeFailed(mFile);
        }
        int64_t written = 0;
        if (!stream.setPosition(block->Pointer) || !stream.Write(bytes, &written)) {
            // Only the bytes that reached the file need putting back.
            if (written > 0 && !restoreBytes(block->Pointer, old.left(written))) {
                return stopWriting();
            }
            return writeFailed(mFile);
        }
        if (!settle()) {
            return stopWriting();
        }
        mStoredTypes.remove(block.get());
        AddBlockToDatabase(block);
        return true;
    }

    // Appended: a new block, or a block that has outgrown its place (a short block read from
    // the file, now at its type's full size).
    if (!lengthIsKnown(stream)) {
        return false;
    }
    const int64_t position = mKnownLength;
    if (!append(stream, bytes, waitForDisk)) {
        return false;
    }
    bool freed = true;
    if (stored) {
        // The record now stands whole at the end of the file; its old place becomes free
        // space. Until that is written the reader takes the later of the two.
        stream.setPosition(block->Pointer + kPrefixSize);
        const QByteArray old = stream.Read(storedPayload);
        freed = stream.ok() && old.size() == storedPayload;
        for (const int64_t at : blockImagesIn(old)) {
            freed = freed && stream.setPosition(block->Pointer + kPrefixSize + at) &&
                    stream.Write(QByteArray(1, kBlankByte));
        }
        freed = freed && stream.setPosition(block->Pointer) &&
                stream.Write(prefix(storedLength, kFreeType.toLatin1().constData())) && settle();
    }
    block->Pointer = position;
    mStoredTypes.remove(block.get());
    AddBlockToDatabase(block);
    if (!freed) {
        // The record itself is on the disk; what the file holds at its old place is not known.
        stopWriting();
    }
    return true;
}

// Where the payload of a block that becomes free space holds the whole prefix of a block of a
// known type with its type's length or less, as a reading takes a record's block: a text can
// (a job's short label, then a description that starts with "HTIME", reads as an entry's). Free
// space keeps the freed block's bytes, but with the first byte of each such length word made
// negative, so that no reading ever finds a record inside it.
std::vector<int64_t> BlockDocument::blockImagesIn(const QByteArray& payload)
{
    std::vector<int64_t> images;
    anyRecordBetween(payload.constData(), payload.size(), 0, payload.size(), images);
    return images;
}

bool BlockDocument::DeleteBlock(const HVNBlockPtr& block)
{
    if (!block) {
        return false;
    }
    // The FREE block is written first, so that a failed write leaves the block indexed and
    // usable, exactly as it was. A damaged file is rescued before the FREE block takes the
    // block's place: the rescue may move the block.
    if (block->Pointer != HVNBlock::kNone && !rescueIfDamaged()) {
        return false;
    }
    if (block->Pointer != HVNBlock::kNone) {
        auto freeBlock = HVNBlock::Make<HVNFreeBlock>();
        freeBlock->setDocument(weak_from_this().lock());
        freeBlock->Pointer = block->Pointer;
        setStoredType(freeBlock, storedTypeOf(block));
        freeBlock->Data = block->Data;
        const QByteArray payload(reinterpret_cast<const char*>(block->Data->constData()),
                                 static_cast<qsizetype>(block->Data->Size()));
        if (const std::vector<int64_t> images = blockImagesIn(payload); !images.empty()) {
            freeBlock->Data = HVNDocumentManager::HVNNewMemoryBlock(block->Data->Size());
            std::memcpy(freeBlock->Data->data(), payload.constData(),
                        static_cast<size_t>(payload.size()));
            for (const int64_t at : images) {
                freeBlock->Data->data()[at] = static_cast<uint8_t>(kBlankByte);
            }
        }
        if (!freeBlock->DoCommit()) {
            return false;
        }
    }
    if (BlockTablePtr table = TableOf(block->type())) {
        table->blocks.Remove(block->ID());
    }
    mStoredTypes.remove(block.get());
    block->DoClose();
    return true;
}

bool BlockDocument::DeleteBlock(const QString& type, int64_t identifier)
{
    const BlockTablePtr table = TableOf(type);
    if (!table) {
        MessageBox::Show(QStringLiteral("Fatal Error: DeleteBlock() can't continue because the "
                                        "block list for that type isn't found!"));
        return false;
    }
    const HVNBlockPtr* block = table->blocks.Find(identifier);
    if (!block) {
        MessageBox::Show(QStringLiteral("Fatal Error: DeleteBlock() can't continue because the "
                                        "requested block doesn't exist in the list!"));
        return false;
    }
    const HVNBlockPtr keep = *block;
    return DeleteBlock(keep);
}

bool BlockDocument::refuseWrite()
{
    if (mStopped) {
        return stopWriting();
    }
    return writeFailed(mFile);
}

std::unique_ptr<BinaryStream> BlockDocument::openForWriting()
{
    auto stream = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
    if (!stream) {
        writeFailed(mFile);
        return nullptr;
    }
    // A file replaced by another under the same name (a sync tool, a restore) is not the one
    // whose blocks this document knows: writing at their offsets would damage it.
    if (!mHaveIdentity || stream->identity() != mIdentity) {
        changedByOther();
        return nullptr;
    }
    return stream;
}

// The type that the file holds where the block lies: its own, unless it was read under another
// type text or converted from another type, and not written since.
uint32_t BlockDocument::storedTypeOf(const HVNBlockPtr& block) const
{
    const auto found = mStoredTypes.constFind(block.get());
    if (found != mStoredTypes.constEnd() && found->first.lock() == block) {
        return found->second;
    }
    return typeCode(block->type());
}

void BlockDocument::setStoredType(const HVNBlockPtr& block, uint32_t type)
{
    if (type == typeCode(block->type())) {
        mStoredTypes.remove(block.get());
    } else {
        mStoredTypes.insert(block.get(), {block, type});
    }
}

// Whether the file holds, at `position`, the length word and type of the block this document
// last read or wrote there.
bool BlockDocument::prefixIs(BinaryStream& stream, int64_t position, int64_t length, uint32_t type)
{
    stream.setPosition(position);
    const QByteArray found = stream.Read(kPrefixSize);
    if (!stream.ok()) {
        return writeFailed(mFile);
    }
    if (found.size() != kPrefixSize || readLengthWord(found.constData()) != length ||
        typeCode(found.constData() + 4) != type) {
        return changedByOther();
    }
    return true;
}

// Puts back the bytes that a failed write may have overwritten in part.
bool BlockDocument::restoreBytes(int64_t position, const QByteArray& bytes)
{
    auto stream = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
    if (!stream || stream->identity() != mIdentity) {
        return false;
    }
    return stream->setPosition(position) && stream->Write(bytes) && stream->Sync();
}

// Whether the file still has the length this document read or wrote; a file that another
// program made longer or shorter is not written.
bool BlockDocument::lengthIsKnown(BinaryStream& stream)
{
    const int64_t length = stream.Length();
    if (length < 0) {
        return writeFailed(mFile);
    }
    return length == mKnownLength || changedByOther();
}

// Appends the bytes at the end of the file and hands them to the system; `waitForDisk` also
// pushes them to the disk (a write group leaves that to its end). When the write fails,
// whatever part of it reached the file is taken back, so that the file does not end in half a
// block; when that fails too, or the bytes cannot be pushed to the disk, writing stops.
bool BlockDocument::append(BinaryStream& stream, const QByteArray& bytes, bool waitForDisk)
{
    const int64_t position = mKnownLength;
    int64_t written = 0;
    if (!stream.setPosition(position) || !stream.Write(bytes, &written)) {
        if (written > 0) {
            auto again = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
            if (!again || again->identity() != mIdentity || !again->Truncate(position) ||
                !again->Sync()) {
                return stopWriting();
            }
        }
        return writeFailed(mFile);
    }
    if (!(waitForDisk ? stream.Sync() : stream.Flush())) {
        return stopWriting();
    }
    mKnownLength = position + bytes.size();
    return true;
}

BlockDocument::WriteGroup::WriteGroup(BlockDocument& document) : mDocument(document)
{
    ++mDocument.mWriteGroupDepth;
}

BlockDocument::WriteGroup::~WriteGroup()
{
    End();
}

bool BlockDocument::WriteGroup::End()
{
    if (mEnded) {
        return true;
    }
    mEnded = true;
    return mDocument.endWriteGroup();
}

// The end of the outermost group pushes what the group wrote to the disk. When that fails,
// what the disk holds is not known: writing stops, as after any failed flush.
bool BlockDocument::endWriteGroup()
{
    if (--mWriteGroupDepth > 0) {
        return true;
    }
    std::unique_ptr<BinaryStream> stream = std::move(mGroupStream);
    if (!mGroupUnflushed) {
        return !stream || stream->Close();
    }
    mGroupUnflushed = false;
    // After a failed write the group's file was closed; the flush of any opening of the same
    // file reaches what the group wrote before.
    if (!stream) {
        stream = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
        if (stream && stream->identity() != mIdentity) {
            stream.reset();
        }
    }
    if (!stream || !stream->Sync()) {
        return mStopped ? false : stopWriting();
    }
    stream->Close();
    return true;
}

bool BlockDocument::writeFailed(const FolderItem& file)
{
    MessageBox::Show(QStringLiteral("Couldn't write to file ") + file.NativePath());
    return false;
}

bool BlockDocument::changedByOther()
{
    MessageBox::Show(QStringLiteral("The ") + FileKind() +
                     QStringLiteral(" was changed by another program. ") + ReopenAdvice());
    return false;
}

// A write reached the file but could not be pushed to the disk, or taken back: what the disk
// holds is no longer known, so nothing more is written until the file is read again.
bool BlockDocument::stopWriting()
{
    mStopped = true;
    MessageBox::Show(QStringLiteral("Couldn't write to file ") + mFile.NativePath() +
                     QStringLiteral(". To keep it safe, nothing more will be written to it. ") +
                     ReopenAdvice());
    return false;
}
