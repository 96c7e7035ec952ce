#pragma once

#include "BlockTable.h"
#include "HVNBlock.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FileLock;

struct QStringHasher
{
    std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

// A block file held open by the program: the whole file read into memory as one object per
// block, in one table per block type keyed by identifier (the records of the types the
// document lets wait are made from the file's bytes, kept in memory, when first used). Each
// committed block is written to the file at once and pushed to the disk before the commit
// answers; the file is opened only for the length of one operation. While the document is
// open, a lock file beside the file and a kernel lock on the file itself (held on a descriptor
// kept open for it alone) keep every other document, in this copy of the program or another,
// from opening it by any of its names.
//
// What depends on the kind of file is asked of the concrete document through the protected
// events below.
class BlockDocument : public std::enable_shared_from_this<BlockDocument>, public StoredBlockSource
{
public:
    // Gathers the block writes of one long operation (freeing the thousands of entries of a
    // job) into one opening of the file and one flush to the disk at the end, instead of one
    // of each per block. While a group is open every write is still made and checked at once
    // and answers as it would alone, so a failure stops the operation where it happened; but
    // what the group wrote is known to be on the disk only once End has answered true, and
    // the operation must take End's answer as the answer for all of its writes. Blocks are
    // rewritten in place whole, so a process that dies part-way leaves a file that reads
    // cleanly, with the writes made until then.
    //
    // Groups nest: only the outermost keeps the file open and flushes it. A group must end
    // before its document goes.
    class WriteGroup
    {
    public:
        explicit WriteGroup(BlockDocument& document);
        // Ends the group if End was not called.
        ~WriteGroup();
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;

        // Pushes the group's writes through to the disk and closes the file. Answers false,
        // after showing the write-failure message, when that failed. A group nested in
        // another leaves this to the outer one and answers true.
        bool End();

    private:
        BlockDocument& mDocument;
        bool mEnded = false;
    };

    BlockDocument();
    virtual ~BlockDocument();
    BlockDocument(const BlockDocument&) = delete;
    BlockDocument& operator=(const BlockDocument&) = delete;

    // Enters the block in its type's table at its place in the file, so that the table lists
    // its blocks as a reading of the file would (a block not written yet goes last).
    void AddBlockToDatabase(const HVNBlockPtr& block);
    // Commits the header if it changed, closes every block, empties the index and releases
    // the file's locks. Answers false when the header had to be written and could not be.
    bool Close();
    void ConvertBlock(const HVNBlockPtr& source, const HVNBlockPtr& target);
    bool ConvertDocumentToCurrentVersion();
    bool ConvertVersionCheck();
    // Creates a new file holding only a header block. The file is written under a temporary
    // name and renamed into place, so that it never exists half-made; a file of that name that
    // is empty (left by an interrupted creation) is replaced, any other is kept; the file renamed
    // into place is the one locked. Answers false, and leaves the document unusable, when the
    // file could not be made.
    bool Create(const FolderItem& file);
    // Copies the file; answers whether a copy was made.
    bool CreateBackup(const std::optional<FolderItem>& target = std::nullopt);
    // Removes the block from the index and frees it in the file. Answers false, leaving the
    // block and the index as they were, when the file could not be written.
    bool DeleteBlock(const HVNBlockPtr& block);
    bool DeleteBlock(const QString& type, int64_t identifier);
    HVNBlockPtr FindBlock(const QString& type, int64_t identifier) const;
    HVNBlockPtr FindOrCreateBlock(const QString& type, int64_t identifier);
    FolderItem getFile() const { return mFile; }
    int64_t GetNextID(HVNBlock& block);
    void MatchForList(BlockTableReceiver& list);
    // Takes the file's locks (unless the document is read-only) and reads the file. Answers
    // false, with a message, when another document holds a lock or the file cannot be read.
    virtual bool Open(const FolderItem& file);
    bool ParseFile();
    void RemoveBlockFromDatabase(const HVNBlockPtr& block);
    // Writes the block at its place (or appends it) and enters it in the index. Answers false,
    // leaving the block's position and the index as they were, when the write failed.
    bool WriteBlock(const HVNBlockPtr& block);

