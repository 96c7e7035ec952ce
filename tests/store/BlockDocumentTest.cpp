/*
 * Exercises the block document end to end against real files in a temporary folder: each test
 * writes bytes with the testfile helpers or creates a document, opens it through TestDocument,
 * then checks both the in-memory tables and the bytes on disk. The fixture gives the file path, a
 * MessageCapture that collects every message the document shows, and openWith, which keeps Open's
 * result in opened rather than asserting it, so refused files can still be inspected. Files are
 * runs of blocks, each a 4-byte big-endian length word counting the whole block, a 4-character
 * type and a payload. The 264-byte header block comes first, so the first record lands at offset
 * 264.
 */
#include "TestDocument.h"
#include "platform/FileDialogs.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testfile;

namespace {

class BlockDocumentTest : public ::testing::Test
{
protected:
    QString path(const QString& name = "Hourvane Data") const { return dir.path() + "/" + name; }
    FolderItem file(const QString& name = "Hourvane Data") const { return FolderItem(path(name)); }

    // Writes the bytes before the document exists, then opens a fresh document; the result goes to
    // opened so that refusal cases need no separate path.
    std::shared_ptr<TestDocument> openWith(const QByteArray& bytes)
    {
        write(path(), bytes);
        auto doc = TestDocument::New();
        opened = doc->Open(file());
        return doc;
    }

    // Create is asserted to succeed here; the test where Create must fail builds its document by
    // hand instead.
    std::shared_ptr<TestDocument> created()
    {
        auto doc = TestDocument::New();
        EXPECT_TRUE(doc->Create(file()));
        return doc;
    }

    QTemporaryDir dir;
    // Tests compare the whole list of texts, so any extra or missing message fails them.
    MessageCapture messages;
    bool opened = false;
};

// Casts without checking, so callers pass only blocks that were read or made as TestRecord.
int32_t valueOf(const HVNBlockPtr& b)
{
    return static_cast<TestRecord&>(*b).Value;
}

// Builds one 24-byte record block, an 8-byte prefix plus a 16-byte payload whose first int32 is
// the identifier; value goes big-endian at payload offset 4, so it sits 12 bytes into the block,
// where other tests read it with int32At(bytes, 264 + 12).
QByteArray record(int32_t id, int32_t value, const char* type = "RECD")
{
    QByteArray payload = idPayload(id, 16);
    qToBigEndian<int32_t>(value, reinterpret_cast<uchar*>(payload.data() + 4));
    return block(type, payload);
}

} // namespace

// The new file is exactly one header block: 8 bytes of prefix plus the header's 256-byte payload
// give 264. Only the first 17 bytes carry the default fields (version word 130, a zero byte and
// SelectedTab 1, as in HVNHeader's own test) and the rest stays zero.
TEST_F(BlockDocumentTest, CreateWritesExactlyTheHeaderBlock)
{
    auto doc = created();
    const QByteArray bytes = read(path());
    ASSERT_EQ(bytes.size(), 264);
    EXPECT_EQ(bytes.left(17).toHex(), "00000108"
                                      "4872766e"
                                      "00000082"
                                      "00"
                                      "00000001");
    EXPECT_EQ(bytes.mid(17), QByteArray(247, '\0'));
    EXPECT_EQ(doc->FindBlock("Hrvn", -1000), doc->Header);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(doc->Close());
}

// Create refuses a file that already exists, keeps its content and shows the write failure; the
// document then stays unusable, so later commits fail too.
TEST_F(BlockDocumentTest, CreateRefusesAnExistingFileAndLeavesItAlone)
{
    write(path(), "precious");
    auto doc = TestDocument::New();
    EXPECT_FALSE(doc->Create(file()));
    EXPECT_EQ(read(path()), "precious");
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
    // The document is unusable: nothing it is asked to write reaches any file.
    auto r = newRecord(doc);
    EXPECT_FALSE(r->DoCommit());
    EXPECT_EQ(read(path()), "precious");
}

