// Fails each call of the file layer in turn (open, read, write, sync, truncate, close, rename),
// one per run, while the program creates its data file, commits, deletes, rescues a damaged
// file and writes a whole file: after every failure the file opens with every record that was
// acknowledged, and nothing answered true for a write that did not reach the disk.
#include "platform/FileFaults.h"
#include "platform/SafeFile.h"
#include "support/DataFileTest.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>

using namespace testfile;

namespace {

struct Variant
{
    int error;
    bool partialWrite;
};
// A failing disk, and a full one whose failing write puts half its bytes first.
const Variant kVariants[] = {{EIO, false}, {ENOSPC, true}};

class FaultInjectionTest : public DataFileTest
{
protected:
    FaultInjectionTest() : DataFileTest(memoryFolderTemplate()) {}

    ~FaultInjectionTest() override { std::cout << "[ injected ] " << injected << " failures\n"; }

    // Runs `attempt` once for each file call it makes, failing that call; `check` then judges
    // what the attempt answered and what the disk holds. The last run fails nothing.
    void walkEveryCall(const std::function<void()>& prepare, const std::function<void()>& attempt,
                       const std::function<void()>& check)
    {
        for (const Variant& variant : kVariants) {
            for (int64_t call = 1;; ++call) {
                SCOPED_TRACE(testing::Message() << "call " << call << ", errno " << variant.error
                                                << (variant.partialWrite ? ", half written" : ""));
                clearFolder();
                prepare();
                bool triggered = false;
                {
                    FileFaults::Scope fault({.failAt = call,
                                             .error = variant.error,
                                             .partialWrite = variant.partialWrite,
                                             .only = {}});
                    attempt();
                    triggered = FileFaults::Triggered();
                }
                injected += triggered ? 1 : 0;
                check();
                if (!triggered || HasFailure()) {
                    break;
                }
            }
        }
    }

    void clearFolder()
    {
        const QStringList entries =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : entries) {
            QFile::remove(dir.path() + "/" + name);
        }
        messages.texts.clear();
    }

    QStringList files() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The entries the file holds, by identifier, with their rates, read as a second program
    // reads them (without the lock, writing nothing). The file must read without damage
    // unless `damageAllowed`.
    std::map<int64_t, double> entriesOnDisk(bool damageAllowed = false)
    {
        auto reader = std::make_shared<HVNDocument>();
        reader->setReadOnly(true);
        std::map<int64_t, double> found;
        if (!reader->Open(file())) {
            ADD_FAILURE() << "the file does not open";
            return found;
        }
        if (!damageAllowed) {
            EXPECT_EQ(reader->damageOffset(), -1);
        }
        if (const BlockTablePtr table = reader->TableOf("TIME")) {
            table->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& block) {
                found[id] = std::static_pointer_cast<HVNTimeCard>(block)->Rate;
            });
        }
        return found;
    }

    // A data file with three entries (rates 1, 2 and 3) and a job.
    QByteArray baseFile()
    {
        auto doc = open();
        for (int rate = 1; rate <= 3; ++rate) {
            storedEntry(*doc, 1000, Date(2024, 3, rate, 9), Date(2024, 3, rate, 17), rate);
        }
        storedJob(*doc, "Garden");
        doc->Close();
        const QByteArray base = bytes();
        clearFolder();
        return base;
    }

    int injected = 0;
};

const std::map<int64_t, double> kBaseEntries = {{1000, 1}, {1001, 2}, {1002, 3}};

} // namespace

TEST_F(FaultInjectionTest, FirstRunCreation)
{
    bool created = false;
    bool openedFirst = false;
    walkEveryCall([] {},
                  [&] {
                      // As the application does it: create, drop that document, open afresh.
                      created = std::make_shared<HVNDocument>()->Create(file());
                      openedFirst = created && std::make_shared<HVNDocument>()->Open(file());
                  },
                  [&] {
                      const QByteArray onDisk = bytes();
                      if (created) {
                          EXPECT_EQ(onDisk.left(264), header());
                      }
                      if (openedFirst) {
                          EXPECT_EQ(onDisk.size(), 784);
                          EXPECT_EQ(typeAt(onDisk, 264), "ExSt");
                      }
                      // Either no file, or a whole header: never an empty or half file, never
                      // a temporary or lock file left behind.
                      EXPECT_TRUE(files().isEmpty() || files() == QStringList{"Hourvane Data"});
                      if (file().Exists()) {
                          EXPECT_GE(onDisk.size(), 264);
                          entriesOnDisk();
                      }
                      // And the next start goes through.
                      messages.texts.clear();
                      auto next = open();
                      EXPECT_EQ(bytes().size(), 784);
                      next->Close();
                  });
}

TEST_F(FaultInjectionTest, CommitOfANewEntryAndOfAChangedOne)
{
    const QByteArray base = baseFile();
    HVNDocumentPtr doc;
    HVNTimeCardPtr entry;
    bool answered = false;
    for (const bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite ? "changed entry" : "new entry");
        walkEveryCall(
            [&] {
                doc = openWith(base);
                entry = rewrite ? doc->GetTimeCard(1001) : doc->NewTimeCard();
                entry->Rate = 99;
            },
            [&] { answered = entry->DoCommit(); },
            [&] {
                std::map<int64_t, double> expected = kBaseEntries;
                std::map<int64_t, double> disk = entriesOnDisk();
                const int64_t id = entry->ID();
                if (!answered) {
                    // The disk may hold the write or not; nothing else.
                    EXPECT_TRUE(entry->isChanged() || !rewrite);
                    if (disk.count(id) && disk[id] == 99) {
                        expected[id] = 99;
                    }
                } else {
                    expected[id] = 99;
                }
                EXPECT_EQ(disk, expected);
                // The document goes on: the same commit goes through, unless writing stopped.
                if (!answered) {
                    messages.texts.clear();
                    const bool stopped = doc->hasStoppedWriting();
                    EXPECT_EQ(entry->DoCommit(), !stopped);
                    if (!stopped) {
                        expected[id] = 99;
                        EXPECT_EQ(entriesOnDisk(), expected);
                    }
                }
                doc->Close();
            });
    }
}

