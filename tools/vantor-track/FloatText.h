#pragma once
// Floats as text, exactly as std::to_chars(first, last, value) writes them: the shortest digits
// that read back to the same float (the nearest such digits when there are several), in fixed
// notation when that is not longer than scientific, and "inf", "-inf", "nan", "-nan" otherwise.
// The standard library's version is several times slower, and the tool writes ten per node.
#include <string>

namespace vantor::tool {

// The text is at most 15 characters ("-1.17549435e-38"), but WriteFloat may use the room after it.
inline constexpr int kFloatTextCapacity = 24;

// Writes the text at out, using at most kFloatTextCapacity characters, and returns its end.
// The float is taken by reference: on 32-bit x86 no bit pattern passes through an x87 register.
char* WriteFloat(char* out, const float& value);

std::string FloatText(const float& value);

} // namespace vantor::tool