// A length word other than 264 gives the "Header too small" message whether it is smaller, larger
// or negative, as does a header cut at 100 bytes; a header of the right length with the wrong
// type, or one cut at 6 bytes inside its type, gives the shorter message.
TEST_F(BlockDocumentTest, ParseRefusesFilesThatAreNotBlockFiles)
{
    const QByteArray goodHeader = header();
    QByteArray wrongType = goodHeader;
    wrongType.replace(4, 4, "Hrvm");
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"empty file", QByteArray(), "Not a valid file.  Header too small."},
        {"header too small", block("Hrvn", zeros(200)), "Not a valid file.  Header too small."},
        {"header too large", block("Hrvn", zeros(300)), "Not a valid file.  Header too small."},
        {"negative length", QByteArray::fromHex("ffffff00") + "Hrvn",
         "Not a valid file.  Header too small."},
        {"wrong type", wrongType, "Not a valid file."},
        {"cut inside the type", goodHeader.left(6), "Not a valid file."},
        {"cut inside the header", goodHeader.left(100), "Not a valid file.  Header too small."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        // Each non-empty case gets a valid record appended, so the test also shows that a refused
        // header stops the read before that record can be indexed.
        auto doc = openWith(c.bytes.isEmpty() ? QByteArray() : c.bytes + record(1000, 1));
        EXPECT_FALSE(opened);
        EXPECT_EQ(messages.texts, QStringList{c.message});
        EXPECT_TRUE(doc->TableTypes().isEmpty());
        EXPECT_FALSE(doc->BadVersion);
    }
}

TEST_F(BlockDocumentTest, ParseReportsAFileThatCannotBeOpened)
{
    auto doc = TestDocument::New();
    EXPECT_FALSE(doc->Open(file("missing")));
    EXPECT_EQ(messages.texts, QStringList{"Couldn't open file " + file("missing").NativePath()});
}

// A header with another version stops Open before any block is read: BadVersion is set, no message
// is shown, the header is still held and the file is untouched.
TEST_F(BlockDocumentTest, OtherVersionIsRefusedSilentlyAndReadsNoFurther)
{
    const QByteArray bytes = header(100) + record(1000, 1);
    auto doc = openWith(bytes);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(doc->BadVersion);
    EXPECT_TRUE(messages.texts.isEmpty());
    ASSERT_TRUE(doc->Header);
    EXPECT_TRUE(doc->TableTypes().isEmpty());
    EXPECT_EQ(read(path()), bytes);

    // Conversion is allowed only once convertibleVersion is set; converting then rewrites the
    // version word at file offset 8 (right after the 8-byte prefix) to 130 and reads the records
    // the refused Open skipped.
    EXPECT_FALSE(doc->ConvertVersionCheck());
    doc->convertibleVersion = 1.0;
    EXPECT_TRUE(doc->ConvertVersionCheck());
    EXPECT_TRUE(doc->ConvertDocumentToCurrentVersion());
    EXPECT_EQ(int32At(read(path()), 8), 130);
    EXPECT_EQ(valueOf(doc->FindBlock("RECD", 1000)), 1);
}

// Both unknown blocks lead to a single message, and their length words still carry the reader past
// them.
TEST_F(BlockDocumentTest, UnknownBlocksAreReportedOnceAndSkipped)
{
    auto doc = openWith(header() + record(1000, 1) + block("WHAT", zeros(20)) + record(1001, 2) +
                        block("ELSE", zeros(3)) + record(1002, 3));
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.texts,
              QStringList{"Unknown data was found in the document " + file().NativePath()});
    auto table = doc->TableOf("RECD");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->blocks.Keys(), (std::vector<int64_t>{1000, 1001, 1002}));
    // Record 1001 starts after the header (264), record 1000 (24) and the WHAT block, whose 8-byte
    // prefix plus 20 zeros make 28: 316 in all.
    EXPECT_EQ(doc->FindBlock("RECD", 1001)->Pointer, 264 + 24 + 28);
}

// A later block with the same type and key replaces the earlier table entry. Both FREE blocks are
// read under key -1000, so only the last one, with its 30-byte payload, remains.
TEST_F(BlockDocumentTest, LaterDuplicatesWinAndFreeBlocksCollapse)
{
    auto doc = openWith(header() + record(1000, 1) + block("FREE", zeros(10)) + record(1000, 2) +
                        block("FREE", zeros(30)));
    ASSERT_TRUE(opened);
    EXPECT_EQ(valueOf(doc->FindBlock("RECD", 1000)), 2);
    EXPECT_EQ(doc->TableOf("RECD")->blocks.Count(), 1u);
    auto freeTable = doc->TableOf("FREE");
    ASSERT_TRUE(freeTable);
    EXPECT_EQ(freeTable->blocks.Count(), 1u);
    EXPECT_EQ(doc->FindBlock("FREE", -1000)->Data->Size(), 30);
    // The header read from the file is held, not indexed.
    EXPECT_EQ(doc->TableOf("Hrvn"), nullptr);
}

