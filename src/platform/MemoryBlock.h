#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// A fixed-size byte buffer with typed access to its bytes.
//
// A buffer owns its bytes, or reads them in place from a larger buffer that it keeps alive (a
// file read whole): such a view copies the bytes into a buffer of its own the first time it is
// written to, so a buffer read from a file costs no copy until its record changes.
//
// Multi-byte values are big-endian. Every access is checked against the buffer's size: a read
// that would reach outside answers 0 (or an empty text) and a write that would reach outside
// changes nothing, so a damaged offset can never touch memory beyond the buffer.
class MemoryBlock
{
public:
    // A zero-filled buffer of its own.
    explicit MemoryBlock(int64_t size);
    // A view of `size` bytes at `bytes`, which `owner` keeps alive and which must not change
    // while the view reads them.
    MemoryBlock(std::shared_ptr<const void> owner, const uint8_t* bytes, int64_t size);

    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    int64_t Size() const { return mSize; }
    // The bytes, to be written: a view first takes a copy of its own.
    uint8_t* data()
    {
        if (mOwner) {
            ownBytes();
        }
        return mBytes;
    }
    const uint8_t* data() const { return mBytes; }
    const uint8_t* constData() const { return mBytes; }
    // True while the buffer reads its bytes in place from another buffer.
    bool isView() const { return mOwner != nullptr; }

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
    // Answers the text as it reads back (CStringAsStored).
    QString setCStringField(int64_t offset, int64_t width, const QString& text);

    // Raw bytes.
    QByteArray StringValue(int64_t offset, int64_t length) const;
    void setStringValue(int64_t offset, const QByteArray& bytes);

    // The UTF-8 bytes of `text`, cut at the last character boundary that keeps them within
    // `maxBytes`.
    static QByteArray utf8Cut(const QString& text, int64_t maxBytes);
    // What a zero-terminated text field of `width` bytes reads back once `text` is written to
    // it: the text cut at a character boundary to width - 1 bytes, and ending before a zero
    // character, if it holds one.
    static QString CStringAsStored(const QString& text, int64_t width);

private:
    uint64_t readBig(int64_t offset, int width) const;
    void writeBig(int64_t offset, int width, uint64_t value);
    void ownBytes();

    int64_t mSize = 0;
    uint8_t* mBytes = nullptr;
    // The buffer a view reads from, kept alive; nil once the bytes are the block's own.
    std::shared_ptr<const void> mOwner;
    std::unique_ptr<uint8_t[]> mOwned;
};

using MemoryBlockPtr = std::shared_ptr<MemoryBlock>;
