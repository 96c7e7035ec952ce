// make-bench-data FILE ENTRIES: writes the benchmarks' realistic data file with that many time
// entries, 50 jobs and a note for every tenth entry, for bench/compare-open.sh.
#include "BenchData.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    bool isNumber = false;
    const int entries = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&isNumber) : 0;
    if (!isNumber || entries < 0) {
        std::fputs("Usage: make-bench-data FILE ENTRIES\n", stderr);
        return 2;
    }
    const qint64 size =
        writeBenchDataFile(QString::fromLocal8Bit(argv[1]), entries, 50, (entries + 9) / 10);
    if (size < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(size));
    return 0;
}
