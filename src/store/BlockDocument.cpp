#include "BlockDocument.h"

#include "HVNDocumentManager.h"
#include "HVNFreeBlock.h"
#include "HVNHeader.h"
#include "platform/BinaryStream.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int64_t kPrefixSize = 8; // length word and type
constexpr int64_t kCopyChunk = 1 << 20;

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

// Makes the new entry of a folder durable after a file was created in it.
void syncFolder(const FolderItem& folder)
{
    const int fd = ::open(QFile::encodeName(folder.NativePath()).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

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
    mBlockDatabase.setValue(type, table);
    return table;
}

void BlockDocument::AddBlockToDatabase(const HVNBlockPtr& block)
{
    if (!block) {
        MessageBox::Show(
            QStringLiteral("Fatal Error: Attempting to add a nil block to the database!"));
        return;
    }
    MakeTableOf(block->type())->blocks.setValue(block->ID(), block);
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
        if (Header->isChanged()) {
            ok = Header->DoCommit();
        }
        Header->DoClose();
        Header.reset();
    }
    while (!mBlockDatabase.isEmpty()) {
        const QString type = mBlockDatabase.EntryAt(0).first;
        const BlockTablePtr table = mBlockDatabase.EntryAt(0).second;
        mBlockDatabase.Remove(type);
        table->blocks.ForEach([](const int64_t&, const HVNBlockPtr& block) { block->DoClose(); });
        table->blocks.Clear();
        table->nextID.reset();
    }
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
    mDamageOffset = -1;
    {
        auto stream = BinaryStream::Open(file, BinaryStream::Mode::CreateNew);
        if (!stream || !stream->Close()) {
            return writeFailed(file);
        }
    }
    Header = NewBlockForType(ProvideHeaderSignature());
    if (!Header) {
        file.Delete();
        return writeFailed(file);
    }
    Header->setDocument(weak_from_this().lock());
    mUnusable = false;
    if (!Header->DoCommit()) {
        // The empty file holds nothing of value and would be refused at the next opening.
        mUnusable = true;
        file.Delete();
        return false;
    }
    syncFolder(file.Parent());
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
    bool ok = true;
    while (ok && copied < length) {
        const QByteArray chunk = in->Read(kCopyChunk);
        ok = !chunk.isEmpty() && out->Write(chunk);
        copied += chunk.size();
    }
    ok = ok && copied == length && in->ok() && out->Sync();
    ok = out->Close() && ok;
    if (!ok) {
        target.Delete(); // we made it, and it is incomplete
        return false;
    }
    syncFolder(target.Parent());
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
    // usable, exactly as it was.
    if (block->Pointer != HVNBlock::kNone) {
        auto freeBlock = HVNBlock::Make<HVNFreeBlock>();
        freeBlock->setDocument(weak_from_this().lock());
        freeBlock->Pointer = block->Pointer;
        freeBlock->Data = block->Data;
        if (!freeBlock->DoCommit()) {
            return false;
        }
    }
    if (BlockTablePtr table = TableOf(block->type())) {
        table->blocks.Remove(block->ID());
    }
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
    return ParseFile();
}

bool BlockDocument::ParseFile()
{
    mDamageOffset = -1;
    QByteArray bytes;
    {
        auto stream = BinaryStream::Open(mFile, BinaryStream::Mode::Read);
        if (stream) {
            bytes = stream->ReadAll();
        }
        if (!stream || !stream->Close() || bytes.size() != mFile.Length()) {
            mUnusable = true;
            MessageBox::Show(QStringLiteral("Couldn't open file ") + mFile.NativePath());
            return false;
        }
    }
    const char* base = bytes.constData();
    const int64_t size = bytes.size();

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
    const std::shared_ptr<BlockDocument> self = weak_from_this().lock();
    Header->setDocument(self);
    Header->initWithBlock(headerData, 0);
    mUnusable = false;

    if (ProvideVersionFromHeader(*Header) != ProvideCurrentVersion()) {
        BadVersion = true;
        return false;
    }

    bool unknownReported = false;
    // Types repeat from block to block; keep their texts instead of making one per block.
    QHash<uint32_t, QString> typeTexts;
    int64_t offset = headerLength;
    while (offset < size) {
        const int64_t remaining = size - offset;
        // A block must have its whole prefix, a payload of at least one byte, and end inside
        // the file. Anything else is damage: reading stops there and keeps what came before.
        if (remaining < kPrefixSize) {
            mDamageOffset = offset;
            break;
        }
        const int64_t length = readLengthWord(base + offset);
        if (length <= kPrefixSize || length > remaining) {
            mDamageOffset = offset;
            break;
        }
        const uint32_t typeKey = qFromUnaligned<uint32_t>(base + offset + 4);
        auto known = typeTexts.constFind(typeKey);
        if (known == typeTexts.constEnd()) {
            known = typeTexts.insert(typeKey, readType(base + offset + 4));
        }
        const QString& type = *known;
        HVNBlockPtr block = NewBlockForType(type);
        if (block) {
            MemoryBlockPtr data = HVNDocumentManager::HVNNewMemoryBlock(length - kPrefixSize);
            std::memcpy(data->data(), base + offset + kPrefixSize,
                        static_cast<size_t>(length - kPrefixSize));
            block->setDocument(self);
            block->initWithBlock(std::move(data), offset);
            AddBlockToDatabase(block);
        } else if (!unknownReported) {
            unknownReported = true;
            MessageBox::Show(QStringLiteral("Unknown data was found in the document ") +
                             mFile.NativePath());
        }
        offset += length;
    }
    return true;
}