    // The records of blocks that were read from the file and entered by their place only:
    // made from the file's bytes as read, which the document keeps while it is open.
    HVNBlockPtr MakeStoredBlock(const QString& type, int64_t position) override;
    void RereadStoredBlock(HVNBlock& record, int64_t position) override;

    // The table of a type, or nullptr.
    BlockTablePtr TableOf(const QString& type) const;
    // The table of a type, made when missing.
    BlockTablePtr MakeTableOf(const QString& type);
    // Block types that have a table, in the order the tables were made.
    QStringList TableTypes() const;

    // A read-only document (set before Open) takes no lock and writes nothing: not even the
    // header at Close; every write is refused.
    void setReadOnly(bool readOnly) { mReadOnly = readOnly; }
    bool isReadOnly() const { return mReadOnly; }
    // Whether the last Open or Create stopped because another copy of the program (or another
    // document) holds one of the file's locks. That is said in a message unless
    // `setTellWhenHeld(false)` was called before: the caller then says it in its own words.
    bool HeldElsewhere() const { return mHeldElsewhere; }
    void setTellWhenHeld(bool tell) { mTellWhenHeld = tell; }

    // The payload size of the blocks of a type: what a block of the type is brought to when it
    // is committed. 0 when the type's blocks have no fixed size, -1 for a type the document
    // does not know.
    int64_t PayloadSizeOf(const QString& type);

    // Stretches of the file that the last parse could not read: the reading that keeps the most
    // of the file in blocks holding records leaves them out, so every intact block is kept.
    // Before the first write the whole file is copied, then each stretch is made free space.
    struct Damage
    {
        int64_t start = 0;
        int64_t end = 0;
    };
    std::vector<Damage> damage() const;
    // The offset of the first damaged stretch, or -1 when the file read cleanly.
    int64_t damageOffset() const;

    // True once writing has stopped: a write reached the file but could not be pushed to the
    // disk, or could not be taken back, so what the disk holds is no longer known. Every later
    // write is refused; the file must be opened again.
    bool hasStoppedWriting() const { return mStopped; }
    // Frees the damaged stretches the last reading found now, as the first write would: the
    // whole file is copied beside it first, and every block read stays where it is. Answers
    // true when the file reads cleanly afterwards; false when the repair could not be made (the
    // message has been shown) or the document is not usable.
    bool RepairDamage();

    HVNBlockPtr Header;
    bool BadVersion = false;
    bool repairMode = false;

protected:
    // Events raised to the concrete document. The base versions mean "not answered".
    virtual bool CanConvertDocumentVersion(double version);
    virtual HVNBlockPtr NewBlockForType(const QString& type);
    virtual void NotifyVersionOutOfSync() {}
    virtual void PerformConversionToCurrentVersion(double value);
    virtual double ProvideCurrentVersion() { return 0; }
    virtual QString ProvideHeaderSignature() { return QString(); }
    virtual int64_t ProvideSizeForHeader() { return 0; }
    virtual double ProvideVersionFromHeader(HVNBlock& header);
    // The block types whose identifiers come from one shared range: a type never takes an
    // identifier that one of the others holds. By default a type shares with no other.
    virtual QStringList TypesSharingIdentifiers(const QString& type);
    // The payload size of a type's blocks, as PayloadSizeOf answers it. The base answer makes
    // a block with NewBlockForType and measures its fresh payload; a document whose
    // NewBlockForType does more than make a block answers this itself.
    virtual int64_t ProvideSizeForType(const QString& type);
    // The block types the document knows, so that the reader knows their sizes before it meets
    // them. By default none: the reader learns the types as it meets them.
    virtual QStringList ProvideBlockTypes() { return {}; }
    // How messages name the file ("data file", "preferences file") and what they tell the user
    // to do once it can no longer be written.
    virtual QString FileKind() const;
    virtual QString ReopenAdvice() const;
    // Whether opening the file takes its locks: the lock file and the lock on the file itself.
    virtual bool UsesLockFile() const { return true; }

