#pragma once

// What the tests of the repair of damaged data files share: a clean file's blocks, damage made
// to it as edits, which records the damage left whole, and the records a reading found.

#include "support/DataFileTest.h"

#include <QDir>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace repairtest {

using namespace testfile;

inline QByteArray lengthWordOf(int32_t length)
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
inline std::vector<Stored> blocksOf(const QByteArray& bytes)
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
inline QByteArray edited(const QByteArray& original, std::vector<Edit> edits)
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
inline bool leftWhole(const Stored& block, const std::vector<Edit>& edits,
                      const QByteArray& original)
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

inline Records recordsOf(BlockDocument& doc)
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

// The identifiers of the entries a reading found, in order.
inline std::vector<int64_t> entryIds(BlockDocument& doc)
{
    std::vector<int64_t> ids = doc.TableOf("TIME")->blocks.Keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline QString damageMessage(int64_t lost, const QString& copy)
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

    // A write to the repaired file finds nothing to repair: no message, and no second copy.
    void expectAWriteFindsNothingToRepair()
    {
        auto writer = open();
        storedEntry(*writer, 1000, Date(2025, 2, 4, 8), Date(2025, 2, 4, 9));
        writer->Close();
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(copies(), QStringList{"~Hourvane Data"});
    }

    HVNDocumentPtr readOnly()
    {
        auto doc = std::make_shared<HVNDocument>();
        doc->setReadOnly(true);
        EXPECT_TRUE(doc->Open(file()));
        return doc;
    }
};

// The records of the clean file whose bytes the edits left whole.
inline Records wholeRecords(const QByteArray& original, const std::vector<Edit>& edits)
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
inline std::vector<std::string> missingFrom(const Records& found, const Records& expected)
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
inline bool takenLater(const QByteArray& file, const std::pair<QByteArray, int64_t>& key,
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

inline std::string describe(const std::vector<Edit>& edits)
{
    std::string text;
    for (const Edit& e : edits) {
        text += "[at " + std::to_string(e.at) + ", " + std::to_string(e.cut) + " bytes cut, " +
                e.put.toHex().toStdString() + " put] ";
    }
    return text;
}

} // namespace repairtest