// New identifiers come from a per-document counter that starts at 1000 and steps past any
// identifier the table holds. Stored 1000, 1001, 1002 and 1004 give 1003, then 1005. After 1001 is
// deleted the counter still moves on to 1006. A reopened file holds 1000, 1002 and 1004, so it
// starts again at 1000 and gives 1001.
TEST_F(BlockDocumentTest, IdentifiersComeFromTheFirstFreeNumber)
{
    auto doc = created();
    EXPECT_EQ(newRecord(doc)->ID(), 1000);
    EXPECT_EQ(newRecord(doc)->ID(), 1001);
    EXPECT_EQ(newRecord(doc)->ID(), 1002); // none of them committed: nothing is held
    doc->Close();

    auto stored =
        openWith(header() + record(1000, 0) + record(1001, 0) + record(1002, 0) + record(1004, 0));
    EXPECT_EQ(newRecord(stored)->ID(), 1003);
    EXPECT_EQ(newRecord(stored)->ID(), 1005);
    ASSERT_TRUE(stored->FindBlock("RECD", 1001)->Delete());
    EXPECT_EQ(newRecord(stored)->ID(), 1006); // a freed identifier is not reused while open
    stored->Close();

    auto reopened = TestDocument::New();
    ASSERT_TRUE(reopened->Open(file()));
    EXPECT_EQ(newRecord(reopened)->ID(), 1001); // the counter lives only in memory
}

// TIME and TMR_ identifiers are checked against each other: with TMR_ 1000 and TIME 1001 stored, a
// new entry gets 1002. The timer also gets 1002, because the entry was never committed. Once the
// timer commits at 1002, the next entry skips to 1003.
TEST_F(BlockDocumentTest, EntryAndTimerIdentifiersNeverCollide)
{
    auto doc = openWith(header() + record(1000, 0, "TMR_") + record(1001, 0, "TIME"));
    auto entry = newRecord(doc, "TIME");
    EXPECT_EQ(entry->ID(), 1002);
    auto timer = newRecord(doc, "TMR_");
    EXPECT_EQ(timer->ID(), 1002); // the new entry was never committed, so it holds nothing
    ASSERT_TRUE(timer->DoCommit());
    EXPECT_EQ(newRecord(doc, "TIME")->ID(), 1003);
    // Other types keep their own range.
    EXPECT_EQ(newRecord(doc, "RECD")->ID(), 1000);
}

// The first commit appends at the end of the file, offset 264, a 24-byte block holding length 24,
// the type, identifier 1000 and value 42. A second commit rewrites those same bytes in place, so
// the size stays 264 + 24.
TEST_F(BlockDocumentTest, CommitAppendsOnceThenRewritesInPlace)
{
    auto doc = created();
    auto r = newRecord(doc);
    r->Value = 42;
    ASSERT_TRUE(r->DoCommit());
    EXPECT_EQ(r->Pointer, 264);
    QByteArray bytes = read(path());
    EXPECT_EQ(bytes.size(), 264 + 24);
    EXPECT_EQ(bytes.mid(264).toHex(), "00000018"
                                      "52454344"
                                      "000003e8"
                                      "0000002a" +
                                          QByteArray(16, '0'));
    EXPECT_EQ(doc->FindBlock("RECD", 1000), r);
    r->Value = 43;
    ASSERT_TRUE(r->DoCommit());
    bytes = read(path());
    EXPECT_EQ(bytes.size(), 264 + 24);
    EXPECT_EQ(int32At(bytes, 264 + 12), 43);
}

// A block that was never written still has Pointer -1000, so Delete only drops it from the index
// and closes it; the file stays at the header's 264 bytes.
TEST_F(BlockDocumentTest, DeletingANeverWrittenBlockLeavesTheFileAlone)
{
    auto doc = created();
    auto r = newRecord(doc);
    doc->AddBlockToDatabase(r);
    ASSERT_TRUE(r->Delete());
    EXPECT_TRUE(r->isDeleted());
    EXPECT_TRUE(r->isClosed());
    EXPECT_EQ(doc->FindBlock("RECD", 1000), nullptr);
    EXPECT_EQ(read(path()).size(), 264);
}

