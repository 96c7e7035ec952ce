/*
 * Checks how the data document lays out and keeps its file: the settings block written on first
 * open and kept on reopen, surplus blocks freed in place, unreadable files refused, version
 * conversion, file identifiers by name, record identifiers, the timer's life from creation to
 * stop, the header's view mode, and what each failed write leaves on disk. Each test opens a fresh
 * file through the fixture, acts on the document, then compares the bytes on disk and what a
 * reopened document reads. The FileSizeLimit scopes make any write reaching past the given size
 * fail, so a test can fail exactly one step.
 */
#include "store/HVNDocumentManager.h"
#include "support/DataFileTest.h"

using namespace testfile;

namespace {

class DataDocumentTest : public DataFileTest
{
protected:
    // A settings block payload with the given job filter.
    static QByteArray settings(int32_t jobFilter)
    {
        // The 512-byte payload makes a 520-byte block with its 8-byte head; the job filter goes at
        // payload offset 12, the field the document reads back as LastJobSelected.
        QByteArray p = zeros(512);
        qToBigEndian<int32_t>(jobFilter, p.data() + 12);
        return block("ExSt", p);
    }
};

// Lets the tests ask the document's answer to the engine directly.
class ConvertibleDocument : public HVNDocument
{
public:
    using HVNDocument::CanConvertDocumentVersion;
};

} // namespace

TEST_F(DataDocumentTest, OpeningANewFileWritesItsSettingsBlock)
{
    auto doc = open();
    QByteArray file = bytes();
    // 264 bytes of header plus one 520-byte settings block: 264 + 520 = 784.
    ASSERT_EQ(file.size(), 784);
    EXPECT_EQ(file.left(264), header());
    // The length word counts the whole block, head included: 8 + 512 = 520.
    EXPECT_EQ(int32At(file, 264), 520);
    EXPECT_EQ(typeAt(file, 264), "ExSt");
    // The payload starts at 272: the date at offset 0, the run length at 8 and the selected job at
    // 12; the remaining 784 - 288 = 496 bytes are zero.
    EXPECT_EQ(doubleAt(file, 272), now());
    EXPECT_EQ(int32At(file, 280), 1);
    EXPECT_EQ(int32At(file, 284), 0);
    EXPECT_EQ(file.mid(288), zeros(496));
    ASSERT_TRUE(doc->ExpandedSettings);
    EXPECT_EQ(doc->ExpandedSettings->Pointer, 264);
    EXPECT_EQ(doc->ExpandedSettings->LastDateRunLength, 1);
    EXPECT_EQ(doc->ExpandedSettings->LastJobSelected, 0);
    EXPECT_TRUE(messages.texts.isEmpty());

    // Because the settings block already exists, this second open must find it rather than append
    // another.
    auto again = reopen(doc);
    EXPECT_EQ(bytes(), file); // nothing added
    ASSERT_TRUE(again->ExpandedSettings);
    EXPECT_EQ(again->ExpandedSettings->LastSelDate.TotalSeconds(), now());
    EXPECT_EQ(again->ExpandedSettings->Pointer, 264);
}

TEST_F(DataDocumentTest, SettingsBlockKeepsTheMainWindowsState)
{
    auto doc = open();
    doc->ExpandedSettings->LastSelDate = Date(2024, 5, 6);
    doc->ExpandedSettings->LastDateRunLength = 7;
    doc->ExpandedSettings->LastJobSelected = -1;
    EXPECT_TRUE(doc->ExpandedSettings->isChanged());
    ASSERT_TRUE(doc->ExpandedSettings->DoCommit());
    // The commit overwrites the block at its offset, so the size stays 784.
    EXPECT_EQ(bytes().size(), 784); // rewritten in place

    auto settingsBlock = reopen(doc)->ExpandedSettings;
    EXPECT_EQ(settingsBlock->LastSelDate, Date(2024, 5, 6));
    EXPECT_EQ(settingsBlock->LastDateRunLength, 7);
    EXPECT_EQ(settingsBlock->LastJobSelected, -1);
    EXPECT_FALSE(settingsBlock->isChanged());
}

