// The repair of damaged data files: every block whose bytes the damage left whole is kept, the
// repaired file reads cleanly at once, and the copy of the damaged file is byte for byte what
// was found.
#include "documents/HVNPrefDocument.h"
#include "support/DataFileTest.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <iostream>
#include <map>
#include <random>

using namespace testfile;

namespace {

QByteArray lengthWordOf(int32_t length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<int32_t>(length, reinterpret_cast<uchar*>(bytes.data()));
    return bytes;
}

// A block of a file that reads cleanly.
struct Stored
{
    int64_t at = 0;
    int64_t length = 0;
    QByteArray type;
    int32_t id = 0;
};

// The blocks of a clean file, header excepted, in the order of the file.
std::vector<Stored> blocksOf(const QByteArray& bytes)
{
    std::vector<Stored> blocks;
    for (int64_t at = int32At(bytes, 0); at < bytes.size(); at += int32At(bytes, int(at))) {
        blocks.push_back(
            {at, int32At(bytes, int(at)), typeAt(bytes, int(at)), int32At(bytes, int(at) + 8)});
    }
    return blocks;
}

// One change of the file: `cut` bytes taken out at `at` and `put` written in their place.
struct Edit
{
    int64_t at = 0;
    int64_t cut = 0;
    QByteArray put;
};

// The file with the edits made; they lie apart from one another.
QByteArray edited(const QByteArray& original, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    QByteArray bytes = original;
    for (const Edit& e : edits) {
        bytes.replace(qsizetype(e.at), qsizetype(e.cut), e.put);
    }
    return bytes;
}

// Whether the edits left the block's bytes whole: none of them changes a byte of it or puts
// bytes between two of its bytes. Bytes cut out of a run of equal bytes, or put beside bytes
// equal to their own, could have been cut or put anywhere along the run: the file does not
// tell, so the block is whole only when no such place touches it.
bool leftWhole(const Stored& block, const std::vector<Edit>& edits, const QByteArray& original)
{
    const int64_t end = block.at + block.length;
    const auto byteAt = [&](int64_t i) { return original.at(qsizetype(i)); };
    for (const Edit& e : edits) {
        bool touches = false;
        if (e.put.isEmpty()) {
            // The same bytes cut anywhere from lo to hi leave the same file.
            int64_t lo = e.at;
            int64_t hi = e.at;
            while (lo > 0 && byteAt(lo - 1) == byteAt(lo - 1 + e.cut)) {
                --lo;
            }
            while (hi + e.cut < original.size() && byteAt(hi) == byteAt(hi + e.cut)) {
                ++hi;
            }
            touches = lo < end && hi + e.cut > block.at;
        } else if (e.cut == 0) {
            // The same bytes put anywhere from lo to hi (turned round) leave the same file.
            int64_t lo = e.at;
            int64_t hi = e.at;
            QByteArray put = e.put;
            while (lo > 0 && put.back() == byteAt(lo - 1)) {
                put = put.right(1) + put.chopped(1);
                --lo;
            }
            put = e.put;
            while (hi < original.size() && put.front() == byteAt(hi)) {
                put = put.mid(1) + put.left(1);
                ++hi;
            }
            touches = std::max(lo, block.at + 1) <= std::min(hi, end - 1);
        } else {
            touches = e.at < end && e.at + e.cut > block.at;
        }
        if (touches) {
            return false;
        }
    }
    return true;
}

// The record blocks of a document (identifier and payload by type), as a reading found them.
using Records = std::map<std::pair<QByteArray, int64_t>, QByteArray>;

Records recordsOf(BlockDocument& doc)
{
    Records records;
    for (const char* type : {"TIME", "TMR_", "JOB_", "NOTE"}) {
        if (const BlockTablePtr table = doc.TableOf(type)) {
            table->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& b) {
                records[{type, id}] = QByteArray(reinterpret_cast<const char*>(b->Data->data()),
                                                 static_cast<qsizetype>(b->Data->Size()));
            });
        }
    }
    return records;
}

QString damageMessage(int64_t lost, const QString& copy)
{
    return QStringLiteral("The data file was damaged: %1 bytes of it could not be read. "
                          "Everything else was kept, and a copy of the whole file was saved "
                          "as %2.")
        .arg(lost)
        .arg(copy);
}

class RepairTest : public DataFileTest
{
protected:
    RepairTest() : DataFileTest(memoryFolderTemplate()) {}