// Deleting a stored block rewrites only its type word to FREE; length and payload bytes stay as
// they were. The freed block is then indexed under FREE at -1000.
TEST_F(BlockDocumentTest, DeletingAStoredBlockLeavesAFreeBlockInItsPlace)
{
    const QByteArray before = header() + record(1000, 7) + record(1001, 8);
    auto doc = openWith(before);
    ASSERT_TRUE(doc->FindBlock("RECD", 1000)->Delete());
    QByteArray after = read(path());
    QByteArray expected = before;
    expected.replace(264 + 4, 4, "FREE");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(doc->FindBlock("RECD", 1000), nullptr);
    ASSERT_TRUE(doc->FindBlock("FREE", -1000));
    EXPECT_EQ(doc->FindBlock("FREE", -1000)->Pointer, 264);

    auto r = newRecord(doc);
    ASSERT_TRUE(r->DoCommit());
    EXPECT_EQ(r->Pointer, before.size()); // freed space is never reused
}

// DeleteBlock shows one message for an unknown type and another for an unknown identifier. On
// success it frees the block in the file and closes it, but isDeleted stays false.
TEST_F(BlockDocumentTest, DeletingByTypeAndIdentifier)
{
    auto doc = openWith(header() + record(1000, 7));
    EXPECT_FALSE(doc->DeleteBlock("NONE", 1000));
    EXPECT_FALSE(doc->DeleteBlock("RECD", 1001));
    EXPECT_EQ(messages.texts,
              QStringList({"Fatal Error: DeleteBlock() can't continue because the block list "
                           "for that type isn't found!",
                           "Fatal Error: DeleteBlock() can't continue because the requested "
                           "block doesn't exist in the list!"}));
    auto b = doc->FindBlock("RECD", 1000);
    ASSERT_TRUE(doc->DeleteBlock("RECD", 1000));
    EXPECT_FALSE(b->isDeleted()); // only Delete() on the block sets its flag
    EXPECT_TRUE(b->isClosed());
    EXPECT_EQ(typeAt(read(path()), 264), "FREE");
}

TEST_F(BlockDocumentTest, NilBlocksAreRefusedByTheIndex)
{
    auto doc = created();
    doc->AddBlockToDatabase(nullptr);
    doc->RemoveBlockFromDatabase(nullptr);
    EXPECT_EQ(messages.texts,
              QStringList({"Fatal Error: Attempting to add a nil block to the database!",
                           "Fatal Error: Attempting to remove a nil block from the database!"}));
}

// ConvertBlock gives the new block the old one's identifier, file position, fields and document,
// and swaps the table entries. It empties the old block: closed, Pointer back to -1000, Data null.
// The file keeps the old type until the new block commits, which rewrites in place at 264 instead
// of appending.
TEST_F(BlockDocumentTest, ConvertBlockHandsTheRecordToAnotherType)
{
    auto doc = openWith(header() + record(1000, 9, "TIME"));
    auto entry = doc->FindBlock("TIME", 1000);
    auto timer = HVNBlock::Make<TestRecord>("TMR_");
    doc->ConvertBlock(entry, timer);
    EXPECT_EQ(timer->ID(), 1000);
    EXPECT_EQ(timer->Pointer, 264);
    EXPECT_EQ(static_cast<TestRecord&>(*timer).Value, 9);
    EXPECT_EQ(timer->Document(), doc);
    EXPECT_EQ(doc->FindBlock("TIME", 1000), nullptr);
    EXPECT_EQ(doc->FindBlock("TMR_", 1000), timer);
    EXPECT_TRUE(entry->isClosed());
    EXPECT_EQ(entry->Pointer, -1000);
    EXPECT_EQ(entry->Data, nullptr);
    EXPECT_EQ(typeAt(read(path()), 264), "TIME"); // nothing written yet
    ASSERT_TRUE(timer->DoCommit());
    EXPECT_EQ(typeAt(read(path()), 264), "TMR_");
    EXPECT_EQ(read(path()).size(), 264 + 24);
}

// MatchForList hands over the TIME table itself, even while it is empty on a fresh document.
TEST_F(BlockDocumentTest, MatchForListHandsOverTheEntryTable)
{
    struct Receiver : BlockTableReceiver
    {
        void initWithDictionaryList(const BlockTable& table) override { seen = &table; }
        const BlockTable* seen = nullptr;
    } receiver;
    auto doc = created();
    doc->MatchForList(receiver);
    ASSERT_TRUE(receiver.seen);
    EXPECT_EQ(receiver.seen->blocks.Count(), 0u);
    EXPECT_EQ(receiver.seen, doc->TableOf("TIME").get());
}

