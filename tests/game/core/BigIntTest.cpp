// BigInt: parsing, arithmetic that truncates toward zero, float conversion and the grade-rule figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/BigInt.h"

namespace {

TEST(BigInt, DecimalTextRoundTripsAndRejectsNonNumbers) {
    // 300 digits are far beyond any built-in integer, so the text cannot pass through one on the
    // way.
    const std::string big(300, '7');
    for (const std::string& s : {std::string("0"), std::string("20"), std::string("-45"), big, "-" + big}) {
        auto v = BigInt::FromString(s);
        ASSERT_TRUE(v) << s;
        EXPECT_EQ(v->ToString(), s);
    }
    // Leading zeros are accepted but not kept, so only text without them comes back unchanged.
    EXPECT_EQ(BigInt::FromString("007")->ToString(), "7");
    for (const char* bad : {"", "-", "12a", " 12", "12 ", "+5", "1.5", "1e5", "--3", "0x10"}) {
        EXPECT_FALSE(BigInt::FromString(bad)) << '"' << bad << '"';
    }
}

// The remainder takes the sign of the dividend, so quotient * divisor + remainder gives the
// dividend back: -3 * 2 + -1 = -7. Rounding down would give -4 and 1 instead.
TEST(BigInt, DivisionTruncatesTowardZero) {
    struct Case {
        int a, b, quotient, remainder;
    };
    for (const Case& c :
         {Case{7, 2, 3, 1}, Case{-7, 2, -3, -1}, Case{7, -2, -3, 1}, Case{-7, -2, 3, -1}, Case{1, 3, 0, 1}}) {
        EXPECT_EQ(BigInt(c.a) / BigInt(c.b), BigInt(c.quotient)) << c.a << "/" << c.b;
        // Division by a plain int is checked apart from the BigInt form, as both must truncate the
        // same way.
        EXPECT_EQ(BigInt(c.a) / c.b, BigInt(c.quotient)) << c.a << "/" << c.b;
        EXPECT_EQ(BigInt(c.a) % BigInt(c.b), BigInt(c.remainder)) << c.a << "%" << c.b;
    }
}

// Callers get 0 for both quotient and remainder, with no error to catch, so a zero divisor has to
// be noticed beforehand where it matters.
TEST(BigInt, DividingByZeroGivesZeroInsteadOfFailing) {
    EXPECT_EQ(BigInt(99) / BigInt(0), BigInt(0));
    EXPECT_EQ(BigInt(99) / 0, BigInt(0));
    EXPECT_EQ(BigInt(99) % BigInt(0), BigInt(0));
}

TEST(BigInt, ArithmeticAndOrderBeyondSixtyFourBits) {
    BigInt a = *BigInt::FromString("123456789012345678901234567890");
    BigInt b = *BigInt::FromString("987654321098765432109876543210");
    EXPECT_EQ((a + b).ToString(), "1111111110111111111011111111100");
    EXPECT_EQ((a - b).ToString(), "-864197532086419753208641975320");
    EXPECT_EQ((a * b).ToString(), "121932631137021795226185032733622923332237463801111263526900");
    EXPECT_EQ((b / a).ToString(), "8");
    EXPECT_EQ((a * 15 / 10).ToString(), "185185183518518518351851851835");
    // Cut to 32 bits, 5,000,000,000 would become 705,032,704, and both results below would be
    // wrong.
    const long long wide = 5'000'000'000LL;  // a factor past 32 bits stays whole
    EXPECT_EQ((BigInt(3) * wide).ToString(), "15000000000");
    EXPECT_EQ((BigInt(15'000'000'001LL) / wide).ToString(), "3");
    EXPECT_LT(a, b);
    // Negating both sides reverses the order, so the comparison must look at the sign before the
    // size.
    EXPECT_GT(-a, -b);
    EXPECT_EQ(a, *BigInt::FromString(a.ToString()));
    EXPECT_EQ(BigInt::Pow(BigInt(10), 30).ToString(), "1" + std::string(30, '0'));
    EXPECT_EQ(BigInt::Pow(BigInt(7), 0), BigInt(1));
    // A difference of zero must be a true zero with no sign left over, since loops elsewhere stop
    // on Sign().
    EXPECT_EQ((BigInt(5) - 5).Sign(), 0);
    EXPECT_TRUE((BigInt(5) - 5).IsZero());
}

TEST(BigInt, CopiesAreIndependent) {
    // 3^200 has 96 digits. If the copy shared its storage, adding 1 to b would change a as well.
    BigInt a = BigInt::Pow(BigInt(3), 200);  // large enough to leave the small-value buffer
    BigInt b = a;
    b += 1;
    EXPECT_NE(a, b);
    EXPECT_EQ(b - a, BigInt(1));
    // After the move b is not read again. Only c is checked for the value.
    BigInt c = std::move(b);
    EXPECT_EQ(c - a, BigInt(1));
}

TEST(BigInt, FloatsLoseTheirFractionTowardZero) {
    struct Case {
        float value;
        const char* expected;
    };
    // -67.5 becomes -67, not -68. NaN and infinity have no integer value and give 0.
    for (const Case& c : {Case{0.0f, "0"}, Case{0.99f, "0"}, Case{-0.99f, "0"}, Case{30.0f, "30"},
                          Case{67.5f, "67"}, Case{-67.5f, "-67"}, Case{16777216.0f, "16777216"},
                          // Past 2^63 the float is still an exact integer and stays exact.
                          Case{1.0e20f, "100000002004087734272"}, Case{NAN, "0"}, Case{INFINITY, "0"}}) {
        EXPECT_EQ(BigInt::FromFloat(c.value).ToString(), c.expected) << c.value;
    }
}

// The grade rule that combat builds from these operations: float power up to grade 100, exact
// integer arithmetic (dividing first) above it.
TEST(BigInt, SupportsTheGradeRuleFigures) {
    // Grade 4 is 1.5^3 * 20 = 67.5, cut to 67, and grade 5 is 101.25, cut to 101.
    auto floatRule = [](int base, int grade) {
        return BigInt::FromFloat(std::pow(1.5f, static_cast<float>(grade - 1)) * static_cast<float>(base));
    };
    EXPECT_EQ(floatRule(20, 2), BigInt(30));
    EXPECT_EQ(floatRule(20, 4), BigInt(67));
    EXPECT_EQ(floatRule(20, 5), BigInt(101));
    EXPECT_EQ(floatRule(20, 20), BigInt(44336));
    const double g100 = floatRule(20, 100).ToDouble();
    EXPECT_NEAR(g100 / 5.42e18, 1.0, 0.01);

    // The order matters: dividing first drops a fraction that is then missing 20 times over, so
    // multiplying by the base first could give other final digits.
    BigInt q = BigInt::Pow(BigInt(15), 100) / BigInt::Pow(BigInt(10), 99);
    BigInt g101 = BigInt(20) * q;
    EXPECT_NEAR(g101.ToDouble() / 8.13e19, 1.0, 0.01);
    EXPECT_EQ(g101.ToString().size(), 20u);
}

}  // namespace