    // A data file of `entries` entries of four jobs with a note, every `deleteEvery`-th entry
    // deleted (0: none).
    QByteArray build(int entries, int jobCount, int deleteEvery)
    {
        auto doc = open();
        std::vector<HVNJobPtr> jobs;
        for (int j = 0; j < jobCount; ++j) {
            jobs.push_back(storedJob(*doc, QStringLiteral("Job %1").arg(j)));
        }
        if (jobCount > 1) {
            auto note = doc->NewNote();
            note->Text = QStringLiteral("Fence posts, second field");
            EXPECT_TRUE(note->DoCommit());
        }
        for (int e = 0; e < entries; ++e) {
            auto entry =
                storedEntry(*doc, jobs[e % jobCount]->ID(), Date(2024, 1 + e % 12, 1 + e % 28, 8),
                            Date(2024, 1 + e % 12, 1 + e % 28, 9 + e % 7), 20 + e);
            if (deleteEvery > 0 && e % deleteEvery == deleteEvery - 1) {
                EXPECT_TRUE(entry->Delete());
            }
        }
        doc->Close();
        return bytes();
    }

    QStringList copies() const
    {
        return QDir(dir.path()).entryList({"~*"}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    void removeCopies() const
    {
        for (const QString& copy : copies()) {
            QFile::remove(dir.path() + "/" + copy);
        }
    }
    QString copyPath() const { return FolderItem(dir.path() + "/~Hourvane Data").NativePath(); }

    HVNDocumentPtr readOnly()
    {
        auto doc = std::make_shared<HVNDocument>();
        doc->setReadOnly(true);
        EXPECT_TRUE(doc->Open(file()));
        return doc;
    }
};

// The records of the clean file whose bytes the edits left whole.
Records wholeRecords(const QByteArray& original, const std::vector<Edit>& edits)
{
    Records records;
    for (const Stored& b : blocksOf(original)) {
        if (b.type != "FREE" && b.type != "ExSt" && leftWhole(b, edits, original)) {
            records[{b.type, b.id}] = original.mid(qsizetype(b.at + 8), qsizetype(b.length - 8));
        }
    }
    return records;
}

// The records of `expected` that `found` lacks or holds with other bytes.
std::vector<std::string> missingFrom(const Records& found, const Records& expected)
{
    std::vector<std::string> missing;
    for (const auto& [key, payload] : expected) {
        const auto it = found.find(key);
        if (it == found.end() || it->second != payload) {
            missing.push_back(key.first.toStdString() + " " + std::to_string(key.second));
        }
    }
    return missing;
}

// Whether the file holds, after the record's own bytes, another block of its type and
// identifier with other bytes.
bool takenLater(const QByteArray& file, const std::pair<QByteArray, int64_t>& key,
                const QByteArray& payload)
{
    QByteArray head = lengthWordOf(int32_t(payload.size() + 8)) + key.first;
    head += payload.left(4);
    const qsizetype own = file.indexOf(head + payload.mid(4));
    for (qsizetype at = file.indexOf(head, own + 1); own >= 0 && at >= 0;
         at = file.indexOf(head, at + 1)) {
        if (file.mid(at + 8, payload.size()) != payload) {
            return true;
        }
    }
    return false;
}

std::string describe(const std::vector<Edit>& edits)
{
    std::string text;
    for (const Edit& e : edits) {
        text += "[at " + std::to_string(e.at) + ", " + std::to_string(e.cut) + " bytes cut, " +
                e.put.toHex().toStdString() + " put] ";
    }
    return text;
}

} // namespace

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
        std::vector<int64_t> read = doc->TableOf("TIME")->blocks.Keys();
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, c.kept);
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
        // A write now finds nothing to repair.
        auto writer = open();
        storedEntry(*writer, 1000, Date(2025, 2, 3, 8), Date(2025, 2, 3, 9));
        writer->Close();
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(copies(), QStringList{"~Hourvane Data"});
    }
}

