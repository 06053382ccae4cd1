// Preloaded (LD_PRELOAD) into the command-line tool by the process tests: it
// slows every rename down, so that a kill lands inside a set of renames
// often, can make one rename of a store file fail as a busy file would, and
// can slow the opening of store files, so that a reader's opening of the
// seven files overlaps a writer's renames.
//   MORROWLEAF_SLOW_RENAME_MS=N     each rename waits N milliseconds first
//   MORROWLEAF_FAIL_RENAME=K        the K-th rename onto a ".dat" file fails with EBUSY
//   MORROWLEAF_RENAME_NOTIFY_FD=FD  a byte is written to FD as each rename begins
//   MORROWLEAF_SLOW_OPEN_MS=N       each opening of a ".dat" file waits N milliseconds first
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isStoreFile(const char* path)
{
    const size_t length = std::strlen(path);
    return length >= 4 && std::strcmp(path + length - 4, ".dat") == 0;
}

void slowOpen(const char* path)
{
    if (const char* ms = std::getenv("MORROWLEAF_SLOW_OPEN_MS"); ms && isStoreFile(path))
        ::usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
}

// What every rename does first: tell, wait, and fail when it is the one to
// fail. False when it fails (errno set).
bool beforeRename(const char* to)
{
    static int storeRenames = 0;
    if (const char* fd = std::getenv("MORROWLEAF_RENAME_NOTIFY_FD"))
        (void)::write(std::atoi(fd), "r", 1);
    if (const char* ms = std::getenv("MORROWLEAF_SLOW_RENAME_MS"))
        ::usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
    if (isStoreFile(to)) {
        ++storeRenames;
        if (const char* k = std::getenv("MORROWLEAF_FAIL_RENAME"); k && std::atoi(k) == storeRenames) {
            errno = EBUSY;
            return false;
        }
    }
    return true;
}

} // namespace

// A single file is replaced by rename(), files of a journal by renameat()
// relative to the data directory.
extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return beforeRename(to) ? real(from, to) : -1;
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    using Rename = int (*)(int, const char*, int, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat"));
    return beforeRename(to) ? real(fromDir, from, toDir, to) : -1;
}

namespace {

// Passes one open call on to the C library's own symbol `name`, slowed first
// when the path is a store file. The mode argument is there only when the
// call may create the file.
int slowedOpen(const char* name, const char* path, int flags, va_list args)
{
    using Open = int (*)(const char*, int, ...);
    const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = creates ? va_arg(args, mode_t) : 0;
    slowOpen(path);
    return real(path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = slowedOpen("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = slowedOpen("open64", path, flags, args);
    va_end(args);
    return fd;
}
