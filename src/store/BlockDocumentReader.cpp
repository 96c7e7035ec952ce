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

// Reads every block from `offset` to the end of the file. A stretch that holds no readable
// block is noted as damage, and reading goes on at the next position where a well-formed block
// of a known type starts, the way a log reader skips a bad record: so damage costs only the
// blocks it touched.
void BlockDocument::readBlocks(const char* base, int64_t size, int64_t offset)
{
    for (const QString& type : ProvideBlockTypes()) {
        noteFixedSize(PayloadSizeOf(type));
    }
    noteFixedSize(ProvideSizeForHeader());
    const std::shared_ptr<BlockDocument> self = weak_from_this().lock();
    bool unknownReported = false;
    mCredible.clear();
    while (offset < size) {
        int64_t length = 0;
        TypeInfo* found = nullptr;
        if (!acceptableAt(base, size, offset, &length, &found)) {
            Stretch stretch;
            stretch.start = offset;
            stretch.end = resynchronise(base, size, offset + 1);
            stretch.found = QByteArray(base + offset, static_cast<qsizetype>(std::min<int64_t>(
                                                          kPrefixSize, stretch.end - offset)));
            mDamage.push_back(stretch);
            offset = stretch.end;
            continue;
        }
        const uint32_t code = typeCode(base + offset + 4);
        TypeInfo& info = *found;
        const QString& type = info.text;
        // The block after a damaged stretch too short to be freed alone moves at the first
        // write, which needs its record at hand; other blocks of a type whose records may wait
        // are entered by their place only.
        const bool afterShortStretch = !mDamage.empty() && mDamage.back().end == offset &&
                                       mDamage.back().end - mDamage.back().start < kMinBlock;
        if (!afterShortStretch && enterStored(code, offset, length)) {
            offset += length;
            continue;
        }
        HVNBlockPtr block = NewBlockForType(type);
        if (block) {
            block->setDocument(self);
            block->initWithBlock(storedPayload(offset), offset);
            // A class that answers another type than the one read (a plain block) is noted, so
            // that a write in place still finds what the file holds.
            if (info.classMatches < 0) {
                info.classMatches = block->type() == type ? 1 : 0;
            }
            if (!info.classMatches) {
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
        offset += length;
    }
    mCredible.clear();
}

// Sound: a block of a known type with the length its type fixes, or free space (or a block of a
// type without a fixed size) with the length of a known type's block, as free space made by a
// deletion has. Weak: any other block whose prefix is whole.
BlockDocument::Fit BlockDocument::blockFitAt(const char* base, int64_t size, int64_t offset,
                                             int64_t* length, TypeInfo** info)
{
    if (size - offset < kPrefixSize) {
        return Fit::None;
    }
    const int64_t found = readLengthWord(base + offset);
    if (found <= kPrefixSize || found > size - offset || !isPrintableType(base + offset + 4)) {
        return Fit::None;
    }
    *length = found;
    TypeInfo& type = typeInfo(typeCode(base + offset + 4));
    if (info) {
        *info = &type;
    }
    const int64_t expected = type.size;
    if (expected > 0) {
        return found - kPrefixSize == expected ? Fit::Sound : Fit::Weak;
    }
    if (expected == 0 && std::find(mFixedSizes.begin(), mFixedSizes.end(), found - kPrefixSize) !=
                             mFixedSizes.end()) {
        return Fit::Sound;
    }
    return Fit::Weak;
}

// Whether sound blocks follow one another from `from` exactly to `to`.
bool BlockDocument::soundRunBetween(const char* base, int64_t size, int64_t from, int64_t to)
{
    while (from < to) {
        int64_t length = 0;
        if (blockFitAt(base, size, from, &length) != Fit::Sound) {
            return false;
        }
        from += length;
    }
    return from == to;
}

// A sound block is read as it stands. A weak one is read only when nothing says that its
// length word is damaged: it must end at the end of the file or where another block plausibly
// starts, and the length its type gives it (any known block length, for free space) must not
// explain the file better, by a run of sound blocks from there exactly to the weak block's
// end. A flipped bit in a length word can make a block end by chance on another's start; read
// as it stands, it would swallow the blocks in between. (Only bytes inside the weak block are
// looked at for this, so that what is appended to the file later never changes the answer.)
bool BlockDocument::acceptableAt(const char* base, int64_t size, int64_t offset, int64_t* length,
                                 TypeInfo** info)
{
    switch (blockFitAt(base, size, offset, length, info)) {
    case Fit::None:
        return false;
    case Fit::Sound:
        return soundBlockHolds(base, size, offset, offset + *length);
    case Fit::Weak:
        break;
    }
    const int64_t end = offset + *length;
    const int64_t expected = sizeOfTypeCode(typeCode(base + offset + 4));
    const std::vector<int64_t> proper =
        expected > 0 ? std::vector<int64_t>{expected}
                     : (expected == 0 ? mFixedSizes : std::vector<int64_t>());
    for (const int64_t payload : proper) {
        const int64_t start = offset + kPrefixSize + payload;
        if (start < end && soundRunBetween(base, size, start, end)) {
            return false;
        }
    }
    if (info) {
        // Looking at other blocks may have moved what the type's entry pointed to.
        *info = &typeInfo(typeCode(base + offset + 4));
    }
    return end == size || plausiblePrefixAt(base, size, end);
}

// A sound block is read as it stands, whatever follows it: when that is damage, the damage is
// the next block's, not this one's. Unless a sound block that starts inside this one and runs
// past its end reads better, by ending where another block plausibly starts: then this one has
// lost bytes and reached into that one, and it is the damaged block.
bool BlockDocument::soundBlockHolds(const char* base, int64_t size, int64_t offset, int64_t end)
{
    if (end == size || plausiblePrefixAt(base, size, end)) {
        return true;
    }
    return !overrunInside(base, size, offset, end, kOverrunDepth);
}

// Whether a sound block starts after `offset` and before `end`, runs past `end`, and ends at the
// end of the file or where another block plausibly starts; or, `depth` allowing, where the same
// holds of a block that starts inside it (blocks in a row that each lost a byte).
bool BlockDocument::overrunInside(const char* base, int64_t size, int64_t offset, int64_t end,
                                  int depth)
{
    const uint64_t key = (static_cast<uint64_t>(offset) << 2) | static_cast<uint64_t>(depth);
    if (const auto known = mCredible.constFind(key); known != mCredible.constEnd()) {
        return *known;
    }
    bool found = false;
    for (int64_t at = offset + 1; at < end && !found; ++at) {
        int64_t length = 0;
        if (blockFitAt(base, size, at, &length) != Fit::Sound || at + length <= end) {
            continue;
        }
        const int64_t next = at + length;
        found = next == size || plausiblePrefixAt(base, size, next) ||
                (depth > 1 && overrunInside(base, size, at, next, depth - 1));
    }
    mCredible.insert(key, found);
    return found;
}

// The first position from `from` on where a block of a known type starts with the length its
// type gives it (any length for types without a fixed size) and is read there as it stands;
// the end of the file when there is none. So damage always ends where reading goes on, never
// at another stretch.
int64_t BlockDocument::resynchronise(const char* base, int64_t size, int64_t from)
{
    for (int64_t offset = from; offset + kPrefixSize <= size; ++offset) {
        const int64_t length = readLengthWord(base + offset);
        if (length <= kPrefixSize || length > size - offset ||
            !isPrintableType(base + offset + 4)) {
            continue;
        }
        const int64_t expected = sizeOfTypeCode(typeCode(base + offset + 4));
        if (expected < 0 || (expected > 0 && length - kPrefixSize != expected)) {
            continue;
        }
        int64_t accepted = 0;
        if (acceptableAt(base, size, offset, &accepted)) {
            return offset;
        }
    }
    return size;
}

BlockDocument::TypeInfo& BlockDocument::typeInfo(uint32_t code)
{
    if (const auto known = mTypeInfo.find(code); known != mTypeInfo.end()) {
        return *known;
    }
    const char* bytes = reinterpret_cast<const char*>(&code);
    TypeInfo info;
    info.text = readType(bytes);
    info.size = isPrintableType(bytes) ? PayloadSizeOf(info.text) : -1;
    noteFixedSize(info.size);
    // Damaged bytes can name any number of types; remember a bounded few.
    if (mTypeInfo.size() < 1024) {
        return *mTypeInfo.insert(code, info);
    }
    mScratchType = info;
    return mScratchType;
}

int64_t BlockDocument::sizeOfTypeCode(uint32_t code)
{
    return typeInfo(code).size;
}

void BlockDocument::noteFixedSize(int64_t size)
{
    if (size > 0 && std::find(mFixedSizes.begin(), mFixedSizes.end(), size) == mFixedSizes.end()) {
        mFixedSizes.push_back(size);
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
