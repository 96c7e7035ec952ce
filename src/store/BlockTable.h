#pragma once

#include "HVNBlock.h"
#include "platform/OrderedDictionary.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Where the blocks of a table come from that were read from the file but whose records have
// not been made yet: the document that read them, which keeps the file's bytes.
class StoredBlockSource
{
public:
    virtual ~StoredBlockSource() = default;
    // A new record bound to the document, filled from the block of `type` stored at
    // `position`; nil when it cannot be made.
    virtual HVNBlockPtr MakeStoredBlock(const QString& type, int64_t position) = 0;
    // Fills a record made by MakeStoredBlock afresh from another block of its type, as if it
    // had been made from that one.
    virtual void RereadStoredBlock(HVNBlock& record, int64_t position) = 0;
};

// The blocks of one type by identifier, in the order in which they were entered. Entering a
// block under an identifier that is present replaces it in place. The document enters the
// blocks it writes in the order of their places in the file (setValueInFileOrder), so that a
// table lists its blocks as a reading of the file does.
//
// A block read from the file may be entered by its place alone (setStored): its record is made
// the first time it is asked for, by Find, ForEach or Offer, and is the same object from then
// on. Count, HasKey and Keys never make a record. An entry whose record is not made takes 16
// bytes beside the table's index, so a table of a million entries stays small.
class BlockSlots
{
public:
    std::size_t Count() const { return mIndex.Count(); }
    bool isEmpty() const { return mIndex.isEmpty(); }
    bool HasKey(int64_t key) const { return mIndex.HasKey(key); }

    // The block under `key`, made now when it was only stored; nullptr when there is none. The
    // pointer stays valid until the entry is removed or replaced.
    HVNBlockPtr* Find(int64_t key) const
    {
        int64_t* slot = mIndex.Find(key);
        return slot ? load(*slot) : nullptr;
    }

    void setValue(int64_t key, HVNBlockPtr block)
    {
        if (int64_t* slot = mIndex.Find(key); slot && *slot < 0) {
            mLoaded[recordAt(*slot)] = std::move(block);
            return;
        }
        mLoaded.push_back(std::move(block));
        mIndex.setValue(key, slotOf(mLoaded.size() - 1));
    }
    // Enters the block under `key` at its place in the file: the entries stand in the order of
    // their positions in the file, as a reading of the file enters them, and a block not
    // written yet stands last. A block that replaces an entry keeps the entry's place while
    // that still lies between the entries around it. Entering at the end is cheap; anywhere
    // else costs a pass over the table.
    void setValueInFileOrder(int64_t key, HVNBlockPtr block)
    {
        const int64_t position = block && block->Pointer >= 0 ? block->Pointer : INT64_MAX;
        const std::pair<int64_t, int64_t>* before = nullptr;
        const std::pair<int64_t, int64_t>* after = nullptr;
        if (mIndex.NeighboursOf(key, before, after)) {
            // Kept in place while it still lies between its neighbours.
            if ((!before || positionOf(before->second) <= position) &&
                (!after || positionOf(after->second) >= position)) {
                setValue(key, std::move(block));
                return;
            }
            Remove(key);
        }
        const std::pair<int64_t, int64_t>* last = mIndex.Last();
        if (!last || positionOf(last->second) <= position) {
            setValue(key, std::move(block));
            return;
        }
        const std::size_t count = mIndex.Count();
        // The first entry that lies after the block.
        std::size_t low = 0;
        std::size_t high = count - 1;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (positionAt(middle) > position) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        mLoaded.push_back(std::move(block));
        mIndex.insertAt(low, key, slotOf(mLoaded.size() - 1));
    }
    // Enters the block stored at `position` (0 or more) of the file under `key`, without making
    // its record.
    void setStored(int64_t key, int64_t position)
    {
        if (int64_t* slot = mIndex.Find(key); slot && *slot < 0) {
            mLoaded[recordAt(*slot)].reset();
        }
        mIndex.setValue(key, position);
    }

    // Enters the block stored at `position` (0 or more) of the file under `key` after every
    // other entry, without making its record; an entry under `key` is taken out first. Answers
    // where that entry's block lies in the file, or -1 when there was none (or it was not
    // written yet).
    int64_t appendStored(int64_t key, int64_t position)
    {
        int64_t earlier = -1;
        if (const int64_t* slot = mIndex.Find(key)) {
            const int64_t at = positionOf(*slot);
            earlier = at == INT64_MAX ? -1 : at;
            Remove(key);
        }
        mIndex.setValue(key, position);
        return earlier;
    }

    // Where the block under `key` lies in the file, without making its record; -1 when there is
    // no such entry or its block was not written yet.
    int64_t PositionOf(int64_t key) const
    {
        const int64_t* slot = mIndex.Find(key);
        if (!slot) {
            return -1;
        }
        const int64_t position = positionOf(*slot);
        return position == INT64_MAX ? -1 : position;
    }

    bool Remove(int64_t key)
    {
        if (int64_t* slot = mIndex.Find(key); slot && *slot < 0) {
            mLoaded[recordAt(*slot)].reset();
        }
        return mIndex.Remove(key);
    }
    void Clear()
    {
        mIndex.Clear();
        mLoaded.clear();
    }

