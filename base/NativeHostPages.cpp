// The page check of the native build: tests and benchmarks, whose host range is mapped by the
// test support and may be made unreadable there.
#include "base/HostMemory.h"
#include "base/HostPages.h"

#if !defined(_WIN32)

#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vantor {

namespace {

// The kernel copies from the page into the pipe, and says EFAULT where a read would fault. Raw
// system calls: a sanitizer's wrapper would look at the bytes itself first.
struct ProbePipe {
    int fds[2] = {-1, -1};
    ProbePipe() {
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            fds[0] = fds[1] = -1;
    }
};

} // namespace

// Page by page: the kernel says whether a read would fault, not how far the mapping reaches.
std::uint64_t HostReadableEnd(HostAddr page) {
    static const ProbePipe probe;
    if (probe.fds[1] < 0)
        return page;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const long wrote = syscall(SYS_write, probe.fds[1], HostPtr(page), 1);
        if (wrote == 1) {
            char byte;
            syscall(SYS_read, probe.fds[0], &byte, 1);
            return std::uint64_t{page} + kHostPageSize;
        }
        if (errno != EINTR && errno != EAGAIN)
            return page; // EFAULT: the page cannot be read
        // Full of other threads' probes: empty it and ask again.
        char drain[256];
        while (syscall(SYS_read, probe.fds[0], drain, sizeof drain) > 0) {
        }
    }
    return page;
}

} // namespace vantor

#endif
