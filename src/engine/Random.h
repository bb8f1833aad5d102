// The one seedable random number generator, with the design's Random(a, b) rules.
#pragma once

#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace eng {

// A Mersenne Twister with the engine's own uniform mappings, so a seed gives the same numbers with
// every standard library.
class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }

  // Uniform integer a..b−1; a when b <= a.
  int Range(int a, int b);
  // Uniform float a..b, both ends included; a when b == a (the ends may also be given reversed).
  float Range(float a, float b);
  // Uniform float 0..1, both ends included.
  float Value();
  // Uniform 32-bit value.
  uint32_t NextU32() { return static_cast<uint32_t>(gen_()); }
  // A point uniformly inside the unit circle.
  Vec2 InsideUnitCircle();

 private:
  // Uniform integer 0..n−1 without modulo bias (n > 0).
  uint32_t Below(uint32_t n);
  std::mt19937 gen_;
};

}  // namespace eng
