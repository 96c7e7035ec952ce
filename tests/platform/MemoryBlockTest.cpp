/*
 * Checks MemoryBlock, a sized byte buffer with typed big-endian accessors. A read that does not
 * fit inside the buffer gives 0 or empty text, and a write that does not fit changes nothing.
 * Fixed-width text fields hold UTF-8 cut at a character boundary and leave room for a zero byte. A
 * view reads another owner's bytes in place and takes its own copy at the first write.
 */
#include "platform/MemoryBlock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// Copies the block's bytes so that tests can compare raw contents and hex dumps.
QByteArray bytesOf(const MemoryBlock& m)
{
    return QByteArray(reinterpret_cast<const char*>(m.data()), int(m.Size()));
}
} // namespace

// Each setter writes the most significant byte first at its offset, and the getters read the same
// values back.
TEST(MemoryBlock, NumbersAreBigEndian)
{
    MemoryBlock m(16);
    EXPECT_EQ(bytesOf(m), QByteArray(16, '\0'));
    m.setInt32Value(0, 264);
    m.setInt16Value(4, -2);
    m.setInt8Value(6, -1);
    m.setUInt8Value(7, 200);
    m.setDoubleValue(8, 1.0);
    EXPECT_EQ(bytesOf(m).toHex(), "00000108fffeffc83ff0000000000000");
    EXPECT_EQ(m.Int32Value(0), 264);
    EXPECT_EQ(m.Int16Value(4), -2);
    EXPECT_EQ(m.Int8Value(6), -1);
    EXPECT_EQ(m.UInt8Value(7), 200);
    EXPECT_EQ(m.DoubleValue(8), 1.0);
    m.setSingleValue(0, 1.5f);
    EXPECT_EQ(bytesOf(m).left(4).toHex(), "3fc00000");
    EXPECT_EQ(m.SingleValue(0), 1.5f);
    m.setInt64Value(8, -2);
    EXPECT_EQ(m.Int64Value(8), -2);
}

// A value is rejected unless all its bytes fit. At offset 5, a 4-byte value would need bytes 5 to
// 8 of an 8-byte block, so it is rejected. INT64_MAX - 2 checks that offset plus width does not
// wrap.
TEST(MemoryBlock, AccessOutsideTheBufferReadsZeroAndWritesNothing)
{
    MemoryBlock m(8);
    m.setInt32Value(0, 0x01020304);
    m.setInt32Value(4, 0x05060708);
    const QByteArray before = bytesOf(m);
    const int64_t offsets[] = {-1, 5, 8, 100, INT64_MIN, INT64_MAX, INT64_MAX - 2};
    for (int64_t off : offsets) {
        SCOPED_TRACE(off);
        EXPECT_EQ(m.Int32Value(off), 0);
        EXPECT_EQ(m.DoubleValue(off), 0.0);
        m.setInt32Value(off, -1);
        m.setDoubleValue(off, 2.0);
        m.setCStringField(off, 4, "abc");
        m.setStringValue(off, "xyzw");
        // Only CStringField at offset 5 may return text: it starts inside the block and may give
        // what lies in bytes 5 to 7. Every other offset starts outside and gives empty text.
        EXPECT_TRUE(m.CStringField(off, 4).isEmpty() || off == 5);
        EXPECT_TRUE(m.StringValue(off, 4).isEmpty());
    }
    EXPECT_EQ(bytesOf(m), before);
    // Offset 4 is the last one where four bytes still fit in eight.
    EXPECT_EQ(m.Int32Value(4), 0x05060708); // the last whole value is still reachable
    EXPECT_EQ(MemoryBlock(-5).Size(), 0);
}

