// Flips every single bit of every block's length word and type in a data file of 200 entries:
// each flip may cost the block it touched, never another; and the first write after it leaves
// a file that reads cleanly with every block that was kept.
#include "support/DataFileTest.h"

#include <QDir>
#include <cstring>
#include <iostream>
#include <map>

using namespace testfile;

namespace {

// A block of the file as first written: where it stands and what it holds.
struct Stored
{
    QString type;
    int64_t id;
    QByteArray payload;
};

class BitFlipTest : public DataFileTest
{
protected:
    BitFlipTest() : DataFileTest(memoryFolderTemplate()) {}

    // The data file: jobs, notes, 200 entries, a few of them deleted (free space) and the
    // timer's entry.
    QByteArray build()
    {
        auto doc = open();
        std::vector<HVNJobPtr> jobs;
        for (int j = 0; j < 4; ++j) {
            jobs.push_back(storedJob(*doc, QStringLiteral("Job %1").arg(j)));
        }
        auto note = doc->NewNote();
        note->Text = QStringLiteral("Carried the ladder back");
        EXPECT_TRUE(note->DoCommit());
        for (int e = 0; e < 200; ++e) {
            auto entry = storedEntry(*doc, jobs[e % 4]->ID(), Date(2024, 1 + e % 12, 1 + e % 28, 8),
                                     Date(2024, 1 + e % 12, 1 + e % 28, 8 + e % 9), 10 + e);
            if (e % 50 == 7) {
                EXPECT_TRUE(entry->Delete());
            }
        }
        EXPECT_TRUE(doc->NewTCTimer()->DoCommit());
        doc->Close();
        return bytes();
    }

    // Every block of the document that holds a record, by offset.
    static std::map<int64_t, Stored> recordsOf(BlockDocument& doc)
    {
        std::map<int64_t, Stored> found;
        for (const QString& type : doc.TableTypes()) {
            if (type == "FREE") {
                continue; // free space holds nothing to lose
            }
            doc.TableOf(type)->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& b) {
                found[b->Pointer] = {type, id,
                                     QByteArray(reinterpret_cast<const char*>(b->Data->data()),
                                                static_cast<qsizetype>(b->Data->Size()))};
            });
        }
        return found;
    }

    std::shared_ptr<HVNDocument> readOnly()
    {
        auto doc = std::make_shared<HVNDocument>();
        doc->setReadOnly(true);
        EXPECT_TRUE(doc->Open(file()));
        return doc;
    }
};

} // namespace

TEST_F(BitFlipTest, AFlipCostsAtMostTheBlockItTouched)
{
    const QByteArray original = build();
    std::map<int64_t, Stored> all;
    {
        auto doc = readOnly();
        EXPECT_EQ(doc->damageOffset(), -1);
        all = recordsOf(*doc);
        // The settings block is held apart from the tables.
        const HVNBlockPtr settings = doc->ExpandedSettings;
        all[settings->Pointer] = {"ExSt", -1000, original.mid(settings->Pointer + 8, 512)};
    }
    ASSERT_GE(all.size(), 200u);

    // Where the blocks start, header excepted.
    std::vector<int64_t> starts;
    for (int64_t at = 264; at < original.size(); at += int32At(original, at)) {
        starts.push_back(at);
    }
    int flips = 0;
    int lostBlocks = 0;
    int rewritten = 0;
    for (size_t index = 0; index < starts.size(); ++index) {
        const int64_t start = starts[index];
        for (int bit = 0; bit < 64; ++bit) {
            // For one flip in each length word and type: the application's first write rescues
            // the file, and it reads cleanly afterwards with every block that was kept.
            const bool rewrite = bit % 32 == 5;
#ifdef HOURVANE_SANITIZED
            // Ten times slower with the sanitizers: a quarter of each block's bits, a
            // different quarter from one block to the next, and every rewrite.
            if (!rewrite && (bit + index) % 4 != 0) {
                continue;
            }
#endif
            SCOPED_TRACE(testing::Message() << "block at " << start << ", bit " << bit);
            QByteArray flipped = original;
            flipped[qsizetype(start + bit / 8)] =
                static_cast<char>(flipped[qsizetype(start + bit / 8)] ^ (1 << (bit % 8)));
            write(path(), flipped);
            messages.texts.clear();
            ++flips;

            auto doc = readOnly();
            for (const auto& [at, block] : all) {
                const HVNBlockPtr found = block.type == "ExSt"
                                              ? doc->ExpandedSettings
                                              : doc->FindBlock(block.type, block.id);
                const bool same = found && found->Pointer == at &&
                                  found->Data->Size() == block.payload.size() &&
                                  std::memcmp(found->Data->data(), block.payload.constData(),
                                              static_cast<size_t>(block.payload.size())) == 0;
                if (at == start) {
                    lostBlocks += same ? 0 : 1;
                    continue;
                }
                ASSERT_TRUE(same) << "lost the " << block.type.toStdString() << " " << block.id
                                  << " at " << at;
            }
            const std::map<int64_t, Stored> kept =
                rewrite ? recordsOf(*doc) : std::map<int64_t, Stored>();
            doc.reset();
            if (!rewrite) {
                continue;
            }
            ++rewritten;
            auto writer = std::make_shared<HVNDocument>();
            ASSERT_TRUE(writer->Open(file()));
            storedEntry(*writer, 1000, Date(2025, 1, 1, 8), Date(2025, 1, 1, 9), 1);
            writer->Close();
            auto after = readOnly();
            EXPECT_EQ(after->damageOffset(), -1);
            std::map<int64_t, Stored> now = recordsOf(*after);
            for (const auto& [at, block] : kept) {
                if (block.type == "ExSt") {
                    continue; // a lost settings block is made anew, elsewhere
                }
                ASSERT_TRUE(now.count(at) || block.type == "FREE");
                EXPECT_EQ(now[at].payload, block.payload);
            }
            after->Close();
            const QStringList entries = QDir(dir.path()).entryList({"~*"}, QDir::Files);
            for (const QString& copy : entries) {
                QFile::remove(dir.path() + "/" + copy);
            }
        }
    }
    std::cout << "[ flips    ] " << flips << " flips of " << starts.size() << " blocks, "
              << lostBlocks << " blocks lost, " << rewritten << " rewritten\n";
}

TEST_F(BitFlipTest, AFlippedHeaderIsRefusedAndLeftAsItWas)
{
    const QByteArray original = build();
    for (int bit = 0; bit < 64; ++bit) {
        SCOPED_TRACE(bit);
        QByteArray flipped = original;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        write(path(), flipped);
        auto doc = std::make_shared<HVNDocument>();
        EXPECT_FALSE(doc->Open(file()));
        doc.reset();
        EXPECT_EQ(bytes(), flipped);
    }
}
