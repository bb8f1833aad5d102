// BigInt over boost::multiprecision::cpp_int, held in BigInt's own storage buffer.
#include "game/core/BigInt.h"

// GCC 12 at -O2 reports a false -Wrestrict inside std::string code that cpp_int::str() inlines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <new>
#include <utility>

using boost::multiprecision::cpp_int;

// The cpp_int is built inside the raw bytes of storage_, so one that outgrew them would overwrite
// its surroundings. The 32 and 16 repeat kStorageSize and the alignas in BigInt.h and must change
// together with them.
static_assert(sizeof(cpp_int) <= 32, "BigInt storage too small for cpp_int");
static_assert(alignof(cpp_int) <= 16, "BigInt storage alignment too small for cpp_int");

// The friend that turns the header's bytes back into a cpp_int. Get requires that a constructor
// has already built the number in storage_.
struct BigIntAccess {
    // std::launder is needed because the cpp_int was created in a byte array, and a cast pointer
    // to those bytes does not by itself refer to the new object.
    static cpp_int& Get(BigInt& b) { return *std::launder(reinterpret_cast<cpp_int*>(b.storage_)); }
    static const cpp_int& Get(const BigInt& b) {
        return *std::launder(reinterpret_cast<const cpp_int*>(b.storage_));
    }
    // Starts from a valid zero and moves the result in, so the header never has to name cpp_int.
    static BigInt Make(cpp_int&& v) {
        BigInt out;
        Get(out) = std::move(v);
        return out;
    }
};

namespace {
cpp_int& V(BigInt& b) {
    return BigIntAccess::Get(b);
}
const cpp_int& V(const BigInt& b) {
    return BigIntAccess::Get(b);
}
}  // namespace

BigInt::BigInt() {
    new (storage_) cpp_int();
}
BigInt::BigInt(int value) {
    new (storage_) cpp_int(value);
}
BigInt::BigInt(long value) {
    new (storage_) cpp_int(value);
}
BigInt::BigInt(long long value) {
    new (storage_) cpp_int(value);
}
// Placement new, not assignment, because storage_ holds no cpp_int yet.
BigInt::BigInt(const BigInt& other) {
    new (storage_) cpp_int(V(other));
}
BigInt::BigInt(BigInt&& other) noexcept {
    new (storage_) cpp_int(std::move(V(other)));
}
BigInt& BigInt::operator=(const BigInt& other) {
    V(*this) = V(other);
    return *this;
}
BigInt& BigInt::operator=(BigInt&& other) noexcept {
    V(*this) = std::move(V(other));
    return *this;
}
// The compiler sees only bytes in storage_, so the destructor must be called by hand; otherwise
// the memory of numbers too big for the inline buffer would leak.
BigInt::~BigInt() {
    V(*this).~cpp_int();
}

BigInt BigInt::FromDouble(double value) {
    if (!std::isfinite(value)) return BigInt();
    double whole = std::trunc(value);
    // The limit lies below 2^63, about 9.22e18, so the cast to 64 bits cannot overflow.
    if (std::fabs(whole) < 9.0e18) return BigInt(static_cast<std::int64_t>(whole));
    // Large values: the mantissa as an integer, shifted by the binary exponent (always exact).
    int exp = 0;
    double mant = std::frexp(std::fabs(whole), &exp);  // whole = mant * 2^exp, mant in [0.5, 1)
    // A double has 53 bits of mantissa, so scaling by 2^53 leaves a whole number and loses
    // nothing.
    auto bits = static_cast<std::int64_t>(std::ldexp(mant, 53));
    cpp_int v = bits;
    // The shift is never negative, as values from 9.0e18 up have an exponent of at least 63. For
    // 2^64, mant is 0.5 and exp 65, so bits is 2^52 and the shift by 12 gives 2^64.
    v <<= (exp - 53);
    if (whole < 0) v = -v;
    return BigIntAccess::Make(std::move(v));
}

BigInt BigInt::FromFloat(float value) {
    return FromDouble(static_cast<double>(value));
}

std::optional<BigInt> BigInt::FromString(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        i = 1;
    }
    // Rejects both empty text and a lone minus sign.
    if (i >= text.size()) return std::nullopt;
    cpp_int v;
    // Nine digits at a time keeps parsing of long hit-point strings linear-ish and cheap.
    while (i < text.size()) {
        // Nine digits reach at most 999,999,999 and scale at most 10^9, so both fit in 32 bits.
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (int k = 0; k < 9 && i < text.size(); ++k, ++i) {
            char c = text[i];
            if (c < '0' || c > '9') return std::nullopt;
            chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
            scale *= 10;
        }
        // Scaling by the digits actually read keeps a short last chunk and its leading zeros
        // right: "1234567890123" gives 123456789, then "0123" with scale 10000, so 1234567890000 +
        // 123.
        v *= scale;
        v += chunk;
    }
    if (negative) v = -v;
    return BigIntAccess::Make(std::move(v));
}

BigInt BigInt::Pow(const BigInt& base, unsigned exponent) {
    return BigIntAccess::Make(boost::multiprecision::pow(V(base), exponent));
}

std::string BigInt::ToString() const {
    return V(*this).str();
}
double BigInt::ToDouble() const {
    return V(*this).convert_to<double>();
}
bool BigInt::IsZero() const {
    return V(*this).is_zero();
}
int BigInt::Sign() const {
    return V(*this).sign();
}

BigInt& BigInt::operator+=(const BigInt& rhs) {
    V(*this) += V(rhs);
    return *this;
}
BigInt& BigInt::operator-=(const BigInt& rhs) {
    V(*this) -= V(rhs);
    return *this;
}
BigInt& BigInt::operator*=(const BigInt& rhs) {
    V(*this) *= V(rhs);
    return *this;
}
BigInt& BigInt::operator/=(const BigInt& rhs) {
    // Checked first because cpp_int throws on a zero divisor.
    if (V(rhs).is_zero()) {
        V(*this) = 0;
    } else {
        V(*this) /= V(rhs);  // cpp_int division truncates toward zero
    }
    return *this;
}
BigInt& BigInt::operator%=(const BigInt& rhs) {
    if (V(rhs).is_zero()) {
        V(*this) = 0;
    } else {
        // The remainder takes the sign of the dividend, in step with the truncating division: -7 %
        // 3 is -1.
        V(*this) %= V(rhs);
    }
    return *this;
}
BigInt& BigInt::operator*=(std::int64_t rhs) {
    V(*this) *= rhs;
    return *this;
}
BigInt& BigInt::operator/=(std::int64_t rhs) {
    // The same zero rule as for a BigInt divisor, so both overloads agree.
    if (rhs == 0) {
        V(*this) = 0;
    } else {
        V(*this) /= rhs;
    }
    return *this;
}
BigInt BigInt::operator-() const {
    return BigIntAccess::Make(-V(*this));
}

bool operator==(const BigInt& a, const BigInt& b) {
    return V(a) == V(b);
}
std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
    // compare promises only the sign of its result, so it is mapped to the three orderings by
    // sign.
    int c = V(a).compare(V(b));
    if (c < 0) return std::strong_ordering::less;
    if (c > 0) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}