// The width counts a terminating byte, so at most width - 1 bytes of UTF-8 are stored. For
// example, 31 two-byte characters at width 32 keep 15 characters, which is 30 bytes. At width 8,
// three-byte characters keep two, which is 6 bytes. The four-byte character cannot fit after "ab"
// within 5 bytes, so it is dropped whole. The sentinel at offset width shows the field never
// spills into the next one.
TEST(MemoryBlock, TextFieldsAreCutAtACharacterBoundary)
{
    const struct
    {
        const char* what;
        QString text;
        int width;
        QString stored;
    } cases[] = {
        {"fits", "abc", 8, "abc"},
        {"exactly width - 1", "abcdefg", 8, "abcdefg"},
        {"ascii cut", QString(40, 'x'), 32, QString(31, 'x')},
        {"two-byte characters", QString(31, QChar(0x00E9)), 32, QString(15, QChar(0x00E9))},
        {"three-byte characters", QString(4, QChar(0x20AC)), 8, QString(2, QChar(0x20AC))},
        {"four-byte character does not split", QString::fromUtf8("ab\xF0\x9F\x98\x80"), 6, "ab"},
        {"empty", "", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryBlock m(c.width + 4);
        m.setInt32Value(c.width, 0x7F7F7F7F); // the next field
        EXPECT_EQ(m.setCStringField(0, c.width, c.text), c.stored);
        EXPECT_EQ(m.CStringField(0, c.width), c.stored);
        EXPECT_EQ(m.Int32Value(c.width), 0x7F7F7F7F);
    }
}

// setStringValue writes no zero byte. CStringField(0, 4) still stops at the field end, and
// CStringField(6, 100) stops at the block's end. Invalid bytes decode with the replacement
// character instead of failing.
TEST(MemoryBlock, TextReadsStopAtTheFieldEndAndSurviveBadBytes)
{
    MemoryBlock m(12);
    m.setStringValue(0, "abcdefgh");     // no zero byte inside the 4-byte field
    m.setStringValue(8, "\xff\xfe\xc3"); // not UTF-8, and a cut sequence
    EXPECT_EQ(m.CStringField(0, 4), "abcd");
    EXPECT_EQ(m.CStringField(6, 100), QString::fromUtf8("gh\xff\xfe\xc3"));
    const QString bad = m.CStringField(8, 4);
    EXPECT_FALSE(bad.isEmpty());
    EXPECT_EQ(bad.at(0), QChar(QChar::ReplacementCharacter));
}

// Every kind of write, including one through the non-const data(), must trigger the copy. After
// it, the view owns its bytes and no longer holds a reference to the owner.
TEST(MemoryBlock, AViewReadsInPlaceAndCopiesBeforeItsFirstWrite)
{
    const std::function<void(MemoryBlock&)> writers[] = {
        [](MemoryBlock& m) { m.setUInt8Value(1, 9); },
        [](MemoryBlock& m) { m.setInt32Value(0, 9); },
        [](MemoryBlock& m) { m.setDoubleValue(0, 9.0); },
        [](MemoryBlock& m) { m.setCStringField(0, 4, "z"); },
        [](MemoryBlock& m) { m.setStringValue(2, "zz"); },
        [](MemoryBlock& m) { m.data()[3] = 'z'; },
    };
    for (std::size_t i = 0; i < std::size(writers); ++i) {
        SCOPED_TRACE(i);
        auto file = std::make_shared<std::string>("..abcdefgh..");
        // The view starts two bytes in, so it covers exactly "abcdefgh" inside the dots.
        const auto* start = reinterpret_cast<const uint8_t*>(file->data()) + 2;
        MemoryBlock view(file, start, 8);
        EXPECT_TRUE(view.isView());
        EXPECT_EQ(view.constData(), start); // no copy while it is only read
        EXPECT_EQ(view.StringValue(0, 8), "abcdefgh");
        // The local pointer and the one held by the view make two.
        EXPECT_EQ(file.use_count(), 2);

        const QByteArray before = bytesOf(view);
        writers[i](view);
        EXPECT_FALSE(view.isView());
        EXPECT_NE(view.constData(), start);
        EXPECT_EQ(*file, "..abcdefgh.."); // the buffer it read from is untouched
        EXPECT_EQ(file.use_count(), 1);   // and no longer kept alive by it
        EXPECT_NE(bytesOf(view), before); // the write went to its own copy
        EXPECT_EQ(view.Size(), 8);
    }
}

// A zero or negative size gives an empty block that keeps no reference to the owner, here a
// QByteArray.
TEST(MemoryBlock, AViewOfNothingIsEmpty)
{
    auto file = std::make_shared<QByteArray>("abc");
    for (int64_t size : {int64_t(0), int64_t(-3)}) {
        MemoryBlock view(file, reinterpret_cast<const uint8_t*>(file->constData()), size);
        EXPECT_EQ(view.Size(), 0);
        EXPECT_FALSE(view.isView());
        view.setInt8Value(0, 1); // writes nothing, and must not crash
        EXPECT_EQ(file.use_count(), 1);
    }
}
