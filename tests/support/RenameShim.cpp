// Preloaded (LD_PRELOAD) into the command-line tool by the process tests: it
// slows every rename down, so that a kill lands inside a set of renames
// often, and can make one rename of a store file fail as a busy file would.
//   MORROWLEAF_SLOW_RENAME_MS=N   each rename waits N milliseconds first
//   MORROWLEAF_FAIL_RENAME=K      the K-th rename onto a ".dat" file fails with EBUSY
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static int storeRenames = 0;
    if (const char* ms = std::getenv("MORROWLEAF_SLOW_RENAME_MS"))
        ::usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
    const size_t length = std::strlen(to);
    if (length >= 4 && std::strcmp(to + length - 4, ".dat") == 0) {
        ++storeRenames;
        if (const char* k = std::getenv("MORROWLEAF_FAIL_RENAME"); k && std::atoi(k) == storeRenames) {
            errno = EBUSY;
            return -1;
        }
    }
    return real(from, to);
}
