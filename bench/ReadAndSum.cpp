// read-and-sum FILE: the floor of opening a data file, as a process. Reads the whole file into
// memory in one go and sums its bytes, with nothing but the C++ library; bench/compare-open.sh
// runs it beside hourvane-totals on the same file.
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: read-and-sum FILE\n", stderr);
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            std::perror(argv[1]);
            return 1;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    uint64_t sum = 0;
    for (unsigned char c : bytes) {
        sum += c;
    }
    std::printf("%zu bytes, sum %llu\n", bytes.size(), static_cast<unsigned long long>(sum));
    return 0;
}