TEST_F(DataDocumentTest, SurplusSettingsBlocksAreFreedInPlace)
{
    // Three settings blocks in a row; only the first may stay in use.
    const QByteArray before = header() + settings(1) + settings(2) + settings(3);
    auto doc = openWith(before);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(doc->ExpandedSettings);
    EXPECT_EQ(doc->ExpandedSettings->LastJobSelected, 1); // the first in the file
    // The surplus blocks are freed while the file opens, so nothing is left waiting to be freed.
    EXPECT_TRUE(doc->blockTrash.empty());

    QByteArray expected = before;
    // Freeing rewrites only the 4-byte type word of each surplus block, at block offset + 4: 264 +
    // 520 + 4 = 788 for the second.
    expected.replace(264 + 520 + 4, 4, "FREE");
    expected.replace(264 + 2 * 520 + 4, 4, "FREE");
    EXPECT_EQ(bytes(), expected);

    // The kept block is still the one written at its place.
    doc->ExpandedSettings->LastJobSelected = 1005;
    ASSERT_TRUE(doc->ExpandedSettings->DoCommit());
    // 264 + 8 + 12 is payload offset 12 of the kept first block.
    EXPECT_EQ(int32At(bytes(), 264 + 8 + 12), 1005);
    EXPECT_EQ(bytes().size(), before.size());

    // The document still holds it, and closing the document closes it.
    EXPECT_EQ(doc->FindBlock("ExSt", doc->ExpandedSettings->ID()), doc->ExpandedSettings);
    doc->Close();
    EXPECT_TRUE(doc->ExpandedSettings->isClosed());
}

TEST_F(DataDocumentTest, UnknownBlocksAreReportedAndSkipped)
{
    // An unknown block type is reported once, yet the JOB_ block after it is still read, so the
    // reader steps over it by its length word.
    auto doc = openWith(header() + settings(0) + block("WHAT", zeros(12)) +
                        block("JOB_", idPayload(1000, 512)));
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.texts,
              QStringList{"Unknown data was found in the document " + file().NativePath()});
    EXPECT_TRUE(doc->GetJobList()->jobByIDMatch(1000));
}

TEST_F(DataDocumentTest, FilesThatCannotBeReadAreRefusedWithoutWriting)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        QStringList messages;
    } cases[] = {
        {"other version", header(100), {}},
        {"not a block file", QByteArray(300, 'x'), {"Not a valid file.  Header too small."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        auto doc = openWith(c.bytes);
        EXPECT_FALSE(opened);
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(doc->ExpandedSettings, nullptr);
        EXPECT_EQ(bytes(), c.bytes);
    }
}

TEST_F(DataDocumentTest, OnlyVersionOneCanBeConverted)
{
    const struct
    {
        double version;
        bool convertible;
    } cases[] = {{1.0, true},   {1.005, true}, {0.99, false},
                 {1.01, false}, {1.3, false},  {2.0, false}};
    ConvertibleDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(doc.CanConvertDocumentVersion(c.version), c.convertible);
    }

    // Opening this header flags the document as a bad version, and the conversion check then
    // answers true for it.
    auto old = openWith(header(100));
    EXPECT_TRUE(old->BadVersion);
    EXPECT_TRUE(old->ConvertVersionCheck());
}

TEST_F(DataDocumentTest, FileIdentifierComesFromTheEndOfTheName)
{
    const struct
    {
        const char* name;
        const char* identifier;
    } cases[] = {
        {"a.hvndb", "org.hourvane.data"},
        {"ahvndb", "org.hourvane.data"},
        {"Work.HVNDB", "org.hourvane.data"},
        {"a.hvns", "org.hourvane.script"},
        {"a.txt", ""},
        {"Hourvane Data", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HVNDocumentManager::GetFileIdentifier(FolderItem(dir.path() + "/" + c.name)),
                  c.identifier);
    }
}

TEST_F(DataDocumentTest, NewRecordsTakeIdentifiersButWriteNothing)
{
    auto doc = open();
    auto job1 = doc->NewJob();
    auto job2 = doc->NewJob();
    EXPECT_NE(job1->ID(), job2->ID());
    EXPECT_EQ(job1->Document(), doc);
    auto note = doc->NewNote();
    // Notes count identifiers on their own, from 1000, whatever the jobs took.
    EXPECT_EQ(note->ID(), 1000);
    EXPECT_EQ(note->Text, "");
    // Making records writes nothing: the file stays at 784 bytes and the lists stay empty until a
    // commit.
    EXPECT_EQ(bytes().size(), 784);
    EXPECT_TRUE(doc->GetJobList()->Item.empty());
    EXPECT_TRUE(doc->GetNoteList()->Item.empty());
    EXPECT_EQ(doc->GetTimeCard(-1), nullptr);
}

