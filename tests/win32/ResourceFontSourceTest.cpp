// The overlay's font faces as the DLL reads them: raw data resources of a module (here the test
// program, which is linked with the same resource script).
#include "overlay/win32/ResourceFontSource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace vantor {
namespace {

TEST(ResourceFontSource, ReadsEachFaceFromTheModuleAndNothingForAnUnknownId) {
    ResourceFontSource source(GetModuleHandleW(nullptr));
    struct Case {
        int resource;
        const char* signature; // TrueType outlines, or OpenType with CFF outlines
    };
    for (const Case c :
         {Case{kBodyFaceResource, "\x00\x01\x00\x00"}, Case{kTitleFaceResource, "OTTO"}}) {
        SCOPED_TRACE(c.resource);
        const FontBytes face = source.font(c.resource);
        ASSERT_NE(face.data, nullptr);
        ASSERT_GT(face.size, 4u);
        EXPECT_EQ(std::memcmp(face.data, c.signature, 4), 0);
    }
    const FontBytes missing = source.font(999);
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_EQ(missing.size, 0u);
}

} // namespace
} // namespace vantor
