#pragma once
// Host memory for tests: the host's range at its real addresses, zeroed for each test.
#include "tests/support/HostMemoryMap.h"

#include <gtest/gtest.h>

namespace vantor::test {

class HostMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ResetHostMemory()) << "host address range unavailable"; }
};

} // namespace vantor::test
