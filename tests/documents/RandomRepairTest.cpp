// Seeded random damage to a data file of entries, jobs, notes, a running timer and free space:
// after the repair, every record whose bytes the damage left whole is read byte for byte (or,
// where damage gave a later block its identifier, is in the copy the user is told of), no
// deleted record comes back, the file reads cleanly, and the copy is the damaged file.
#include "RepairSupport.h"

#include <QRegularExpression>
#include <iostream>
#include <random>
#include <set>

using namespace repairtest;

namespace {

class RandomRepairTest : public RepairTest
{
protected:
    // 300 entries of four jobs, every 37th deleted; two notes and a fifth job, one of each
    // deleted, so that free space comes in the lengths of all three; and the running timer.
    QByteArray buildMixed()
    {
        auto doc = open();
        std::vector<HVNJobPtr> jobs;
        for (int j = 0; j < 5; ++j) {
            jobs.push_back(storedJob(*doc, QStringLiteral("Job %1").arg(j)));
        }
        for (const char* text : {"Fence posts, second field", "Gate hinges"}) {
            auto note = doc->NewNote();
            note->Text = QString::fromLatin1(text);
            EXPECT_TRUE(note->DoCommit());
            if (note->Text == QStringLiteral("Gate hinges")) {
                forget(note);
            }
        }
        forget(jobs.back());
        for (int e = 0; e < 300; ++e) {
            auto entry = storedEntry(*doc, jobs[e % 4]->ID(), Date(2024, 1 + e % 12, 1 + e % 28, 8),
                                     Date(2024, 1 + e % 12, 1 + e % 28, 9 + e % 7), 20 + e);
            if (e % 37 == 36) {
                forget(entry);
            }
        }
        EXPECT_TRUE(doc->NewTCTimer(Date(2024, 3, 15, 9), jobs[0]->ID())->DoCommit());
        doc->Close();
        return bytes();
    }

    // Deletes the record, keeping its payload to look for later.
    void forget(const HVNBlockPtr& record)
    {
        deleted.insert(QByteArray(reinterpret_cast<const char*>(record->Data->data()),
                                  static_cast<qsizetype>(record->Data->Size())));
        EXPECT_TRUE(record->Delete());
    }

    std::set<QByteArray> deleted;
};

// Whether no two edits touch: each takes its own bytes, with at least one byte between.
bool apart(const std::vector<Edit>& edits, const std::vector<Edit>& more, int64_t gap)
{
    return std::all_of(more.begin(), more.end(), [&](const Edit& m) {
        return std::all_of(edits.begin(), edits.end(), [&](const Edit& e) {
            return m.at + std::max<int64_t>(m.cut, 1) + gap <= e.at ||
                   e.at + std::max<int64_t>(e.cut, 1) + gap <= m.at;
        });
    });
}

} // namespace

TEST_F(RandomRepairTest, EveryWholeRecordOutlivesRandomDamage)
{
    const QByteArray original = buildMixed();
    const std::vector<Stored> blocks = blocksOf(original);
    ASSERT_GT(blocks.size(), 300u);
    ASSERT_EQ(deleted.size(), 10u);
    std::vector<size_t> freeBlocks;
    std::vector<size_t> records;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].type == "FREE") {
            freeBlocks.push_back(i);
        } else if (blocks[i].type != "ExSt") {
            records.push_back(i);
        }
    }
    // HOURVANE_REPAIR_VARIANTS and HOURVANE_REPAIR_SEED make a longer or another run. With the
    // sanitizers, which make each variant several times slower, fewer.
#ifdef HOURVANE_SANITIZED
    const int defaultCount = 1000;
