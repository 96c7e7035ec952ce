// Reads a data file through a fresh document and prints its time entries and its running
// timer, one a line, for the scripts that drive the installed program:
//
//     entry <id> <start> <end> <job>
//     timer <id> <start> <end> <job>
//
// with the moments as "YYYY-MM-DD hh:mm:ss", entries in the order of the file's table. Exit
// code 1 when the file cannot be opened (the reason goes to standard error).
#include "documents/HVNDocument.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void print(const char* kind, const HVNTimeCard& card)
{
    std::printf("%s %lld %s %s %lld\n", kind, static_cast<long long>(card.ID()),
                qPrintable(card.StartTime.SQLDateTime()), qPrintable(card.EndTime.SQLDateTime()),
                static_cast<long long>(card.Job));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: list_entries FILE\n");
        return 2;
    }
    auto doc = std::make_shared<HVNDocument>();
    // Only reads, while the program holds the file's lock: no lock, nothing written.
    doc->setReadOnly(true);
    if (!doc->Open(FolderItem(QString::fromLocal8Bit(argv[1])))) {
        return 1;
    }
    if (const BlockTablePtr table = doc->TableOf(QStringLiteral("TIME"))) {
        table->blocks.ForEach([](const int64_t&, const HVNBlockPtr& block) {
            if (const auto card = std::dynamic_pointer_cast<HVNTimeCard>(block)) {
                print("entry", *card);
            }
        });
    }
    if (const HVNTimerBlockPtr timer = doc->GetTCTimer()) {
        print("timer", *timer);
    }
    doc->Close();
    return 0;
}