    // Whether the records of a type may be made only when first asked for, after the file was
    // read: a type whose records take their identifier from their payload, whose making has no
    // other effect, and whose records are many. By default no type is.
    virtual bool LoadsOnDemand(const QString& type);
    // True while NewBlockForType makes a record that is at once filled from the file.
    bool isMakingStoredBlock() const { return mMakingStoredBlock; }

    void setFile(const FolderItem& file) { mFile = file; }

private:
    friend class HVNBlock;

    bool writeBlock(const HVNBlockPtr& block, int64_t storedPayload);
    std::vector<int64_t> blockImagesIn(const QByteArray& payload);

    struct Stretch
    {
        int64_t start = 0;
        int64_t end = 0;
        QByteArray found; // the first bytes of the stretch, as read
        // A stretch too short to hold a free block is freed together with the block after it,
        // which first moves to the end of the file.
        int64_t nextLength = 0;
        bool nextIsFree = false;
        std::weak_ptr<HVNBlock> nextBlock;
    };
    enum class Fit { None, Weak, Sound };
    // What may stand at a place of the file in a reading of it: nothing; a block of a known type
    // with the length its type fixes, which holds a record; a shorter block of a known type,
    // which holds one too; free space with the length of a known type's block, as a deletion
    // leaves; or a weak block (free space of another length, a type this program does not
    // know). Short and weak blocks are read only where a block or the end of the file follows.
    enum class Candidate { None, Live, Short, Free, Weak };
    static bool holdsRecord(Candidate found)
    {
        return found == Candidate::Live || found == Candidate::Short;
    }
    static bool needsNext(Candidate found)
    {
        return found == Candidate::Short || found == Candidate::Weak;
    }
    // One piece of a reading of the file: a block, or a stretch that no reading accounts for.
    struct Piece
    {
        int64_t start = 0;
        int64_t length = 0;
        bool block = false;
    };
    // What the reader knows of a type, by the four bytes that name it.
    struct TypeInfo
    {
        QString text;
        int64_t size = -1;        // as PayloadSizeOf answers it
        int8_t classMatches = -1; // whether the class made for it answers this type; -1 not known
    };

    void readBlocks(const char* base, int64_t size, int64_t offset);
    std::vector<Piece> planReading(const char* base, int64_t size, int64_t from);
    bool readChain(const char* base, int64_t size, int64_t from, std::vector<Piece>& pieces,
                   std::vector<int64_t>& looked);
    void readBestCover(const char* base, int64_t size, int64_t from, std::vector<Piece>& pieces);
    void giveUpBlocksHidingRecords(const char* base, int64_t size, std::vector<Piece>& pieces,
                                   const std::vector<int64_t>& looked);
    Candidate candidateAt(const char* base, int64_t size, int64_t offset, int64_t* length);
    bool recordPrefixInside(const char* base, int64_t size, int64_t from, int64_t to);
    bool recordPrefixAt(const char* base, int64_t offset);
    void anyRecordBetween(const char* base, int64_t size, int64_t from, int64_t to,
                          std::vector<int64_t>& found);
    Fit blockFitAt(const char* base, int64_t size, int64_t offset, int64_t* length,
                   int64_t* payloadSize = nullptr);
    int64_t sizeOfType(uint32_t code);
    bool soundBlockHolds(const char* base, int64_t size, int64_t offset, int64_t end);
    bool overrunInside(const char* base, int64_t size, int64_t offset, int64_t end, int depth);
    void noteDeadCopy(int64_t position);
    void noteFixedSize(int64_t size);
    TypeInfo& typeInfo(uint32_t code);

