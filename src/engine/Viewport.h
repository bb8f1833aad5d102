// Where the game's picture lies in a window: all of it, or a letterboxed band when the window is
// narrower than the game allows.
#pragma once

namespace eng {

// A rectangle of window pixels, origin at the top left.
struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

// The whole `width` × `height` window, or, when it is narrower than `minAspect` (width ÷ height),
// the band of the full width and width ÷ minAspect high centred between two bars. A `minAspect` of
// 0 (or less) never letterboxes. Sizes below one pixel count as one.
ViewRect Letterbox(int width, int height, float minAspect);

}  // namespace eng
