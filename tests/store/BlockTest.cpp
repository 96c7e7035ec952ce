/*
 * Checks single blocks in and out of a document: the memory-block factory, the header's defaults
 * and version encoding, and the rules for identifiers, change tracking, commit, rollback and
 * delete. Tests that need a file create one in a temporary folder and make records with newRecord.
 */
#include "TestDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Any size below 1 gives null. Values are stored big-endian: 0x0102 written as int16 at offset 0
// leaves 1 in the first byte.
TEST(HVNNewMemoryBlock, SizesBelowOneGiveNothing)
{
    EXPECT_EQ(HVNDocumentManager::HVNNewMemoryBlock(0), nullptr);
    EXPECT_EQ(HVNDocumentManager::HVNNewMemoryBlock(-8), nullptr);
    auto six = HVNDocumentManager::HVNNewMemoryBlock(6);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->Size(), 6);
    six->setInt16Value(0, 0x0102);
    EXPECT_EQ(six->UInt8Value(0), 1);
}

// A fresh header has a 256-byte payload with version 130 at offset 0, a zero byte at 4 and
// SelectedTab 1 at 5. Its identifier and Pointer are both -1000.
TEST(HVNHeader, NewHeaderHoldsItsDefaults)
{
    auto h = HVNBlock::Make<HVNHeader>();
    ASSERT_TRUE(h->Data);
    EXPECT_EQ(h->Data->Size(), 256);
    EXPECT_EQ(h->Data->Int32Value(0), 130);
    EXPECT_EQ(h->Data->UInt8Value(4), 0);
    EXPECT_EQ(h->Data->Int32Value(5), 1);
    EXPECT_EQ(h->SelectedTab, 1);
    EXPECT_FALSE(h->ShowAll);
    EXPECT_EQ(h->type(), "Hrvn");
    EXPECT_EQ(h->ID(), -1000);
    EXPECT_EQ(h->Pointer, -1000);
    EXPECT_FALSE(h->isChanged());
    h->SelectedTab = 3;
    EXPECT_TRUE(h->isChanged()); // no identifier: isChanged is hasBeenChanged
}

// setVersion stores the version times 100, truncated, and Version divides the stored word by 100
// again; negative versions keep their sign.
TEST(HVNHeader, VersionIsStoredInHundredthsTruncated)
{
    const struct
    {
        double version;
        int32_t stored;
        double readBack;
    } cases[] = {
        {1.3, 130, 1.3}, {1.0, 100, 1.0},    {1.15, 114, 1.14}, // 1.15 * 100 lies just below 115
        {0.0, 0, 0.0},   {-1.3, -130, -1.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto h = HVNBlock::Make<HVNHeader>();
        h->setVersion(c.version);
        EXPECT_EQ(h->Data->Int32Value(0), c.stored);
        EXPECT_DOUBLE_EQ(h->Version(), c.readBack);
    }
}

// initWithBlock sets Data and Pointer but leaves the identifier at -1000.
TEST(HVNBlock, PlainBlockAnswersNoEvents)
{
    auto b = HVNBlock::Make<HVNBlock>();
    EXPECT_EQ(b->Data, nullptr);
    EXPECT_EQ(b->type(), "");
    EXPECT_FALSE(b->isChanged());
    b->initWithBlock(HVNDocumentManager::HVNNewMemoryBlock(4), 100);
    EXPECT_EQ(b->Data->Size(), 4);
    EXPECT_EQ(b->Pointer, 100);
    EXPECT_EQ(b->ID(), -1000);
}

// Without a document, init and commit fail with a message, though Commit has already copied Value
// into payload offset 4, and Delete fails silently. After DoClose, Data is gone and commit fails
// with the closed-block message.
TEST(HVNBlock, ConsistencyFailuresShowTheirMessagesAndStop)
{
    MessageCapture messages;
    auto r = HVNBlock::Make<TestRecord>();
    EXPECT_FALSE(r->init());
    EXPECT_EQ(r->ID(), -1000);
    r->Value = 7;
    EXPECT_FALSE(r->DoCommit());
    EXPECT_EQ(r->Data->Int32Value(4), 7); // Commit already ran
    EXPECT_FALSE(r->Delete());
    EXPECT_FALSE(r->isDeleted());
    r->DoClose();
    EXPECT_TRUE(r->isClosed());
    EXPECT_EQ(r->Data, nullptr);
    EXPECT_FALSE(r->DoCommit());
    EXPECT_EQ(messages.texts,
              QStringList({"HVNBlock:Init() was called before the .Document was set!",
                           "Fatal Error: Called Commit while .Document is nil.",
                           "Fatal Error: Attempting to Commit() a closed block!"}));
}

TEST(HVNBlock, IdentifierAndChangeRules)
{
    QTemporaryDir dir;
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Create(FolderItem(dir.path() + "/f")));
    auto r = newRecord(doc);
    EXPECT_EQ(r->ID(), 1000);
    EXPECT_EQ(r->Pointer, -1000);
    r->Value = 5;
    // The payload does not hold the identifier yet, so the record counts as unchanged.
    EXPECT_FALSE(r->isChanged());
    // Rollback of a never-committed record reads the fresh payload back.
    r->DoRollback();
    // Rollback rereads the payload, which still holds identifier 0 and value 0, so the assigned
    // 1000 is lost and must be set by hand before the commit.
    EXPECT_EQ(r->ID(), 0);
    EXPECT_EQ(r->Value, 0);
    r->mBlockID = 1000;
    r->Value = 5;
    ASSERT_TRUE(r->DoCommit());
    EXPECT_EQ(r->Pointer, 264);
    // Once committed, isChanged compares the fields with the written payload.
    EXPECT_FALSE(r->isChanged());
    r->Value = 6;
    EXPECT_TRUE(r->isChanged());
    r->DoRollback();
    EXPECT_EQ(r->Value, 5);
    EXPECT_EQ(r->ID(), 1000);
}

// For FIXD, FindOrCreateBlock makes identifier 1000 itself and indexes the block only once it is
// committed. The commit appends a 12-byte block, an 8-byte prefix plus a 4-byte payload, and the
// same call then returns that block.
TEST(HVNBlock, ClassMayFixItsOwnIdentifier)
{
    QTemporaryDir dir;
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Create(FolderItem(dir.path() + "/f")));
    auto fixed = doc->FindOrCreateBlock("FIXD", 1000);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->ID(), 1000);
    EXPECT_EQ(fixed->Pointer, -1000);
    EXPECT_EQ(doc->FindBlock("FIXD", 1000), nullptr);
    ASSERT_TRUE(fixed->DoCommit());
    EXPECT_EQ(doc->FindOrCreateBlock("FIXD", 1000), fixed);
    EXPECT_EQ(doc->getFile().Length(), 264 + 12);
}

TEST(HVNBlock, DeleteWorksOnABlockOnlyItsTableHolds)
{
    QTemporaryDir dir;
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Create(FolderItem(dir.path() + "/f")));
    ASSERT_TRUE(newRecord(doc)->DoCommit());
    // Only a raw pointer is kept, so the table's reference is the last owner and Delete must
    // finish after releasing it.
    HVNBlock* raw = doc->FindBlock("RECD", 1000).get();
    EXPECT_TRUE(raw->Delete()); // the table let go of its reference inside the call
    EXPECT_EQ(doc->FindBlock("RECD", 1000), nullptr);
}
