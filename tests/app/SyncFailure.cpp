// Loaded into the installed program with LD_PRELOAD by the scripts that drive it: while the
// file named by HOURVANE_TEST_SYNC_FAILS exists, every push of a file to the disk (fdatasync,
// fsync) fails with EIO, as a failing disk's does.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool failing()
{
    const char* trigger = std::getenv("HOURVANE_TEST_SYNC_FAILS");
    return trigger && ::access(trigger, F_OK) == 0;
}

// The call `name` of the C library, or a failure while the trigger file exists.
int pushOrFail(const char* name, int fd)
{
    if (failing()) {
        errno = EIO;
        return -1;
    }
    return reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, name))(fd);
}

} // namespace

extern "C" int fdatasync(int fd)
{
    return pushOrFail("fdatasync", fd);
}

extern "C" int fsync(int fd)
{
    return pushOrFail("fsync", fd);
}
