/*
 * Checks reading and repair of files with a damaged stretch between or after records. Each case
 * sits between kBefore, the header plus record 1000, and kAfter, records 1002 and 1003. Open must
 * skip the damage silently, keep every intact block and write nothing. The first write then saves
 * a ~-prefixed copy of the whole file, frees the damaged bytes and shows one message, and
 * RepairDamage does the same on demand. A reopened file must show no damage and every record.
 */
#include "TestDocument.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testfile;

namespace {

QByteArray record(int32_t id)
{
    return block("RECD", idPayload(id, 16));
}

QByteArray lengthWord(int32_t length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<int32_t>(length, reinterpret_cast<uchar*>(bytes.data()));
    return bytes;
}

// Record 1001 with its length word replaced.
QByteArray withLength(int32_t length)
{
    // Replaces only the length word of record 1001, so the type and payload stay but the reader is
    // sent to a wrong end; 24 | 32 makes 56 and 24 & ~8 makes 16.
    return lengthWord(length) + record(1001).mid(4);
}

const QByteArray kBefore = header() + record(1000);
const QByteArray kAfter = record(1002) + record(1003);

struct Damage
{
    const char* what;
    QByteArray damaged; // stands between kBefore and kAfter, or ends the file
    // When set, nothing follows the damage, so only record 1000 can survive.
    bool atEnd;
    // Identifiers Open must index, in the order they lie in the file.
    std::vector<int64_t> kept;
};

// Damage in the middle costs only the blocks it touched; damage at the end only what is there.
const Damage kDamages[] = {
    {"length word of 0", withLength(0), false, {1000, 1002, 1003}},
    {"length word of 8", withLength(8), false, {1000, 1002, 1003}},
    {"negative length word", withLength(-24), false, {1000, 1002, 1003}},
    {"huge length word", withLength(0x7fffffff), false, {1000, 1002, 1003}},
    {"length word too long by a bit", withLength(24 | 32), false, {1000, 1002, 1003}},
    {"length word too short by a bit", withLength(24 & ~8), false, {1000, 1002, 1003}},
    {"type that is not text",
     lengthWord(24) +
         "RE\x01"
         "D" +
         idPayload(1001, 16),
     false,
     {1000, 1002, 1003}},
    {"a few stray bytes between blocks",
     QByteArray::fromHex("00ff00ff00"),
     false,
     {1000, 1002, 1003}},
    {"stray bytes, then a whole record",
     QByteArray::fromHex("0000ffff") + record(1001),
     false,
     {1000, 1001, 1002, 1003}},
    {"block running past the end", record(1001).left(20), true, {1000}},
    {"file ends inside a length word", QByteArray::fromHex("0000"), true, {1000}},
    {"file ends inside a type", lengthWord(24) + "RE", true, {1000}},
    {"zeros to the end", zeros(40), true, {1000}},
};

QByteArray damagedFile(const Damage& d)
{
    return kBefore + d.damaged + (d.atEnd ? QByteArray() : kAfter);
}

class DamagedFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name = "Hourvane Data") const { return dir.path() + "/" + name; }
    // Lists every ~-prefixed file, hidden ones included, sorted by name, so tests see each copy
    // the document left.
    QStringList copies() const
    {
        return QDir(dir.path()).entryList({"~*"}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    MessageCapture messages;
};

} // namespace

// The single damaged stretch starts right after record 1000 and ends either at the end of the file
// or where kAfter begins. When a whole record 1001 follows the 4 stray bytes it is kept, so the
// end moves 24 bytes earlier and the stretch is just those 4 bytes.
TEST_F(DamagedFileTest, ReaderSkipsTheDamageKeepsEveryIntactBlockAndWritesNothing)
{
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        const QByteArray bytes = damagedFile(d);
        write(path(), bytes);
        auto doc = TestDocument::New();
        ASSERT_TRUE(doc->Open(FolderItem(path())));
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(doc->TableOf("RECD")->blocks.Keys(), d.kept);
        ASSERT_EQ(doc->damage().size(), 1u);
        EXPECT_EQ(doc->damageOffset(), kBefore.size());
        EXPECT_EQ(doc->damage()[0].end,
                  d.atEnd ? bytes.size()
                          : bytes.size() - kAfter.size() - (d.kept.size() == 4 ? 24 : 0));
        EXPECT_TRUE(doc->Close());
        EXPECT_EQ(read(path()), bytes);
    }
}

