// Uniform mappings of the engine's random generator, independent of the standard distributions.
#include "engine/Random.h"

namespace eng {

uint32_t Random::Below(uint32_t n) {
  // Rejection sampling: draws in the incomplete top bucket are thrown away, so every value is equally
  // likely.
  uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % n + 1) % n;
  uint32_t v;
  do v = NextU32(); while (v > limit);
  return v % n;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(static_cast<int64_t>(a) + Below(span));
}

float Random::Value() {
  // 24 random bits spread over 0..1 with both ends reachable.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float a, float b) {
  if (a == b) return a;
  float v = a + (b - a) * Value();
  // Rounding may step just past an end; keep inside.
  float lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : (v > hi ? hi : v);
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace eng
