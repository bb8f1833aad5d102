// Shortest round-trip text of a float: std::to_chars where the library has it for floats, else the
// fewest significant digits that read back exactly (nine always do).
#include "game/core/FloatText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

std::string ShortestFloatTextByDigits(float v) {
    char buf[32];
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string ShortestFloatText(float v) {
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
#else
    return ShortestFloatTextByDigits(v);
#endif
}