    // The lock file beside the file, and the kernel lock on the file itself; each answers
    // false, after refuseAsHeld, when another document holds it.
    bool takeLock();
    bool lockFileItself();
    bool refuseAsHeld();
    bool refuseWrite();
    std::unique_ptr<BinaryStream> openForWriting();
    bool prefixIs(BinaryStream& stream, int64_t position, int64_t length, uint32_t type);
    uint32_t storedTypeOf(const HVNBlockPtr& block) const;
    void setStoredType(const HVNBlockPtr& block, uint32_t type);
    bool restoreBytes(int64_t position, const QByteArray& bytes);
    bool lengthIsKnown(BinaryStream& stream);
    bool append(BinaryStream& stream, const QByteArray& bytes, bool waitForDisk);
    bool writeBlockTo(BinaryStream& stream, const HVNBlockPtr& block, int64_t storedPayload,
                      bool waitForDisk);
    bool rescueIfDamaged();
    bool RescueDamagedFile();
    void blankInsideFreeSpace(int64_t keep, const QByteArray& appended,
                              const std::vector<std::pair<int64_t, int64_t>>& freed,
                              std::vector<int64_t>& blanked);
    bool endWriteGroup();
    bool copyFileTo(const FolderItem& target) const;
    HVNBlockPtr blockStoredAt(int64_t position, const std::weak_ptr<HVNBlock>& likely) const;

    bool writeFailed(const FolderItem& file);
    bool changedByOther();
    bool stopWriting();

    // A view of the payload of the block stored at `position` of the file as read; nil when no
    // whole block lies there.
    MemoryBlockPtr storedPayload(int64_t position) const;
    // Enters the block at `offset` by its place when its type's records are made on demand
    // and the type's first block was read; answers false when the block is to be read now.
    bool enterStored(uint32_t typeKey, int64_t offset, int64_t length);
    // Learns from the first block read of a type whether the type's later blocks may wait.
    void noteReadBlock(uint32_t typeKey, const QString& type, HVNBlock& block);

    // What the reader knows of the types whose records are made on demand, by the four bytes
    // that name them: where their identifier lies, and their table (nil: read every block).
    struct OnDemand
    {
        int64_t idAt = -1;
        BlockTable* table = nullptr;
    };
    QHash<uint32_t, OnDemand> mOnDemand;

    FolderItem mFile;
    OrderedDictionary<QString, BlockTablePtr, QStringHasher> mBlockDatabase;
    // The file's bytes as last read, which records read from it view in place.
    std::shared_ptr<const QByteArray> mImage;
    bool mMakingStoredBlock = false;
    QHash<QString, int64_t> mTypeSizes;
    QHash<uint32_t, TypeInfo> mTypeInfo;
    TypeInfo mScratchType;
    // The sizes of the types met last, by a hash of the four bytes that name them.
    struct TypeSize
    {
        uint32_t code = 0;
        int64_t size = -1;
        bool known = false;
    };
    std::array<TypeSize, 32> mTypeSizeCache{};
    // The payload sizes of the known types that have one.
    std::vector<int64_t> mFixedSizes;
    std::vector<Stretch> mDamage;
    // Older copies of records that a later block of their type and identifier replaced in the
    // reading: where they lie, their length and the prefix read there. Freed at the first write,
    // as damage is: after the whole file was copied, and with the message.
    struct DeadCopy
    {
        int64_t at = 0;
        int64_t length = 0;
        QByteArray prefix;
    };
    std::vector<DeadCopy> mDeadCopies;
    // How many blocks in a row, each reaching into the next, the reader looks through to tell
    // which of two overlapping blocks is the damaged one; and what it found, by place and depth.
    static constexpr int kOverrunDepth = 3;
    QHash<uint64_t, bool> mCredible;
    // The blocks whose place in the file holds another type than their own (read under another
    // type text, or converted and not written since), with that type. Each write in place
    // expects to find the block's length and type where it lies.
    QHash<const HVNBlock*, std::pair<std::weak_ptr<HVNBlock>, uint32_t>> mStoredTypes;
    BinaryStream::Identity mIdentity;
    bool mHaveIdentity = false;
    int64_t mKnownLength = 0;
    std::unique_ptr<FileLock> mLock;
    std::unique_ptr<FileLock> mFileLock;
    FolderItem mRescueCopy;
    bool mReadOnly = false;
    bool mHeldElsewhere = false;
    bool mTellWhenHeld = true;
    bool mStopped = false;
    bool mUnusable = false;
    // The open write groups: how deeply they nest, the file they keep open, and whether
    // writes made in them still wait for their flush.
    int mWriteGroupDepth = 0;
    std::unique_ptr<BinaryStream> mGroupStream;
    bool mGroupUnflushed = false;
};
