// Dear ImGui's two text formatting functions, built into the library in place of its own (it is
// compiled with IMGUI_DISABLE_DEFAULT_FORMAT_FUNCTIONS). Every number field and colour edit of the
// overlay formats its value with a printf-style call every frame ("%.3f", "R:%0.3f"), and the C
// library's printf is slow at it, the DLL's (mingw-w64's own, for C99 output) most of all. A format
// of one fixed-point conversion with literal text around it is written by std::to_chars, which
// gives the correctly rounded digits printf gives; everything else, and a value that is not
// finite (whose spelling is the C library's), goes to vsnprintf as before.
#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// A format of literal text, one "%.Nf" (or "%f", "%0.Nf"; no width, no other flags) and literal
// text, with no other '%'.
struct FixedFormat {
    std::string_view before, after;
    int precision = 6;
};

bool ParseFixedFormat(const char* fmt, FixedFormat& out) {
    const char* percent = std::strchr(fmt, '%');
    if (!percent)
        return false;
    const char* p = percent + 1;
    if (*p == '0') // zero padding without a width pads nothing
        ++p;
    int precision = 6;
    if (*p == '.') {
        ++p;
        precision = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            precision = precision * 10 + (*p - '0');
            if (precision > 99)
                return false;
        }
    }
    if (*p != 'f' || std::strchr(p + 1, '%'))
        return false;
    out.before = std::string_view(fmt, static_cast<std::size_t>(percent - fmt));
    out.after = std::string_view(p + 1);
    out.precision = precision;
    return true;
}

// Dear ImGui's contract: the length written, at most buf_size - 1, the text always ended by a
// zero; with no buffer, the length the whole text needs.
int Finish(char* buf, std::size_t bufSize, int length) {
    if (!buf)
        return length;
    if (bufSize == 0)
        return 0;
    if (length < 0 || static_cast<std::size_t>(length) >= bufSize)
        length = static_cast<int>(bufSize) - 1;
    buf[length] = '\0';
    return length;
}

// The fixed format's text into buf; false when it does not fit the scratch space (a huge value
// with many decimals), for the C library to write.
bool WriteFixed(char* buf, std::size_t bufSize, const FixedFormat& f, double value, int& length) {
    char text[512];
    char* at = text;
    char* const end = text + sizeof text;
    if (f.before.size() + f.after.size() >= sizeof text)
        return false;
    at = std::copy(f.before.begin(), f.before.end(), at);
    const std::to_chars_result r =
        std::to_chars(at, end, value, std::chars_format::fixed, f.precision);
    if (r.ec != std::errc() || static_cast<std::size_t>(end - r.ptr) < f.after.size())
        return false;
    at = std::copy(f.after.begin(), f.after.end(), r.ptr);
    length = static_cast<int>(at - text);
    if (buf && bufSize > 0) {
        const std::size_t n = std::min(static_cast<std::size_t>(length), bufSize - 1);
        std::memcpy(buf, text, n);
    }
    return true;
}

int FormatV(char* buf, std::size_t bufSize, const char* fmt, va_list args) {
    FixedFormat fixed;
    if (ParseFixedFormat(fmt, fixed)) {
        va_list peek;
        va_copy(peek, args);
        const double value = va_arg(peek, double);
        va_end(peek);
        int length = 0;
        if (std::isfinite(value) && WriteFixed(buf, bufSize, fixed, value, length))
            return Finish(buf, bufSize, length);
    }
    return Finish(buf, bufSize, std::vsnprintf(buf, bufSize, fmt, args));
}

} // namespace

int ImFormatString(char* buf, size_t buf_size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int length = FormatV(buf, buf_size, fmt, args);
    va_end(args);
    return length;
}

int ImFormatStringV(char* buf, size_t buf_size, const char* fmt, va_list args) {
    return FormatV(buf, buf_size, fmt, args);
}
