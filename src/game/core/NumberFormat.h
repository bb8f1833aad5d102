// Short forms of large numbers: the suffix list, the money form and the damage form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class BigInt;

namespace NumberFormat {

// The 79 suffixes: "A".."Z", "AA".."ZZ", "AAA".."ZZZ", then "ZZZ" once more.
// Entry k stands for the factor 1000^(k+1).
std::vector<std::string> BuildNumberSymbol();

// Money form of an int (cash, prices): up to five significant digits, always two decimals once a
// suffix shows; digits are cut, never rounded (1999 -> "1.99A"). A negative amount shows as "-"
// followed by the form of its size.
std::string MoneyForm(int value);

// Damage form of a decimal text (as BigInt::ToString gives): three significant digits and a suffix;
// past the list (more than 240 digits) the fixed text "999.99ZZZ". Negative values as in MoneyForm.
std::string DamageForm(std::string_view decimal);
std::string DamageForm(const BigInt& value);

}  // namespace NumberFormat
