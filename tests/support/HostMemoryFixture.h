#pragma once
// Host memory for tests: the range 0x400000-0xC00000 at its real addresses, zeroed for each test.
#include "host/HostMemory.h"

#include <gtest/gtest.h>

namespace vantor::test {

inline constexpr HostAddr kHostMemoryBegin = 0x401000;
inline constexpr HostAddr kHostMemoryEnd = 0xB80000;

// Maps (once per process) and zeroes the host range. Returns false if it cannot be had.
bool ResetHostMemory();

class HostMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ResetHostMemory()) << "host address range unavailable"; }
};

} // namespace vantor::test
