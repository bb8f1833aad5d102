// The suffix list and the money and damage forms: digits are cut, never rounded.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/core/BigInt.h"
#include "game/core/NumberFormat.h"

namespace {

// Checks how large amounts are shortened to a few digits and a letter suffix. BuildNumberSymbol
// supplies the suffixes, one for each further factor of a thousand. MoneyForm takes an int and
// keeps two decimals, while DamageForm takes digit text or a BigInt and keeps three digits in all.
// Both cut the rest off.
TEST(NumberFormat, SuffixListRunsFromAToZzzWithZzzTwice) {
    auto s = NumberFormat::BuildNumberSymbol();
    ASSERT_EQ(s.size(), 79u);
    EXPECT_EQ(s[0], "A");
    EXPECT_EQ(s[25], "Z");
    EXPECT_EQ(s[26], "AA");
    EXPECT_EQ(s[51], "ZZ");
    EXPECT_EQ(s[52], "AAA");
    EXPECT_EQ(s[77], "ZZZ");
    EXPECT_EQ(s[78], "ZZZ");
}

TEST(NumberFormat, MoneyForm) {
    struct Case {
        int value;
        const char* shown;
    };
    // 12345 reads 12.34A here but 12.3A as damage. INT_MIN has no positive counterpart in an int,
    // so it needs care when the sign is split off.
    for (const Case& c :
         {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.00A"}, Case{1005, "1.00A"}, Case{1999, "1.99A"},
          Case{1234, "1.23A"}, Case{12345, "12.34A"}, Case{99999, "99.99A"}, Case{100000, "100.00A"},
          Case{123456, "123.45A"}, Case{1000000, "1.00B"}, Case{INT_MAX, "2.14C"},
          // A negative amount keeps its digits: the sign is not counted as a digit.
          Case{-5, "-5"}, Case{-123, "-123"}, Case{-1234, "-1.23A"}, Case{INT_MIN, "-2.14C"}}) {
        EXPECT_EQ(NumberFormat::MoneyForm(c.value), c.shown) << c.value;
    }
}

TEST(NumberFormat, DamageForm) {
    struct Case {
        std::string digits;
        std::string shown;
    };
    // 1 followed by 237 zeros is 1000 to the 79th power, which takes the last of the 79 suffixes.
    // Two more digits still fit under it; at 241 digits no suffix is left and the text stays at
    // 999.99ZZZ.
    const std::string d238 = "1" + std::string(237, '0');
    const std::string d239 = "12" + std::string(237, '0');
    const std::string d240 = "123" + std::string(237, '0');
    const std::string d241 = "1" + std::string(240, '0');
    for (const Case& c :
         {Case{"7", "7"}, Case{"999", "999"}, Case{"1000", "1.00A"}, Case{"1999", "1.99A"},
          Case{"12345", "12.3A"}, Case{"123456", "123A"}, Case{"1234567", "1.23B"}, Case{d238, "1.00ZZZ"},
          Case{d239, "12.0ZZZ"}, Case{d240, "123ZZZ"}, Case{d241, "999.99ZZZ"}, Case{"-123", "-123"}}) {
        EXPECT_EQ(NumberFormat::DamageForm(c.digits), c.shown) << c.digits.size() << " digits";
    }
    EXPECT_EQ(NumberFormat::DamageForm(BigInt::Pow(BigInt(10), 6)), "1.00B");
}

}  // namespace