bool BlockDocument::RescueDamagedFile()
{
    const FolderItem folder = mFile.Parent();
    const QString baseName = QStringLiteral("~") + mFile.Name();
    FolderItem copy;
    for (int n = 1; n < 10000; ++n) {
        const FolderItem candidate =
            folder.Child(n == 1 ? baseName : baseName + QStringLiteral(" %1").arg(n));
        if (!candidate.Exists()) {
            copy = candidate;
            break;
        }
    }
    if (copy.isNull() || !copyFileTo(copy)) {
        return false;
    }
    auto stream = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
    if (!stream) {
        return false;
    }
    const bool cut = stream->Truncate(mDamageOffset) && stream->Sync();
    if (!stream->Close() || !cut) {
        return false;
    }
    mDamageOffset = -1;
    MessageBox::Show(QStringLiteral("The data file was damaged. Its readable part was kept, and a "
                                    "copy of the whole file was saved as ") +
                     copy.NativePath() + QStringLiteral("."));
    return true;
}

bool BlockDocument::RepairDamage()
{
    if (mUnusable) {
        return false;
    }
    if (mDamageOffset >= 0 && !RescueDamagedFile()) {
        return writeFailed(mFile);
    }
    return true;
}

bool BlockDocument::WriteBlock(const HVNBlockPtr& block)
{
    if (!block) {
        return false;
    }
    if (mUnusable || !block->Data || block->Data->Size() < 1 ||
        block->Data->Size() > INT32_MAX - kPrefixSize) {
        return writeFailed(mFile);
    }
    if (mDamageOffset >= 0 && !RescueDamagedFile()) {
        return writeFailed(mFile);
    }
    // Alone, a write opens the file and closes it; in a write group it uses the group's file.
    const bool grouped = mWriteGroupDepth > 0;
    std::unique_ptr<BinaryStream> single;
    if (grouped && !mGroupStream) {
        mGroupStream = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
    } else if (!grouped) {
        single = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
    }
    BinaryStream* stream = grouped ? mGroupStream.get() : single.get();
    if (!stream) {
        return writeFailed(mFile);
    }
    const bool append = block->Pointer == HVNBlock::kNone;
    const int64_t oldLength = stream->Length();
    const int64_t position = append ? oldLength : block->Pointer;

    const int64_t payloadSize = block->Data->Size();
    QByteArray bytes(static_cast<qsizetype>(payloadSize + kPrefixSize), Qt::Uninitialized);
    qToBigEndian<int32_t>(static_cast<int32_t>(payloadSize + kPrefixSize),
                          reinterpret_cast<uchar*>(bytes.data()));
    std::memcpy(bytes.data() + 4, typeBytes(block->type()).constData(), 4);
    std::memcpy(bytes.data() + kPrefixSize, block->Data->data(), static_cast<size_t>(payloadSize));

    // In a group the block is handed to the system at once, so that a failure is this
    // block's; the disk is waited for once, at the group's end.
    bool ok = stream->setPosition(position) && stream->Write(bytes) &&
              (grouped ? stream->Flush() : stream->Sync());
    if (grouped && !ok) {
        // A failed stream stays failed: the group's next write opens the file again, and what
        // the group wrote before still waits for the flush at its end.
        mGroupStream->Close();
        mGroupStream.reset();
    } else if (!grouped) {
        ok = stream->Close() && ok;
    }
    if (!ok) {
        if (append) {
            // Take back whatever part of the block reached the file, so that the file does
            // not end in half a block.
            QFile::resize(mFile.NativePath(), oldLength);
        }
        return writeFailed(mFile);
    }
    block->Pointer = position;
    AddBlockToDatabase(block);
    mGroupUnflushed = mGroupUnflushed || grouped;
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
    // After a failed write the group's file was closed; the flush of any opening of the file
    // reaches what the group wrote before.
    if (!stream) {
        stream = BinaryStream::Open(mFile, BinaryStream::Mode::ReadWrite);
    }
    bool ok = stream && stream->Sync();
    ok = stream && stream->Close() && ok;
    if (!ok) {
        return writeFailed(mFile);
    }
    return true;
}

bool BlockDocument::writeFailed(const FolderItem& file)
{
    MessageBox::Show(QStringLiteral("Couldn't write to file ") + file.NativePath());
    return false;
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

QStringList BlockDocument::TypesSharingIdentifiers(const QString& type)
{
    return {type};
}
