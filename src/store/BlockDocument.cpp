// The block document's tables and records, its conversions and the answers its events give
// when a concrete document does not answer them.
#include "BlockDocument.h"

#include "BlockFormat.h"
#include "HVNHeader.h"
#include "platform/FileLock.h"
#include "platform/MessageBox.h"

using namespace blockformat;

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
    // The table's block list gets this document, held weakly, and the type as the source of its
    // stored records, so the table does not keep the document alive.
    table->blocks.setSource(weak_from_this(), type);
    mBlockDatabase.setValue(type, table);
    return table;
}

MemoryBlockPtr BlockDocument::storedPayload(int64_t position) const
{
    // The position must leave room for the whole length prefix before the image ends, so that
    // readLengthWord stays inside the bytes.
    if (!mImage || position < 0 || position > mImage->size() - kPrefixSize) {
        return nullptr;
    }
    const char* block = mImage->constData() + position;
    const int64_t length = readLengthWord(block);
    // The length word counts the prefix too, so it must be larger than kPrefixSize for a payload
    // to exist, and it must end within the image. The view is made over mImage itself, starting
    // after the prefix.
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
    // The flag is up only for the NewBlockForType call, so that a concrete document can tell
    // through isMakingStoredBlock that the record it makes is filled from the file at once.
    mMakingStoredBlock = true;
    HVNBlockPtr block = NewBlockForType(type);
    mMakingStoredBlock = false;
    if (block) {
        // weak_from_this().lock() is null when the document is not owned by a shared_ptr.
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
    // The type's table is made when the first block of that type is added.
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
    // The answer reflects only the header commit; every other step of closing happens whatever it
    // answered.
    bool ok = true;
    if (Header) {
        if (!mReadOnly && Header->isChanged()) {
            ok = Header->DoCommit();
        }
        Header->DoClose();
        Header.reset();
    }
    // Each round takes the first table and drops it from the index before its blocks are closed,
    // until no table is left.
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
    mFileLock.reset();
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
    // The target inherits the stored type of the source's place, because a write in place expects
    // to find that type where the block lies; the source's entry is then dropped.
    setStoredType(target, storedTypeOf(source));
    mStoredTypes.remove(source.get());
    target->DoRollback();
    // The source is removed before the target is added: when both have the same type and
    // identifier, the other order would have the removal drop the target.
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
    // The new version is set on the header before conversion runs; the header is then committed
    // and the file read again with ParseFile.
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
    // Each type's identifiers start at 1000.
    if (!own->nextID) {
        own->nextID = 1000;
    }
    std::vector<BlockTablePtr> tables{own};
    // Only types sharing the range whose tables exist are checked; the type's own table is already
    // first in the list.
    for (const QString& other : TypesSharingIdentifiers(type)) {
        if (other != type) {
            if (BlockTablePtr table = TableOf(other)) {
                tables.push_back(table);
            }
        }
    }
    // The first identifier free in every checked table wins; e.g. nextID 1000, this type holding
    // 1000 and a sharing type holding 1001 give 1002, and nextID becomes 1003.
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
    // The list is always filled from the TIME table, which is made if it is missing.
    list.initWithDictionaryList(*MakeTableOf(QStringLiteral("TIME")));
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
    // At most 1024 types are cached; past that, each call for a new type makes a probe block
    // again.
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
    // A probe with no payload counts as size 0; a type for which no block is made answers -1.
    return probe->Data ? probe->Data->Size() : 0;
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
    // By default a type's shared range holds only itself, so GetNextID checks only its own table.
    return {type};
}
