// BigInt: the arbitrary-precision signed integer used for damage and hit points.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Value type; the big-number library stays inside BigInt.cpp so this header is cheap to include.
// Division truncates toward zero. Dividing by zero gives zero (callers keep divisors non-zero:
// the scene settings reject a zero growth denominator).
class BigInt {
  public:
    BigInt();
    BigInt(int value);        // NOLINT: implicit, as the game mixes ints and BigInts freely
    BigInt(long value);       // NOLINT
    BigInt(long long value);  // NOLINT
    BigInt(const BigInt& other);
    BigInt(BigInt&& other) noexcept;
    BigInt& operator=(const BigInt& other);
    BigInt& operator=(BigInt&& other) noexcept;
    ~BigInt();

    // The float's value with its fraction cut (toward zero); exact for every finite float.
    // NaN and infinities give zero.
    static BigInt FromFloat(float value);
    static BigInt FromDouble(double value);
    // Decimal text: optional leading '-', then one or more digits, nothing else. nullopt otherwise.
    static std::optional<BigInt> FromString(std::string_view text);
    // base^exponent; exponent 0 gives 1.
    static BigInt Pow(const BigInt& base, unsigned exponent);

    std::string ToString() const;
    // Nearest double (for ratios such as a hit-point bar); huge values give +-infinity.
    double ToDouble() const;
    bool IsZero() const;
    int Sign() const;  // -1, 0 or 1

    BigInt& operator+=(const BigInt& rhs);
    BigInt& operator-=(const BigInt& rhs);
    BigInt& operator*=(const BigInt& rhs);
    BigInt& operator/=(const BigInt& rhs);
    BigInt& operator%=(const BigInt& rhs);
    // 64-bit factors, so a long long passed in is never cut to an int on the way.
    BigInt& operator*=(std::int64_t rhs);
    BigInt& operator/=(std::int64_t rhs);
    BigInt operator-() const;

    friend BigInt operator+(BigInt a, const BigInt& b) { return a += b; }
    friend BigInt operator-(BigInt a, const BigInt& b) { return a -= b; }
    friend BigInt operator*(BigInt a, const BigInt& b) { return a *= b; }
    friend BigInt operator/(BigInt a, const BigInt& b) { return a /= b; }
    friend BigInt operator%(BigInt a, const BigInt& b) { return a %= b; }
    friend BigInt operator*(BigInt a, std::int64_t b) { return a *= b; }
    friend BigInt operator/(BigInt a, std::int64_t b) { return a /= b; }

    friend bool operator==(const BigInt& a, const BigInt& b);
    friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b);

  private:
    // Storage for the library's integer (its small-value buffer), checked against its size in BigInt.cpp.
    static constexpr std::size_t kStorageSize = 32;
    alignas(16) unsigned char storage_[kStorageSize];
    friend struct BigIntAccess;
};
