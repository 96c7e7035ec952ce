// Kills a program that commits records (crash_driver) with SIGKILL at random moments, over and
// over on one data file: after every kill the file opens undamaged, with every change that was
// acknowledged before the kill; only the change under way at the kill may be there or not.
// CRASH_RUNS sets the number of kills (30 by default).
#include "support/DataFileTest.h"

#include <QDir>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What the driver said it was about to do.
struct Change
{
    bool deletion = false;
    int64_t id = 0;
    double rate = 0;
};

class CrashTest : public DataFileTest
{
protected:
    CrashTest() : DataFileTest(testfile::memoryFolderTemplate()) {}

    // Starts the driver, kills it once `lifetime` has passed and answers what it printed.
    QByteArray runAndKill(std::chrono::milliseconds lifetime, unsigned seed)
    {
        int out[2];
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const QByteArray target = QFile::encodeName(path());
        const QByteArray seedText = QByteArray::number(seed);
        char* const args[] = {const_cast<char*>(HOURVANE_CRASH_DRIVER),
                              const_cast<char*>(target.constData()),
                              const_cast<char*>(seedText.constData()), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, HOURVANE_CRASH_DRIVER, &actions, nullptr, args, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);

        QByteArray said;
        const auto deadline = std::chrono::steady_clock::now() + lifetime;
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd wait = {out[0], POLLIN, 0};
            if (::poll(&wait, 1, static_cast<int>(left.count())) > 0) {
                const ssize_t n = ::read(out[0], buffer, sizeof buffer);
                if (n <= 0) {
                    break; // the driver ended by itself: it failed
                }
                said.append(buffer, n);
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the driver ended with " << WEXITSTATUS(status);
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, n);
        }
        ::close(out[0]);
        return said;
    }

    // Applies what the driver acknowledged to `model`; answers the change under way: one
    // write, one deletion or the deletions of a write group, any of which may have reached the
    // file at the kill.
    static std::vector<Change> apply(const QByteArray& said, std::map<int64_t, double>& model)
    {
        std::vector<Change> pending;
        for (const QByteArray& line : said.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words[0] == "W" && words.size() == 3) {
                pending.push_back(Change{false, words[1].toLongLong(), words[2].toDouble()});
            } else if (words[0] == "D" && words.size() == 2) {
                pending.push_back(Change{true, words[1].toLongLong(), 0});
            } else if (words[0] == "A") {
                for (const Change& change : pending) {
                    if (change.deletion) {
                        model.erase(change.id);
                    } else {
                        model[change.id] = change.rate;
                    }
                }
                pending.clear();
            }
        }
        return pending;
    }
};

} // namespace

TEST_F(CrashTest, EveryAcknowledgedCommitSurvivesAKill)
{
    const int runs =
        qEnvironmentVariableIsSet("CRASH_RUNS") ? qEnvironmentVariableIntValue("CRASH_RUNS") : 30;
    QRandomGenerator random(QRandomGenerator::global()->generate());
    std::map<int64_t, double> model;
    int acknowledged = 0;
    for (int run = 0; run < runs; ++run) {
        // Now and then from nothing, so that kills also fall into the first run's creation.
        if (run % 10 == 0) {
            QFile::remove(path());
            model.clear();
        }
        const auto lifetime = std::chrono::milliseconds(random.bounded(5, 120));
        const unsigned seed = random.generate();
        SCOPED_TRACE(testing::Message() << "run " << run << ", killed after " << lifetime.count()
                                        << " ms, seed " << seed);
        const QByteArray said = runAndKill(lifetime, seed);
        acknowledged += static_cast<int>(said.count("A\n"));
        const std::vector<Change> pending = apply(said, model);

        // A kill never leaves an empty or damaged file; an unfinished creation leaves none.
        if (!file().Exists()) {
            ASSERT_TRUE(model.empty());
            continue;
        }
        auto doc = std::make_shared<HVNDocument>();
        doc->setReadOnly(true);
        ASSERT_TRUE(doc->Open(file()));
        EXPECT_EQ(doc->damageOffset(), -1);
        std::map<int64_t, double> disk;
        if (const BlockTablePtr table = doc->TableOf("TIME")) {
            table->blocks.ForEach([&](const int64_t& id, const HVNBlockPtr& block) {
                disk[id] = std::static_pointer_cast<HVNTimeCard>(block)->Rate;
            });
        }
        doc->Close();
        // Each part of the change under way may have reached the file or not; nothing else
        // differs.
        for (const Change& change : pending) {
            const auto found = disk.find(change.id);
            if (change.deletion && found == disk.end()) {
                model.erase(change.id);
            } else if (!change.deletion && found != disk.end() && found->second == change.rate) {
                model[change.id] = change.rate;
            }
        }
        EXPECT_EQ(disk, model);
        if (HasFailure()) {
            break;
        }
    }
    // No rescue copy was ever needed: a kill never damages the file.
    EXPECT_TRUE(QDir(dir.path()).entryList({"~*"}, QDir::Files).isEmpty());
    std::cout << "[ kills    ] " << runs << " kills, " << acknowledged << " acknowledged changes, "
              << model.size() << " entries at the end\n";
}
