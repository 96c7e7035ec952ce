#include "BlockDocument.h"

#include "HVNDocumentManager.h"
#include "HVNFreeBlock.h"
#include "HVNHeader.h"
#include "platform/FileDialogs.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int64_t kPrefixSize = 8; // length word and type
// The smallest block: its prefix and one byte of payload.
constexpr int64_t kMinBlock = kPrefixSize + 1;
constexpr int64_t kCopyChunk = 1 << 20;
// Free space made of a damaged stretch is written in blocks of at most this length.
constexpr int64_t kMaxFreeBlock = int64_t(1) << 30;
const QString kFreeType = QStringLiteral("FREE");

int32_t readLengthWord(const char* p)
{
    return qFromBigEndian<int32_t>(reinterpret_cast<const uchar*>(p));
}

QString readType(const char* p)
{
    return QString::fromLatin1(p, 4);
}

QByteArray typeBytes(const QString& type)
{
    QByteArray bytes = type.left(4).toLatin1();
    while (bytes.size() < 4) {
        bytes.append(' ');
    }
    return bytes;
}

uint32_t typeCode(const char* p)
{
    return qFromUnaligned<uint32_t>(p);
}

uint32_t typeCode(const QString& type)
{
    return typeCode(typeBytes(type).constData());
}

// Every type a block file holds is four printable ASCII characters.
bool isPrintableType(const char* p)
{
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

// The eight bytes that start a block: its length word and its type.
QByteArray prefix(int64_t length, const char* type)
{
    QByteArray bytes(kPrefixSize, Qt::Uninitialized);
    qToBigEndian<int32_t>(static_cast<int32_t>(length), reinterpret_cast<uchar*>(bytes.data()));
    std::memcpy(bytes.data() + 4, type, 4);
    return bytes;
}

// Whether a block could start at `offset`: a whole prefix, a length that ends inside the file,
// a printable type. Used to tell whether a block whose length is not fixed by its type ends
// where another one starts.
bool plausiblePrefixAt(const char* base, int64_t size, int64_t offset)
{
    if (size - offset < kPrefixSize) {
        return false;
    }
    const int64_t length = readLengthWord(base + offset);
    return length > kPrefixSize && length <= size - offset && isPrintableType(base + offset + 4);
}

} // namespace

BlockDocument::BlockDocument() = default;

BlockDocument::~BlockDocument() = default;

QStringList BlockDocument::TableTypes() const
{
    QStringList types;
    mBlockDatabase.ForEach([&](const QString& type, const BlockTablePtr&) { types << type; });
    return types;
}

BlockTablePtr BlockDocument::TableOf(const QString& type) const
{
    const BlockTablePtr* table = mBlockDatabase.Find(type);
    return table ? *table : nullptr;
}

BlockTablePtr BlockDocument::MakeTableOf(const QString& type)
{
    if (BlockTablePtr table = TableOf(type)) {
        return table;
    }
    auto table = std::make_shared<BlockTable>();
    table->blocks.setSource(weak_from_this(), type);
    mBlockDatabase.setValue(type, table);
    return table;
}

MemoryBlockPtr BlockDocument::storedPayload(int64_t position) const
{
    if (!mImage || position < 0 || position > mImage->size() - kPrefixSize) {
        return nullptr;
    }
    const char* block = mImage->constData() + position;
    const int64_t length = readLengthWord(block);
    if (length <= kPrefixSize || length > mImage->size() - position) {
        return nullptr;
    }
    return std::make_shared<MemoryBlock>(
        mImage, reinterpret_cast<const uint8_t*>(block) + kPrefixSize, length - kPrefixSize);
}

HVNBlockPtr BlockDocument::MakeStoredBlock(const QString& type, int64_t position)
{
    MemoryBlockPtr payload = storedPayload(position);
    if (!payload) {
        return nullptr;
    }
    mMakingStoredBlock = true;
    HVNBlockPtr block = NewBlockForType(type);
    mMakingStoredBlock = false;
    if (block) {
        block->setDocument(weak_from_this().lock());
        block->initWithBlock(std::move(payload), position);
    }
    return block;
}

void BlockDocument::RereadStoredBlock(HVNBlock& record, int64_t position)
{
    if (MemoryBlockPtr payload = storedPayload(position)) {
        record.initWithBlock(std::move(payload), position);
    }
}

