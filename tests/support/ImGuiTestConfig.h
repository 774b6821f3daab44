#pragma once
// Dear ImGui's configuration for the test programs: the item hooks the overlay test driver records
// widgets through, failed Dear ImGui assertions (unbalanced pushes and pops, a missing End)
// reported as test failures instead of being compiled out, and vector arithmetic for the tests.

#define IMGUI_ENABLE_TEST_ENGINE
#define IMGUI_DEFINE_MATH_OPERATORS

namespace vantor::test {
void ImGuiAssertFailed(const char* expression, const char* file, int line);
}
#define IM_ASSERT(_EXPR)                                                                           \
    ((_EXPR) ? (void)0 : vantor::test::ImGuiAssertFailed(#_EXPR, __FILE__, __LINE__))