TEST_F(DamagedFileTest, FirstWriteSavesACopyFreesTheDamageAndTellsTheUserOnce)
{
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        for (const QString& copy : copies()) {
            QFile::remove(path(copy));
        }
        messages.texts.clear();
        const QByteArray bytes = damagedFile(d);
        write(path(), bytes);
        auto doc = TestDocument::New();
        ASSERT_TRUE(doc->Open(FolderItem(path())));
        // Counts the bytes the message must report as unreadable.
        const int64_t lost = doc->damage()[0].end - doc->damage()[0].start;

        auto r = newRecord(doc);
        ASSERT_TRUE(r->DoCommit());
        // A second commit must add no message and no second copy.
        ASSERT_TRUE(newRecord(doc)->DoCommit());
        const QString copy = FolderItem(path("~Hourvane Data")).NativePath();
        EXPECT_EQ(messages.texts, QStringList{QString("The data file was damaged: %1 bytes of it "
                                                      "could not be read. Everything else was "
                                                      "kept, and a copy of the whole file was "
                                                      "saved as %2.")
                                                  .arg(lost)
                                                  .arg(copy)});
        EXPECT_EQ(read(copy), bytes);
        EXPECT_EQ(copies(), QStringList{"~Hourvane Data"});
        // Nothing before or after the damage was cut: new blocks go after all of it.
        EXPECT_GE(r->Pointer, bytes.size() - (d.atEnd && lost < 9 ? lost : 0));
        // Every record kept by the reader is still where the document says it is.
        doc->TableOf("RECD")->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& b) {
            EXPECT_EQ(int32At(read(path()), b->Pointer + 8), id);
        });
        doc->Close();

        // The file now reads cleanly to its end, with every record.
        messages.texts.clear();
        auto again = TestDocument::New();
        ASSERT_TRUE(again->Open(FolderItem(path())));
        EXPECT_EQ(again->damageOffset(), -1);
        std::vector<int64_t> expected = d.kept;
        // The two new records take the first two numbers from 1000 not already kept; for kept
        // 1000, 1002 and 1003 they are 1001 and 1004.
        for (int64_t id = 1000; expected.size() < d.kept.size() + 2; ++id) {
            if (std::find(d.kept.begin(), d.kept.end(), id) == d.kept.end()) {
                expected.push_back(id);
            }
        }
        std::vector<int64_t> found = again->TableOf("RECD")->blocks.Keys();
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

// Copy names go on as "~" plus the file name, then with " 2", " 3" and so on; the first free name
// is used.
TEST_F(DamagedFileTest, CopyNeverOverwritesAnEarlierCopy)
{
    write(path("~Hourvane Data"), "first copy");
    write(path("~Hourvane Data 2"), "second copy");
    const QByteArray bytes = damagedFile(kDamages[0]);
    write(path(), bytes);
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Open(FolderItem(path())));
    ASSERT_TRUE(newRecord(doc)->DoCommit());
    EXPECT_EQ(read(path("~Hourvane Data")), "first copy");
    EXPECT_EQ(read(path("~Hourvane Data 2")), "second copy");
    EXPECT_EQ(read(path("~Hourvane Data 3")), bytes);
}

// While FileSizeLimit(50) is in scope the copy cannot be written, so each commit fails with the
// same refusal, the file stays as it was, no partial copy remains and the record is not indexed.
TEST_F(DamagedFileTest, WithoutACopyNothingIsWrittenAndTheMessageNamesTheCopy)
{
    const QByteArray bytes = damagedFile(kDamages[0]);
    write(path(), bytes);
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Open(FolderItem(path())));
    auto r = newRecord(doc);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The limit ends with each loop pass, so it is gone before the commit after the loop.
        FileSizeLimit limit(50); // the copy cannot be written
        EXPECT_FALSE(r->DoCommit());
    }
    const QString copy = FolderItem(path("~Hourvane Data")).NativePath();
    const QString refusal = "The data file is damaged, and a copy of it could not be saved as " +
                            copy + ". Nothing was written to it.";
    EXPECT_EQ(messages.texts, (QStringList{refusal, refusal}));
    EXPECT_EQ(read(path()), bytes);
    EXPECT_TRUE(copies().isEmpty()); // no half copies left behind
    EXPECT_EQ(doc->FindBlock("RECD", r->ID()), nullptr);
    ASSERT_TRUE(r->DoCommit()); // once there is room, the rescue goes through
    ASSERT_TRUE(newRecord(doc)->DoCommit());
    EXPECT_EQ(copies(), QStringList{"~Hourvane Data"}); // one copy for the whole opening
    EXPECT_EQ(read(path("~Hourvane Data")), bytes);
}

TEST_F(DamagedFileTest, ABlockAfterAShortStretchMovesToTheEnd)
{
    // Five stray bytes cannot hold a free block: they are freed together with the record
    // after them, which is written again at the end of the file first.
    const QByteArray bytes = damagedFile(kDamages[7]);
    write(path(), bytes);
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Open(FolderItem(path())));
    const HVNBlockPtr moved = doc->FindBlock("RECD", 1002);
    // Record 1002 was read right after the 5 stray bytes.
    ASSERT_EQ(moved->Pointer, kBefore.size() + 5);
    ASSERT_TRUE(newRecord(doc)->DoCommit());
    // The first write moved it to the old end of the file.
    EXPECT_EQ(moved->Pointer, bytes.size());
    const QByteArray after = read(path());
    // The freed block covers the 5 stray bytes and the 24-byte record: its length word is 29.
    EXPECT_EQ(int32At(after, kBefore.size()), 5 + 24);
    EXPECT_EQ(typeAt(after, kBefore.size()), "FREE");
    EXPECT_EQ(after.mid(bytes.size(), 24), record(1002));
    EXPECT_TRUE(moved->DoCommit()); // rewritten at its new place
    EXPECT_EQ(read(path()).size(), after.size());
    doc->Close();

    auto again = TestDocument::New();
    ASSERT_TRUE(again->Open(FolderItem(path())));
    EXPECT_EQ(again->damageOffset(), -1);
    EXPECT_EQ(again->TableOf("RECD")->blocks.Count(), 4u);
}

