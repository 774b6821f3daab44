#pragma once
// The host's address range at its real addresses, for tests and benchmarks.
#include "base/HostMemory.h"

namespace vantor::test {

inline constexpr HostAddr kHostMemoryBegin = 0x401000;
inline constexpr HostAddr kHostMemoryEnd = 0xB80000;

// Maps (once per process) and zeroes the host range. Returns false if it cannot be had.
bool ResetHostMemory();

// While it lives, the pages of [begin, end) in the host range cannot be read, as memory the
// game gave back can not.
class UnreadableHostPages {
public:
    UnreadableHostPages(HostAddr begin, HostAddr end);
    ~UnreadableHostPages();
    UnreadableHostPages(const UnreadableHostPages&) = delete;
    UnreadableHostPages& operator=(const UnreadableHostPages&) = delete;
    bool made() const { return made_; }

private:
    HostAddr begin_, end_;
    bool made_;
};

} // namespace vantor::test
