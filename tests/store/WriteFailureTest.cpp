/*
 * Checks that a failed write leaves the file and the in-memory document as they were, and shows
 * one message. The fixture writes a header block and one "RECD" block with identifier 1000, opens
 * the file, and keeps that record and the file's bytes. Each test forces a failure, with
 * FileSizeLimit or by removing the file, then runs a commit, delete or create. It then compares
 * the captured messages, the record's Pointer, the document's lookup and the bytes on disk with
 * what they were before.
 */
#include "TestDocument.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace testfile;

namespace {

class WriteFailureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.path() + "/Hourvane Data";
        write(path, header() + block("RECD", idPayload(1000, 16)));
        doc = TestDocument::New();
        ASSERT_TRUE(doc->Open(FolderItem(path)));
        stored = std::static_pointer_cast<TestRecord>(doc->FindBlock("RECD", 1000));
        original = read(path);
    }

    QString failure() const { return "Couldn't write to file " + FolderItem(path).NativePath(); }

    QTemporaryDir dir;
    QString path;
    MessageCapture messages;
    std::shared_ptr<TestDocument> doc;
    std::shared_ptr<TestRecord> stored;
    QByteArray original;
};

} // namespace

TEST_F(WriteFailureTest, AppendToAFullDiskIsReportedAndTakenBack)
{
    auto r = newRecord(doc);
    r->Value = 5;
    {
        // The file holds 288 bytes (a 264-byte header block and the 24-byte record), so writing
        // stops at byte 298.
        FileSizeLimit limit(original.size() + 10); // room for part of the block only
        EXPECT_FALSE(r->DoCommit());
    }
    EXPECT_EQ(messages.texts, QStringList{failure()});
    EXPECT_EQ(r->Pointer, -1000);
    EXPECT_EQ(doc->FindBlock("RECD", r->ID()), nullptr);
    EXPECT_EQ(read(path), original); // no half block left at the end
    ASSERT_TRUE(r->DoCommit());      // room again: the same record goes through
    // With room again, the record is appended at the old end of the file, offset 288.
    EXPECT_EQ(r->Pointer, original.size());
}

TEST_F(WriteFailureTest, RewriteThatFailsLeavesTheBlockWhereItWas)
{
    stored->Value = 77;
    {
        // 100 bytes is below offset 264, where the stored block lies, so rewriting it in place
        // fails.
        FileSizeLimit limit(100);
        EXPECT_FALSE(stored->DoCommit());
    }
    EXPECT_EQ(messages.texts, QStringList{failure()});
    EXPECT_EQ(stored->Pointer, 264);
    EXPECT_EQ(doc->FindBlock("RECD", 1000), stored);
    EXPECT_EQ(read(path), original);
}

TEST_F(WriteFailureTest, DeleteThatCannotWriteKeepsTheBlock)
{
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(stored->Delete());
    }
    EXPECT_EQ(messages.texts, QStringList{failure()});
    EXPECT_FALSE(stored->isDeleted());
    EXPECT_FALSE(stored->isClosed());
    EXPECT_EQ(doc->FindBlock("RECD", 1000), stored);
    EXPECT_EQ(doc->FindBlock("FREE", -1000), nullptr);
    EXPECT_EQ(read(path), original);
}

TEST_F(WriteFailureTest, FileThatVanishedIsNotMadeAgain)
{
    const struct
    {
        const char* what;
        std::function<void(const QString&)> breakIt;
    } cases[] = {
        {"deleted", [](const QString& p) { QFile::remove(p); }},
        {"replaced by a folder",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkpath(p);
         }},
    };
    doc->Close(); // one document at a time holds the file
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a folder in place of the file, or no file at all, so
        // both are cleared before the original bytes are written back.
        QDir(path).removeRecursively();
        QFile::remove(path);
        write(path, original);
        auto fresh = TestDocument::New();
        ASSERT_TRUE(fresh->Open(FolderItem(path)));
        // Only the message of this case counts.
        messages.texts.clear();
        c.breakIt(path);
        auto r = newRecord(fresh);
        EXPECT_FALSE(r->DoCommit());
        EXPECT_EQ(r->Pointer, -1000);
        EXPECT_EQ(fresh->FindBlock("RECD", r->ID()), nullptr);
        EXPECT_EQ(messages.texts, QStringList{failure()});
        // Neither a new file nor a file in place of the folder was made.
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

TEST_F(WriteFailureTest, CreateThatFailsLeavesNoFileBehind)
{
    const QString target = dir.path() + "/new";
    auto fresh = TestDocument::New();
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(fresh->Create(FolderItem(target)));
    }
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(messages.texts,
              QStringList{"Couldn't write to file " + FolderItem(target).NativePath()});

    messages.texts.clear();
    auto nowhere = TestDocument::New();
    const FolderItem missingFolder(dir.path() + "/no/such/folder/file");
    EXPECT_FALSE(nowhere->Create(missingFolder));
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + missingFolder.NativePath()});
    // A document whose creation failed takes no commits either.
    EXPECT_FALSE(newRecord(nowhere)->DoCommit());
}