TEST_F(RepairTest, EveryWholeBlockOutlivesRandomDamage)
{
    const QByteArray original = build(300, 4, 37);
    const std::vector<Stored> blocks = blocksOf(original);
    ASSERT_GT(blocks.size(), 300u);
    // HOURVANE_REPAIR_VARIANTS and HOURVANE_REPAIR_SEED make a longer or another run. With the
    // sanitizers, which make each variant several times slower, the first hundred.
#ifdef HOURVANE_SANITIZED
    const int defaultCount = 100;
#else
    const int defaultCount = 300;
#endif
    const int variantCount = qEnvironmentVariableIntValue("HOURVANE_REPAIR_VARIANTS") > 0
                                 ? qEnvironmentVariableIntValue("HOURVANE_REPAIR_VARIANTS")
                                 : defaultCount;
    std::mt19937 random(qEnvironmentVariableIsSet("HOURVANE_REPAIR_SEED")
                            ? uint32_t(qEnvironmentVariableIntValue("HOURVANE_REPAIR_SEED"))
                            : 20261213u);
    const auto below = [&](int64_t n) {
        return std::uniform_int_distribution<int64_t>(0, n - 1)(random);
    };
    const auto noise = [&](int64_t n) {
        QByteArray bytes;
        for (int64_t i = 0; i < n; ++i) {
            bytes.append(char(below(256)));
        }
        return bytes;
    };
    const auto someBlock = [&] { return blocks[size_t(below(int64_t(blocks.size())))]; };

    // One damage of each shape, somewhere in the file.
    enum Shape { Stray, CutByte, Touching, Burst, FlippedLength, Shapes };
    const auto damageOf = [&](Shape shape) -> std::vector<Edit> {
        const Stored b = someBlock();
        switch (shape) {
        case Stray:
            return {{b.at, 0, noise(1 + below(12))}};
        case CutByte:
            return {{b.at + below(b.length), 1, {}}};
        case Touching: {
            // Stray bytes before a block whose own prefix, or the next block's, is damaged.
            const int64_t damagedAt = below(2) ? b.at : b.at + b.length;
            std::vector<Edit> edits{{b.at, 0, noise(1 + below(8))}};
            if (damagedAt < original.size()) {
                edits.push_back({damagedAt + 4, 4, QByteArray(1, '\x01') + noise(3)});
            }
            return edits;
        }
        case Burst: {
            const int64_t at = b.at + below(b.length);
            const int64_t length = std::min<int64_t>(1 + below(300), original.size() - at);
            return {{at, length, noise(length)}};
        }
        case FlippedLength: {
            const int64_t bit = below(32);
            QByteArray word = original.mid(qsizetype(b.at + bit / 8), 1);
            word[0] = char(word[0] ^ (1 << (bit % 8)));
            return {{b.at + bit / 8, 1, word}};
        }
        case Shapes:
            break;
        }
        return {};
    };

    int variants = 0;
    int64_t keptBlocks = 0;
    int taken = 0;
    for (int v = 0; v < variantCount; ++v) {
        // Most variants hold one damage; some hold two or three far apart.
        std::vector<Edit> edits;
        const int count = v % 5 == 4 ? 2 + int(below(2)) : 1;
        for (int d = 0; d < count; ++d) {
            std::vector<Edit> more = damageOf(Shape(v % Shapes));
            const bool apart = std::all_of(more.begin(), more.end(), [&](const Edit& m) {
                return std::all_of(edits.begin(), edits.end(), [&](const Edit& e) {
                    return m.at + m.cut + 600 < e.at || e.at + e.cut + 600 < m.at;
                });
            });
            if (apart) {
                edits.insert(edits.end(), more.begin(), more.end());
            }
        }
        const QByteArray damaged = edited(original, edits);
        if (damaged == original) {
            continue;
        }
        ++variants;
        SCOPED_TRACE(testing::Message() << "variant " << v);
        removeCopies();
        Records whole = wholeRecords(original, edits);
        // Damage that gives a block the identifier of a whole record after it takes that
        // record's place, as a later copy of a record does: no reading can tell them apart.
        for (auto it = whole.begin(); it != whole.end();) {
            if (takenLater(damaged, it->first, it->second)) {
                ++taken;
                it = whole.erase(it);
            } else {
                ++it;
            }
        }

        messages.texts.clear();
        auto doc = openWith(damaged);
        ASSERT_TRUE(opened);
        // Damage can leave a block whose type is other text, which is read as a block of a type
        // this program does not know, and kept, with a notice at each opening.
        const QStringList unknownData = messages.texts.filter(QRegularExpression("^Unknown data"));
        messages.texts.clear();
        ASSERT_TRUE(doc->RepairDamage());
        EXPECT_LE(messages.texts.size(), 1);
        doc->Close();
        if (!messages.texts.isEmpty()) {
            EXPECT_EQ(testfile::read(copyPath()), damaged);
        }

        // An independent reading finds no damage and every whole block, byte for byte.
        messages.texts.clear();
        auto again = readOnly();
        EXPECT_EQ(again->damageOffset(), -1);
        const Records found = recordsOf(*again);
        again->Close();
        const std::vector<std::string> missing = missingFrom(found, whole);
        EXPECT_TRUE(missing.empty()) << describe(edits) << " lost " << missing.size() << ", first "
                                     << (missing.empty() ? "" : missing.front());
        keptBlocks += int64_t(whole.size());
        EXPECT_EQ(messages.texts, unknownData) << describe(edits);
        EXPECT_LE(copies().size(), 1);
    }
    std::cout << "[ repair   ] " << variants << " damaged files, " << keptBlocks
              << " whole records kept, " << taken << " taken over by a damaged block\n";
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

        // Deleted, it stays deleted: the earlier copy does not come back.
        messages.texts.clear();
        auto doc = openWith(bytes);
        ASSERT_TRUE(doc->FindBlock(c.type, c.id)->Delete());
        doc->Close();
        auto fresh = readOnly();
        EXPECT_EQ(fresh->FindBlock(c.type, c.id), nullptr);
        EXPECT_EQ(fresh->damageOffset(), -1);
        EXPECT_EQ(recordsOf(*fresh).size(), size_t(2 + 1 + 6 - 1));
        fresh->Close();
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}