TEST_F(DamagedFileTest, DeletingTheBlockAfterAShortStretchFirstWrites)
{
    // The rescue moves the block before the deletion frees it, at its new place.
    write(path(), damagedFile(kDamages[7]));
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Open(FolderItem(path())));
    ASSERT_TRUE(doc->FindBlock("RECD", 1002)->Delete());
    EXPECT_EQ(messages.texts.size(), 1); // the rescue's, and nothing about another program
    doc->Close();

    auto again = TestDocument::New();
    ASSERT_TRUE(again->Open(FolderItem(path())));
    EXPECT_EQ(again->damageOffset(), -1);
    EXPECT_EQ(again->TableOf("RECD")->blocks.Keys(), (std::vector<int64_t>{1000, 1003}));
}

namespace {

std::vector<int64_t> sortedKeys(const TestDocument& doc)
{
    std::vector<int64_t> keys = doc.TableOf("RECD")->blocks.Keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The length word may differ from 8 + payload; freeBlock(48, 16) spans 24 bytes but claims 48,
// swallowing the next 24-byte record.
QByteArray freeBlock(int32_t length, int payload)
{
    return lengthWord(length) + "FREE" + zeros(payload);
}

struct ShortStretch
{
    const char* what;
    QByteArray damaged; // stands between kBefore and kAfter
    std::vector<int64_t> kept;
};

// Damage that starts with a stretch too short to hold a free block, alone or touching more
// damage: the repair must leave a file that reads cleanly at once.
const ShortStretch kShortStretches[] = {
    {"4 stray bytes, then a free block whose length word swallows the record after it",
     "junk" + freeBlock(48, 16) + record(1001),
     {1000, 1001, 1002, 1003}},
    {"1 stray byte before a record", "\xff" + record(1001), {1000, 1001, 1002, 1003}},
    {"8 stray bytes before a record", "abcdefgh" + record(1001), {1000, 1001, 1002, 1003}},
    {"stray bytes before free space", "abcde" + freeBlock(24, 16), {1000, 1002, 1003}},
    {"stray bytes before a record whose length word swallows the next",
     "junk" + withLength(48) + record(1004),
     {1000, 1002, 1003, 1004}},
    {"two short stretches around records",
     "abc" + record(1001) + record(1004) + "de",
     {1000, 1001, 1002, 1003, 1004}},
    {"stray bytes, a swallowing free block, records, stray bytes",
     "ab" + freeBlock(48, 16) + record(1001) + record(1004) + "xyz",
     {1000, 1001, 1002, 1003, 1004}},
};

} // namespace

// For each case, RepairDamage shows one message, clears the damage and leaves every record at its
// Pointer. A reopened file then has the same keys, and a commit makes no new copy, leaving the
// single copy with the original bytes.
TEST_F(DamagedFileTest, RepairOfShortStretchesLeavesAFileThatReadsCleanlyAtOnce)
{
    for (const ShortStretch& s : kShortStretches) {
        SCOPED_TRACE(s.what);
        for (const QString& copy : copies()) {
            QFile::remove(path(copy));
        }
        const QByteArray bytes = kBefore + s.damaged + kAfter;
        write(path(), bytes);
        messages.texts.clear();
        {
            auto doc = TestDocument::New();
            ASSERT_TRUE(doc->Open(FolderItem(path())));
            ASSERT_NE(doc->damageOffset(), -1);
            EXPECT_EQ(sortedKeys(*doc), s.kept);
            ASSERT_TRUE(doc->RepairDamage());
            EXPECT_EQ(doc->damageOffset(), -1);
            EXPECT_EQ(messages.texts.size(), 1);
            // Every record the document holds is where it says it is.
            doc->TableOf("RECD")->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& b) {
                EXPECT_EQ(int32At(testfile::read(path()), b->Pointer + 8), id);
            });
            doc->Close();
        }

        // An independent reading finds no damage and every record, and writing then makes no
        // second copy.
        messages.texts.clear();
        auto again = TestDocument::New();
        ASSERT_TRUE(again->Open(FolderItem(path())));
        EXPECT_EQ(again->damageOffset(), -1);
        EXPECT_EQ(sortedKeys(*again), s.kept);
        ASSERT_TRUE(newRecord(again)->DoCommit());
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(copies(), QStringList{"~Hourvane Data"});
        EXPECT_EQ(read(path("~Hourvane Data")), bytes);
    }
}
