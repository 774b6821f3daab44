// The host's on/off bytes as the tweaks read and write them: the game may hold any non-zero
// value for on, and the tool writes only 1 or 0.
#include "tweaks/GameTweaks.h"
#include "base/HostMemory.h"
#include "tests/support/HostMemoryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantor {
namespace {

struct HostFlagCase {
    const char* name;
    HostAddr byte;
    bool (*read)();
    void (*write)(bool on);
};

class HostFlag : public test::HostMemoryTest, public ::testing::WithParamInterface<HostFlagCase> {};

TEST_P(HostFlag, AnyNonZeroByteIsOnAndWritesAreZeroOrOne) {
    const HostFlagCase& flag = GetParam();
    for (const std::uint8_t start : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{0x80}}) {
        HostWrite<std::uint8_t>(flag.byte, start);
        EXPECT_TRUE(flag.read()) << int(start);
        flag.write(false);
        EXPECT_EQ(HostRead<std::uint8_t>(flag.byte), 0) << int(start);
        EXPECT_FALSE(flag.read());
        flag.write(true);
        EXPECT_EQ(HostRead<std::uint8_t>(flag.byte), 1) << int(start);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tweaks, HostFlag,
    ::testing::Values(HostFlagCase{"DrawHud", host::kDrawHud, DrawHud, SetDrawHud},
                      HostFlagCase{"ForceRain", host::kForceRain, ForceRain, SetForceRain}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
