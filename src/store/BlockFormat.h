#pragma once

// The layout of a block file, shared by the parts of the block engine: a block is a big-endian
// length word (its whole length), four bytes of type text, then its payload.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace blockformat {

constexpr int64_t kPrefixSize = 8; // length word and type
// The smallest block: its prefix and one byte of payload.
constexpr int64_t kMinBlock = kPrefixSize + 1;
constexpr int64_t kCopyChunk = 1 << 20;
// Free space made of a damaged stretch is written in blocks of at most this length.
constexpr int64_t kMaxFreeBlock = int64_t(1) << 30;
inline const QString kFreeType = QStringLiteral("FREE");
// Written over the first byte of a length word inside free space: a negative length word never
// starts a block.
constexpr char kBlankByte = '\x80';

inline int32_t readLengthWord(const char* p)
{
    return qFromBigEndian<int32_t>(reinterpret_cast<const uchar*>(p));
}

inline QString readType(const char* p)
{
    return QString::fromLatin1(p, 4);
}

inline QByteArray typeBytes(const QString& type)
{
    QByteArray bytes = type.left(4).toLatin1();
    while (bytes.size() < 4) {
        bytes.append(' ');
    }
    return bytes;
}

inline uint32_t typeCode(const char* p)
{
    return qFromUnaligned<uint32_t>(p);
}

inline uint32_t typeCode(const QString& type)
{
    return typeCode(typeBytes(type).constData());
}

// Every type a block file holds is four printable ASCII characters.
inline bool isPrintableType(const char* p)
{
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

// The eight bytes that start a block: its length word and its type.
inline QByteArray prefix(int64_t length, const char* type)
{
    QByteArray bytes(kPrefixSize, Qt::Uninitialized);
    qToBigEndian<int32_t>(static_cast<int32_t>(length), reinterpret_cast<uchar*>(bytes.data()));
    std::memcpy(bytes.data() + 4, type, 4);
    return bytes;
}

// Whether a block could start at `offset`: a whole prefix, a length that ends inside the file,
// a printable type. Used to tell whether a block whose length is not fixed by its type ends
// where another one starts.
inline bool plausiblePrefixAt(const char* base, int64_t size, int64_t offset)
{
    if (size - offset < kPrefixSize) {
        return false;
    }
    const int64_t length = readLengthWord(base + offset);
    return length > kPrefixSize && length <= size - offset && isPrintableType(base + offset + 4);
}

} // namespace blockformat
