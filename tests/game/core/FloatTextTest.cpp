// The float text a save is written with: the digit-trying form (used where the library lacks
// floating-point to_chars, as in the web build) must give the very double the library's form gives,
// so a save written in a browser holds the same numbers as one written on a desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include "game/core/FloatText.h"

namespace {

TEST(FloatText, DigitTryingFormReadsBackAsTheLibrarysShortestForm) {
    const float cases[] = {0.0f,    0.6f,     0.1f,   1.0f,        1.5f,    0.25f,      3.14159265f, 123456.7f,
                           1e-7f,   0.0001f,  1e20f,  12345678.0f, -2.75f,  16777217.0f, 0.3f * 3.0f,
                           std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min()};
    for (float v : cases) {
        const std::string digits = ShortestFloatTextByDigits(v);
        EXPECT_EQ(std::strtof(digits.c_str(), nullptr), v) << digits;
        char buf[32];
        auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        const std::string library(buf, end);
        EXPECT_EQ(std::strtod(digits.c_str(), nullptr), std::strtod(library.c_str(), nullptr))
            << "digits " << digits << " library " << library;
    }
}

TEST(FloatText, ShortTextsForTheValuesSettingsHold) {
    EXPECT_EQ(ShortestFloatTextByDigits(0.6f), "0.6");
    EXPECT_EQ(ShortestFloatTextByDigits(1.0f), "1");
    EXPECT_EQ(ShortestFloatTextByDigits(2.5f), "2.5");
    EXPECT_EQ(ShortestFloatText(0.6f), "0.6");
}

}  // namespace