TEST_F(FaultInjectionTest, DeletionAloneAndInAWriteGroup)
{
    const QByteArray base = baseFile();
    HVNDocumentPtr doc;
    bool answered = false;
    for (const bool grouped : {false, true}) {
        // A write group answers for all its writes at its end, as the job deletion takes it.
        SCOPED_TRACE(grouped ? "two entries in a write group" : "one entry");
        const std::vector<int64_t> ids =
            grouped ? std::vector<int64_t>{1000, 1001} : std::vector<int64_t>{1001};
        walkEveryCall([&] { doc = openWith(base); },
                      [&] {
                          if (!grouped) {
                              answered = doc->GetTimeCard(1001)->Delete();
                              return;
                          }
                          BlockDocument::WriteGroup group(*doc);
                          answered = std::all_of(ids.begin(), ids.end(), [&](int64_t id) {
                              return doc->GetTimeCard(id)->Delete();
                          });
                          answered = group.End() && answered;
                      },
                      [&] {
                          std::map<int64_t, double> expected = kBaseEntries;
                          std::map<int64_t, double> disk = entriesOnDisk();
                          for (const int64_t id : ids) {
                              if (answered || !disk.count(id)) {
                                  expected.erase(id);
                              }
                          }
                          EXPECT_EQ(disk, expected);
                          if (!answered && !grouped) {
                              EXPECT_TRUE(doc->GetTimeCard(1001)); // still there to delete again
                          }
                          doc->Close();
                      });
    }
}

TEST_F(FaultInjectionTest, RescueOfADamagedFile)
{
    // The second entry's length word is damaged, and the file ends in half a block.
    QByteArray damaged = baseFile();
    const int second = 784 + 72;
    ASSERT_EQ(typeAt(damaged, second), "TIME");
    damaged[second + 2] = '\x7f';
    damaged += QByteArray::fromHex("00000048544900");
    HVNDocumentPtr doc;
    HVNTimeCardPtr entry;
    std::map<int64_t, double> kept;
    bool answered = false;
    walkEveryCall(
        [&] {
            doc = openWith(damaged);
            ASSERT_NE(doc->damageOffset(), -1);
            kept.clear();
            doc->TableOf("TIME")->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& b) {
                kept[id] = std::static_pointer_cast<HVNTimeCard>(b)->Rate;
            });
            entry = doc->NewTimeCard();
            entry->Rate = 99;
        },
        [&] { answered = entry->DoCommit(); },
        [&] {
            // Every entry the reader kept is still there, and the new one when acknowledged.
            // A failure half-way through the rescue may also leave a damaged entry readable
            // again, as it was before the damage.
            std::map<int64_t, double> disk = entriesOnDisk(true);
            for (const auto& [id, rate] : kept) {
                EXPECT_EQ(disk.count(id) ? disk[id] : -1, rate) << id;
            }
            if (answered) {
                EXPECT_EQ(disk.count(entry->ID()) ? disk[entry->ID()] : -1, 99);
            }
            for (const auto& [id, rate] : disk) {
                if (!kept.count(id) && !(answered && id == entry->ID())) {
                    EXPECT_FALSE(answered) << id;
                    EXPECT_TRUE(rate == 99 ||
                                (kBaseEntries.count(id) && kBaseEntries.at(id) == rate))
                        << id;
                }
            }
            // At most one copy, and only a whole one.
            const QStringList copies = files().filter(QRegularExpression("^~"));
            EXPECT_LE(copies.size(), 1);
            for (const QString& copy : copies) {
                EXPECT_EQ(read(dir.path() + "/" + copy), damaged);
            }
            if (!answered && !doc->hasStoppedWriting()) {
                EXPECT_TRUE(entry->DoCommit());
                EXPECT_EQ(files().filter(QRegularExpression("^~")).size(), 1);
                std::map<int64_t, double> expected = kept;
                expected[entry->ID()] = 99;
                EXPECT_EQ(entriesOnDisk(), expected); // the file reads cleanly now
            }
            doc->Close();
        });
}

TEST_F(FaultInjectionTest, WholeFileWrite)
{
    // How the export writes its file.
    const QString target = dir.path() + "/Report.txt";
    const QByteArray before = "the report of last week\n";
    const QByteArray after = QByteArray("date\thours\tpay\n").repeated(200);
    bool answered = false;
    walkEveryCall([&] { write(target, before); },
                  [&] { answered = SafeFile::Write(FolderItem(target), after); },
                  [&] {
                      const QByteArray onDisk = read(target);
                      if (answered) {
                          EXPECT_EQ(onDisk, after);
                      } else {
                          EXPECT_TRUE(onDisk == before || onDisk == after);
                      }
                      EXPECT_EQ(files(), QStringList{"Report.txt"}); // no temporary file
                  });
}
