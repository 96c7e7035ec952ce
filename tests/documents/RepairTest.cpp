// The repair of damaged data files: every block whose bytes the damage left whole is kept, the
// repaired file reads cleanly at once, and the copy of the damaged file is byte for byte what
// was found.
#include "RepairSupport.h"
#include "documents/HVNPrefDocument.h"

#include <functional>

using namespace repairtest;

TEST_F(RepairTest, WholeEntriesBesideDamageAreKeptAndTheMessageCountsTheRest)
{
    const QByteArray original = build(5, 1, 0);
    std::map<int32_t, Stored> entry;
    for (const Stored& b : blocksOf(original)) {
        if (b.type == "TIME") {
            entry[b.id] = b;
        }
    }
    ASSERT_EQ(entry.size(), 5u);

    struct Case
    {
        const char* what;
        std::vector<Edit> edits;
        std::vector<int64_t> kept;
        int64_t lost;
    };
    const Case cases[] = {
        {"a stray byte before a whole entry whose successor's type is damaged",
         {{entry[1002].at, 0, QByteArray("\xE1", 1)},
          {entry[1003].at + 4, 4, QByteArray("T\x00\xF9\xDA", 4)}},
         {1000, 1001, 1002, 1004},
         1 + 72},
        {"a byte cut out of an entry",
         {{entry[1001].at + 41, 1, {}}},
         {1000, 1002, 1003, 1004},
         71},
        {"a byte cut out of an entry's end",
         {{entry[1001].at + 71, 1, {}}},
         {1000, 1002, 1003, 1004},
         71},
        {"a byte cut out of each of two entries in a row",
         {{entry[1001].at + 20, 1, {}}, {entry[1002].at + 50, 1, {}}},
         {1000, 1003, 1004},
         71 + 71},
        {"stray bytes before a whole entry before the last, which is cut short",
         {{entry[1003].at, 0, QByteArray("\xff\xfe", 2)}, {entry[1004].at + 60, 12, {}}},
         {1000, 1001, 1002, 1003},
         2 + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeCopies();
        const QByteArray damaged = edited(original, c.edits);
        auto doc = openWith(damaged);
        ASSERT_TRUE(opened);
        EXPECT_EQ(entryIds(*doc), c.kept);
        messages.texts.clear();
        ASSERT_TRUE(doc->RepairDamage());
        EXPECT_EQ(messages.texts, QStringList{damageMessage(c.lost, copyPath())});
        doc->Close();
        EXPECT_EQ(testfile::read(copyPath()), damaged);

        messages.texts.clear();
        auto again = readOnly();
        EXPECT_EQ(again->damageOffset(), -1);
        // The entries read, byte for byte as they were written, and every whole block.
        const Records found = recordsOf(*again);
        std::vector<int64_t> entries;
        for (const auto& [key, payload] : found) {
            if (key.first == "TIME") {
                entries.push_back(key.second);
                EXPECT_EQ(payload, original.mid(qsizetype(entry[int32_t(key.second)].at + 8), 64));
            }
        }
        EXPECT_EQ(entries, c.kept);
        EXPECT_TRUE(missingFrom(found, wholeRecords(original, c.edits)).empty());
        again->Close();
        expectAWriteFindsNothingToRepair();
    }
}

TEST_F(RepairTest, DamageAmongWholeEntriesCostsOnlyTheBlocksItTouched)
{
    // Entries of one job, read from files that a damage campaign left behind.
    const auto entries = [](int64_t first, int64_t last, std::vector<int64_t> without) {
        std::vector<int64_t> ids;
        for (int64_t id = first; id <= last; ++id) {
            if (std::find(without.begin(), without.end(), id) == without.end()) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    struct Case
    {
        const char* file;
        std::vector<int64_t> kept;
        int64_t lost;
    };
    const Case cases[] = {
        // Entry 1001's length word reaches the start of entry 1008, and entry 1005's type is
        // damaged: the long block is not read, and it swallows nothing.
        {"length-word-reaches-later-entry", entries(1000, 1009, {1001, 1005}), 72 + 72},
        // The free block left by deleting entry 1003 was given a note's length: the whole
        // entries it reached over are read, and only its own bytes are lost.
        {"free-space-given-note-size", entries(1000, 1009, {1003}), 72},
        // Entry 1030's identifier says 1024: the later block is the record, and the real entry
        // 1024 is in the copy of the file the user is told of.
        {"identifier-made-another", entries(1000, 1029, {}), 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        removeCopies();
        const QByteArray damaged = read(QStringLiteral(HOURVANE_FUZZ_CORPUS) + "/resync/" + c.file);
        ASSERT_FALSE(damaged.isEmpty());
        messages.texts.clear();
        auto doc = openWith(damaged);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(entryIds(*doc), c.kept);
        // Nothing is written until the copy exists and the user is told.
        doc->Close();
        EXPECT_EQ(bytes(), damaged);
        EXPECT_TRUE(copies().isEmpty());

        // The first write: the copy, the message, then the write.
        doc = openWith(damaged);
        const int64_t written =
            storedEntry(*doc, 1000, Date(2025, 2, 3, 8), Date(2025, 2, 3, 9))->ID();
        EXPECT_EQ(messages.texts, QStringList{damageMessage(c.lost, copyPath())});
        doc->Close();
        EXPECT_EQ(testfile::read(copyPath()), damaged);

        // Read again: no damage, no message, every entry kept as the damaged file held it.
        messages.texts.clear();
        auto again = readOnly();
        EXPECT_EQ(again->damageOffset(), -1);
        std::vector<int64_t> found;
        for (const auto& [key, payload] : recordsOf(*again)) {
            if (key.first == "TIME") {
                found.push_back(key.second);
                if (key.second != written) {
                    EXPECT_TRUE(damaged.contains(lengthWordOf(72) + "TIME" + payload))
                        << "entry " << key.second;
                }
            }
        }
        std::vector<int64_t> expected = c.kept;
        expected.push_back(written);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        again->Close();
        expectAWriteFindsNothingToRepair();
    }
}

TEST_F(RepairTest, FreeSpaceNeverGivesARecordBackFromItsBytes)
{
    // A job's short label and a description that starts with "HTIME" hold the prefix of a whole
    // entry: three zero bytes and "H" make the length word 72. Free space keeps a freed block's
    // bytes, and a reading that looks inside free space for records a damaged length word may
    // have hidden must not find that one.
    const auto entryPrefixes = [](const QByteArray& file) {
        return file.count(lengthWordOf(72) + "TIME");
    };
    struct Case
    {
        const char* what;
        std::function<void(HVNDocument&)> free;
    };
    const Case cases[] = {
        {"the job deleted",
         [](HVNDocument& doc) { ASSERT_TRUE(doc.GetJobList()->Item.front()->Delete()); }},
        {"the job, read as a short block, grown and moved to the end of the file",
         [](HVNDocument& doc) {
             const HVNJobPtr job = doc.GetJobList()->Item.front();
             job->LastRate = 31;
             ASSERT_TRUE(job->DoCommit());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfile::write(path(), QByteArray());
        QFile::remove(path());
        {
            auto doc = open();
            auto job = doc->NewJob();
            job->Label = QStringLiteral("Hedges");
            job->Description = QStringLiteral("HTIME sheet, front and back hedges, twice a year");
            ASSERT_TRUE(job->DoCommit());
            storedEntry(*doc, job->ID(), Date(2024, 5, 2, 8), Date(2024, 5, 2, 12));
            doc->Close();
        }
        QByteArray stored = bytes();
        ASSERT_EQ(entryPrefixes(stored), 2); // the entry, and the image in the job
        if (QString(c.what).contains("short")) {
            // The job block cut to 400 bytes, as a damaged or foreign file can hold it.
            const qsizetype at = stored.indexOf("JOB_") - 4;
            stored.remove(at + 400, 520 - 400);
            qToBigEndian<int32_t>(400, reinterpret_cast<uchar*>(stored.data() + at));
        }
        auto doc = openWith(stored);
        ASSERT_TRUE(opened);
        ASSERT_EQ(doc->damageOffset(), -1);
        c.free(*doc);
        doc->Close();
        messages.texts.clear();
        auto again = readOnly();
        EXPECT_EQ(again->damageOffset(), -1);
        EXPECT_EQ(again->TableOf("TIME")->blocks.Keys(), std::vector<int64_t>{1000});
        again->Close();
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_TRUE(copies().isEmpty());
    }
}

TEST_F(RepairTest, ARecordPrefixInFreeSpaceNeverComesBackWhenTheBlockBesideItGoes)
{
    // The free space entry 1001 left holds, 35 bytes in, the prefix of that entry, reaching 37
    // bytes into the job after it. A reading keeps the job, which is whole; but once the job
    // moves or is freed, nothing stands against the entry in the free space any more. So the
    // free space is read as damage, given up only with the copy and the message, and the
    // entry never comes back.
    struct Case
    {
        const char* what;
        bool strayByte; // one byte put between the free space and the job, which then moves
        bool shortJob;  // the job cut to 400 bytes, as a damaged or foreign file holds it
        std::function<void(HVNDocument&)> change;
        int64_t lost;
        std::vector<int64_t> entries;
        int jobs;
    };
    const auto secondJob = [](HVNDocument& doc) { return doc.GetJobList()->Item.back(); };
    const Case cases[] = {
        {"a stray byte after the free space; the repair moves the job",
         true,
         false,
         [](HVNDocument& doc) {
             const HVNJobPtr job = doc.GetJobList()->Item.front();
             job->Label = QStringLiteral("Front hedges");
             ASSERT_TRUE(job->DoCommit());
         },
         73,
         {1000, 1002},
         2},
        {"the job, a short block, deleted",
         false,
         true,
         [&](HVNDocument& doc) { ASSERT_TRUE(secondJob(doc)->Delete()); },
         72,
         {1000, 1002},
         1},
        {"the job, a short block, grown and moved to the end of the file",
         false,
         true,
         [&](HVNDocument& doc) {
             const HVNJobPtr job = secondJob(doc);
             job->LastRate = 31;
             ASSERT_TRUE(job->DoCommit());
         },
         72,
         {1000, 1002},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeCopies();
        QFile::remove(path());
        QByteArray deletedPayload;
        int64_t freeAt = 0;
        {
            auto doc = open();
            const HVNJobPtr job = storedJob(*doc, QStringLiteral("Hedges"));
            storedEntry(*doc, job->ID(), Date(2024, 5, 2, 8), Date(2024, 5, 2, 12));
            const HVNTimeCardPtr gone =
                storedEntry(*doc, job->ID(), Date(2024, 5, 3, 8), Date(2024, 5, 3, 12));
            storedJob(*doc, QStringLiteral("Spare"));
            storedEntry(*doc, job->ID(), Date(2024, 5, 4, 8), Date(2024, 5, 4, 12));
            freeAt = gone->Pointer;
            deletedPayload = QByteArray(reinterpret_cast<const char*>(gone->Data->data()), 64);
            ASSERT_TRUE(gone->Delete());
            doc->Close();
        }
        QByteArray stored = bytes();
        const QByteArray image = lengthWordOf(72) + "TIME" + deletedPayload.left(29);
        stored.replace(freeAt + 35, image.size(), image);
        ASSERT_EQ(stored.mid(freeAt + 76, 4), "JOB_");
        if (c.shortJob) {
            stored.remove(freeAt + 72 + 400, 520 - 400);
            qToBigEndian<int32_t>(400, reinterpret_cast<uchar*>(stored.data() + freeAt + 72));
        }
        if (c.strayByte) {
            stored.insert(freeAt + 72, '\xE1');
        }
        testfile::write(path(), stored);
        {
            auto reader = readOnly();
            EXPECT_EQ(reader->damageOffset(), freeAt);
            EXPECT_EQ(entryIds(*reader), (std::vector<int64_t>{1000, 1002}));
        }
        auto doc = openWith(stored);
        ASSERT_TRUE(opened);
        c.change(*doc);
        doc->Close();
        EXPECT_EQ(messages.texts, QStringList{damageMessage(c.lost, copyPath())});
        EXPECT_EQ(read(copyPath()), stored);
        messages.texts.clear();
        auto again = readOnly();
        EXPECT_EQ(again->damageOffset(), -1);
        EXPECT_EQ(entryIds(*again), c.entries);
        EXPECT_EQ(again->GetJobList()->Item.size(), size_t(c.jobs));
        again->Close();
        EXPECT_TRUE(messages.texts.isEmpty());
        expectAWriteFindsNothingToRepair();
    }
}

TEST_F(RepairTest, FilesTheFuzzersFoundReadTheSameOnceRepairedAndWritten)
{
    // Damaged files with a second settings block that holds an entry's prefix: the opening
    // repairs the damage and frees the surplus settings block, and the next reading must not
    // find a record in the free space. Then free space holding the prefix of an entry, a job
    // or a header that reaches into the block after it, which moves at the repair, as a stray
    // byte stands before it; and free space at the end of the file holding the prefix of an
    // entry or a job that reaches past it, into the blocks the write adds.
    for (const char* seed : {"/resync/surplus-settings-block-holding-an-entry",
                             "/parsefile/freed-block-holding-an-entry",
                             "/parsefile/free-space-holding-an-entry-over-a-moved-block",
                             "/parsefile/free-space-holding-a-job-over-a-moved-block",
                             "/parsefile/free-space-holding-a-header-over-a-moved-block",
                             "/parsefile/free-space-at-the-end-holding-an-entry-past-it",
                             "/resync/free-space-at-the-end-holding-a-job-past-it"}) {
        SCOPED_TRACE(seed);
        removeCopies();
        const QByteArray found = read(QStringLiteral(HOURVANE_FUZZ_CORPUS) + seed);
        ASSERT_FALSE(found.isEmpty());
        testfile::write(path(), found);
        Records first;
        {
            auto reader = readOnly();
            ASSERT_NE(reader->damageOffset(), -1);
            first = recordsOf(*reader);
        }
        auto writer = openWith(found);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(writer->RepairDamage());
        // An entry and a job: the file grows past what a prefix at its end may reach.
        storedEntry(*writer, 1000, Date(2025, 2, 3, 8), Date(2025, 2, 3, 9));
        storedJob(*writer, QStringLiteral("Orchard"));
        writer->Close();
        messages.texts.clear();
        auto again = readOnly();
        EXPECT_EQ(again->damageOffset(), -1);
        const Records now = recordsOf(*again);
        for (const auto& [key, payload] : first) {
            EXPECT_EQ(now.count(key), 1u) << key.first.toStdString() << " " << key.second;
        }
        EXPECT_EQ(now.size(), first.size() + 2);
        EXPECT_EQ(copies(), QStringList{"~Hourvane Data"});
    }
}

TEST_F(RepairTest, ARepairedPreferencesFileReadsCleanlyTheNextTime)
{
    // Eight stray bytes after the header, then whole blocks: the repair frees the bytes with
    // the block after them, which moves to the end of the file.
    const QString name = "Hourvane Preferences";
    const QString prefsPath = dir.path() + "/" + name;
    const QByteArray found =
        read(QStringLiteral(HOURVANE_FUZZ_CORPUS) + "/preferences/repair-reads-damaged");
    ASSERT_FALSE(found.isEmpty());
    write(prefsPath, found);
    bool value = false;
    {
        auto prefs = std::make_shared<HVNPrefDocument>();
        ASSERT_TRUE(prefs->Open(FolderItem(prefsPath)));
        ASSERT_NE(prefs->damageOffset(), -1);
        bool written = false;
        value = prefs->CheckForUpdate(&written);
        ASSERT_TRUE(written);
        ASSERT_TRUE(prefs->setCheckForUpdate(!value));
        EXPECT_EQ(messages.texts.size(), 1);
    }
    messages.texts.clear();
    auto again = std::make_shared<HVNPrefDocument>();
    ASSERT_TRUE(again->Open(FolderItem(prefsPath)));
    EXPECT_EQ(again->damageOffset(), -1);
    EXPECT_EQ(again->CheckForUpdate(), !value);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({"~*"}, QDir::Files), QStringList{"~" + name});
    EXPECT_EQ(read(dir.path() + "/~" + name), found);
}

TEST_F(RepairTest, ARecordHeldTwiceStaysDeletedAndListsAsAFreshReadingDoes)
{
    // Jobs 1000 and 1001, note 1000, entries 1000 to 1005.
    const QByteArray original = build(6, 2, 0);
    struct Case
    {
        const char* what;
        QByteArray type;
        int32_t id;
        // Which copy is a short block: none, the earlier (as a move that grew it and was cut
        // short leaves), or the later (which moves when it is written).
        enum { None, Earlier, Later } shortCopy;
    };
    const Case cases[] = {
        {"an entry", "TIME", 1002, Case::None},
        {"an entry whose earlier copy is short", "TIME", 1002, Case::Earlier},
        {"an entry whose later copy is short", "TIME", 1002, Case::Later},
        {"the first entry", "TIME", 1000, Case::None},
        {"a job", "JOB_", 1001, Case::None},
        {"a note", "NOTE", 1000, Case::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record written again at the end of the file with another value: the file holds
        // it twice, and the later copy is the record.
        QByteArray bytes = original;
        Stored earlier;
        for (const Stored& b : blocksOf(original)) {
            if (b.type == c.type && b.id == c.id) {
                earlier = b;
            }
        }
        ASSERT_GT(earlier.length, 0);
        QByteArray later = original.mid(qsizetype(earlier.at), qsizetype(earlier.length));
        later[later.size() - 1] = char(later[later.size() - 1] ^ 0x5a);
        QByteArray shortBlock = later.left(8 + 40);
        qToBigEndian<int32_t>(48, reinterpret_cast<uchar*>(shortBlock.data()));
        if (c.shortCopy == Case::Earlier) {
            bytes.replace(qsizetype(earlier.at), qsizetype(earlier.length), shortBlock);
        } else if (c.shortCopy == Case::Later) {
            later = shortBlock;
        }
        bytes += later;
        const QByteArray laterPayload = later.mid(8);
        const auto payloadOf = [](const HVNBlockPtr& b) {
            return QByteArray(reinterpret_cast<const char*>(b->Data->data()),
                              static_cast<qsizetype>(b->Data->Size()));
        };

        // Memory lists the records as a fresh reading does, after a write of the record held
        // twice and after a write of another one.
        for (const bool writeTheTwice : {true, false}) {
            removeCopies();
            auto doc = openWith(bytes);
            ASSERT_TRUE(opened);
            const HVNBlockPtr record = doc->FindBlock(c.type, c.id);
            ASSERT_TRUE(record);
            EXPECT_EQ(payloadOf(record), laterPayload);
            ASSERT_TRUE(writeTheTwice
                            ? record->DoCommit()
                            : doc->FindBlock("TIME", c.id == 1004 ? 1003 : 1004)->DoCommit());
            std::map<QByteArray, std::vector<int64_t>> inMemory;
            for (const char* type : {"TIME", "JOB_", "NOTE"}) {
                inMemory[type] = doc->TableOf(type)->blocks.Keys();
            }
            const QByteArray written = payloadOf(record);
            doc->Close();
            auto fresh = readOnly();
            for (const char* type : {"TIME", "JOB_", "NOTE"}) {
                EXPECT_EQ(fresh->TableOf(type)->blocks.Keys(), inMemory[type]) << type;
            }
            EXPECT_EQ(payloadOf(fresh->FindBlock(c.type, c.id)), written);
            fresh->Close();
        }

        // Deleted, it stays deleted: the earlier copy does not come back. Which of the two is
        // the real record no reading can tell, so the earlier one is freed only once the whole
        // file was copied, and the user is told.
        removeCopies();
        messages.texts.clear();
        auto doc = openWith(bytes);
        ASSERT_TRUE(doc->FindBlock(c.type, c.id)->Delete());
        doc->Close();
        const int64_t earlierLength = c.shortCopy == Case::Earlier ? 48 : earlier.length;
        EXPECT_EQ(messages.texts, QStringList{damageMessage(earlierLength, copyPath())});
        EXPECT_EQ(testfile::read(copyPath()), bytes);
        messages.texts.clear();
        auto fresh = readOnly();
        EXPECT_EQ(fresh->FindBlock(c.type, c.id), nullptr);
        EXPECT_EQ(fresh->damageOffset(), -1);
        EXPECT_EQ(recordsOf(*fresh).size(), size_t(2 + 1 + 6 - 1));
        fresh->Close();
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(copies(), QStringList{"~Hourvane Data"});
    }
}
