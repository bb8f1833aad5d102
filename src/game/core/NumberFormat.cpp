// The suffix list and the two shortening rules for numbers shown to the player.
#include "game/core/NumberFormat.h"

#include <cstdint>

#include "game/core/BigInt.h"

namespace NumberFormat {
namespace {
// Built once, on the first call, and shared by both forms, so formatting a number does not rebuild
// the list.
const std::vector<std::string>& Symbols() {
    static const std::vector<std::string> symbols = BuildNumberSymbol();
    return symbols;
}

// Splits off a leading '-': the rules below count digits only, so -123 reads "-123", not "-.12A".
std::string_view Digits(std::string_view s, bool& negative) {
    negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    return s;
}
}  // namespace

std::vector<std::string> BuildNumberSymbol() {
    std::vector<std::string> out;
    out.reserve(79);
    for (int repeat = 1; repeat <= 3; ++repeat) {
        for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(static_cast<std::size_t>(repeat), c);
    }
    // Entry 78, the last one, repeats "ZZZ" and is what lets DamageForm index up to k - 1 = 78.
    out.emplace_back("ZZZ");
    return out;
}

std::string MoneyForm(int value) {
    std::string text = std::to_string(static_cast<std::int64_t>(value));
    bool negative = false;
    std::string_view s = Digits(text, negative);
    const std::size_t n = s.size();
    std::string out = negative ? "-" : "";
    if (n < 4) return out.append(s);
    // Each group of three digits past the first moves one suffix on: 4 to 6 digits give entry 0, 7
    // to 9 entry 1, and the 10 digits of the largest int entry 2. So 1234567 becomes "1.23B".
    const std::string& suffix = Symbols()[(n - 1) / 3 - 1];
    switch (n % 3) {
        case 1:
            out.append(s.substr(0, 1)).append(".").append(s.substr(1, 2));
            break;
        case 2:
            out.append(s.substr(0, 2)).append(".").append(s.substr(2, 2));
            break;
        default:
            out.append(s.substr(0, 3)).append(".").append(s.substr(3, 2));
            break;
    }
    return out + suffix;
}

std::string DamageForm(std::string_view decimal) {
    bool negative = false;
    std::string_view s = Digits(decimal, negative);
    const std::size_t n = s.size();
    const std::size_t k = n / 3;
    std::string out = negative ? "-" : "";
    // Also protects the last case below: a three-digit text has k = 1, and k - 2 would wrap around
    // as an unsigned value.
    if (n < 4) return out.append(s);
    const auto& symbols = Symbols();
    switch (n % 3) {
        case 1:
            if (k <= 79)
                return out.append(s.substr(0, 1)).append(".").append(s.substr(1, 2)) + symbols[k - 1];
            break;
        case 2:
            if (k <= 79)
                return out.append(s.substr(0, 2)).append(".").append(s.substr(2, 1)) + symbols[k - 1];
            break;
        default:
            // A full leading group shows without decimals. 123456 has k = 2 and gives "123A"; 240
            // digits give k = 80 and the last entry, 78.
            if (k - 2 < 79) return out.append(s.substr(0, 3)) + symbols[k - 2];
            break;
    }
    return out + "999.99ZZZ";
}

std::string DamageForm(const BigInt& value) {
    return DamageForm(value.ToString());
}

}  // namespace NumberFormat
