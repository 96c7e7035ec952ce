// How the bytes of a block file are read as blocks and damaged stretches. The file has no
// checksum, so a reading is a judgement: among the ways of reading the bytes after the header
// as blocks back to back with damaged stretches between them, the reader takes the one that
// keeps the most bytes in blocks that hold records of known types, and then the most bytes in
// blocks of any kind. A length word that damage made longer can then never swallow the whole
// records behind it, whatever other damage lies among them: reading them keeps more than
// reading the block that claims them.
#include "BlockDocument.h"

#include "BlockFormat.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace blockformat;

namespace {

// What a reading from some place on keeps: bytes in blocks that hold records, and bytes in
// blocks of any kind. A reading that cannot be made has `live` -1.
struct Kept
{
    int64_t live = 0;
    int64_t covered = 0;

    bool possible() const { return live >= 0; }
    friend bool operator<(const Kept& a, const Kept& b)
    {
        return a.live != b.live ? a.live < b.live : a.covered < b.covered;
    }
};

constexpr Kept kImpossible{-1, 0};

// A block that a reading may take: where it stands, its length, whether it holds a record, and
// whether it needs a block (or the end of the file) right after it.
struct Option
{
    int64_t at = 0;
    int64_t length = 0;
    bool live = false;
    bool needsNext = false;
};

// Calls found(at), in order, for every place `at` from `from` to before `to` where a whole
// prefix could stand with a type of four printable characters and a length that ends inside the
// file (of `size` bytes), or anywhere when `pastTheEnd`, until found answers true; answers
// whether it did. Most bytes of a file rule such places out, so the bytes are looked at sixteen
// at a time.
template<typename Found>
bool anyPrintableType(const char* base, int64_t size, int64_t from, int64_t to, Found&& found,
                      bool pastTheEnd = false)
{
    const auto plausibleAt = [&](int64_t at) {
        const int64_t length = readLengthWord(base + at);
        return length >= kMinBlock && (pastTheEnd || length <= size - at);
    };
    to = std::min(to, size - kPrefixSize + 1);
    int64_t at = from;
#ifdef __SSE2__
    // The types of the sixteen places from `at` lie in the nineteen bytes from at + 4: a mask of
    // the printable ones among them, then the places whose four type bytes are all printable.
    const __m128i below = _mm_set1_epi8(static_cast<char>(0x20 - 0x80 - 1));
    const __m128i above = _mm_set1_epi8(static_cast<char>(0x7e - 0x80 + 1));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const auto printableMask = [&](const char* bytes) {
        const __m128i signedBytes =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), flip);
        return static_cast<uint32_t>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(signedBytes, below), _mm_cmplt_epi8(signedBytes, above))));
    };
    for (; at + 16 <= to && at + 4 + 32 <= size; at += 16) {
        const uint32_t mask =
            printableMask(base + at + 4) | (printableMask(base + at + 4 + 16) << 16);
        uint32_t places = mask & (mask >> 1) & (mask >> 2) & (mask >> 3) & 0xffffu;
        while (places != 0) {
            const int64_t place = at + __builtin_ctz(places);
            places &= places - 1;
            if (plausibleAt(place) && found(place)) {
                return true;
            }
        }
    }
