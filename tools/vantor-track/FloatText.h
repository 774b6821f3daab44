#pragma once
// Floats as text: the shortest digits that read back to the same float, in fixed notation when
// that is not longer than scientific ("inf", "-inf", "nan" and "-nan" for the others).
#include <charconv>
#include <string>

namespace vantor::tool {

inline constexpr int kFloatTextCapacity = 16; // "-1.17549435e-38" and a terminator

// Writes the text at out (at most kFloatTextCapacity characters) and returns its end. The float
// is taken by reference: on 32-bit x86 no bit pattern passes through an x87 register.
inline char* WriteFloat(char* out, const float& value) {
    return std::to_chars(out, out + kFloatTextCapacity, value).ptr;
}

inline std::string FloatText(const float& value) {
    char text[kFloatTextCapacity];
    return std::string(text, WriteFloat(text, value));
}

} // namespace vantor::tool
