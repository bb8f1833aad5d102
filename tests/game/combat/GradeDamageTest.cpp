// The grade rule: the single-precision rule up to grade 100 and exact integers above.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/combat/GradeDamage.h"

namespace {

TEST(GradeDamage, MatchesTheDesignExamples) {
    struct Case {
        int base, grade;
        const char* damage;
    };
    for (Case c : {Case{20, 1, "20"}, Case{20, 0, "20"}, Case{20, -3, "20"}, Case{20, 2, "30"},
                   Case{20, 3, "45"}, Case{20, 4, "67"}, Case{20, 5, "101"}, Case{20, 6, "151"},
                   Case{20, 10, "768"}, Case{20, 20, "44336"}, Case{15, 2, "22"}, Case{0, 50, "0"}})
        EXPECT_EQ(GetGradeDamage(c.base, c.grade).ToString(), c.damage) << c.base << " at grade " << c.grade;
}

TEST(GradeDamage, GradeHundredOneIsExactAndAboutFifteenTimesGradeHundred) {
    BigInt g100 = GetGradeDamage(20, 100);
    BigInt g101 = GetGradeDamage(20, 101);
    EXPECT_NEAR(g100.ToDouble(), 5.42e18, 0.01e18);
    EXPECT_NEAR(g101.ToDouble(), 8.13e19, 0.01e19);
    EXPECT_EQ(g101, BigInt(20) * (BigInt::Pow(15, 100) / BigInt::Pow(10, 99)));
    EXPECT_EQ(GetGradeDamage(20, 102), BigInt(20) * (BigInt::Pow(15, 101) / BigInt::Pow(10, 100)));
    // Far above, the digits keep growing exactly (a float would have overflowed long before).
    EXPECT_EQ(GetGradeDamage(7, 300), BigInt(7) * (BigInt::Pow(15, 299) / BigInt::Pow(10, 298)));
}

// The correctly rounded single-precision value of 1.5^n, found from the exact 3^n / 2^n.
float CorrectlyRoundedPower(int n) {
    BigInt num = BigInt::Pow(3, static_cast<unsigned>(n));
    int bits = 0;
    for (BigInt t = num; t.Sign() > 0; t /= 2) ++bits;
    int drop = bits > 24 ? bits - 24 : 0;
    BigInt unit = BigInt::Pow(2, static_cast<unsigned>(drop));
    BigInt mant = num / unit, rest = num % unit;
    BigInt twice = rest * 2;
    if (twice > unit || (twice == unit && (mant % 2).Sign() != 0)) mant += 1;  // to nearest, ties to even
    return std::ldexp(static_cast<float>(mant.ToDouble()), drop - n);
}

TEST(GradeDamage, UsesTheCorrectlyRoundedSinglePrecisionPowerUpToGradeHundred) {
    for (int base : {20, 37, 1999}) {
        for (int grade = 2; grade <= 100; ++grade) {
            float product = CorrectlyRoundedPower(grade - 1) * static_cast<float>(base);
            ASSERT_EQ(GetGradeDamage(base, grade), BigInt::FromFloat(product))
                << base << " at grade " << grade;
        }
    }
}

}  // namespace