TEST_F(DataDocumentTest, TimerIsAnEntryWrittenAtOnceAndKeptUnderItsOwnType)
{
    auto doc = open();
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->ID(), 1000);
    EXPECT_TRUE(timer->isNew);
    // Unlike other new records, the timer is appended at once, at the old end of the file, 784;
    // 784 + 72 = 856.
    EXPECT_EQ(timer->Pointer, 784);
    EXPECT_EQ(doc->GetTCTimer(), timer);
    // The timer is kept under TMR_, so no entry lookup finds it, even under its own identifier.
    EXPECT_EQ(doc->GetTimeCard(1000), nullptr);
    QByteArray file = bytes();
    ASSERT_EQ(file.size(), 856);
    // A timer from the moment it is made, so that a run ending now leaves a timer to stop or
    // clear, never a stray entry.
    EXPECT_EQ(typeAt(file, 784), "TMR_");

    timer->Rate = 18;
    ASSERT_TRUE(timer->DoCommit());
    file = bytes();
    EXPECT_EQ(file.size(), 856);
    EXPECT_EQ(typeAt(file, 784), "TMR_");
    EXPECT_FALSE(timer->isNew);

    auto again = reopen(doc);
    auto found = again->GetTCTimer();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ID(), 1000);
    EXPECT_EQ(found->Rate, 18.0);
    // A new entry never takes the timer's identifier, so stopping the timer (which turns it
    // back into an entry under its identifier) can never replace one.
    auto entry = again->NewTimeCard();
    // The timer holds 1000, so the entries' counter skips to 1001.
    EXPECT_EQ(entry->ID(), 1001);

    // Clearing the timer leaves no timer behind.
    ASSERT_TRUE(found->Delete());
    EXPECT_EQ(again->GetTCTimer(), nullptr);
    // Deleting frees the timer's block in place by its type word rather than shrinking the file.
    EXPECT_EQ(typeAt(bytes(), 784), "FREE");

    // A timer never takes the identifier of an entry that is being made and not written yet.
    auto next = again->NewTCTimer();
    ASSERT_TRUE(next);
    EXPECT_NE(next->ID(), entry->ID());
}

TEST_F(DataDocumentTest, StoppedTimerBecomesAnEntryInPlaceUnderItsIdentifier)
{
    auto doc = open();
    storedEntry(*doc, 1000, Date(2024, 3, 1, 9), Date(2024, 3, 1, 10));
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    const int64_t id = timer->ID();
    const int64_t at = timer->Pointer;
    timer->EndTime = Date(2024, 3, 15, 12, 5);
    // The entry stored first sits at 784, the timer after it at 856.
    ASSERT_TRUE(timer->DoCommit());

    // Reopened while the timer runs: the entries' counter starts afresh and must skip it.
    doc = reopen(doc);
    // This entry is made but never committed, so it takes no place in the file and does not count
    // among the blocks.
    auto made = doc->NewTimeCard();
    EXPECT_NE(made->ID(), id);
    auto entry = doc->FinishTCTimer(doc->GetTCTimer());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->ID(), id);
    EXPECT_EQ(entry->type(), "TIME");
    // Stopping rewrites the timer's own block as an entry, so the file ends at that block: 856 +
    // 72.
    EXPECT_EQ(entry->Pointer, at);
    EXPECT_EQ(entry->EndTime, Date(2024, 3, 15, 12, 5));
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
    EXPECT_EQ(doc->GetTimeCard(id), entry);
    const QByteArray file = bytes();
    EXPECT_EQ(file.size(), at + 72);
    EXPECT_EQ(typeAt(file, static_cast<int>(at)), "TIME");

    doc = reopen(doc);
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
    ASSERT_TRUE(doc->GetTimeCard(id));
    EXPECT_EQ(doc->GetTimeCard(id)->EndTime, Date(2024, 3, 15, 12, 5));
    // The stored entry and the stopped timer; the uncommitted entry is not among them.
    EXPECT_EQ(doc->TableOf("TIME")->blocks.Count(), 2u);
}

