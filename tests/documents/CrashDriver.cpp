// crash_driver FILE SEED: works on a data file as the application does, for ever, until it is
// killed: opens it (creating it when it is missing or empty), then commits new entries,
// changes and deletes entries at random (now and then a few in one write group, as a job's
// deletion does), closes it and opens it again. Before each change it prints what it is about
// to do ("W id rate" or "D id", one line for each entry of a group), and "A" once the change is
// acknowledged; "O" once the file is open. The crash test kills it at random moments and checks
// the file against what was acknowledged. A failure that no kill caused ends it with exit
// code 3 to 5.
#include "documents/HVNDocument.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

void say(const char* format, long long a = 0, long long b = 0)
{
    std::printf(format, a, b);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("Usage: crash_driver FILE SEED\n", stderr);
        return 2;
    }
    MessageBox::setHandler(
        [](const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); });
    const FolderItem file(QString::fromLocal8Bit(argv[1]));
    std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    for (;;) {
        if (!file.Exists() || (file.isFile() && file.Length() == 0)) {
            if (!std::make_shared<HVNDocument>()->Create(file)) {
                return 3;
            }
        }
        auto doc = std::make_shared<HVNDocument>();
        if (!doc->Open(file)) {
            return 4;
        }
        std::vector<HVNTimeCardPtr> entries;
        if (const BlockTablePtr table = doc->TableOf(QStringLiteral("TIME"))) {
            table->blocks.ForEach([&](const int64_t&, const HVNBlockPtr& block) {
                entries.push_back(std::static_pointer_cast<HVNTimeCard>(block));
            });
        }
        say("O\n");
        for (int step = 0; step < 40; ++step) {
            const int choice = static_cast<int>(random() % 10);
            const long long rate = static_cast<long long>(random() % 1000000) + 1;
            if (choice < 5 || entries.empty()) {
                auto entry = doc->NewTimeCard();
                entry->Rate = static_cast<double>(rate);
                say("W %lld %lld\n", entry->ID(), rate);
                if (!entry->DoCommit()) {
                    return 5;
                }
                entries.push_back(entry);
                say("A\n");
            } else if (choice < 8) {
                const HVNTimeCardPtr& entry = entries[random() % entries.size()];
                entry->Rate = static_cast<double>(rate);
                say("W %lld %lld\n", entry->ID(), rate);
                if (!entry->DoCommit()) {
                    return 5;
                }
                say("A\n");
            } else if (choice < 9) {
                const size_t which = random() % entries.size();
                say("D %lld\n", entries[which]->ID());
                if (!entries[which]->Delete()) {
                    return 5;
                }
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(which));
                say("A\n");
            } else {
                BlockDocument::WriteGroup group(*doc);
                for (size_t n = std::min<size_t>(entries.size(), 1 + random() % 4); n > 0; --n) {
                    say("D %lld\n", entries.back()->ID());
                    if (!entries.back()->Delete()) {
                        return 5;
                    }
                    entries.pop_back();
                }
                if (!group.End()) {
                    return 5;
                }
                say("A\n");
            }
        }
        doc->Close();
        say("C\n");
    }
}
