#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// A fixed-size byte buffer with typed access to its bytes.
//
// Multi-byte values are big-endian. Every access is checked against the buffer's size: a read
// that would reach outside answers 0 (or an empty text) and a write that would reach outside
// changes nothing, so a damaged offset can never touch memory beyond the buffer.
class MemoryBlock
{
public:
    explicit MemoryBlock(int64_t size);

    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    int64_t Size() const { return mSize; }
    uint8_t* data() { return mSize <= kInline ? mInline : mHeap.get(); }
    const uint8_t* data() const { return mSize <= kInline ? mInline : mHeap.get(); }

    // True when [offset, offset + width) lies inside the buffer.
    bool inRange(int64_t offset, int64_t width) const;

    uint8_t UInt8Value(int64_t offset) const;
    int8_t Int8Value(int64_t offset) const;
    int16_t Int16Value(int64_t offset) const;
    int32_t Int32Value(int64_t offset) const;
    int64_t Int64Value(int64_t offset) const;
    float SingleValue(int64_t offset) const;
    double DoubleValue(int64_t offset) const;

    void setUInt8Value(int64_t offset, uint8_t value);
    void setInt8Value(int64_t offset, int8_t value);
    void setInt16Value(int64_t offset, int16_t value);
    void setInt32Value(int64_t offset, int32_t value);
    void setInt64Value(int64_t offset, int64_t value);
    void setSingleValue(int64_t offset, float value);
    void setDoubleValue(int64_t offset, double value);

    // A zero-terminated UTF-8 text field of `width` bytes at `offset`. Reading stops at the
    // first zero byte or at the end of the field, whichever comes first; bytes that are not
    // valid UTF-8 come back as replacement characters.
    QString CStringField(int64_t offset, int64_t width) const;
    // Writes the text cut at a character boundary to at most width - 1 bytes, then a zero byte.
    // Answers the text as stored.
    QString setCStringField(int64_t offset, int64_t width, const QString& text);

    // Raw bytes.
    QByteArray StringValue(int64_t offset, int64_t length) const;
    void setStringValue(int64_t offset, const QByteArray& bytes);

    // The UTF-8 bytes of `text`, cut at the last character boundary that keeps them within
    // `maxBytes`.
    static QByteArray utf8Cut(const QString& text, int64_t maxBytes);

private:
    uint64_t readBig(int64_t offset, int width) const;
    void writeBig(int64_t offset, int width, uint64_t value);

    // Small buffers (a time entry's 64 bytes) live inside the object, so that making one
    // costs a single allocation.
    static constexpr int64_t kInline = 64;
    int64_t mSize = 0;
    std::unique_ptr<uint8_t[]> mHeap;
    uint8_t mInline[kInline] = {};
};

using MemoryBlockPtr = std::shared_ptr<MemoryBlock>;
