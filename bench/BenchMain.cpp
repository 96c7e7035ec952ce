// The main of every benchmark program: a warm heap and no message boxes.
#include "platform/MessageBox.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

int main(int argc, char** argv)
{
    // Freed memory stays in the heap, so that every benchmark runs on a warm heap: otherwise
    // a benchmark that frees its memory in one go (an opened document) hands it back to the
    // system and pays for faulting it in again on every iteration, while one that leaves holes
    // behind does not, and the figures cannot be compared.
    //
    // HOURVANE_BENCH_HEAP=cold sets the opposite: large blocks come straight from the system
    // and go back to it when freed, and the heap's free top is handed back at once, as a
    // program that has just started meets it.
    const char* heap = std::getenv("HOURVANE_BENCH_HEAP");
    if (heap && std::strcmp(heap, "cold") == 0) {
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 0);
    } else {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    MessageBox::setHandler([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