TEST_F(DataDocumentTest, StoppedTimerIsListedAmongTheEntriesWhereTheFileHoldsIt)
{
    auto doc = open();
    storedEntry(*doc, 1000, Date(2024, 3, 1, 9), Date(2024, 3, 1, 10));
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    const int64_t timerID = timer->ID();
    storedEntry(*doc, 1000, Date(2024, 3, 2, 9), Date(2024, 3, 2, 10));
    ASSERT_TRUE(doc->FinishTCTimer(timer));
    const std::vector<int64_t> order = doc->TableOf("TIME")->blocks.Keys();
    // The keys follow each block's place in the file, not the order of the identifiers: the
    // stopped timer sits between the two stored entries.
    EXPECT_EQ(order, (std::vector<int64_t>{1000, timerID, 1002}));
    EXPECT_EQ(reopen(doc)->TableOf("TIME")->blocks.Keys(), order);
}

// Earlier versions could give an entry the running timer's identifier after a reopen. Stopping
// such a timer must not replace that entry.
TEST_F(DataDocumentTest, StoppedTimerTakesANewIdentifierWhenAnEntryHoldsItsOwn)
{
    // Both payloads carry identifier 1000, with the start time at payload offset 12, so the entry
    // and the timer read back with distinct start times.
    QByteArray older = idPayload(1000, 64);
    qToBigEndian<double>(Date(2024, 3, 1, 9).TotalSeconds(), older.data() + 12);
    QByteArray running = idPayload(1000, 64);
    qToBigEndian<double>(Date(2024, 3, 15, 8).TotalSeconds(), running.data() + 12);
    auto doc = openWith(header() + block("TIME", older) + block("TMR_", running));
    ASSERT_TRUE(opened);
    auto kept = doc->GetTimeCard(1000);
    ASSERT_TRUE(kept);

    auto entry = doc->FinishTCTimer(doc->GetTCTimer());
    ASSERT_TRUE(entry);
    EXPECT_NE(entry->ID(), 1000);
    EXPECT_EQ(doc->GetTimeCard(1000), kept);
    EXPECT_EQ(doc->GetTimeCard(entry->ID()), entry);
    // The identifier word read at the start of the new block's payload must match the new
    // identifier, not 1000.
    EXPECT_EQ(int32At(bytes(), static_cast<int>(entry->Pointer) + 8), entry->ID());

    const int64_t id = entry->ID();
    doc = reopen(doc);
    ASSERT_TRUE(doc->GetTimeCard(1000));
    ASSERT_TRUE(doc->GetTimeCard(id));
    EXPECT_EQ(doc->GetTimeCard(1000)->StartTime, Date(2024, 3, 1, 9));
    EXPECT_EQ(doc->GetTimeCard(id)->StartTime, Date(2024, 3, 15, 8));
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
}

TEST_F(DataDocumentTest, TimerThatCannotBeStoppedKeepsRunning)
{
    // Plain, the timer's block can be rewritten in place; with a clash it must be written as a new
    // block at the end. The limit below blocks both.
    for (const bool entryHoldsTimersID : {false, true}) {
        SCOPED_TRACE(entryHoldsTimersID ? "an entry holds the timer's identifier" : "plain");
        messages.texts.clear();
        QByteArray running = idPayload(1000, 64);
        qToBigEndian<double>(Date(2024, 3, 15, 8).TotalSeconds(), running.data() + 12);
        const QByteArray before = header() + settings(0) +
                                  block("TIME", idPayload(entryHoldsTimersID ? 1000 : 1001, 64)) +
                                  block("TMR_", running);
        auto doc = openWith(before);
        ASSERT_TRUE(opened);
        auto timer = doc->GetTCTimer();
        ASSERT_TRUE(timer);
        {
            // Writes can reach no further than the timer's own offset, so neither the in-place
            // rewrite nor an appended block fits.
            FileSizeLimit limit(static_cast<rlim_t>(timer->Pointer));
            EXPECT_EQ(doc->FinishTCTimer(timer), nullptr);
        }
        EXPECT_EQ(messages.texts, QStringList{"Couldn't write to file " + file().NativePath()});
        // The failed stop leaves the file unchanged and the timer running with its identifier and
        // start time.
        EXPECT_EQ(bytes(), before);
        auto still = doc->GetTCTimer();
        ASSERT_TRUE(still);
        EXPECT_EQ(still->ID(), 1000);
        EXPECT_EQ(still->StartTime, Date(2024, 3, 15, 8));
        EXPECT_EQ(doc->TableOf("TIME")->blocks.Count(), 1u);

        // Once the file takes writes again, the stop goes through.
        auto entry = doc->FinishTCTimer(still);
        ASSERT_TRUE(entry);
        EXPECT_EQ(doc->GetTCTimer(), nullptr);
        EXPECT_EQ(doc->TableOf("TIME")->blocks.Count(), 2u);
        doc->Close();
    }
}

