/*
 * Tests that a document keeps its data file consistent when writes fail, when another program
 * changes the file, when a block is too short, and when other documents or processes want the same
 * file. The fixture writes a header and two records (1000 with value 5, 1001 with value 6) into a
 * temporary folder. It opens them in a TestDocument and keeps record 1000 as `stored`, while
 * `valueOnDisk` reads the file through a separate read-only document. FileFaults::Scope makes
 * chosen file calls fail for the life of a block, and MessageCapture collects the messages shown,
 * so each test checks both the file's bytes and the exact message texts.
 */
#include "TestDocument.h"
#include "platform/FileFaults.h"
#include "support/LockHolder.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace testfile;

namespace {

// Builds a "RECD" block whose payload comes from idPayload. The value goes big-endian at offset 4,
// where TestRecord::Commit writes it, but only when the payload has room for it (8 bytes or more).
// A 6-byte payload, as in the short-block tests, carries no value at all.
QByteArray record(int32_t id, int32_t value, int payloadSize = 16)
{
    QByteArray payload = idPayload(id, payloadSize);
    if (payloadSize >= 8) {
        qToBigEndian<int32_t>(value, reinterpret_cast<uchar*>(payload.data() + 4));
    }
    return block("RECD", payload);
}

class FileSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is written before any document opens it, so Open reads exactly `original`.
        write(path(), original);
        doc = TestDocument::New();
        ASSERT_TRUE(doc->Open(file()));
        // The cast holds because TestDocument::NewBlockForType makes a TestRecord for every "RECD"
        // block.
        stored = std::static_pointer_cast<TestRecord>(doc->FindBlock("RECD", 1000));
    }

    QString path(const QString& name = "Hourvane Data") const { return dir.path() + "/" + name; }
    FolderItem file() const { return FolderItem(path()); }
    // The lock file is hidden beside the data file and named after it; the lock tests check
    // whether it exists.
    QString lockPath() const { return path(".Hourvane Data.lock"); }
    // The value that a new document reads for the record.
    int32_t valueOnDisk(int64_t id = 1000)
    {
        // A separate read-only document is used so that it needs no lock and is not refused while
        // `doc` holds the file. It returns -1 when the record is not found.
        auto reader = TestDocument::New();
        reader->setReadOnly(true);
        EXPECT_TRUE(reader->Open(file()));
        const auto r = std::static_pointer_cast<TestRecord>(reader->FindBlock("RECD", id));
        return r ? r->Value : -1;
    }

    // Tests compare the file against these bytes to prove that a refused or failed write left
    // nothing behind.
    const QByteArray original = header() + record(1000, 5) + record(1001, 6);
    QTemporaryDir dir;
    MessageCapture messages;
    std::shared_ptr<TestDocument> doc;
    std::shared_ptr<TestRecord> stored;
};

} // namespace

// A failure on the very first file call must leave both the memory block and the file as they
// were, so the change is still pending and a later commit writes it.
TEST_F(FileSafetyTest, FailedCommitLeavesTheRecordChangedSoThatItIsSavedLater)
{
    stored->Value = 77;
    ASSERT_TRUE(stored->isChanged());
    {
        FileFaults::Scope fault(
            {.failAt = 1, .error = ENOSPC, .only = {}}); // the file cannot be opened
        EXPECT_FALSE(stored->DoCommit());
    }
    EXPECT_TRUE(stored->isChanged()); // a "save if changed" still saves it
    // The memory block still holds the old 5, so hasBeenChanged keeps comparing 77 against it and
    // reports the record as changed.
    EXPECT_EQ(stored->Data->Int32Value(4), 5);
    EXPECT_EQ(read(path()), original);
    // A failed open does not stop later writing, unlike the failed flush tested below.
    EXPECT_FALSE(doc->hasStoppedWriting());
    ASSERT_TRUE(stored->DoCommit());
    EXPECT_FALSE(stored->isChanged());
    EXPECT_EQ(valueOnDisk(), 77);
}

