// Int arithmetic for what grows in play (money, prices, incomes, counts): it stops at the ends of the
// int range instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace SafeMath {

// a + b, held to the int range.
constexpr int Add(int a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // b itself may be near the 64-bit ends; clamp it first so the sum below cannot overflow.
    b = b < 2 * lo ? 2 * lo : b > 2 * hi ? 2 * hi : b;
    const std::int64_t sum = a + b;
    return static_cast<int>(sum < lo ? lo : sum > hi ? hi : sum);
}

// a x b, held to the int range.
constexpr int Mul(int a, int b) {
    return Add(0, static_cast<std::int64_t>(a) * b);
}

// Adds `amount` to `value` in place, held to the int range (cash += income).
constexpr void AddTo(int& value, std::int64_t amount) {
    value = Add(value, amount);
}

}  // namespace SafeMath
