// Reading the block file: every block in turn, damage skipped the way a log reader skips a bad
// record, and what the reading reports of it.
#include "BlockDocument.h"

#include "BlockFormat.h"
#include "HVNDocumentManager.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstring>

using namespace blockformat;

bool BlockDocument::ParseFile()
{
    mDamage.clear();
    mDeadCopies.clear();
    mHaveIdentity = false;
    QByteArray bytes;
    {
        auto stream = BinaryStream::Open(mFile, BinaryStream::Mode::Read);
        bool read = false;
        if (stream) {
            bytes = stream->ReadAll();
            read = stream->ok() && bytes.size() == stream->Length();
            mIdentity = stream->identity();
        }
        if (!read) {
            mUnusable = true;
            MessageBox::Show(QStringLiteral("Couldn't open file ") + mFile.NativePath());
            return false;
        }
    }
    mHaveIdentity = true;
    // Kept while the document is open: the records read from it view their bytes in place.
    // Blocks of an earlier reading still waiting for their records get them first, from the
    // bytes they were read from.
    if (mImage) {
        mBlockDatabase.ForEach([](const QString&, const BlockTablePtr& table) {
            table->blocks.ForEach([](const int64_t&, const HVNBlockPtr&) {});
        });
    }
    mImage = std::make_shared<const QByteArray>(std::move(bytes));
    mOnDemand.clear();
    const char* base = mImage->constData();
    const int64_t size = mImage->size();
    mKnownLength = size;

    const auto refuse = [this](const char* message) {
        mUnusable = true;
        MessageBox::Show(QString::fromLatin1(message));
        return false;
    };
    if (size < 4) {
        return refuse("Not a valid file.  Header too small.");
    }
    const int64_t headerLength = readLengthWord(base);
    const int64_t headerSize = headerLength - kPrefixSize;
    if (headerSize != ProvideSizeForHeader()) {
        return refuse("Not a valid file.  Header too small.");
    }
    if (size < kPrefixSize || readType(base + 4) != ProvideHeaderSignature()) {
        return refuse("Not a valid file.");
    }
    if (headerSize < 1 || size < headerLength) {
        return refuse("Not a valid file.  Header too small.");
    }
    MemoryBlockPtr headerData = HVNDocumentManager::HVNNewMemoryBlock(headerSize);
    std::memcpy(headerData->data(), base + kPrefixSize, static_cast<size_t>(headerSize));
    Header = NewBlockForType(ProvideHeaderSignature());
    if (!Header) {
        return refuse("Not a valid file.");
    }
    Header->setDocument(weak_from_this().lock());
    Header->initWithBlock(headerData, 0);
    setStoredType(Header, typeCode(base + 4));
    mUnusable = false;

    if (ProvideVersionFromHeader(*Header) != ProvideCurrentVersion()) {
        BadVersion = true;
        return false;
    }
    readBlocks(base, size, headerLength);
    return true;
}

