/*
 * Tests how the preferences document is found, created, read, repaired and refused across
 * simulated runs of the program. Each test points the application folder at a temporary folder,
 * then calls UserDefaults::UDGetPreferences. It checks three things: the file's bytes at fixed
 * offsets (a 264-byte header, then a 1032-byte "Pref" block whose first payload byte is the update
 * flag), the messages captured, and the exit codes the quit seam records. The document is kept for
 * the whole run, so ResetForNewRun must come before any read that should start from the file
 * again.
 */
#include "documents/HVNUserDefaultsBlock.h"
#include "documents/UserDefaults.h"
#include "platform/BrenvikKit.h"
#include "platform/SystemServices.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testfile;

namespace {

// The exact text shown when the file cannot be read, compared word for word with what is captured.
const QString kUnreadable =
    "The preferences file could not be read.  It has been deleted and a new one will be "
    "created in it's place on next launch.";

// Each test is a fresh run of the program with a portable data folder beside it, so the
// preferences live in <temp>/Brenvik Mobile Data/Preferences.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With this folder present, the preferences go beneath it and not into the user's
        // configuration folder.
        QDir().mkpath(dir.path() + "/Brenvik Mobile Data");
        BrenvikKit::setApplicationFolder(FolderItem(dir.path()));
        // Drops any document kept from an earlier run, so the first UDGetPreferences of the test
        // reads the file.
        UserDefaults::ResetForNewRun();
    }
    void TearDown() override
    {
        // Reset before the folder is cleared, so no document kept here outlives the temporary
        // folder.
        UserDefaults::ResetForNewRun();
        BrenvikKit::setApplicationFolder(FolderItem());
    }

    QString path() const
    {
        return dir.path() + "/Brenvik Mobile Data/Preferences/Hourvane Preferences";
    }
    QByteArray bytes() const { return read(path()); }
    // A 1024-byte payload with the update flag first; in the file it takes 1032 bytes with its
    // length and type, as the first test checks.
    static QByteArray pref(char checkForUpdate)
    {
        QByteArray p = zeros(1024);
        p[0] = checkForUpdate;
        return block("Pref", p);
    }
    void writePreferences(const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path()).path());
        write(path(), content);
    }

    QTemporaryDir dir;
    MessageCapture messages;
    std::vector<int> quits;
    // Replaces quitting with a record of each exit code, so a run that ends leaves the test
    // process running.
    ScopedSeam<Quit::Service> quit{[this](int code) { quits.push_back(code); }};
};

} // namespace

TEST_F(PreferencesTest, FirstRunCreatesTheFileAndTheFirstReadStoresTheDefault)
{
    EXPECT_EQ(UserDefaults::UDPreferencesFile().NativePath(), FolderItem(path()).NativePath());
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    // Creating the file writes only the header; the block comes with the first read of the
    // preference.
    EXPECT_EQ(bytes(), header());
    EXPECT_EQ(UserDefaults::UDGetPreferences(), prefs); // the same document all run
    ASSERT_TRUE(prefs->myHeader());
    EXPECT_EQ(prefs->myHeader()->Version(), 1.3);

    bool written = false;
    // With no block yet, the default true is returned and stored, and `written` tells whether the
    // store succeeded.
    EXPECT_TRUE(prefs->CheckForUpdate(&written));
    EXPECT_TRUE(written);
    const QByteArray file = bytes();
    // 264 header bytes plus one 1032-byte block: length word at 264, type at 268, flag at 272,
    // 1023 zero bytes after it.
    ASSERT_EQ(file.size(), 1296);
    EXPECT_EQ(int32At(file, 264), 1032);
    EXPECT_EQ(typeAt(file, 264), "Pref");
    EXPECT_EQ(file.at(272), 1);
    EXPECT_EQ(file.mid(273), zeros(1023));
    // The second read finds the block and writes it back at 264, leaving every byte as it was.
    EXPECT_TRUE(prefs->CheckForUpdate()); // rewritten in place
    EXPECT_EQ(bytes(), file);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(quits.empty());
}