#else
    const int defaultCount = 3000;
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
    const auto blockAt = [&](const std::vector<size_t>& among) {
        return blocks[among[size_t(below(int64_t(among.size())))]];
    };

    enum Shape {
        Stray,
        CutByte,
        Touching,
        Burst,
        FlippedLength,
        // A length word made to reach a later block's start, or the end of the file, with
        // other damage among the blocks it reaches over.
        ReachingLength,
        // Free space given the length of a block of another type.
        FreeResized,
        // A run of zeros over an identifier: mostly its low byte, which makes the identifier of
        // an entry from 1025 on that of entry 1024.
        ZeroedIdentifier,
        Shapes
    };
    const auto damageTo = [&](const Stored& b, Shape shape) -> std::vector<Edit> {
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
        case ReachingLength: {
            const auto index = size_t(std::find_if(blocks.begin(), blocks.end(),
                                                   [&](const Stored& s) { return s.at == b.at; }) -
                                      blocks.begin());
            const size_t reached = index + 2 + size_t(below(10));
            const int64_t end =
                reached < blocks.size() && below(4) ? blocks[reached].at : int64_t(original.size());
            return {{b.at, 4, lengthWordOf(int32_t(end - b.at))}};
        }
        case FreeResized: {
            const int32_t lengths[] = {72, 264, 288, 520};
            int32_t length = lengths[below(4)];
            while (length == b.length) {
                length = lengths[below(4)];
            }
            return {{b.at, 4, lengthWordOf(length)}};
        }
        case ZeroedIdentifier: {
            if (below(3)) {
                return {{b.at + 11, 1, QByteArray(1, '\0')}};
            }
            const int64_t from = below(4);
            const int64_t length = 1 + below(4 - from);
            return {{b.at + 8 + from, length, QByteArray(int(length), '\0')}};
        }
        case Shapes:
            break;
        }
        return {};
    };
    // Damage of a shape that keeps every byte where it was (so that a length word made to reach
    // a block still reaches it), inside the block.
    const auto inPlaceDamageTo = [&](const Stored& b) -> std::vector<Edit> {
        switch (below(5)) {
        case 0:
            return {{b.at + 4, 1, QByteArray(1, '\0')}}; // a type that is not text
        case 1:
            return damageTo(b, FlippedLength);
        case 2:
            return damageTo(b, ZeroedIdentifier);
        case 3: {
            const int64_t at = b.at + below(b.length);
            const int64_t length = 1 + below(b.at + b.length - at);
            return {{at, length, noise(length)}};
        }
        default:
            return damageTo(b, below(2) ? CutByte : Stray);
        }
    };

    int variants = 0;
    int64_t keptRecords = 0;
    int heldTwice = 0;
    for (int v = 0; v < variantCount; ++v) {
        const auto shape = Shape(v % Shapes);
        std::vector<Edit> edits;
        if (shape < ReachingLength) {
            // Most hold one damage; some hold two or three far apart.
            const int count = (v / Shapes) % 5 == 4 ? 2 + int(below(2)) : 1;
            for (int d = 0; d < count; ++d) {
                std::vector<Edit> more = damageTo(blockAt(records), shape);
                if (apart(edits, more, 600)) {
                    edits.insert(edits.end(), more.begin(), more.end());
                }
            }
        } else {
            // The new shapes always come with one or two more damages, of any shape, anywhere;
            // a reaching length word with one among the blocks it reaches over.
            const Stored host = shape == FreeResized                       ? blockAt(freeBlocks)
                                : shape == ReachingLength && below(3) == 0 ? blockAt(freeBlocks)
                                                                           : blockAt(records);
            edits = damageTo(host, shape);
            const int64_t reach = shape == ReachingLength
                                      ? int64_t(qFromBigEndian<int32_t>(edits[0].put.constData()))
                                      : 0;
            for (int attempt = 0; attempt < 20; ++attempt) {
                const Stored inside = blocks[size_t(below(int64_t(blocks.size())))];
                if (inside.at > host.at && inside.at + inside.length <= host.at + reach) {
                    std::vector<Edit> more = inPlaceDamageTo(inside);
                    if (apart(edits, more, 1)) {
                        edits.insert(edits.end(), more.begin(), more.end());
                        break;
                    }
                }
            }
            const int further = shape == ReachingLength ? int(below(2)) : 1 + int(below(2));
            for (int d = 0; d < further; ++d) {
                std::vector<Edit> more =
                    damageTo(blocks[size_t(below(int64_t(blocks.size())))], Shape(below(Shapes)));
                if (apart(edits, more, 1)) {
                    edits.insert(edits.end(), more.begin(), more.end());
                }
            }
        }
        const QByteArray damaged = edited(original, edits);
        if (damaged == original) {
            continue;
        }
        ++variants;
        SCOPED_TRACE(testing::Message() << "variant " << v << ": " << describe(edits));
        removeCopies();
        const Records whole = wholeRecords(original, edits);

        messages.texts.clear();
        auto doc = openWith(damaged);
        ASSERT_TRUE(opened);
        // Damage can leave a block whose type is other text, which is read as a block of a type
        // this program does not know, and kept, with a notice at each opening. The repair may
        // have been made at the opening already, when the document wrote a settings block.
        const QStringList unknownData = messages.texts.filter(QRegularExpression("^Unknown data"));
        ASSERT_TRUE(doc->RepairDamage());
        messages.texts.removeIf([&](const QString& text) { return unknownData.contains(text); });
        EXPECT_LE(messages.texts.size(), 1);
        const bool told = !messages.texts.isEmpty();
        doc->Close();
        if (told) {
            EXPECT_EQ(testfile::read(copyPath()), damaged);
        }

        // An independent reading finds no damage and every whole record, byte for byte; only
        // a record whose identifier damage gave to a later block may be missing, and then the
        // user was told, and the copy holds it.
        messages.texts.clear();
        auto again = readOnly();
        EXPECT_EQ(again->damageOffset(), -1);
        const Records found = recordsOf(*again);
        again->Close();
        std::vector<std::string> lost;
        for (const auto& [key, payload] : whole) {
            const auto it = found.find(key);
            if (it != found.end() && it->second == payload) {
                ++keptRecords;
            } else if (told && takenLater(damaged, key, payload)) {
                ++heldTwice;
            } else {
                lost.push_back(key.first.toStdString() + " " + std::to_string(key.second));
            }
        }
        EXPECT_TRUE(lost.empty()) << "lost " << lost.size() << ", first "
                                  << (lost.empty() ? "" : lost.front());
        for (const auto& [key, payload] : found) {
            EXPECT_EQ(deleted.count(payload), 0u)
                << "deleted " << key.first.toStdString() << " " << key.second << " read back";
        }
        EXPECT_EQ(messages.texts, unknownData);
        EXPECT_LE(copies().size(), 1);
    }
    std::cout << "[ repair   ] " << variants << " damaged files, " << keptRecords
              << " whole records kept, " << heldTwice
              << " held twice and given up to the copy with a message\n";
}
