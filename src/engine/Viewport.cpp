// The letterbox rule.
#include "engine/Viewport.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Keeps the full width and cuts only the height: 900 × 2000 at minAspect 0.5 gives h = 1800 with
// bars of 100 above and below.
ViewRect Letterbox(int width, int height, float minAspect) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (!(minAspect > 0) || static_cast<float>(width) >= minAspect * static_cast<float>(height))
    return {0, 0, width, height};
  int h = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) / minAspect)), 1, height);
  return {0, (height - h) / 2, width, h};
}

}  // namespace eng
