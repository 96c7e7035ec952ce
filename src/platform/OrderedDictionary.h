#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A dictionary that keeps its entries in the order in which their keys were first entered.
// Entering a value under a key that is present replaces the value in place, keeping its
// position. Look-ups by key are hash look-ups; entries can also be reached by index in
// enumeration order.
//
// Entries live in one vector in order of entry; an open-addressed table of positions finds
// them by key, so that a table of a hundred thousand records costs no allocation per record.
template<typename Key, typename Value, typename Hash = std::hash<Key>> class OrderedDictionary
{
public:
    using Entry = std::pair<Key, Value>;

    std::size_t Count() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }

    bool HasKey(const Key& key) const { return findSlot(key) != kNotFound; }

    // The value under `key`, or nullptr.
    Value* Find(const Key& key)
    {
        const std::size_t slot = findSlot(key);
        return slot == kNotFound ? nullptr : &mSlots[slot]->second;
    }
    const Value* Find(const Key& key) const
    {
        const std::size_t slot = findSlot(key);
        return slot == kNotFound ? nullptr : &mSlots[slot]->second;
    }

    void setValue(const Key& key, Value value)
    {
        const std::size_t slot = findSlot(key);
        if (slot != kNotFound) {
            mSlots[slot]->second = std::move(value);
            return;
        }
        if ((mSlots.size() + 1) * 2 > mBuckets.size()) {
            rebuild((mSlots.size() + 1) * 4);
        }
        mSlots.emplace_back(Entry(key, std::move(value)));
        insertBucket(key, mSlots.size() - 1);
        ++mCount;
    }

    // The entries just before and just after the entry under `key` in enumeration order
    // (nullptr at either end); answers false when `key` is not present. Skips the places of
    // removed entries without closing them up.
    bool NeighboursOf(const Key& key, const Entry*& before, const Entry*& after) const
    {
        const std::size_t slot = findSlot(key);
        if (slot == kNotFound) {
            return false;
        }
        before = nullptr;
        after = nullptr;
        for (std::size_t i = slot; i-- > 0;) {
            if (mSlots[i]) {
                before = &*mSlots[i];
                break;
            }
        }
        for (std::size_t i = slot + 1; i < mSlots.size(); ++i) {
            if (mSlots[i]) {
                after = &*mSlots[i];
                break;
            }
        }
        return true;
    }

    // The last entry in enumeration order, or nullptr.
    const Entry* Last() const
    {
        for (std::size_t i = mSlots.size(); i-- > 0;) {
            if (mSlots[i]) {
                return &*mSlots[i];
            }
        }
        return nullptr;
    }

    // Enters a key that is not present at `index` in enumeration order (0 .. Count()): the
    // entries from there on move back by one. Costs a pass over the whole dictionary unless
    // `index` is its end.
    void insertAt(std::size_t index, const Key& key, Value value)
    {
        compact();
        if (index >= mSlots.size()) {
            setValue(key, std::move(value));
            return;
        }
        mSlots.emplace(mSlots.begin() + static_cast<std::ptrdiff_t>(index),
                       Entry(key, std::move(value)));
        ++mCount;
        rebuild(mSlots.size() * 4);
    }

    // Removes the entry under `key`; answers whether there was one.
    bool Remove(const Key& key)
    {
        const std::size_t bucket = findBucket(key);
        if (bucket == kNotFound) {
            return false;
        }
        mSlots[mBuckets[bucket] - 1].reset();
        mBuckets[bucket] = kTombstone;
        --mCount;
        if (mSlots.size() > 32 && mCount * 2 < mSlots.size()) {
            compact();
        }
        return true;
    }

    void Clear()
    {
        mSlots.clear();
        mBuckets.clear();
        mCount = 0;
    }

    // Entries by index in enumeration order, 0 .. Count() - 1.
    const Entry& EntryAt(std::size_t index) const
    {
        const_cast<OrderedDictionary*>(this)->compact();
        return *mSlots[index];
    }

    // Calls fn(key, value) for every entry in enumeration order. The dictionary must not be
    // changed from inside fn.
    template<typename Fn> void ForEach(Fn&& fn) const
    {
        for (const auto& slot : mSlots) {
            if (slot) {
                fn(slot->first, slot->second);
            }
        }
    }

    template<typename Fn> void ForEach(Fn&& fn)
    {
        for (auto& slot : mSlots) {
            if (slot) {
                fn(slot->first, slot->second);
            }
        }
    }

    // Keys in enumeration order.
    std::vector<Key> Keys() const
    {
        std::vector<Key> keys;
        keys.reserve(Count());
        ForEach([&](const Key& k, const Value&) { keys.push_back(k); });
        return keys;
    }

private:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    static constexpr uint32_t kEmpty = 0;
    static constexpr uint32_t kTombstone = UINT32_MAX;

    // The home bucket of a hash value. Runs of 16 consecutive values (record identifiers
    // handed out one after the other) share one 64-byte line of buckets, so that filling a
    // table from a file touches a new cache line only every 16 records; the runs themselves
    // are spread over the whole table by the splitmix64 finaliser.
    static std::size_t mix(std::size_t h)
    {
        constexpr unsigned kRunBits = 4;
        uint64_t x = static_cast<uint64_t>(h) >> kRunBits;
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return static_cast<std::size_t>((x << kRunBits) | (h & ((1u << kRunBits) - 1)));
    }

    // Bucket index holding `key`, or kNotFound.
    std::size_t findBucket(const Key& key) const
    {
        if (mBuckets.empty()) {
            return kNotFound;
        }
        const std::size_t mask = mBuckets.size() - 1;
        for (std::size_t b = mix(Hash{}(key)) & mask;; b = (b + 1) & mask) {
            const uint32_t v = mBuckets[b];
            if (v == kEmpty) {
                return kNotFound;
            }
            if (v != kTombstone && mSlots[v - 1]->first == key) {
                return b;
            }
        }
    }

    std::size_t findSlot(const Key& key) const
    {
        const std::size_t b = findBucket(key);
        return b == kNotFound ? kNotFound : mBuckets[b] - 1;
    }

    void insertBucket(const Key& key, std::size_t slot)
    {
        const std::size_t mask = mBuckets.size() - 1;
        std::size_t b = mix(Hash{}(key)) & mask;
        while (mBuckets[b] != kEmpty && mBuckets[b] != kTombstone) {
            b = (b + 1) & mask;
        }
        mBuckets[b] = static_cast<uint32_t>(slot + 1);
    }

    void rebuild(std::size_t minimumBuckets)
    {
        std::size_t size = 16;
        while (size < minimumBuckets) {
            size *= 2;
        }
        mBuckets.assign(size, kEmpty);
        for (std::size_t i = 0; i < mSlots.size(); ++i) {
            if (mSlots[i]) {
                insertBucket(mSlots[i]->first, i);
            }
        }
    }

    void compact()
    {
        if (mCount == mSlots.size()) {
            return;
        }
        std::vector<std::optional<Entry>> packed;
        packed.reserve(mCount);
        for (auto& slot : mSlots) {
            if (slot) {
                packed.push_back(std::move(slot));
            }
        }
        mSlots = std::move(packed);
        rebuild(mSlots.size() * 4);
    }

    std::vector<std::optional<Entry>> mSlots;
    std::vector<uint32_t> mBuckets;
    std::size_t mCount = 0;
};
