#pragma once

#include "platform/MemoryBlock.h"

#include <QString>
#include <cstdint>
#include <memory>

class BlockDocument;

// One record of a block file held in memory: its payload bytes, where its block lies in the
// file, its identifier and the document it belongs to. Subclasses map their fields to payload
// offsets in the Open, Commit, Rollback and hasBeenChanged events.
//
// Blocks are always made through Make<T>(), which constructs the object and then raises Open.
class HVNBlock : public std::enable_shared_from_this<HVNBlock>
{
public:
    static constexpr int64_t kNone = -1000;

    template<typename T, typename... Args> static std::shared_ptr<T> Make(Args&&... args)
    {
        auto block = std::make_shared<T>(std::forward<Args>(args)...);
        block->Constructor();
        return block;
    }

    HVNBlock() = default;
    virtual ~HVNBlock() = default;
    HVNBlock(const HVNBlock&) = delete;
    HVNBlock& operator=(const HVNBlock&) = delete;

    // Sets the three sentinels, then raises Open.
    void Constructor();
    // Deletes the block through its document. Answers false when the block has no document
    // or the document could not free it in the file; the block is then unchanged.
    bool Delete();
    void DoClose();
    // Stores the identifier, raises Commit and writes the block at once. Answers false when
    // the block could not be written; the payload then holds what it held before, so the record
    // still answers isChanged as before the commit. A payload shorter than its type's size (a
    // short block read from a file) is first brought to full size, so that no field is dropped.
    bool DoCommit();
    virtual std::shared_ptr<BlockDocument> Document() const;
    void DoRollback();
    int64_t ID() const { return mBlockID; }
    // Gives a new block its identifier from its document. Answers false without a document.
    bool init();
    void initWithBlock(MemoryBlockPtr data, int64_t position);
    bool isChanged();
    bool isDeleted() const { return mDeleted; }
    bool isClosed() const { return mClosed; }
    void setDocument(const std::shared_ptr<BlockDocument>& document);
    QString type();

    MemoryBlockPtr Data;
    int64_t Pointer = kNone;
    int64_t mBlockID = kNone;
    int64_t BlockIDLocation = kNone;

protected:
    // Events raised to the subclass. The base versions mean "not answered".
    virtual void Close() {}
    virtual void Commit() {}
    virtual bool hasBeenChanged() { return false; }
    virtual void Open() {}
    virtual QString ProvideType() { return QString(); }
    virtual void Rollback() {}

private:
    friend class BlockDocument;

    // The document is held weakly: a block never keeps its document alive on its own, so a
    // document that is dropped without being closed does not leak its blocks.
    std::weak_ptr<BlockDocument> mDocument;
    bool mClosed = false;
    bool mDeleted = false;
};

using HVNBlockPtr = std::shared_ptr<HVNBlock>;