TEST_F(PreferencesTest, ThePreferenceSurvivesANewRun)
{
    ASSERT_TRUE(UserDefaults::UDGetPreferences()->setCheckForUpdate(false));
    EXPECT_EQ(bytes().size(), 1296);
    EXPECT_EQ(bytes().at(272), 0);

    // Simulates a new launch, so the value must come from the file written by the setter.
    UserDefaults::ResetForNewRun();
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_FALSE(prefs->CheckForUpdate());
    EXPECT_EQ(bytes().size(), 1296);
    EXPECT_EQ(bytes().at(272), 0);
}

TEST_F(PreferencesTest, WhatTheFileHoldsIsRead)
{
    const struct
    {
        const char* what;
        QByteArray content;
        bool expected;
        // The header is 264 bytes, a Pref block 1032 and the 512-byte settings block 520, so 1296
        // and 784 are the later blocks' starts.
        int readAt; // where the block that is read and rewritten lies
    } cases[] = {
        {"stored false", header() + pref(0), false, 264},
        {"two blocks: the later wins", header() + pref(0) + pref(1), true, 264 + 1032},
        {"a settings block is read as plain bytes", header() + block("ExSt", zeros(512)) + pref(0),
         false, 264 + 520},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh document, or the one read from the previous case's file would be
        // returned.
        UserDefaults::ResetForNewRun();
        writePreferences(c.content);
        auto prefs = UserDefaults::UDGetPreferences();
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->CheckForUpdate(), c.expected);
        EXPECT_EQ(bytes(), c.content); // rewritten in place, unchanged
        EXPECT_EQ(prefs->FindBlock("Pref", 1000)->Pointer, c.readAt);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PreferencesTest, UnreadableFileIsDeletedReportedAndEndsTheRun)
{
    const struct
    {
        const char* what;
        QByteArray content;
        QStringList messages;
    } cases[] = {
        {"stored version 100", header(100) + pref(1), {kUnreadable}},
        {"not a block file", "junk", {"Not a valid file.  Header too small.", kUnreadable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefaults::ResetForNewRun();
        messages.texts.clear();
        quits.clear();
        writePreferences(c.content);
        // A file the program cannot read yields no document; it is deleted, reported and the run
        // ends with code 0.
        EXPECT_EQ(UserDefaults::UDGetPreferences(), nullptr);
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(quits, std::vector<int>{0});
        // The run is ending: nothing may use the preferences, and nothing is made again.
        EXPECT_EQ(UserDefaults::UDGetPreferences(), nullptr);
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(quits.size(), 1u);

        // The next run starts with a new file.
        UserDefaults::ResetForNewRun();
        auto prefs = UserDefaults::UDGetPreferences();
        ASSERT_TRUE(prefs);
        EXPECT_TRUE(prefs->CheckForUpdate());
        EXPECT_EQ(bytes().size(), 1296);
    }
}

TEST_F(PreferencesTest, SomethingThatIsNotAFileIsNamedAndLeftAlone)
{
    const struct
    {
        const char* what;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a folder", [](const QString& p) { QDir().mkpath(p + "/inside"); }},
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefaults::ResetForNewRun();
        messages.texts.clear();
        quits.clear();
        // Clears what the previous case left at the path, a folder or a FIFO, before making this
        // case's.
        QDir(path()).removeRecursively();
        QFile::remove(path());
        QDir().mkpath(QFileInfo(path()).path());
        c.make(path());
        // Nothing waits on the FIFO, nothing claims the folder was deleted.
        EXPECT_EQ(UserDefaults::UDGetPreferences(), nullptr);
        EXPECT_EQ(messages.texts,
                  QStringList{"The preferences file " + FolderItem(path()).NativePath() +
                              " is not a file, so it cannot be read. Move it out of the way and "
                              "start Hourvane again."});
        EXPECT_EQ(quits, std::vector<int>{0});
        // The thing at the path is kept; only the message asks the user to move it.
        EXPECT_TRUE(QFileInfo::exists(path()));
    }
}

TEST_F(PreferencesTest, AnEmptyFileIsMadeAnew)
{
    // An empty file is treated as no file: it is made again with the default, without any message.
    writePreferences(QByteArray()); // a first run killed before its file was whole
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->CheckForUpdate());
    EXPECT_EQ(bytes().size(), 1296);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(quits.empty());
}

TEST_F(PreferencesTest, DamageIsReportedAsThePreferencesFilesOwn)
{
    // Four stray bytes between the header and the block; the message counts them as the 4 bytes
    // that could not be read.
    const QByteArray damaged = header() + QByteArray::fromHex("0000ffff") + pref(0);
    writePreferences(damaged);
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_FALSE(prefs->CheckForUpdate());
    // The copy of the damaged file lies beside it, its name prefixed with a tilde.
    const QString copy =
        FolderItem(QFileInfo(path()).path() + "/~Hourvane Preferences").NativePath();
    EXPECT_EQ(messages.texts,
              QStringList{"The preferences file was damaged: 4 bytes of it could not be read. "
                          "Everything else was kept, and a copy of the whole file was saved as " +
                          copy + "."});
    EXPECT_EQ(read(copy), damaged);

    // Read again, it holds the preference and nothing damaged.
    messages.texts.clear();
    UserDefaults::ResetForNewRun();
    prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_FALSE(prefs->CheckForUpdate());
    // The repair rewrote the file, so a new read finds no damage (-1) and gives no message.
    EXPECT_EQ(prefs->damageOffset(), -1);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PreferencesTest, UnknownBlocksAreReportedButDoNotStopTheRead)
{
    // A block of an unknown type before the Pref block is reported, and the Pref block after it is
    // still read.
    writePreferences(header() + block("WHAT", zeros(4)) + pref(0));
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    EXPECT_FALSE(prefs->CheckForUpdate());
    EXPECT_EQ(messages.texts, QStringList{"Unknown data was found in the document " +
                                          FolderItem(path()).NativePath()});
    EXPECT_TRUE(quits.empty());
}

TEST_F(PreferencesTest, MissingFolderIsMadeInTheSystemsPreferencesFolder)
{
    // Without a portable data folder the file goes to the user's configuration folder, which
    // need not exist yet.
    QDir(dir.path() + "/Brenvik Mobile Data").removeRecursively();
    // The data folder beside the program is gone, so a portable folder found elsewhere would still
    // be used and the test could not reach the configuration folder.
    if (!BrenvikKit::PortableDataFolder().isNull()) {
        GTEST_SKIP() << "this machine has a portable data folder on its desktop";
    }
    // The variable is restored right after the call and before any assertion, so a failure cannot
    // leave it changed for later tests.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = dir.path() + "/config/deeper";
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    auto prefs = UserDefaults::UDGetPreferences();
    if (oldConfig.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    ASSERT_TRUE(prefs);
    // Here the file lies directly in the configuration folder, without the Preferences subfolder.
    EXPECT_EQ(read(config + "/Hourvane Preferences"), header());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PreferencesTest, FailedWritesAreReported)
{
    auto prefs = UserDefaults::UDGetPreferences();
    ASSERT_TRUE(prefs);
    const QString failure = "Couldn't write to file " + FolderItem(path()).NativePath();
    {
        // Files are held to the header's 264 bytes, so each write of the 1032-byte block fails.
        FileSizeLimit limit(264);
        bool written = true;
        EXPECT_TRUE(prefs->CheckForUpdate(&written));
        EXPECT_FALSE(written);
        EXPECT_FALSE(prefs->setCheckForUpdate(false));
    }
    // One message for each failed write: the default's store and the setter.
    EXPECT_EQ(messages.texts, QStringList({failure, failure}));
    EXPECT_EQ(bytes(), header());
    // After the failed writes, the document holds no block of the preference.
    EXPECT_EQ(prefs->FindBlock("Pref", 1000), nullptr);
    EXPECT_TRUE(quits.empty());
}
