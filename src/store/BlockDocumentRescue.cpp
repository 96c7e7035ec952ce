// The rescue of a damaged file (a copy of it first, then the damage made free space) and the
// backups of the file.
#include "BlockDocument.h"

#include "BlockFormat.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <algorithm>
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
// made free space too (without a copy of the file: they hold nothing the reading kept), so
// that a record deleted later does not come back.
bool BlockDocument::RescueDamagedFile()
{
    const bool damaged = !mDamage.empty();
    if (damaged && mRescueCopy.isNull()) {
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
    if (damaged && mDamage.back().end == mKnownLength &&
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
    std::vector<int64_t> blanked;                   // length words inside free space made 0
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
    // A free block whose length is not one a block of a known type has is read only when the
    // known lengths do not explain its bytes better, as a run of whole blocks from one of them
    // to its end: the damaged bytes or older copies it holds can be such a run. The first length
    // word of each such run is made 0, so that the free block reads as written.
    for (const auto& [at, span] : freed) {
        const int64_t end = at + span;
        for (const int64_t payload : mFixedSizes) {
            const int64_t start = at + kPrefixSize + payload;
            if (start < end && end <= int64_t(mImage->size()) &&
                soundRunBetween(mImage->constData(), mImage->size(), start, end)) {
                blanked.push_back(start);
            }
        }
    }
    const QByteArray freeType = kFreeType.toLatin1();
    const QByteArray zeroWord(4, '\0');
    bool ok = true;
    for (const int64_t at : blanked) {
        ok = ok && stream->setPosition(at) && stream->Write(zeroWord);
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
    if (!damaged) {
        return true;
    }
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
