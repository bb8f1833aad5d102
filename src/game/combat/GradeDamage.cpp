// The grade rule for a cat's damage.
#include "game/combat/GradeDamage.h"

#include <cmath>

BigInt GetGradeDamage(int baseDamage, int grade) {
    if (grade < 2) return BigInt(baseDamage);
    if (grade <= 100) {
        // 1.5^n is exact in double up to n = 33 and within one unit of the last place beyond, so its
        // rounding to float is the correctly rounded single-precision power the rule is written for.
        float power = static_cast<float>(std::pow(1.5, grade - 1));
        float product = power * static_cast<float>(baseDamage);
        return BigInt::FromFloat(product);
    }
    BigInt q = BigInt::Pow(BigInt(15), static_cast<unsigned>(grade - 1)) /
               BigInt::Pow(BigInt(10), static_cast<unsigned>(grade - 2));
    return BigInt(baseDamage) * q;
}
