// Base64: the standard test vectors and strict rejection of anything a writer would not produce.
#include <gtest/gtest.h>

#include "game/core/Base64.h"

namespace {

TEST(Base64, StandardVectorsRoundTrip) {
    struct Case {
        std::string bytes, text;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
                          Case{std::string("\0\xff\xfe", 3), "AP/+"}, Case{"불꽃냥", "67aI6r2D64Ol"}}) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, RejectsMalformedText) {
    for (const char* bad :
         {"Zg=", "Zg", "Z===", "====", "Zg==Zm8=", "Zm9v\nYmFy", "Zm9-", "Zm9_", "Zm 9v", "Zm9v=", "Zg=a"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
    EXPECT_EQ(Base64::Decode("Zm9v\r\n"), "foo");  // trailing line end from a text editor
}

}  // namespace
