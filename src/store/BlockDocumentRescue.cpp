// The rescue of a damaged file (a copy of it first, then the damage made free space) and the
// backups of the file.
#include "BlockDocument.h"

#include "BlockFormat.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace blockformat;

bool BlockDocument::RepairDamage()
{
    if (mUnusable) {
        return false;
    }
    if (mReadOnly || mStopped) {
        return refuseWrite();
    }
    return (mDamage.empty() && mDeadCopies.empty()) || RescueDamagedFile();
}

// Rescues a damaged file before its first write; a document that may not write leaves that to
// the write, which refuses.
bool BlockDocument::rescueIfDamaged()
{
    if ((mDamage.empty() && mDeadCopies.empty()) || mReadOnly || mUnusable || mStopped) {
        return true;
    }
    return RescueDamagedFile();
}

// The first write after a damaged file was read: the whole file is copied beside it, once per
// opening, then each damaged stretch is made free space, so that the file reads cleanly from
// then on and nothing after the damage is ever cut. Older copies of records held twice are
// made free space too, so that a record deleted later does not come back: the reading cannot
// tell which of two blocks with one identifier is the real record (damage to an identifier
// makes one of another record's), so the copy keeps both and the user is told, as for damage.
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
    for (const DeadCopy& d : mDeadCopies) {
        stream->setPosition(d.at);
        const QByteArray found = stream->Read(kPrefixSize);
        if (!stream->ok()) {
            return writeFailed(mFile);
        }
        if (found != d.prefix) {
            return changedByOther();
        }
    }
    // What is given up: the damaged stretches, and the older copies of records held twice.
    int64_t lost = 0;
    for (const Stretch& s : mDamage) {
        lost += s.end - s.start;
    }
    for (const DeadCopy& d : mDeadCopies) {
        lost += d.length;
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
    if (!mDamage.empty() && mDamage.back().end == mKnownLength &&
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
    // Each stretch becomes free space, and so does each older copy of a record outside them.
    std::vector<std::pair<int64_t, int64_t>> freed; // start and length of each free block
    std::vector<int64_t> blanked;                   // length words inside free space made negative
    for (const Stretch& s : mDamage) {
        int64_t at = s.start;
        int64_t remaining = s.end - s.start;
        if (remaining < kMinBlock) {
            remaining += s.nextLength;
            // The block freed with a short stretch (moved, or an older copy) leaves no whole
            // block behind in the free space.
            if (!s.nextIsFree) {
                blanked.push_back(s.end);
            }
        }
        while (remaining > 0) {
            int64_t span = std::min(remaining, kMaxFreeBlock);
            if (remaining - span > 0 && remaining - span < kMinBlock) {
                span -= kMinBlock;
            }
            freed.emplace_back(at, span);
            at += span;
            remaining -= span;
        }
    }
    const size_t freedStretches = freed.size();
    for (const DeadCopy& d : mDeadCopies) {
        const bool inStretch =
            std::any_of(freed.begin(), freed.begin() + static_cast<std::ptrdiff_t>(freedStretches),
                        [&d](const std::pair<int64_t, int64_t>& f) {
                            return d.at >= f.first && d.at < f.first + f.second;
                        });
        if (!inStretch) {
            freed.emplace_back(d.at, d.length);
        }
    }
    // Free space must read as written: no reading may find a record inside it that beats the
    // free block, from the damaged bytes or older copies it holds. The file as it will be is
    // read in memory, and each block found starting inside free space loses its length word.
    blankInsideFreeSpace(appendAt, appended, freed, blanked);
    const QByteArray freeType = kFreeType.toLatin1();
    bool ok = true;
    for (const int64_t at : blanked) {
        ok = ok && stream->setPosition(at) && stream->Write(QByteArray(1, kBlankByte));
    }
    for (const auto& [at, span] : freed) {
        ok = ok && stream->setPosition(at) && stream->Write(prefix(span, freeType.constData()));
    }
    if (!ok || !stream->Sync()) {
        return stopWriting();
    }
    stream->Close();
    mDamage.clear();
    mDeadCopies.clear();
    MessageBox::Show(QStringLiteral("The ") + FileKind() + QStringLiteral(" was damaged: ") +
                     QString::number(lost) +
                     (lost == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes")) +
                     QStringLiteral(" of it could not be read. Everything else was kept, and a "
                                    "copy of the whole file was saved as ") +
                     mRescueCopy.NativePath() + QStringLiteral("."));
    return true;
}

// Makes negative the length word of every block that a reading of the file as the rescue
// leaves it (the file's first `keep` bytes, then `appended`, with the length words `blanked`
// made negative and the free blocks `freed` written) would find starting inside one of those
// free blocks, so that each reads as one block of free space. Free space holds damaged bytes
// and older copies of records, which can hold whole blocks. Only the length word's first byte
// is written, so that a block starting in the last bytes of free space changes nothing after
// it; a negative length word never starts a block.
void BlockDocument::blankInsideFreeSpace(int64_t keep, const QByteArray& appended,
                                         const std::vector<std::pair<int64_t, int64_t>>& freed,
                                         std::vector<int64_t>& blanked)
{
    if (!mImage || freed.empty()) {
        return;
    }
    std::vector<std::pair<int64_t, int64_t>> spans = freed;
    std::sort(spans.begin(), spans.end());
    const QByteArray freeType = kFreeType.toLatin1();
    const int64_t headerLength = readLengthWord(mImage->constData());
    // Each round blanks at least one more length word inside free space, or ends.
    for (int round = 0; round < 64; ++round) {
        QByteArray image = mImage->left(static_cast<qsizetype>(keep)) + appended;
        char* bytes = image.data();
        for (const int64_t at : blanked) {
            if (at < image.size()) {
                bytes[at] = kBlankByte;
            }
        }
        for (const auto& [at, span] : spans) {
            if (at + kPrefixSize <= image.size()) {
                const QByteArray head = prefix(span, freeType.constData());
                std::memcpy(bytes + at, head.constData(), kPrefixSize);
            }
        }
        // Every prefix of a record inside free space first, whether or not a reading would
        // take it now and whatever its length reaches: freeing a block beside it, or blocks
        // appended later, must not make it readable.
        const size_t before = blanked.size();
        for (const auto& [at, span] : spans) {
            anyRecordBetween(bytes, image.size(), at + kPrefixSize,
                             std::min<int64_t>(at + span, image.size()), blanked);
        }
        bool more = blanked.size() > before;
        for (const Piece& piece : planReading(bytes, image.size(), headerLength)) {
            // The free block that holds the piece's start, if any.
            const auto after = std::upper_bound(
                spans.begin(), spans.end(), std::pair<int64_t, int64_t>(piece.start, INT64_MAX));
            if (piece.block && after != spans.begin()) {
                const auto& [at, span] = *std::prev(after);
                if (piece.start > at && piece.start < at + span) {
                    blanked.push_back(piece.start);
                    more = true;
                }
            }
        }
        if (!more) {
            return;
        }
    }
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