// Reads every block from `offset` to the end of the file, as the best reading of its bytes
// (planReading) has them. A stretch that this reading cannot account for is noted as damage;
// it costs only the blocks it touched.
void BlockDocument::readBlocks(const char* base, int64_t size, int64_t offset)
{
    for (const QString& type : ProvideBlockTypes()) {
        noteFixedSize(PayloadSizeOf(type));
    }
    noteFixedSize(ProvideSizeForHeader());
    const std::shared_ptr<BlockDocument> self = weak_from_this().lock();
    bool unknownReported = false;
    for (const Piece& piece : planReading(base, size, offset)) {
        offset = piece.start;
        const int64_t length = piece.length;
        if (!piece.block) {
            Stretch stretch;
            stretch.start = offset;
            stretch.end = offset + length;
            stretch.found = QByteArray(
                base + offset, static_cast<qsizetype>(std::min<int64_t>(kPrefixSize, length)));
            mDamage.push_back(stretch);
            continue;
        }
        const uint32_t code = typeCode(base + offset + 4);
        // The block after a damaged stretch too short to be freed alone moves at the first
        // write, which needs its record at hand; other blocks of a type whose records may wait
        // are entered by their place only.
        const bool afterShortStretch = !mDamage.empty() && mDamage.back().end == offset &&
                                       mDamage.back().end - mDamage.back().start < kMinBlock;
        if (!afterShortStretch && enterStored(code, offset, length)) {
            continue;
        }
        const QString type = typeInfo(code).text;
        HVNBlockPtr block = NewBlockForType(type);
        if (block) {
            block->setDocument(self);
            block->initWithBlock(storedPayload(offset), offset);
            // A class that answers another type than the one read (a plain block) is noted, so
            // that a write in place still finds what the file holds.
            TypeInfo& known = typeInfo(code);
            if (known.classMatches < 0) {
                known.classMatches = block->type() == type ? 1 : 0;
            }
            if (!known.classMatches) {
                setStoredType(block, code);
            }
            // Read in the order of the file: each block goes last. A record read earlier under
            // the same identifier is an older copy of this one, dead from now on.
            BlockSlots& blocks = MakeTableOf(block->type())->blocks;
            if (block->BlockIDLocation >= 0) {
                const int64_t earlier = blocks.PositionOf(block->ID());
                if (earlier >= 0) {
                    blocks.Remove(block->ID());
                    noteDeadCopy(earlier);
                }
            }
            blocks.setValue(block->ID(), block);
            noteReadBlock(code, type, *block);
        } else if (type != kFreeType && !unknownReported) {
            // Free space is the engine's own, in every kind of block file.
            unknownReported = true;
            MessageBox::Show(QStringLiteral("Unknown data was found in the document ") +
                             mFile.NativePath());
        }
        if (afterShortStretch) {
            Stretch& shortStretch = mDamage.back();
            shortStretch.nextLength = length;
            shortStretch.nextIsFree = type == kFreeType;
            shortStretch.nextBlock = block;
        }
    }
}

std::vector<BlockDocument::Damage> BlockDocument::damage() const
{
    std::vector<Damage> stretches;
    for (const Stretch& s : mDamage) {
        stretches.push_back({s.start, s.end});
    }
    return stretches;
}

int64_t BlockDocument::damageOffset() const
{
    return mDamage.empty() ? -1 : mDamage.front().start;
}

// A record of an identifier read before is an older copy of the one read now (a damaged or
// foreign file, or a move of a growing block cut short): the later copy is the record, listed
// at its own place as a reading lists it once the old one is freed, at the first write.
void BlockDocument::noteDeadCopy(int64_t position)
{
    if (mImage && position + kPrefixSize <= mImage->size()) {
        const char* at = mImage->constData() + position;
        mDeadCopies.push_back({position, readLengthWord(at), QByteArray(at, kPrefixSize)});
    }
}

bool BlockDocument::enterStored(uint32_t typeKey, int64_t offset, int64_t length)
{
    const auto found = mOnDemand.constFind(typeKey);
    if (found == mOnDemand.constEnd() || !found->table) {
        return false;
    }
    // The identifier as the record's initWithBlock reads it: 0 when the payload is too short.
    const int64_t payloadSize = length - kPrefixSize;
    const int64_t key =
        found->idAt <= payloadSize - 4
            ? readLengthWord(mImage->constData() + offset + kPrefixSize + found->idAt)
            : 0;
    if (const int64_t earlier = found->table->blocks.appendStored(key, offset); earlier >= 0) {
        noteDeadCopy(earlier);
    }
    return true;
}

void BlockDocument::noteReadBlock(uint32_t typeKey, const QString& type, HVNBlock& block)
{
    if (mOnDemand.contains(typeKey)) {
        return;
    }
    // The first block of a type read shows where its records keep their identifier; the
    // later ones of a type that may wait are entered by their place only.
    OnDemand& entry = mOnDemand[typeKey];
    if (LoadsOnDemand(type) && block.type() == type && block.BlockIDLocation >= 0 &&
        weak_from_this().lock()) {
        entry.idAt = block.BlockIDLocation;
        entry.table = MakeTableOf(type).get();
    }
}
