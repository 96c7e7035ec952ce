/*
 * Make calls Constructor, which resets the position and identifier and raises Open; initWithBlock
 * fills a record from a file's payload, init draws it an identifier, DoCommit writes it, Delete
 * frees it and DoClose detaches it. The subclass events run inside these steps, and the weakly
 * held document is checked before each use.
 */
#include "HVNBlock.h"

#include "BlockDocument.h"
#include "HVNDocumentManager.h"
#include "platform/MessageBox.h"

#include <cstring>

void HVNBlock::Constructor()
{
    Pointer = kNone;
    mBlockID = kNone;
    BlockIDLocation = kNone;
    Open();
}

bool HVNBlock::Delete()
{
    const std::shared_ptr<BlockDocument> document = Document();
    if (!document) {
        return false;
    }
    // The document's table may hold the last reference to this block; keep it alive until
    // the flag is set.
    const HVNBlockPtr self = shared_from_this();
    if (!document->DeleteBlock(self)) {
        return false;
    }
    // Set only once the document has freed the block, so a failed delete leaves it as it was.
    mDeleted = true;
    return true;
}

void HVNBlock::DoClose()
{
    Close();
    setDocument(nullptr);
    Data.reset();
    Pointer = kNone;
    mClosed = true;
}

bool HVNBlock::DoCommit()
{
    if (mClosed) {
        MessageBox::Show(QStringLiteral("Fatal Error: Attempting to Commit() a closed block!"));
        return false;
    }
    const std::shared_ptr<BlockDocument> document = Document();
    // What the payload holds now, to be put back when the block cannot be written.
    const MemoryBlockPtr before = Data;
    QByteArray beforeBytes;
    if (Data) {
        // A short payload, say 40 bytes of a 64-byte type, is copied into a zero-filled 64-byte
        // buffer; otherwise its bytes are saved so they can be put back in place.
        const int64_t fullSize = document ? document->PayloadSizeOf(type()) : 0;
        if (fullSize > Data->Size()) {
            MemoryBlockPtr grown = HVNDocumentManager::HVNNewMemoryBlock(fullSize);
            std::memcpy(grown->data(), Data->data(), static_cast<size_t>(Data->Size()));
            Data = std::move(grown);
        } else {
            beforeBytes = QByteArray(reinterpret_cast<const char*>(Data->data()),
                                     static_cast<qsizetype>(Data->Size()));
        }
    }
    if (BlockIDLocation >= 0 && Data) {
        Data->setInt32Value(BlockIDLocation, static_cast<int32_t>(mBlockID));
    }
    Commit();
    if (!document) {
        MessageBox::Show(QStringLiteral("Fatal Error: Called Commit while .Document is nil."));
        return false;
    }
    // writeBlock is given the payload's size from before any growth.
    if (document->writeBlock(shared_from_this(), before ? before->Size() : 0)) {
        return true;
    }
    // A grown payload is swapped back for the old buffer; an unchanged one gets its saved bytes
    // copied back, undoing the identifier and Commit's writes.
    if (Data != before) {
        Data = before;
    } else if (Data) {
        std::memcpy(Data->data(), beforeBytes.constData(), static_cast<size_t>(beforeBytes.size()));
    }
    return false;
}

std::shared_ptr<BlockDocument> HVNBlock::Document() const
{
    return mDocument.lock();
}

void HVNBlock::DoRollback()
{
    if (BlockIDLocation >= 0 && Data) {
        mBlockID = Data->Int32Value(BlockIDLocation);
    }
    Rollback();
}

bool HVNBlock::init()
{
    const std::shared_ptr<BlockDocument> document = Document();
    if (!document) {
        MessageBox::Show(
            QStringLiteral("HVNBlock:Init() was called before the .Document was set!"));
        return false;
    }
    // Only a block without an identifier draws one; a block filled by initWithBlock keeps the one
    // read from its payload.
    if (mBlockID == kNone) {
        mBlockID = document->GetNextID(*this);
    }
    return true;
}

void HVNBlock::initWithBlock(MemoryBlockPtr data, int64_t position)
{
    Data = std::move(data);
    Pointer = position;
    if (BlockIDLocation >= 0 && Data) {
        mBlockID = Data->Int32Value(BlockIDLocation);
    }
    DoRollback();
}

bool HVNBlock::isChanged()
{
    if (!hasBeenChanged()) {
        return false;
    }
    // When the identifier stored in the payload differs from mBlockID, the record answers false
    // whatever its fields say.
    if (BlockIDLocation >= 0 && Data && Data->Int32Value(BlockIDLocation) != mBlockID) {
        return false;
    }
    return true;
}

void HVNBlock::setDocument(const std::shared_ptr<BlockDocument>& document)
{
    mDocument = document;
}

QString HVNBlock::type()
{
    return ProvideType();
}