void BlockDocument::AddBlockToDatabase(const HVNBlockPtr& block)
{
    if (!block) {
        MessageBox::Show(
            QStringLiteral("Fatal Error: Attempting to add a nil block to the database!"));
        return;
    }
    MakeTableOf(block->type())->blocks.setValueInFileOrder(block->ID(), block);
}

void BlockDocument::RemoveBlockFromDatabase(const HVNBlockPtr& block)
{
    if (!block) {
        MessageBox::Show(
            QStringLiteral("Fatal Error: Attempting to remove a nil block from the database!"));
        return;
    }
    if (BlockTablePtr table = TableOf(block->type())) {
        table->blocks.Remove(block->ID());
    }
}

bool BlockDocument::Close()
{
    bool ok = true;
    if (Header) {
        if (!mReadOnly && Header->isChanged()) {
            ok = Header->DoCommit();
        }
        Header->DoClose();
        Header.reset();
    }
    while (!mBlockDatabase.isEmpty()) {
        const QString type = mBlockDatabase.EntryAt(0).first;
        const BlockTablePtr table = mBlockDatabase.EntryAt(0).second;
        mBlockDatabase.Remove(type);
        // Blocks whose records were never made have nothing to close.
        table->blocks.ForEachLoaded(
            [](const int64_t&, const HVNBlockPtr& block) { block->DoClose(); });
        table->blocks.Clear();
        table->nextID.reset();
    }
    mImage.reset();
    mDamage.clear();
    mStoredTypes.clear();
    mRescueCopy = FolderItem();
    mLock.reset();
    return ok;
}

void BlockDocument::ConvertBlock(const HVNBlockPtr& source, const HVNBlockPtr& target)
{
    if (!source || !target) {
        return;
    }
    target->BlockIDLocation = source->BlockIDLocation;
    target->Data = source->Data;
    target->setDocument(source->Document());
    target->Pointer = source->Pointer;
    setStoredType(target, storedTypeOf(source));
    mStoredTypes.remove(source.get());
    target->DoRollback();
    RemoveBlockFromDatabase(source);
    AddBlockToDatabase(target);
    source->BlockIDLocation = HVNBlock::kNone;
    source->Data.reset();
    source->setDocument(nullptr);
    source->Pointer = HVNBlock::kNone;
    source->DoClose();
}

bool BlockDocument::ConvertDocumentToCurrentVersion()
{
    auto header = std::dynamic_pointer_cast<HVNHeader>(Header);
    if (!header) {
        return false;
    }
    header->setVersion(ProvideCurrentVersion());
    PerformConversionToCurrentVersion(0);
    if (!header->DoCommit()) {
        return false;
    }
    return ParseFile();
}

bool BlockDocument::ConvertVersionCheck()
{
    auto header = std::dynamic_pointer_cast<HVNHeader>(Header);
    if (!header) {
        return false;
    }
    return CanConvertDocumentVersion(header->Version());
}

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
    struct stat info;
    if (::stat(QFile::encodeName(file.NativePath()).constData(), &info) != 0) {
        Header.reset();
        return writeFailed(file);
    }
    mIdentity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    mHaveIdentity = true;
    mKnownLength = bytes.size();
    Header->Pointer = 0;
    AddBlockToDatabase(Header);
    mUnusable = false;
    return true;
}