#endif
    for (; at < to; ++at) {
        if (isPrintableType(base + at + 4) && plausibleAt(at) && found(at)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The file after the header as pieces: the blocks back to back from `from` when they reach the
// end of the file and nothing suggests another reading (the file as written, read at the speed
// of one look per block); otherwise the best reading of the whole rest of the file.
std::vector<BlockDocument::Piece> BlockDocument::planReading(const char* base, int64_t size,
                                                             int64_t from)
{
    mCredible.clear();
    std::vector<Piece> pieces;
    // Entries are the smallest blocks most files are made of.
    pieces.reserve(static_cast<std::size_t>(std::max<int64_t>(size - from, 0) / 72 + 16));
    std::vector<int64_t> looked; // free space and weak blocks the chain found holding no record
    if (!readChain(base, size, from, pieces, looked)) {
        pieces.clear();
        readBestCover(base, size, from, pieces);
        giveUpBlocksHidingRecords(base, size, pieces, looked);
    }
    mCredible.clear();
    return pieces;
}

// Free space and weak blocks that a reading keeps, although the start of a block that holds a
// record lies inside them, become damage. Such a record lost to the blocks it overlaps; but when
// one of those is freed later, it would win, and a deleted record, or bytes no record ever
// held, would come back. A stretch of damage is freed only after the whole file was copied and
// the user told, and what it holds can never come back. `looked`: the places, in order, of those
// already found holding none.
void BlockDocument::giveUpBlocksHidingRecords(const char* base, int64_t size,
                                              std::vector<Piece>& pieces,
                                              const std::vector<int64_t>& looked)
{
    bool changed = false;
    auto seen = looked.begin();
    for (Piece& piece : pieces) {
        if (!piece.block || sizeOfType(typeCode(base + piece.start + 4)) > 0) {
            continue;
        }
        while (seen != looked.end() && *seen < piece.start) {
            ++seen;
        }
        if ((seen == looked.end() || *seen != piece.start) &&
            recordPrefixInside(base, size, piece.start, piece.start + piece.length)) {
            piece.block = false;
            changed = true;
        }
    }
    if (!changed) {
        return;
    }
    // Damage next to damage is one stretch.
    std::vector<Piece> joined;
    joined.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        if (!piece.block && !joined.empty() && !joined.back().block) {
            joined.back().length += piece.length;
        } else {
            joined.push_back(piece);
        }
    }
    pieces = std::move(joined);
}

// The blocks as their length words chain them from `from`, when that chain reaches the end of
// the file exactly and holds the best reading. A chain of blocks that hold records keeps every
// byte in them, which no other reading beats; free space and weak blocks keep none in records,
// so a record whose block starts inside one of them may be what damage to its length word hid.
bool BlockDocument::readChain(const char* base, int64_t size, int64_t from,
                              std::vector<Piece>& pieces, std::vector<int64_t>& looked)
{
    for (int64_t offset = from; offset < size;) {
        int64_t length = 0;
        const Candidate found = candidateAt(base, size, offset, &length);
        if (found == Candidate::None) {
            return false;
        }
        if (!holdsRecord(found)) {
            if (recordPrefixInside(base, size, offset, offset + length)) {
                return false;
            }
            looked.push_back(offset);
        }
        pieces.push_back({offset, length, true});
        offset += length;
    }
    return true;
}

// Whether the prefix of a block that may hold a record starts after `from` and before `to`: a
// known type, and a length no longer than its type's, which may end past the end of the file
// as it grows. Whether a reading would take such a block depends on the blocks around it, which
// change as records are freed and added: only free space and weak blocks that hold no such
// prefix read the same whatever is freed beside them or written after them.
bool BlockDocument::recordPrefixInside(const char* base, int64_t size, int64_t from, int64_t to)
{
    return anyPrintableType(
        base, size, from + 1, to, [&](int64_t at) { return recordPrefixAt(base, at); }, true);
}

// Adds to `found` every place from `from` to before `to` where such a prefix starts.
void BlockDocument::anyRecordBetween(const char* base, int64_t size, int64_t from, int64_t to,
                                     std::vector<int64_t>& found)
{
    anyPrintableType(
        base, size, from, to,
        [&](int64_t at) {
            if (recordPrefixAt(base, at)) {
                found.push_back(at);
            }
            return false;
        },
        true);
}

// Whether a block of a known type, no longer than its type's, starts at `offset`; its prefix is
// known to be whole, with a printable type.
bool BlockDocument::recordPrefixAt(const char* base, int64_t offset)
{
    const int64_t expected = sizeOfType(typeCode(base + offset + 4));
    return expected > 0 && readLengthWord(base + offset) - kPrefixSize <= expected;
}

// The reading of the bytes from `from` to the end of the file that keeps the most bytes in
// blocks that hold records, then the most in blocks of any kind; of equal readings, the one
// that goes on to a later block. Equal readings are two blocks that overlap, where either may
// be read: bytes cut out of the earlier one make it reach into the next, so the later one is
// more likely whole. Every place where a block may start is an option; working back
// from the end of the file, each option's best continuation is known when it is met, so the
// whole takes one pass over the bytes and one over the options.
void BlockDocument::readBestCover(const char* base, int64_t size, int64_t from,
                                  std::vector<Piece>& pieces)
{
    std::vector<Option> options;
    options.reserve(pieces.capacity());
    anyPrintableType(base, size, from, size, [&](int64_t at) {
        int64_t length = 0;
        const Candidate found = candidateAt(base, size, at, &length);
        if (found != Candidate::None) {
            options.push_back({at, length, holdsRecord(found), needsNext(found)});
        }
        return false;
    });
    const std::size_t count = options.size();
    // The first option at `offset` or after it, which lies after option `i` (count: anywhere).
    // It is most often close after option `i`, as blocks follow one another: the look goes out
    // from there in growing steps, then halves the last step.
    const auto firstFrom = [&options, count](std::size_t i, int64_t offset) {
        std::size_t low = i < count ? i + 1 : 0;
        std::size_t high = low;
        for (std::size_t step = 1; high < count && options[high].at < offset; step *= 2) {
            low = high + 1;
            high = std::min(count, high + step);
        }
        return static_cast<std::size_t>(
            std::lower_bound(options.begin() + std::ptrdiff_t(low),
                             options.begin() + std::ptrdiff_t(high), offset,
                             [](const Option& o, int64_t value) { return o.at < value; }) -
            options.begin());
    };
    // For each option: what a reading that takes it keeps from there, and the option it goes
    // on with (count for none: damage, or nothing, to the end of the file). For each place in
    // the list: the best of the options from there on, and which one that is.
    std::vector<Kept> taking(count);
    std::vector<std::size_t> next(count, count);
    std::vector<Kept> bestFrom(count + 1);
    std::vector<std::size_t> bestOption(count + 1, count);
    for (std::size_t i = count; i-- > 0;) {
        const Option& o = options[i];
        const int64_t end = o.at + o.length;
        Kept after;
        if (end < size) {
            const std::size_t j = firstFrom(i, end);
            if (o.needsNext) {
                const bool there = j < count && options[j].at == end;
                after = there ? taking[j] : kImpossible;
                next[i] = there ? j : count;
            } else {
                after = bestFrom[j];
                next[i] = bestOption[j];
            }
        }
        if (after.possible()) {
            taking[i] = {after.live + (o.live ? o.length : 0), after.covered + o.length};
        } else {
            taking[i] = kImpossible;
        }
        const bool better = bestFrom[i + 1] < taking[i];
        bestFrom[i] = better ? taking[i] : bestFrom[i + 1];
        bestOption[i] = better ? i : bestOption[i + 1];
    }

    int64_t offset = from;
    pieces.reserve(count + 64);
    for (std::size_t i = bestOption[firstFrom(count, from)]; i < count; i = next[i]) {
        const Option& o = options[i];
        if (o.at > offset) {
            pieces.push_back({offset, o.at - offset, false});
        }
        pieces.push_back({o.at, o.length, true});
        offset = o.at + o.length;
    }
    if (offset < size) {
        pieces.push_back({offset, size - offset, false});
    }
}

// A block of a known type with its type's length holds a record, unless it is the one that
// lost bytes to damage (soundBlockHolds). A block shorter than its type's holds one too (its
// record reads what it has), but only a block or the end of the file after it shows where it
// ends. Free space with a known type's length is what a deletion leaves. Free space of another
// length and a type this program does not know are weak. A block longer than its type's is
// not read: damage to its length word made it reach into what follows, and the bytes beyond
// its record would be lost with it.
BlockDocument::Candidate BlockDocument::candidateAt(const char* base, int64_t size, int64_t offset,
                                                    int64_t* length)
{
    int64_t expected = 0;
    const Fit fit = blockFitAt(base, size, offset, length, &expected);
    if (fit == Fit::None) {
        return Candidate::None;
    }
    const int64_t payload = *length - kPrefixSize;
    if (expected > 0) {
        if (payload == expected) {
            return soundBlockHolds(base, size, offset, offset + *length) ? Candidate::Live
                                                                         : Candidate::None;
        }
        return payload < expected ? Candidate::Short : Candidate::None;
    }
    if (expected == 0 && fit == Fit::Sound) {
        return Candidate::Free;
    }
    return Candidate::Weak;
}

// Sound: a block of a known type with the length its type fixes, or free space (or a block of a
// type without a fixed size) with the length of a known type's block, as free space made by a
// deletion has. Weak: any other block whose prefix is whole.
BlockDocument::Fit BlockDocument::blockFitAt(const char* base, int64_t size, int64_t offset,
                                             int64_t* length, int64_t* payloadSize)
{
    if (!plausiblePrefixAt(base, size, offset)) {
        return Fit::None;
    }
    const int64_t found = readLengthWord(base + offset);
    *length = found;
    const int64_t expected = sizeOfType(typeCode(base + offset + 4));
    if (payloadSize) {
        *payloadSize = expected;
    }
    if (expected > 0) {
        return found - kPrefixSize == expected ? Fit::Sound : Fit::Weak;
    }
    if (expected == 0 && std::find(mFixedSizes.begin(), mFixedSizes.end(), found - kPrefixSize) !=
                             mFixedSizes.end()) {
        return Fit::Sound;
    }
    return Fit::Weak;
}

// A sound block holds its record whatever follows it: when that is damage, the damage is the
// next block's, not this one's. Unless a sound block that starts inside this one and runs past
// its end reads better, by ending where another block plausibly starts: then this one has lost
// bytes and reached into that one, and it is the damaged block.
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

// The payload size of the blocks of a type, by the four bytes that name it, as typeInfo knows
// it: looked up first among the last types met, as a file names a few types again and again.
int64_t BlockDocument::sizeOfType(uint32_t code)
{
    TypeSize& slot = mTypeSizeCache[(code * 2654435761u) >> 27];
    if (!slot.known || slot.code != code) {
        slot = {code, typeInfo(code).size, true};
    }
    return slot.size;
}

void BlockDocument::noteFixedSize(int64_t size)
{
    if (size > 0 && std::find(mFixedSizes.begin(), mFixedSizes.end(), size) == mFixedSizes.end()) {
        mFixedSizes.push_back(size);
    }
}
