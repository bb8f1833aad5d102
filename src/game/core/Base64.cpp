// Base64 encoding and strict decoding.
#include "game/core/Base64.h"

#include <array>
#include <cstdint>

namespace Base64 {
namespace {
// A character's position is its 6-bit value, so the order must not change; Encode reads the table
// directly and Decode through its inverse.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Builds the inverse table at compile time. Characters outside the alphabet map to -1, which
// Decode takes as an error.
constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> r{};
    for (auto& v : r) v = -1;
    // The count stops at 64 to leave out the string's closing zero.
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = i;
    return r;
}
constexpr std::array<int, 256> kReverse = MakeReverse();

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
}  // namespace

// Every three bytes form a 24-bit number that is cut into four 6-bit places: "Man" becomes "TWFu".
std::string Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts keep bytes above 127 from being sign-extended and spilling into the higher
        // places.
        std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                          static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One leftover byte fills two characters, the second padded with zero bits: "M" becomes
    // "TQ==".
    if (rest == 1) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        // Two leftover bytes need three characters: "Ma" becomes "TWE=".
        std::uint32_t n =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// White space is dropped at the end only; anywhere else it makes the text invalid.
std::optional<std::string> Decode(std::string_view text) {
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // Text without its padding is refused, while empty text decodes to an empty string.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding may only fill the last one or two places of the final group.
                if (!last || k < 2) return std::nullopt;
                ++pad;
                // The zero only holds the place in the sum below; pad decides how many bytes are
                // real.
                v[k] = 0;
                continue;
            }
            if (pad > 0) return std::nullopt;  // data after padding
            v[k] = kReverse[static_cast<unsigned char>(c)];
            // Catches any character outside the alphabet, inner white space included.
            if (v[k] < 0) return std::nullopt;
        }
        std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>((n >> 16) & 0xFF);
        // Each padding sign drops one byte: "TWE=" yields two and "TQ==" one.
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

}  // namespace Base64
