#include "TestDocument.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testfile;

namespace {

constexpr int kRecords = 40;
// Each "RECD" block: 8 bytes of prefix and a 16-byte payload.
constexpr int kRecordBlock = 24;
constexpr int kHeaderBlock = 264;

// A file of a header and kRecords records, 1000 upward, each holding its identifier as value.
class WriteGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.path() + "/Hourvane Data";
        QByteArray bytes = header();
        for (int i = 0; i < kRecords; ++i) {
            QByteArray payload = idPayload(1000 + i, 16);
            qToBigEndian<int32_t>(1000 + i, reinterpret_cast<uchar*>(payload.data() + 4));
            bytes += block("RECD", payload);
        }
        write(path, bytes);
        doc = open();
    }

    std::shared_ptr<TestDocument> open()
    {
        auto d = TestDocument::New();
        EXPECT_TRUE(d->Open(FolderItem(path)));
        return d;
    }

    std::shared_ptr<TestRecord> record(const std::shared_ptr<TestDocument>& d, int id)
    {
        return std::static_pointer_cast<TestRecord>(d->FindBlock("RECD", id));
    }

    // Closes the document and opens the file again with a new one.
    std::shared_ptr<TestDocument> reopen()
    {
        doc->Close();
        return open();
    }

    // The number of records of the file that a fresh document reads, and how it read.
    int recordsInFile()
    {
        auto fresh = reopen();
        EXPECT_EQ(fresh->damageOffset(), -1);
        const BlockTablePtr table = fresh->TableOf("RECD");
        return table ? static_cast<int>(table->blocks.Count()) : 0;
    }

    QString failure() const { return "Couldn't write to file " + FolderItem(path).NativePath(); }

    QTemporaryDir dir;
    QString path;
    MessageCapture messages;
    std::shared_ptr<TestDocument> doc;
};

} // namespace

TEST_F(WriteGroupTest, WritesOfAGroupReadBackFromTheFile)
{
    auto added = newRecord(doc);
    {
        BlockDocument::WriteGroup group(*doc);
        auto changed = record(doc, 1003);
        changed->Value = -7;
        EXPECT_TRUE(changed->DoCommit());
        for (int id = 1010; id < 1020; ++id) {
            EXPECT_TRUE(record(doc, id)->Delete());
        }
        {
            // A group inside another leaves the flush to the outer one.
            BlockDocument::WriteGroup inner(*doc);
            added->Value = 99;
            EXPECT_TRUE(added->DoCommit());
            EXPECT_TRUE(inner.End());
        }
        EXPECT_TRUE(record(doc, 1020)->Delete());
        EXPECT_TRUE(group.End());
    }
    EXPECT_TRUE(messages.texts.isEmpty());

    auto fresh = reopen();
    EXPECT_EQ(record(fresh, 1003)->Value, -7);
    for (int id = 1010; id <= 1020; ++id) {
        EXPECT_EQ(record(fresh, id), nullptr) << id;
    }
    EXPECT_EQ(record(fresh, added->ID())->Value, 99);
    EXPECT_EQ(record(fresh, 1021)->Value, 1021);
    EXPECT_EQ(fresh->TableOf("RECD")->blocks.Count(), kRecords - 11 + 1);
}

TEST_F(WriteGroupTest, WriteThatFailsInAGroupStopsThereAndKeepsWhatWasWritten)
{
    // Records 1000 to 1004 can be freed; 1005 lies beyond the limit.
    const int limit = kHeaderBlock + 5 * kRecordBlock;
    BlockDocument::WriteGroup group(*doc);
    {
        FileSizeLimit full(limit);
        for (int id = 1000; id < 1005; ++id) {
            ASSERT_TRUE(record(doc, id)->Delete());
        }
        auto blocked = record(doc, 1005);
        EXPECT_FALSE(blocked->Delete());
        EXPECT_FALSE(blocked->isDeleted());
        EXPECT_EQ(record(doc, 1005), blocked);
    }
    EXPECT_EQ(messages.texts, QStringList{failure()});
    // With room again the group goes on, on a file opened afresh.
    EXPECT_TRUE(record(doc, 1005)->Delete());
    EXPECT_TRUE(group.End());
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(recordsInFile(), kRecords - 6);
}

TEST_F(WriteGroupTest, EndThatCannotFlushIsReported)
{
    BlockDocument::WriteGroup group(*doc);
    ASSERT_TRUE(record(doc, 1000)->Delete());
    {
        FileSizeLimit full(kHeaderBlock);
        EXPECT_FALSE(record(doc, 1001)->Delete());
    }
    // The freed record still waits for its flush, and the file is gone: what the disk holds is
    // not known, so the document stops writing.
    QFile::remove(path);
    EXPECT_FALSE(group.End());
    const QString stopped = failure() +
                            ". To keep it safe, nothing more will be written to it. Close its "
                            "window and open it again.";
    EXPECT_EQ(messages.texts, (QStringList{failure(), stopped}));
    EXPECT_TRUE(doc->hasStoppedWriting());
    EXPECT_FALSE(QFile::exists(path));
}

// A process that dies in the middle of a group leaves a file that reads cleanly: the records
// freed until then are free, every other one is whole.
TEST_F(WriteGroupTest, ProcessKilledPartWayLeavesAFileThatReadsCleanly)
{
    constexpr int kFreedBeforeDeath = 17;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        BlockDocument::WriteGroup group(*doc);
        for (int id = 1000; id < 1000 + kRecords; ++id) {
            if (id == 1000 + kFreedBeforeDeath) {
                raise(SIGKILL);
            }
            if (!record(doc, id)->Delete()) {
                _exit(1);
            }
        }
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto fresh = reopen();
    EXPECT_EQ(fresh->damageOffset(), -1);
    for (int id = 1000; id < 1000 + kRecords; ++id) {
        SCOPED_TRACE(id);
        auto r = record(fresh, id);
        if (id < 1000 + kFreedBeforeDeath) {
            EXPECT_EQ(r, nullptr);
        } else {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Value, id);
        }
    }
    EXPECT_EQ(read(path).size(), kHeaderBlock + kRecords * kRecordBlock);
    EXPECT_TRUE(messages.texts.isEmpty());
}
