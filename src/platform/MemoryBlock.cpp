/*
 * Implements the bounds-checked byte buffer. Owned buffers allocate zero-filled bytes, while views
 * borrow bytes kept alive by their owner. Every typed read and write funnels through readBig and
 * writeBig, which check the range with inRange before touching memory. Writes reach the bytes
 * through the non-const data(), so a view copies its bytes the first time something is written.
 * Text fields store UTF-8 cut to width - 1 bytes plus a terminating zero.
 */
#include "MemoryBlock.h"

#include <QtEndian>
#include <cstring>

MemoryBlock::MemoryBlock(int64_t size) : mSize(size > 0 ? size : 0)
{
    if (mSize > 0) {
        // The trailing () value-initialises the array, which is what makes a new block
        // zero-filled.
        mOwned.reset(new uint8_t[static_cast<size_t>(mSize)]());
        mBytes = mOwned.get();
    }
}

// A null pointer or a non-positive size gives an empty block that drops the owner, so isView() is
// false and data() never tries to copy.
MemoryBlock::MemoryBlock(std::shared_ptr<const void> owner, const uint8_t* bytes, int64_t size)
    : mSize(bytes && size > 0 ? size : 0)
    ,
    // Never written through while the view lasts: data() copies first.
    mBytes(mSize > 0 ? const_cast<uint8_t*>(bytes) : nullptr)
    , mOwner(mSize > 0 ? std::move(owner) : nullptr)
{
}

void MemoryBlock::ownBytes()
{
    // The owner must only be released after the memcpy, because it is what keeps the old mBytes
    // alive during the copy.
    mOwned.reset(new uint8_t[static_cast<size_t>(mSize)]);
    std::memcpy(mOwned.get(), mBytes, static_cast<size_t>(mSize));
    mBytes = mOwned.get();
    mOwner.reset();
}

bool MemoryBlock::inRange(int64_t offset, int64_t width) const
{
    // Testing offset <= Size() - width rather than offset + width <= Size() cannot overflow: with
    // Size 10, offset 8 and width 4, 8 <= 6 fails.
    return offset >= 0 && width >= 0 && width <= Size() && offset <= Size() - width;
}

uint64_t MemoryBlock::readBig(int64_t offset, int width) const
{
    if (!inRange(offset, width)) {
        return 0;
    }
    const uint8_t* p = data() + offset;
    switch (width) {
    case 1:
        return p[0];
    case 2:
        return qFromBigEndian<uint16_t>(p);
    case 4:
        return qFromBigEndian<uint32_t>(p);
    case 8:
        return qFromBigEndian<uint64_t>(p);
    }
    // Other widths are assembled most significant byte first, so bytes 01 02 03 at width 3 give
    // 0x010203.
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

void MemoryBlock::writeBig(int64_t offset, int width, uint64_t value)
{
    // The range check comes before data(), so a rejected write to a view does not copy its bytes.
    if (!inRange(offset, width)) {
        return;
    }
    uint8_t* bytes = data();
    // The lowest byte goes to the last position, so 0x0102 at width 2 is stored as 01 02.
    for (int i = width - 1; i >= 0; --i) {
        bytes[offset + i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

uint8_t MemoryBlock::UInt8Value(int64_t offset) const
{
    return uint8_t(readBig(offset, 1));
}
int8_t MemoryBlock::Int8Value(int64_t offset) const
{
    return int8_t(readBig(offset, 1));
}
int16_t MemoryBlock::Int16Value(int64_t offset) const
{
    // Narrowing the unsigned result gives the two's-complement value, so FF FE reads as -2.
    return int16_t(readBig(offset, 2));
}
int32_t MemoryBlock::Int32Value(int64_t offset) const
{
    return int32_t(readBig(offset, 4));
}
int64_t MemoryBlock::Int64Value(int64_t offset) const
{
    return int64_t(readBig(offset, 8));
}

float MemoryBlock::SingleValue(int64_t offset) const
{
    // The bits are reassembled big-endian and then reinterpreted through memcpy, which avoids
    // type-punning through a pointer.
    const uint32_t bits = uint32_t(readBig(offset, 4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double MemoryBlock::DoubleValue(int64_t offset) const
{
    const uint64_t bits = readBig(offset, 8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void MemoryBlock::setUInt8Value(int64_t offset, uint8_t value)
{
    writeBig(offset, 1, value);
}
void MemoryBlock::setInt8Value(int64_t offset, int8_t value)
{
    writeBig(offset, 1, uint8_t(value));
}
void MemoryBlock::setInt16Value(int64_t offset, int16_t value)
{
    writeBig(offset, 2, uint16_t(value));
}
void MemoryBlock::setInt32Value(int64_t offset, int32_t value)
{
    writeBig(offset, 4, uint32_t(value));
}
void MemoryBlock::setInt64Value(int64_t offset, int64_t value)
{
    writeBig(offset, 8, uint64_t(value));
}

void MemoryBlock::setSingleValue(int64_t offset, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeBig(offset, 4, bits);
}

void MemoryBlock::setDoubleValue(int64_t offset, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeBig(offset, 8, bits);
}

QString MemoryBlock::CStringField(int64_t offset, int64_t width) const
{
    if (width <= 0 || offset < 0 || offset >= Size()) {
        return QString();
    }
    // The width is clipped to the end of the buffer: with Size 10, offset 6 and width 8, end is 10
    // and 4 bytes are scanned.
    const int64_t end = width > Size() - offset ? Size() : offset + width;
    const uint8_t* begin = data() + offset;
    const void* zero = std::memchr(begin, 0, static_cast<size_t>(end - offset));
    const int64_t length =
        zero ? static_cast<const uint8_t*>(zero) - begin : static_cast<int64_t>(end - offset);
    return QString::fromUtf8(reinterpret_cast<const char*>(begin), static_cast<qsizetype>(length));
}

QByteArray MemoryBlock::utf8Cut(const QString& text, int64_t maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (maxBytes <= 0) {
        return QByteArray();
    }
    if (bytes.size() <= maxBytes) {
        return bytes;
    }
    qsizetype cut = static_cast<qsizetype>(maxBytes);
    // Step back over continuation bytes (10xxxxxx) so that no character is split.
    while (cut > 0 && (static_cast<uint8_t>(bytes[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    bytes.truncate(cut);
    return bytes;
}

namespace {

// The text that a zero-terminated field holding `bytes` reads back: up to its first zero.
QString readBack(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes);
}

} // namespace

QString MemoryBlock::CStringAsStored(const QString& text, int64_t width)
{
    // Subtracting 1 reserves the terminator, and a width of 1 or less leaves room for no text.
    return readBack(utf8Cut(text, width - 1));
}

QString MemoryBlock::setCStringField(int64_t offset, int64_t width, const QString& text)
{
    if (width <= 0 || !inRange(offset, width)) {
        return QString();
    }
    const QByteArray bytes = utf8Cut(text, width - 1);
    uint8_t* field = data() + offset;
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
    // This stays inside the field, because utf8Cut kept bytes.size() at or below width - 1.
    field[bytes.size()] = 0;
    return readBack(bytes);
}

QByteArray MemoryBlock::StringValue(int64_t offset, int64_t length) const
{
    if (!inRange(offset, length)) {
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char*>(data() + offset),
                      static_cast<qsizetype>(length));
}

void MemoryBlock::setStringValue(int64_t offset, const QByteArray& bytes)
{
    if (!inRange(offset, bytes.size())) {
        return;
    }
    std::memcpy(data() + offset, bytes.constData(), static_cast<size_t>(bytes.size()));
}
