#pragma once

#include "BlockTable.h"
#include "HVNBlock.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

struct QStringHasher
{
    std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

// A block file held open by the program: the whole file read into memory as one object per
// block, in one table per block type keyed by identifier. Each committed block is written to
// the file at once; the file is opened only for the length of one operation.
//
// What depends on the kind of file is asked of the concrete document through the protected
// events below.
class BlockDocument : public std::enable_shared_from_this<BlockDocument>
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

    BlockDocument() = default;
    virtual ~BlockDocument() = default;
    BlockDocument(const BlockDocument&) = delete;
    BlockDocument& operator=(const BlockDocument&) = delete;

    void AddBlockToDatabase(const HVNBlockPtr& block);
    // Commits the header if it changed, closes every block and empties the index. Answers
    // false when the header had to be written and could not be.
    bool Close();
    void ConvertBlock(const HVNBlockPtr& source, const HVNBlockPtr& target);
    bool ConvertDocumentToCurrentVersion();
    bool ConvertVersionCheck();
    // Creates a new file holding only a header block. Answers false, and leaves the document
    // unusable, when the file could not be made.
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
    virtual bool Open(const FolderItem& file);
    bool ParseFile();
    void RemoveBlockFromDatabase(const HVNBlockPtr& block);
    // Writes the block at its place (or appends it) and enters it in the index. Answers false,
    // leaving the block's position and the index as they were, when the write failed.
    bool WriteBlock(const HVNBlockPtr& block);

    // The table of a type, or nullptr.
    BlockTablePtr TableOf(const QString& type) const;
    // The table of a type, made when missing.
    BlockTablePtr MakeTableOf(const QString& type);
    // Block types that have a table, in the order the tables were made.
    QStringList TableTypes() const;

    // The offset at which the last parse found the file damaged, or -1. Reading kept every
    // complete block before it; the file is cut there before anything else is written.
    int64_t damageOffset() const { return mDamageOffset; }
    // Repairs the damage the last reading found now, as the first write would: the whole file
    // is copied beside it first. Answers true when the file is whole afterwards; false when the
    // repair could not be made (the writer has shown why) or the document is not usable.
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

    void setFile(const FolderItem& file) { mFile = file; }

private:
    bool RescueDamagedFile();
    bool endWriteGroup();
    bool copyFileTo(const FolderItem& target) const;
    static bool writeFailed(const FolderItem& file);

    FolderItem mFile;
    OrderedDictionary<QString, BlockTablePtr, QStringHasher> mBlockDatabase;
    int64_t mDamageOffset = -1;
    bool mUnusable = false;
    // The open write groups: how deeply they nest, the file they keep open, and whether
    // writes made in them still wait for their flush.
    int mWriteGroupDepth = 0;
    std::unique_ptr<BinaryStream> mGroupStream;
    bool mGroupUnflushed = false;
};
