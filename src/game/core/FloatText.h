// The shortest decimal text of a float that reads back as the same float ("0.6", not
// "0.6000000238418579"), on every standard library the game builds with.
#pragma once

#include <string>

std::string ShortestFloatText(float v);
// The same by trying 1..9 significant digits, for libraries without floating-point std::to_chars
// (the web build's); ShortestFloatText uses it there.
std::string ShortestFloatTextByDigits(float v);
