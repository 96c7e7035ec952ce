#include "TestDocument.h"
#include "support/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace testfile;

namespace {

QByteArray record(int32_t id)
{
    return block("RECD", idPayload(id, 16));
}

QByteArray lengthWord(int32_t length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<int32_t>(length, reinterpret_cast<uchar*>(bytes.data()));
    return bytes;
}

struct Damage
{
    const char* what;
    QByteArray tail;
};

const Damage kDamages[] = {
    {"length word of 8", lengthWord(8) + "RECD" + record(1009)},
    {"length word of 4", lengthWord(4) + "RECD" + zeros(40)},
    {"length word of 0", lengthWord(0) + "RECD"},
    {"negative length word", lengthWord(-24) + "RECD" + zeros(16)},
    {"huge length word", lengthWord(0x7fffffff) + "RECD" + zeros(16)},
    {"block running past the end", record(1002).left(20)},
    {"file ends inside a length word", QByteArray::fromHex("0000")},
    {"file ends inside a type", lengthWord(24) + "RE"},
};

const QByteArray kGood = header() + record(1000) + record(1001);

class DamagedFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name = "Hourvane Data") const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
    MessageCapture messages;
};

} // namespace

TEST_F(DamagedFileTest, ReaderKeepsEveryBlockBeforeTheDamageAndWritesNothing)
{
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        const QByteArray bytes = kGood + d.tail;
        write(path(), bytes);
        auto doc = TestDocument::New();
        ASSERT_TRUE(doc->Open(FolderItem(path())));
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(doc->TableOf("RECD")->blocks.Keys(), (std::vector<int64_t>{1000, 1001}));
        EXPECT_EQ(doc->damageOffset(), kGood.size());
        EXPECT_TRUE(doc->Close());
        EXPECT_EQ(read(path()), bytes);
    }
}

TEST_F(DamagedFileTest, FirstWriteSavesACopyCutsTheFileAndTellsTheUserOnce)
{
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        QFile::remove(path("~Hourvane Data"));
        messages.texts.clear();
        const QByteArray bytes = kGood + d.tail;
        write(path(), bytes);
        auto doc = TestDocument::New();
        ASSERT_TRUE(doc->Open(FolderItem(path())));

        auto r = newRecord(doc);
        ASSERT_TRUE(r->DoCommit());
        ASSERT_TRUE(newRecord(doc)->DoCommit());
        const QString copy = FolderItem(path("~Hourvane Data")).NativePath();
        EXPECT_EQ(messages.texts,
                  QStringList{"The data file was damaged. Its readable part was kept, and a copy "
                              "of the whole file was saved as " +
                              copy + "."});
        EXPECT_EQ(read(copy), bytes);
        EXPECT_EQ(r->Pointer, kGood.size());
        EXPECT_EQ(read(path()).size(), kGood.size() + 2 * 24);
        doc->Close();

        // The file now reads to its end.
        messages.texts.clear();
        auto again = TestDocument::New();
        ASSERT_TRUE(again->Open(FolderItem(path())));
        EXPECT_EQ(again->damageOffset(), -1);
        EXPECT_EQ(again->TableOf("RECD")->blocks.Count(), 4u);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

TEST_F(DamagedFileTest, CopyNeverOverwritesAnEarlierCopy)
{
    write(path("~Hourvane Data"), "first copy");
    write(path("~Hourvane Data 2"), "second copy");
    write(path(), kGood + kDamages[0].tail);
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Open(FolderItem(path())));
    ASSERT_TRUE(newRecord(doc)->DoCommit());
    EXPECT_EQ(read(path("~Hourvane Data")), "first copy");
    EXPECT_EQ(read(path("~Hourvane Data 2")), "second copy");
    EXPECT_EQ(read(path("~Hourvane Data 3")), kGood + kDamages[0].tail);
}

TEST_F(DamagedFileTest, NoCopyNoCut)
{
    const QByteArray bytes = kGood + kDamages[5].tail;
    write(path(), bytes);
    auto doc = TestDocument::New();
    ASSERT_TRUE(doc->Open(FolderItem(path())));
    auto r = newRecord(doc);
    {
        struct rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old;
        limit.rlim_cur = 50; // the copy cannot be written
        setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_FALSE(r->DoCommit());
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(messages.texts,
              QStringList{"Couldn't write to file " + FolderItem(path()).NativePath()});
    EXPECT_EQ(read(path()), bytes);
    EXPECT_FALSE(QFile::exists(path("~Hourvane Data")));
    EXPECT_EQ(doc->FindBlock("RECD", r->ID()), nullptr);
    ASSERT_TRUE(r->DoCommit()); // and once there is room, the rescue goes through
    EXPECT_EQ(read(path("~Hourvane Data")), bytes);
}
