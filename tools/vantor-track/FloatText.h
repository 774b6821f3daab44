#pragma once
// Floats as text: the shortest digits that read back to the same float, in fixed notation when
// that is not longer than scientific ("inf", "-inf", "nan" and "-nan" for the others). This is
// exactly the text std::to_chars(float) writes, which scripts and the JSON round trip rely on,
// at a fraction of its cost.
#include <string>

namespace vantor::tool {

// The longest text has 15 characters ("-1.00000075e-36"); the rest is scratch for word-sized
// writes.
inline constexpr int kFloatTextCapacity = 24;

// Writes the text at out and returns its end. It may use all kFloatTextCapacity characters at
// out as scratch. The float is taken by reference: on 32-bit x86 no bit pattern passes through
// an x87 register.
char* WriteFloat(char* out, const float& value);

inline std::string FloatText(const float& value) {
    char text[kFloatTextCapacity];
    return std::string(text, WriteFloat(text, value));
}

} // namespace vantor::tool