TEST_F(DataDocumentTest, ViewModeAndFlagAreWrittenToTheHeaderAtOnce)
{
    auto doc = open();
    EXPECT_EQ(doc->SelectedTab(), 1);
    EXPECT_FALSE(doc->ShowAll());
    const QByteArray before = bytes();
    ASSERT_TRUE(doc->setSelectedTab(3));
    ASSERT_TRUE(doc->setShowAll(true));
    const QByteArray after = bytes();
    EXPECT_EQ(after.size(), before.size());
    // In the header, byte 12 holds the show-all flag and the four bytes from 13 the selected tab;
    // everything from 17 on is untouched.
    EXPECT_EQ(int32At(after, 13), 3);
    EXPECT_EQ(after.at(12), 1);
    EXPECT_EQ(after.mid(17), before.mid(17));

    auto again = reopen(doc);
    EXPECT_EQ(again->SelectedTab(), 3);
    EXPECT_TRUE(again->ShowAll());
}

TEST_F(DataDocumentTest, FailedWritesAreReportedAndLeaveNothingBehind)
{
    // The settings block of a new file cannot be written: the file is not used.
    auto creator = std::make_shared<HVNDocument>();
    // A file made earlier with only its header, 264 bytes.
    ASSERT_TRUE(creator->Create(file()));
    creator->Close();
    const QString failure = "Couldn't write to file " + file().NativePath();
    {
        // With the file capped at its header, the settings block cannot be appended, so the open
        // fails and no document settings exist.
        FileSizeLimit limit(264);
        auto doc = std::make_shared<HVNDocument>();
        EXPECT_FALSE(doc->Open(file()));
        EXPECT_EQ(doc->ExpandedSettings, nullptr);
    }
    EXPECT_EQ(messages.texts, QStringList{failure});
    EXPECT_EQ(bytes(), header());

    // A surplus settings block that cannot be freed.
    messages.texts.clear();
    const QByteArray two = header() + settings(1) + settings(2);
    write(path(), two);
    {
        // The kept block fits under the limit, but freeing the second one writes its type word at
        // 264 + 520 + 4, past the limit.
        FileSizeLimit limit(264 + 520);
        auto doc = std::make_shared<HVNDocument>();
        EXPECT_FALSE(doc->Open(file()));
    }
    EXPECT_EQ(messages.texts, QStringList{failure});
    EXPECT_EQ(bytes(), two);

    // The timer's entry cannot be written: no timer, and nothing indexed.
    messages.texts.clear();
    QFile::remove(path());
    auto doc = open();
    const QByteArray before = bytes();
    {
        // Capped at its current size, the file cannot take the timer's appended block.
        FileSizeLimit limit(before.size());
        EXPECT_EQ(doc->NewTCTimer(), nullptr);
    }
    EXPECT_EQ(messages.texts, QStringList{failure});
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(doc->TableOf("TIME")->blocks.Count(), 0u);

    // A record whose commit failed stays out of the index and goes through later.
    messages.texts.clear();
    auto entry = doc->NewTimeCard();
    {
        FileSizeLimit limit(before.size());
        EXPECT_FALSE(entry->DoCommit());
    }
    EXPECT_EQ(messages.texts, QStringList{failure});
    EXPECT_EQ(doc->GetTimeCard(entry->ID()), nullptr);
    // The failed commit leaves the entry without a place in the file: its Pointer is no file
    // offset.
    EXPECT_EQ(entry->Pointer, -1000);
    // With the limit gone, the same entry commits and is indexed.
    ASSERT_TRUE(entry->DoCommit());
    EXPECT_EQ(doc->GetTimeCard(entry->ID()), entry);

    // A view mode that cannot be written is reported.
    messages.texts.clear();
    {
        // The tab is written at offset 13, past this 10-byte limit, so the header write fails and
        // the old tab 1 stays.
        FileSizeLimit limit(10);
        EXPECT_FALSE(doc->setSelectedTab(2));
    }
    EXPECT_EQ(messages.texts, QStringList{failure});
    EXPECT_EQ(int32At(bytes(), 13), 1);
}