    // Calls fn(key, block) for every entry in order, making the records of stored blocks. The
    // table must not be changed from inside fn.
    template<typename Fn> void ForEach(Fn&& fn) const
    {
        mIndex.ForEach([&](const int64_t& key, int64_t& slot) {
            if (const HVNBlockPtr* block = load(slot)) {
                fn(key, *block);
            }
        });
    }

    // Calls fn(key, block) for the entries whose records have been made, in order.
    template<typename Fn> void ForEachLoaded(Fn&& fn) const
    {
        mIndex.ForEach([&](const int64_t& key, const int64_t& slot) {
            if (slot < 0) {
                fn(key, mLoaded[recordAt(slot)]);
            }
        });
    }

    // Offers every entry in order to test(HVNBlock&), and hands those it accepts to
    // keep(const HVNBlockPtr&). A stored block is offered as a stand-in record filled from
    // its bytes, and its own record is made only when it is accepted: a pass that keeps a few
    // blocks of many makes only theirs. test must not keep the record it is offered.
    template<typename Test, typename Keep> void Offer(Test&& test, Keep&& keep) const
    {
        const std::shared_ptr<StoredBlockSource> source = mSource.lock();
        HVNBlockPtr standIn;
        mIndex.ForEach([&](const int64_t&, int64_t& slot) {
            if (slot < 0) {
                const HVNBlockPtr& block = mLoaded[recordAt(slot)];
                if (test(*block)) {
                    keep(block);
                }
                return;
            }
            if (!source) {
                return;
            }
            if (standIn) {
                source->RereadStoredBlock(*standIn, slot);
            } else if (!(standIn = source->MakeStoredBlock(mType, slot))) {
                return;
            }
            if (test(*standIn)) {
                // The stand-in is the accepted block's record from now on.
                mLoaded.push_back(std::move(standIn));
                slot = slotOf(mLoaded.size() - 1);
                keep(mLoaded.back());
            }
        });
    }

    // The entry at a place in order, 0 .. Count() - 1: its identifier and its block, made now
    // when it was only stored (nil when it cannot be made).
    std::pair<int64_t, HVNBlockPtr> EntryAt(std::size_t index) const
    {
        const int64_t key = mIndex.EntryAt(index).first;
        const HVNBlockPtr* block = Find(key);
        return {key, block ? *block : nullptr};
    }

    // Identifiers in order.
    std::vector<int64_t> Keys() const { return mIndex.Keys(); }
    // How many entries have their record made.
    std::size_t LoadedCount() const
    {
        std::size_t loaded = 0;
        ForEachLoaded([&loaded](const int64_t&, const HVNBlockPtr&) { ++loaded; });
        return loaded;
    }

    // Where stored blocks of the table's type are made from. Without a source (or once it is
    // gone) stored blocks are skipped and not found.
    void setSource(std::weak_ptr<StoredBlockSource> source, QString type)
    {
        mSource = std::move(source);
        mType = std::move(type);
    }

private:
    // An entry of the index is the position of a stored block (0 or more), or the place of its
    // record in mLoaded (-1 for the first).
    static std::size_t recordAt(int64_t slot) { return static_cast<std::size_t>(-slot - 1); }
    static int64_t slotOf(std::size_t record) { return -static_cast<int64_t>(record) - 1; }

    // Where the entry's block lies in the file; a block not written yet lies beyond any other.
    int64_t positionOf(int64_t slot) const
    {
        if (slot >= 0) {
            return slot;
        }
        const HVNBlockPtr& block = mLoaded[recordAt(slot)];
        return block && block->Pointer >= 0 ? block->Pointer : INT64_MAX;
    }
    int64_t positionAt(std::size_t index) const { return positionOf(mIndex.EntryAt(index).second); }

    HVNBlockPtr* load(int64_t& slot) const
    {
        if (slot >= 0) {
            const std::shared_ptr<StoredBlockSource> source = mSource.lock();
            HVNBlockPtr block = source ? source->MakeStoredBlock(mType, slot) : nullptr;
            if (!block) {
                return nullptr;
            }
            mLoaded.push_back(std::move(block));
            slot = slotOf(mLoaded.size() - 1);
        }
        return &mLoaded[recordAt(slot)];
    }

    // Mutable: making a stored block's record is not a change of the table.
    mutable OrderedDictionary<int64_t, int64_t> mIndex;
    // The records made, where the index points; a deque, so that they never move. The place
    // of a removed or replaced entry's record stays empty.
    mutable std::deque<HVNBlockPtr> mLoaded;
    std::weak_ptr<StoredBlockSource> mSource;
    QString mType;
};

// The table of one block type: its blocks by identifier, in the order in which they were
// entered, and the next identifier to try for the type. The counter lives only in memory.
struct BlockTable
{
    BlockSlots blocks;
    std::optional<int64_t> nextID;
};

using BlockTablePtr = std::shared_ptr<BlockTable>;

// Whatever takes the time-entry table from a document to pick its entries from it.
class BlockTableReceiver
{
public:
    virtual ~BlockTableReceiver() = default;
    virtual void initWithDictionaryList(const BlockTable& table) = 0;
};