bool BlockDocument::copyFileTo(const FolderItem& target) const
{
    // Never onto the file itself, and never over a file that is already there.
    if (target.isNull() || target.sameFileAs(mFile) || target.Exists()) {
        return false;
    }
    auto in = BinaryStream::Open(mFile, BinaryStream::Mode::Read);
    if (!in) {
        return false;
    }
    auto out = BinaryStream::Open(target, BinaryStream::Mode::CreateNew);
    if (!out) {
        return false;
    }
    int64_t copied = 0;
    const int64_t length = in->Length();
    bool ok = length >= 0;
    while (ok && copied < length) {
        const QByteArray chunk = in->Read(kCopyChunk);
        ok = !chunk.isEmpty() && out->Write(chunk);
        copied += chunk.size();
    }
    ok = ok && copied == length && in->ok() && out->Sync();
    ok = out->Close() && ok;
    ok = ok && FileSystem::SyncFolder(target.Parent());
    if (!ok) {
        target.Delete(); // we made it, and it may be incomplete
        return false;
    }
    return true;
}
bool BlockDocument::CreateBackup(const std::optional<FolderItem>& target)
{
    FolderItem destination;
    if (target) {
        destination = *target;
    } else {
        destination = mFile.Parent().Child(QStringLiteral("~") + mFile.Name());
        if (destination.Exists()) {
            FileDialogs::SaveRequest request;
            request.title = QStringLiteral("Save Backup File");
            request.prompt =
                QStringLiteral("Backup file already exists, choose new name for new backup file.");
            request.initialFolder = mFile.Parent();
            request.suggestedName = QStringLiteral("Backup ") + mFile.Name();
            const std::optional<FolderItem> chosen = FileDialogs::SaveFile(request);
            if (!chosen) {
                MessageBox::Show(QStringLiteral("No backup will be saved."));
                return false;
            }
            destination = *chosen;
        }
    }
    if (!copyFileTo(destination)) {
        return writeFailed(destination);
    }
    return true;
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

HVNBlockPtr BlockDocument::FindBlock(const QString& type, int64_t identifier) const
{
    const BlockTablePtr table = TableOf(type);
    if (!table) {
        return nullptr;
    }
    const HVNBlockPtr* block = table->blocks.Find(identifier);
    return block ? *block : nullptr;
}

HVNBlockPtr BlockDocument::FindOrCreateBlock(const QString& type, int64_t identifier)
{
    if (HVNBlockPtr found = FindBlock(type, identifier)) {
        return found;
    }
    HVNBlockPtr block = NewBlockForType(type);
    if (!block) {
        return nullptr;
    }
    block->setDocument(weak_from_this().lock());
    block->init();
    return block;
}

int64_t BlockDocument::GetNextID(HVNBlock& block)
{
    const QString type = block.type();
    const BlockTablePtr own = MakeTableOf(type);
    if (!own->nextID) {
        own->nextID = 1000;
    }
    std::vector<BlockTablePtr> tables{own};
    for (const QString& other : TypesSharingIdentifiers(type)) {
        if (other != type) {
            if (BlockTablePtr table = TableOf(other)) {
                tables.push_back(table);
            }
        }
    }
    int64_t id = *own->nextID;
    for (;;) {
        bool taken = false;
        for (const BlockTablePtr& table : tables) {
            if (table->blocks.HasKey(id)) {
                taken = true;
                break;
            }
        }
        if (!taken) {
            break;
        }
        ++id;
    }
    own->nextID = id + 1;
    return id;
}

void BlockDocument::MatchForList(BlockTableReceiver& list)
{
    list.initWithDictionaryList(*MakeTableOf(QStringLiteral("TIME")));
}

bool BlockDocument::Open(const FolderItem& file)
{
    mFile = file;
    mStopped = false;
    if (!takeLock()) {
        mUnusable = true;
        return false;
    }
    return ParseFile();
}

bool BlockDocument::takeLock()
{
    if (mReadOnly || !UsesLockFile() || mLock) {
        return true;
    }
    FileLock::Result result = FileLock::Result::Unavailable;
    mLock = FileLock::Take(mFile.Parent()
                               .Child(QStringLiteral(".") + mFile.Name() + QStringLiteral(".lock"))
                               .NativePath(),
                           &result);
    if (result == FileLock::Result::Held) {
        MessageBox::Show(QStringLiteral("The ") + FileKind() +
                         QStringLiteral(" is open in another copy of Hourvane."));
        return false;
    }
    // Where no lock file can be made at all (a folder that cannot be written), the file is
    // used without one rather than not at all.
    return true;
}

bool BlockDocument::ParseFile()
{
    mDamage.clear();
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
            // Read in the order of the file: each block goes last, or replaces in place a
            // block of its type read earlier under the same identifier.
            MakeTableOf(block->type())->blocks.setValue(block->ID(), block);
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
        return true;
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

// The first position from `from` on where a block of a known type starts with the length its
// type gives it (any length for types without a fixed size), ends at the end of the file or
// where another block plausibly starts, and is read there as it stands; the end of the file
// when there is none. So damage always ends where reading goes on, never at another stretch.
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
        const int64_t next = offset + length;
        int64_t accepted = 0;
        if ((next == size || plausiblePrefixAt(base, size, next)) &&
            acceptableAt(base, size, offset, &accepted)) {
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

int64_t BlockDocument::PayloadSizeOf(const QString& type)
{
    if (type == kFreeType) {
        return 0;
    }
    if (const auto known = mTypeSizes.constFind(type); known != mTypeSizes.constEnd()) {
        return *known;
    }
    const int64_t size = ProvideSizeForType(type);
    if (mTypeSizes.size() < 1024) {
        mTypeSizes.insert(type, size);
    }
    return size;
}

int64_t BlockDocument::ProvideSizeForType(const QString& type)
{
    const HVNBlockPtr probe = NewBlockForType(type);
    if (!probe) {
        return -1;
    }
    return probe->Data ? probe->Data->Size() : 0;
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

// ---- Writing --------------------------------------------------------------------------------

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
    found->table->blocks.setStored(key, offset);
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

bool BlockDocument::RepairDamage()
{
    if (mUnusable) {
        return false;
    }
    if (mReadOnly || mStopped) {
        return refuseWrite();
    }
    return mDamage.empty() || RescueDamagedFile();
}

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
        freed = stream.setPosition(block->Pointer) &&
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

// Rescues a damaged file before its first write; a document that may not write leaves that to
// the write, which refuses.
bool BlockDocument::rescueIfDamaged()
{
    if (mDamage.empty() || mReadOnly || mUnusable || mStopped) {
        return true;
    }
    return RescueDamagedFile();
}

// The first write after a damaged file was read: the whole file is copied beside it, once per
// opening, then each damaged stretch is made free space, so that the file reads cleanly from
// then on and nothing after the damage is ever cut.
bool BlockDocument::RescueDamagedFile()
{
    if (mRescueCopy.isNull()) {
        const FolderItem folder = mFile.Parent();
        const QString baseName = QStringLiteral("~") + mFile.Name();
        FolderItem copy;
        for (int n = 1; n < 10000 && copy.isNull(); ++n) {
            const FolderItem candidate =
                folder.Child(n == 1 ? baseName : baseName + QStringLiteral(" %1").arg(n));
            if (!candidate.Exists()) {
                copy = candidate;
            }
        }
        if (copy.isNull() || !copyFileTo(copy)) {
            MessageBox::Show(QStringLiteral("The ") + FileKind() +
                             QStringLiteral(" is damaged, and a copy of it could not be saved "
                                            "as ") +
                             (copy.isNull() ? folder.Child(baseName) : copy).NativePath() +
                             QStringLiteral(". Nothing was written to it."));
            return false;
        }
        mRescueCopy = copy;
    }
    auto stream = openForWriting();
    if (!stream) {
        return false;
    }
    // The file must still hold what was read: its length, and the bytes that start each
    // stretch.
    if (!lengthIsKnown(*stream)) {
        return false;
    }
    for (const Stretch& s : mDamage) {
        stream->setPosition(s.start);
        const QByteArray found = stream->Read(s.found.size());
        if (!stream->ok()) {
            return writeFailed(mFile);
        }
        if (found != s.found) {
            return changedByOther();
        }
    }
    int64_t lost = 0;
    for (const Stretch& s : mDamage) {
        lost += s.end - s.start;
    }
    // Stretches that touch are freed as one: a stretch too short to hold a free block never
    // gets a prefix of its own, written over the start of the next one.
    std::vector<Stretch> merged;
    for (const Stretch& s : mDamage) {
        if (!merged.empty() && merged.back().end == s.start) {
            Stretch& last = merged.back();
            last.end = s.end;
            last.nextLength = s.nextLength;
            last.nextIsFree = s.nextIsFree;
            last.nextBlock = s.nextBlock;
        } else {
            merged.push_back(s);
        }
    }
    mDamage = std::move(merged);
    // Every short stretch but one that ends the file is freed with the block after it; without
    // one, no free block fits, and nothing is written.
    for (const Stretch& s : mDamage) {
        if (s.end - s.start + s.nextLength < kMinBlock && s.end != mKnownLength) {
            return writeFailed(mFile);
        }
    }

    // A few bytes of damage at the very end cannot hold a block: they are cut off.
    if (mDamage.back().end == mKnownLength &&
        mDamage.back().end - mDamage.back().start < kMinBlock) {
        if (!stream->Truncate(mDamage.back().start) || !stream->Sync()) {
            return stopWriting();
        }
        mKnownLength = mDamage.back().start;
        mDamage.pop_back();
    }
    // A stretch too short to hold a free block is freed together with the block after it,
    // which moves to the end of the file first; unless nothing reads that block (a later block
    // of its type took its identifier), which then goes with the stretch.
    const int64_t appendAt = mKnownLength;
    std::vector<std::pair<HVNBlockPtr, int64_t>> moved;
    QByteArray appended;
    for (const Stretch& s : mDamage) {
        if (s.end - s.start >= kMinBlock || s.nextIsFree) {
            continue;
        }
        HVNBlockPtr block = blockStoredAt(s.end, s.nextBlock);
        if (!block) {
            continue;
        }
        stream->setPosition(s.end);
        const QByteArray next = stream->Read(s.nextLength);
        if (!stream->ok() || next.size() != s.nextLength) {
            return writeFailed(mFile);
        }
        moved.emplace_back(std::move(block), appendAt + appended.size());
        appended += next;
    }
    if (!appended.isEmpty()) {
        if (!append(*stream, appended, true)) {
            return false;
        }
        for (const auto& [block, position] : moved) {
            block->Pointer = position;
            // Listed last in its table, as the file now holds it.
            if (FindBlock(block->type(), block->ID()) == block) {
                AddBlockToDatabase(block);
            }
        }
    }
    // Each stretch becomes free space: only its first eight bytes change.
    const QByteArray freeType = kFreeType.toLatin1();
    bool ok = true;
    for (const Stretch& s : mDamage) {
        int64_t at = s.start;
        int64_t remaining = s.end - s.start;
        if (remaining < kMinBlock) {
            remaining += s.nextLength;
        }
        while (ok && remaining > 0) {
            int64_t span = std::min(remaining, kMaxFreeBlock);
            if (remaining - span > 0 && remaining - span < kMinBlock) {
                span -= kMinBlock;
            }
            ok = stream->setPosition(at) && stream->Write(prefix(span, freeType.constData()));
            at += span;
            remaining -= span;
        }
    }
    if (!ok || !stream->Sync()) {
        return stopWriting();
    }
    stream->Close();
    mDamage.clear();
    MessageBox::Show(QStringLiteral("The ") + FileKind() + QStringLiteral(" was damaged: ") +
                     QString::number(lost) +
                     (lost == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes")) +
                     QStringLiteral(" of it could not be read. Everything else was kept, and a "
                                    "copy of the whole file was saved as ") +
                     mRescueCopy.NativePath() + QStringLiteral("."));
    return true;
}

// The block that the file holds at `position`: most likely the one read there, unless that
// one has since been converted into another.
HVNBlockPtr BlockDocument::blockStoredAt(int64_t position,
                                         const std::weak_ptr<HVNBlock>& likely) const
{
    if (const HVNBlockPtr block = likely.lock(); block && block->Pointer == position) {
        return block;
    }
    HVNBlockPtr found;
    mBlockDatabase.ForEach([&](const QString&, const BlockTablePtr& table) {
        table->blocks.ForEach([&](const int64_t&, const HVNBlockPtr& block) {
            if (!found && block->Pointer == position) {
                found = block;
            }
        });
    });
    return found;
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

QString BlockDocument::FileKind() const
{
    return QStringLiteral("data file");
}

QString BlockDocument::ReopenAdvice() const
{
    return QStringLiteral("Close its window and open it again.");
}

bool BlockDocument::CanConvertDocumentVersion(double)
{
    return false;
}

HVNBlockPtr BlockDocument::NewBlockForType(const QString&)
{
    return nullptr;
}

void BlockDocument::PerformConversionToCurrentVersion(double)
{
}

double BlockDocument::ProvideVersionFromHeader(HVNBlock&)
{
    return 0;
}

bool BlockDocument::LoadsOnDemand(const QString&)
{
    return false;
}

QStringList BlockDocument::TypesSharingIdentifiers(const QString& type)
{
    return {type};
}