// Close writes nothing while the header is unchanged: the modification time, set far back,
// survives, and the uncommitted 99 never reaches offset 264 + 12. Close also closes every block,
// so a later commit fails with a message, and it empties the tables and drops the header.
TEST_F(BlockDocumentTest, CloseWritesOnlyAChangedHeader)
{
    auto doc = openWith(header() + record(1000, 1));
    auto r = doc->FindBlock("RECD", 1000);
    static_cast<TestRecord&>(*r).Value = 99; // never committed: lost at close
    // Put the modification time far back, so that any write would show.
    const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(doc->Close());
    EXPECT_EQ(QFileInfo(path()).lastModified().toUTC(), longAgo);
    EXPECT_EQ(int32At(read(path()), 264 + 12), 1);
    EXPECT_TRUE(r->isClosed());
    EXPECT_FALSE(r->DoCommit());
    EXPECT_EQ(messages.texts, QStringList{"Fatal Error: Attempting to Commit() a closed block!"});
    EXPECT_TRUE(doc->TableTypes().isEmpty());
    EXPECT_EQ(doc->Header, nullptr);

    auto again = TestDocument::New();
    ASSERT_TRUE(again->Open(file()));
    // SelectedTab is the int32 at header payload offset 5, which is file offset 8 + 5 = 13.
    // Changing it makes Close rewrite the header bytes only.
    static_cast<HVNHeader&>(*again->Header).SelectedTab = 3;
    const QByteArray before = read(path());
    ASSERT_TRUE(again->Close());
    const QByteArray after = read(path());
    EXPECT_EQ(int32At(after, 13), 3);
    EXPECT_EQ(after.mid(264), before.mid(264));
    EXPECT_EQ(after.left(13), before.left(13));
}

// The default backup name is the file name with a ~ prefix, in the same folder. When that name is
// taken, the save handler is asked, suggesting "Backup " plus the file name. An empty answer
// cancels with a message and touches no file, while a chosen file becomes the backup.
TEST_F(BlockDocumentTest, BackupCopiesBesideTheFile)
{
    auto doc = openWith(header() + record(1000, 1));
    const QByteArray original = read(path());
    ASSERT_TRUE(doc->CreateBackup());
    EXPECT_EQ(read(path("~Hourvane Data")), original);
    EXPECT_TRUE(messages.texts.isEmpty());

    // The backup name is taken: the user is asked; cancelling copies nothing.
    FileDialogs::SaveRequest asked;
    // setSaveHandler returns the handler it replaces; it is put back at the end so later tests see
    // the earlier one.
    auto previous = FileDialogs::setSaveHandler([&](const FileDialogs::SaveRequest& r) {
        asked = r;
        return std::optional<FolderItem>();
    });
    write(path("~Hourvane Data"), "older backup");
    EXPECT_FALSE(doc->CreateBackup());
    EXPECT_EQ(asked.title, "Save Backup File");
    EXPECT_EQ(asked.prompt, "Backup file already exists, choose new name for new backup file.");
    EXPECT_EQ(asked.suggestedName, "Backup Hourvane Data");
    EXPECT_EQ(asked.initialFolder.NativePath(), FolderItem(dir.path()).NativePath());
    EXPECT_EQ(messages.texts, QStringList{"No backup will be saved."});
    EXPECT_EQ(read(path("~Hourvane Data")), "older backup");

    // A chosen name is used.
    FileDialogs::setSaveHandler([&](const FileDialogs::SaveRequest&) {
        return std::optional<FolderItem>(file("Backup Hourvane Data"));
    });
    EXPECT_TRUE(doc->CreateBackup());
    EXPECT_EQ(read(path("Backup Hourvane Data")), original);
    FileDialogs::setSaveHandler(std::move(previous));
}

// An explicit target that already exists is refused with a write failure, even when it is the
// document's own file.
TEST_F(BlockDocumentTest, BackupNeverOverwrites)
{
    auto doc = openWith(header());
    messages.texts.clear();
    write(path("other"), "keep me");
    EXPECT_FALSE(doc->CreateBackup(file("other")));
    EXPECT_EQ(read(path("other")), "keep me");
    EXPECT_FALSE(doc->CreateBackup(file()));
    EXPECT_EQ(read(path()), header());
    EXPECT_EQ(messages.texts, QStringList({"Couldn't write to file " + file("other").NativePath(),
                                           "Couldn't write to file " + file().NativePath()}));
}