TEST_F(FileSafetyTest, WriteThatFailsHalfWayIsTakenBack)
{
    // Each case exercises one kind of write: rewriting a block where it stands, adding one at the
    // end, and deleting one.
    const struct
    {
        const char* what;
        std::function<bool()> commit;
    } cases[] = {
        {"rewrite in place",
         [this] {
             stored->Value = 77;
             return stored->DoCommit();
         }},
        {"append",
         [this] {
             auto r = newRecord(doc);
             r->Value = 8;
             return r->DoCommit();
         }},
        {"deletion", [this] { return stored->Delete(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that each case expects exactly one message of its own.
        messages.texts.clear();
        {
            // The first write call puts part of its bytes in the file and then fails. The file
            // must still equal `original` afterwards, so the document has to put back whatever
            // reached the disk.
            FileFaults::Scope fault(
                {.failAt = 1, .error = EIO, .partialWrite = true, .only = FileFaults::Call::Write});
            EXPECT_FALSE(c.commit());
            EXPECT_TRUE(FileFaults::Triggered());
        }
        EXPECT_EQ(read(path()), original);
        // A failed write, unlike a failed flush, does not stop the document from writing again.
        EXPECT_FALSE(doc->hasStoppedWriting());
        EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
    }
}

TEST_F(FileSafetyTest, FailedFlushStopsWritingUntilTheFileIsOpenedAgain)
{
    stored->Value = 77;
    {
        // Only the sync call fails, so the bytes may already be in the file while their flush is
        // not confirmed.
        FileFaults::Scope fault({.failAt = 1, .error = EIO, .only = FileFaults::Call::Sync});
        EXPECT_FALSE(stored->DoCommit());
    }
    const QString stop = "Couldn't write to file " + file().NativePath() +
                         ". To keep it safe, nothing more will be written to it. Close its window "
                         "and open it again.";
    EXPECT_EQ(messages.texts, QStringList{stop});
    // From now on the document refuses every write until it is closed and opened again.
    EXPECT_TRUE(doc->hasStoppedWriting());
    EXPECT_TRUE(stored->isChanged());

    // Every later write is refused and says so.
    messages.texts.clear();
    // Compared against what the file holds after the failure rather than `original`, since the
    // write before the failed sync may have reached the disk.
    const QByteArray afterFailure = read(path());
    EXPECT_FALSE(newRecord(doc)->DoCommit());
    EXPECT_FALSE(doc->FindBlock("RECD", 1001)->Delete());
    // Each refused write shows the stop message again: one for the append, one for the deletion.
    EXPECT_EQ(messages.texts, (QStringList{stop, stop}));
    EXPECT_EQ(read(path()), afterFailure);

    // Opened again, the document shows what the file holds.
    doc->Close();
    auto again = TestDocument::New();
    ASSERT_TRUE(again->Open(file()));
    EXPECT_FALSE(again->hasStoppedWriting());
    // The reopened document must agree with the bytes actually in the file, whatever the failed
    // commit left there, rather than with the 77 the first document held in memory.
    EXPECT_EQ(static_cast<TestRecord&>(*again->FindBlock("RECD", 1000)).Value,
              int32At(read(path()), 264 + 12));
}

TEST_F(FileSafetyTest, FileChangedByAnotherProgramIsNotWritten)
{
    const QString changed =
        "The data file was changed by another program. Close its window and open it again.";
    // Every value here differs from `original`, and there is a third record, so any of these files
    // is clearly not the one the document read.
    const QByteArray other = header() + record(1000, 9) + record(1001, 9) + record(1002, 9);
    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"replaced by another file",
         [&] {
             write(path("new"), other);
             ASSERT_TRUE(QFile::rename(path(), path("old")));
             ASSERT_TRUE(QFile::rename(path("new"), path()));
         }},
        // The file the document holds keeps its inode while it is open, so a file made anew in
        // its place never takes the same one.
        {"removed and made anew",
         [&] {
             ASSERT_TRUE(QFile::remove(path()));
             write(path(), other);
         }},
        {"rewritten in place with other blocks",
         [&] { write(path(), header() + block("XXXX", zeros(40)) + record(1001, 9)); }},
        {"made longer",
         [&] {
             // Appending keeps every block the document knows where it was; only the file's end
             // moves.
             QFile f(path());
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(record(1003, 9));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's document is dropped first so that its lock is released before the
        // file is written and opened again. The "old" name left by the rename case is removed as
        // well.
        doc.reset();
        QFile::remove(path("old"));
        write(path(), original);
        doc = TestDocument::New();
        ASSERT_TRUE(doc->Open(file()));
        c.change();
        const QByteArray before = read(path());
        messages.texts.clear();

        auto r = std::static_pointer_cast<TestRecord>(doc->FindBlock("RECD", 1000));
        r->Value = 1;
        const bool rewritten = r->DoCommit();
        auto added = newRecord(doc);
        const bool appended = added->DoCommit();
        // When the file only grew, rewriting record 1000 in place still succeeds and only the
        // append is refused, giving one message. In every other case both writes are refused and
        // the file is left untouched.
        if (QString(c.what) == "made longer") {
            EXPECT_TRUE(rewritten); // its block is still where it was
            EXPECT_EQ(messages.texts, QStringList{changed});
        } else {
            EXPECT_FALSE(rewritten);
            EXPECT_EQ(messages.texts, (QStringList{changed, changed}));
            EXPECT_EQ(read(path()), before);
        }
        EXPECT_FALSE(appended);
        // The refused append gives the new record no place in the file: its Pointer is expected to
        // stay at -1000.
        EXPECT_EQ(added->Pointer, -1000);
    }
}

TEST_F(FileSafetyTest, ShortBlockMovesToTheEndAtFullSizeWhenCommitted)
{
    // A record block shorter than its class's payload: its value field lies beyond its end.
    doc.reset();
    // Record 1000 gets a 6-byte payload, too short for the value field that TestRecord reads at
    // offset 4.
    const QByteArray shortFile = header() + record(1000, 0, 6) + record(1001, 6);
    write(path(), shortFile);
    doc = TestDocument::New();
    ASSERT_TRUE(doc->Open(file()));
    auto r = std::static_pointer_cast<TestRecord>(doc->FindBlock("RECD", 1000));
    ASSERT_EQ(r->Data->Size(), 6);
    r->Value = 42;
    ASSERT_TRUE(r->DoCommit());
    // The grown block cannot fit where it stood, so it is written at the old end of the file.
    EXPECT_EQ(r->Pointer, shortFile.size());
    EXPECT_EQ(r->Data->Size(), 16);
    const QByteArray after = read(path());
    EXPECT_EQ(after.mid(264, 4), shortFile.mid(264, 4)); // the old place, same length...
    // The old place keeps its first four bytes and is marked as free space, so a new reading skips
    // it.
    EXPECT_EQ(typeAt(after, 264), "FREE");               // ...now free space
    // The block written at the end has the full 16-byte payload with value 42.
    EXPECT_EQ(after.mid(shortFile.size()), record(1000, 42));
    doc->Close();
    EXPECT_EQ(valueOnDisk(), 42);
}

TEST_F(FileSafetyTest, MovedBlocksAreListedWhereAReadingOfTheFileListsThem)
{
    // A block that moves to the end of the file is listed last, as a new reading lists it;
    // a block written in place under a new type goes to its place among that type's blocks.
    struct Move
    {
        const char* what;
        QByteArray file;
        std::function<bool(TestDocument&)> move;
        const char* type;
        std::vector<int64_t> order;
    };
    // Converts TMR_ block 1001 into a TIME block. The two types share one range of identifiers, so
    // the new block keeps 1001 and is written where it stands.
    const auto convert = [](TestDocument& d) {
        auto entry = HVNBlock::Make<TestRecord>(QStringLiteral("TIME"));
        d.ConvertBlock(d.FindBlock("TMR_", 1001), entry);
        return entry->DoCommit();
    };
    const Move moves[] = {
        {"a short block that grows when committed",
         header() + record(1000, 0, 6) + record(1001, 6) + record(1002, 7),
         [](TestDocument& d) {
             auto r = std::static_pointer_cast<TestRecord>(d.FindBlock("RECD", 1000));
             r->Value = 42;
             return r->DoCommit();
         },
         "RECD",
         {1001, 1002, 1000}},
        {"a block moved by the repair of a short stretch before it",
         header() + record(1000, 5) + "abcde" + record(1001, 6) + record(1002, 7),
         [](TestDocument& d) { return d.RepairDamage(); },
         "RECD",
         {1000, 1002, 1001}},
        {"a block written in place under another type",
         header() + block("TIME", idPayload(1000, 16)) + block("TMR_", idPayload(1001, 16)) +
             block("TIME", idPayload(1002, 16)),
         convert,
         "TIME",
         {1000, 1001, 1002}},
    };
    // The fixture's document is dropped so that it does not hold the lock each case needs in order
    // to open `moved`.
    doc.reset();
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        write(path(), m.file);
        auto moved = TestDocument::New();
        ASSERT_TRUE(moved->Open(file()));
        ASSERT_TRUE(m.move(*moved));
        // The order is checked in the document that made the move, and then compared type by type
        // against a fresh reading of the file.
        EXPECT_EQ(moved->TableOf(m.type)->blocks.Keys(), m.order);
        auto reading = TestDocument::New();
        reading->setReadOnly(true);
        ASSERT_TRUE(reading->Open(file()));
        for (const QString& type : reading->TableTypes()) {
            if (type == "FREE") {
                continue; // free space made while the document is open is not listed
            }
            SCOPED_TRACE(type.toStdString());
            ASSERT_TRUE(moved->TableOf(type));
            EXPECT_EQ(moved->TableOf(type)->blocks.Keys(), reading->TableOf(type)->blocks.Keys());
        }
        // Closing releases the lock before the next case rewrites the file.
        moved->Close();
    }
}

TEST_F(FileSafetyTest, OneDocumentAtATimeHoldsTheFile)
{
    const QString held = "The data file is open in another copy of Hourvane.";
    auto second = TestDocument::New();
    // The fixture's `doc` holds the file, so a second writable document is refused with the "held"
    // message.
    EXPECT_FALSE(second->Open(file()));
    EXPECT_EQ(messages.texts, QStringList{held});
    // A document whose Open was refused cannot write either.
    EXPECT_FALSE(newRecord(second)->DoCommit());

    // A reader that only reads needs no lock, and writes nothing.
    messages.texts.clear();
    auto reader = TestDocument::New();
    reader->setReadOnly(true);
    ASSERT_TRUE(reader->Open(file()));
    // A read-only reader refuses writes with the generic write message, not the stop message.
    EXPECT_FALSE(newRecord(reader)->DoCommit());
    EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
    EXPECT_EQ(read(path()), original);

    doc->Close(); // releases the lock
    // Closing removes the lock file.
    EXPECT_FALSE(QFile::exists(lockPath()));
    auto third = TestDocument::New();
    EXPECT_TRUE(third->Open(file()));
    EXPECT_TRUE(QFile::exists(lockPath()));
    third.reset(); // a document dropped without Close releases it too
    EXPECT_FALSE(QFile::exists(lockPath()));
}

// A hard link is another name of the file, in a folder of its own, where the lock file beside
// the first name is not met: the lock on the file itself keeps every other document out, in
// this process and in another, until the holder closes it.
TEST_F(FileSafetyTest, EveryNameOfTheFileMeetsTheLockOfTheDocumentThatHoldsIt)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    const QString hard = path("elsewhere/Hourvane Data");
    // The second name lies in its own folder, so any lock file made beside it is not the one
    // beside the first name.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(hard).constData()),
              0);
    const QString held = "The data file is open in another copy of Hourvane.";
    const auto listing = [&](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // When the document is told not to tell, it shows no message, yet HeldElsewhere still reports
    // the refusal to its caller.
    for (const bool tell : {true, false}) {
        SCOPED_TRACE(tell ? "told by the document" : "told by its caller");
        messages.texts.clear();
        auto second = TestDocument::New();
        second->setTellWhenHeld(tell);
        EXPECT_FALSE(second->Open(FolderItem(hard)));
        EXPECT_TRUE(second->HeldElsewhere());
        EXPECT_EQ(messages.texts, tell ? QStringList{held} : QStringList());
        EXPECT_FALSE(newRecord(second)->DoCommit());
        // The lock file it took beside the link is let go as it is refused.
        EXPECT_EQ(listing(path("elsewhere")), QStringList{"Hourvane Data"});
    }

    // Another process, through the hard link, is refused the same way.
    const pid_t other = ::fork();
    if (other == 0) {
        auto second = TestDocument::New();
        second->setTellWhenHeld(false);
        ::_exit(!second->Open(FolderItem(hard)) && second->HeldElsewhere() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A reader takes no lock.
    auto reader = TestDocument::New();
    reader->setReadOnly(true);
    EXPECT_TRUE(reader->Open(FolderItem(hard)));
    EXPECT_EQ(read(path()), original);

    // Closed, the file is free under its other name, and held under it in turn.
    doc->Close();
    messages.texts.clear();
    auto linked = TestDocument::New();
    // Once the first holder has closed, the file can be taken under its other name and written
    // through it.
    ASSERT_TRUE(linked->Open(FolderItem(hard)));
    EXPECT_TRUE(newRecord(linked)->DoCommit());
    auto first = TestDocument::New();
    // Now the first name is refused, because the lock follows the file rather than the name.
    EXPECT_FALSE(first->Open(file()));
    EXPECT_EQ(messages.texts, QStringList{held});
    linked.reset(); // a document dropped without Close lets go too
    EXPECT_TRUE(first->Open(file()));
}

// A new file is written under another name and renamed into place: the file locked is the one
// renamed there, not an empty leftover that stood at its name before.
TEST_F(FileSafetyTest, ACreatedFileIsLockedItself)
{
    // The lock must attach to the created file both when the name is new and when an empty file
    // already stands there.
    for (const bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "over an empty leftover" : "a new file");
        const QString created = path(leftover ? "over leftover" : "new");
        if (leftover) {
            write(created, QByteArray());
        }
        auto maker = TestDocument::New();
        ASSERT_TRUE(maker->Create(FolderItem(created)));
        const QString hard = created + " linked";
        // A hard link made after Create reaches the created file, so refusal through the link
        // shows that this file is locked.
        ASSERT_EQ(
            ::link(QFile::encodeName(created).constData(), QFile::encodeName(hard).constData()), 0);
        auto second = TestDocument::New();
        second->setTellWhenHeld(false);
        EXPECT_FALSE(second->Open(FolderItem(hard)));
        EXPECT_TRUE(second->HeldElsewhere());
        // Its writes still find the file they made.
        EXPECT_TRUE(newRecord(maker)->DoCommit());
        maker->Close();
        EXPECT_TRUE(second->Open(FolderItem(hard)));
    }
    // No case may show a message, since every refused open was told not to tell.
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("; ").toStdString();
}

TEST_F(FileSafetyTest, LockThatNoLivingProcessHoldsIsTakenOver)
{
    doc->Close();
    // A process that has ended.
    const pid_t gone = ::fork();
    // The child ends at once and is reaped, so its process number belongs to no running process.
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    // A lock file in the pid, name and host line layout, naming the process that has ended.
    const QByteArray deadOwner =
        QByteArray::number(gone) + "\nhourvane\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    const struct
    {
        const char* what;
        QByteArray content;
        qint64 ageSeconds;
    } cases[] = {
        {"left by a process that has ended", deadOwner, 0},
        {"empty, left by a kill while it was written", QByteArray(), 60},
        {"empty and just made", QByteArray(), 0},
        {"garbled", "\xff\xfe not a lock", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        write(lockPath(), c.content);
        const QDateTime then = QDateTime::currentDateTime().addSecs(-c.ageSeconds);
        // Sets both the access and modification times to `then`, so the lock file looks
        // `ageSeconds` old.
        struct utimbuf times = {then.toSecsSinceEpoch(), then.toSecsSinceEpoch()};
        ::utime(QFile::encodeName(lockPath()).constData(), &times);
        QElapsedTimer waited;
        waited.start();
        auto next = TestDocument::New();
        EXPECT_TRUE(next->Open(file()));
        EXPECT_TRUE(messages.texts.isEmpty());
        // The takeover must finish within 4 seconds, so no case may wait out a long delay.
        EXPECT_LT(waited.elapsed(), 4000);
        next->Close();
    }
}

TEST_F(FileSafetyTest, OnlyALivingHolderKeepsTheFileFromBeingOpened)
{
    doc->Close();
    const QString held = "The data file is open in another copy of Hourvane.";
    enum class Lock { Folder, Unremovable, LivingCopy };
    const struct
    {
        const char* what;
        Lock lock;
        bool opens;
    } cases[] = {
        {"a folder in the lock file's place", Lock::Folder, true},
        {"a leftover of an ended copy that cannot be removed", Lock::Unremovable, true},
        {"another copy that is running", Lock::LivingCopy, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        std::unique_ptr<locktest::OtherHolder> holder;
        switch (c.lock) {
        case Lock::Folder:
            ASSERT_TRUE(QDir(dir.path()).mkdir(".Hourvane Data.lock"));
            break;
        case Lock::Unremovable:
            // The content names a process that has ended. If the file cannot be made unremovable
            // here, the case is cleaned up and skipped.
            write(lockPath(), "999999999\nhourvane\nhost\n");
            if (!locktest::makeUnremovable(lockPath())) {
                locktest::makeRemovable(lockPath());
                QFile::remove(lockPath());
                continue; // no way to make such a file here
            }
            break;
        case Lock::LivingCopy:
            holder = std::make_unique<locktest::OtherHolder>(lockPath(), true, 60000);
            ASSERT_TRUE(holder->locked());
            break;
        }
        auto next = TestDocument::New();
        // Only a running holder keeps the file from being opened: a folder or an unremovable stale
        // file in the lock's place does not.
        EXPECT_EQ(next->Open(file()), c.opens);
        EXPECT_EQ(messages.texts, c.opens ? QStringList() : QStringList{held});
        if (c.opens) {
            EXPECT_TRUE(newRecord(next)->DoCommit()); // and written
        }
        next->Close();
        // The holder is released before cleanup, which handles any of the three forms the lock
        // path took.
        holder.reset();
        locktest::makeRemovable(lockPath());
        QDir(lockPath()).removeRecursively();
        QFile::remove(lockPath());
    }
    // The cases only appended new records, so record 1000 still holds the 5 it started with.
    EXPECT_EQ(valueOnDisk(), 5);
}
