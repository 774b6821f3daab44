/*
 * Checks three things about host values: how scenario numbers are parsed, which values each host
 * type can hold, and how references reach host memory through the fixture. A reference is a type
 * and an address built from a base, bracketed 32-bit pointer reads and signed offsets. The tests
 * first write pointer chains with HostWrite, then parse references that follow them. The last test
 * fixes the bounds of host memory and checks that each error names the address where a read or
 * write would have gone.
 */
#include "standin/scenario/HostValue.h"

#include "base/HostMemory.h"
#include "tests/support/HostMemoryFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor::standin {
namespace {

// Hex takes a 0x or 0X prefix, and exponents, a leading sign and a leading dot are accepted.
// Infinities, NaN, a bare prefix, repeated signs or dots, trailing text and a value past a
// double's range (1e999) are refused.
TEST(ScenarioNumbers, AcceptsIntegersHexAndDecimalsOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"42", true, 42},    {"-3.5", true, -3.5}, {"0x1F", true, 31},  {"0XEB", true, 235},
        {"1e3", true, 1000}, {".5", true, 0.5},    {"+2", true, 2},     {"", false, 0},
        {"0x", false, 0},    {"inf", false, 0},    {"nan", false, 0},   {"-inf", false, 0},
        {"1.2.3", false, 0}, {"--1", false, 0},    {"12abc", false, 0}, {"1e999", false, 0},
        {"0x1G", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = ParseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // Checking v as well keeps a wrongly refused text from dereferencing an empty optional;
        // the has_value check above already reports that case.
        if (v && c.ok) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
    }
}

// Integer types take only whole numbers inside their range, so I32 refuses 1.5 while F32 takes it.
// F32 refuses 1e39 because it is above the largest float, about 3.4e38.
TEST(ScenarioNumbers, TypesTakeOnlyWhatFits) {
    EXPECT_TRUE(FitsType(HostType::U8, 255));
    EXPECT_FALSE(FitsType(HostType::U8, -1));
    EXPECT_TRUE(FitsType(HostType::I8, -128));
    EXPECT_FALSE(FitsType(HostType::I16, 32768));
    EXPECT_TRUE(FitsType(HostType::U32, 4294967295.0));
    EXPECT_FALSE(FitsType(HostType::I32, 1.5));
    EXPECT_TRUE(FitsType(HostType::F32, 1.5));
    EXPECT_FALSE(FitsType(HostType::F32, 1e39));
}

class HostValueTest : public test::HostMemoryTest {};

// A chain as the game keeps it: a pointer at 0xB42E94 to an object whose word at 0x3C points to
// the paint target.
TEST_F(HostValueTest, AddressesFollowHostPointers) {
    HostWrite<std::uint32_t>(0xB42E94, 0x900000);
    HostWrite<std::uint32_t>(0x900000 + 0x3C, 0x910000);
    HostWrite(0x910000 + 760, 0.25f);

    // Each bracket reads a 32-bit pointer. [0xB42E94] gives 0x900000, plus 0x3C is 0x90003C, whose
    // word 0x910000 plus 760 is where the 0.25 lies.
    const std::optional<HostValueRef> ref = ParseHostValue("f32:[[0xB42E94]+0x3C]+760");
    ASSERT_TRUE(ref);
    double v = 0;
    std::string error;
    ASSERT_TRUE(ReadHostValue(*ref, v, error)) << error;
    EXPECT_EQ(v, 0.25);

    // Written through the same chain; a signed value read back as unsigned keeps its bits.
    ASSERT_TRUE(WriteHostValue(*ParseHostValue("i8:[0xB42E94]+1"), -1, error)) << error;
    // Writing -1 as i8 stored 0xFF at 0x900001, which reads back as 255 through u8.
    ASSERT_TRUE(ReadHostValue(*ParseHostValue("u8:0x900001"), v, error)) << error;
    EXPECT_EQ(v, 255);
    // 0x900002-2 is 0x900000. That halfword holds 0x00 and then 0xFF, so read little-endian it is
    // 0xFF00, which is -256 as i16.
    ASSERT_TRUE(ReadHostValue(*ParseHostValue("i16:0x900002-2"), v, error)) << error;
    EXPECT_EQ(v, -256);
}

TEST_F(HostValueTest, NothingOutsideHostMemoryIsTouched) {
    // With the pointer null, [0xB42E94]+0x3C resolves to 0x3C, so both the plain offset and the
    // pointer read there fall outside host memory.
    HostWrite<std::uint32_t>(0xB42E94, 0); // a null car pointer
    struct Case {
        const char* ref;
        const char* why;
    } cases[] = {
        {"u32:[0xB42E94]+0x3C", "address 0x3C lies outside host memory"},
        {"u32:[[0xB42E94]+0x3C]", "pointer read at 0x3C lies outside host memory"},
        {"u32:0xB7FFFD", "address 0xB7FFFD lies outside host memory"}, // 3 bytes left
        {"u8:0x400FFF", "address 0x400FFF lies outside host memory"},
        {"u8:0x401000-2", "address 0x400FFE"},
    };
    // Every reference parses; only using it fails, and the error names the resolved address, such
    // as 0x400FFE for 0x401000-2.
    for (const Case& c : cases) {
        const std::optional<HostValueRef> ref = ParseHostValue(c.ref);
        ASSERT_TRUE(ref) << c.ref;
        double v = 0;
        std::string error;
        EXPECT_FALSE(ReadHostValue(*ref, v, error)) << c.ref;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.ref << ": " << error;
        EXPECT_FALSE(WriteHostValue(*ref, 1, error)) << c.ref;
    }
    // A u32 at 0xB7FFFC is the last one whose four bytes fit, so reads must end by 0xB80000.
    double v = 0;
    std::string error;
    EXPECT_TRUE(ReadHostValue(*ParseHostValue("u32:0xB7FFFC"), v, error)) << error;
}

} // namespace
} // namespace vantor::standin
