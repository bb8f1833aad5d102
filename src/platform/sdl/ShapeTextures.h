// Anti-aliased shape pictures (white discs in several sizes and a solid white area) on one
// texture page, generated once, so every plain shape of a frame can go in one draw call.
#pragma once

#include <vector>

#include "platform/sdl/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

struct ShapeRegion {
    SDL_Texture* texture = nullptr;
    UvRect uv;  // the disc's square on the page (for Solid: one solid white point)
};

class ShapeTextures {
  public:
    explicit ShapeTextures(SDL_Renderer* renderer);
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // A white disc filling its square, with a soft one-pixel rim, from the smallest size (16, 32,
    // ... up to the largest the renderer takes, 1024 at most) that is at least `diameterPx`, so
    // edges stay crisp. Circles use it whole; rounded rectangles use its quadrants as corners.
    ShapeRegion Disc(float diameterPx) const;
    // Plain white, for rectangles, on the same page.
    ShapeRegion Solid() const;
    bool Ok() const { return page_ != nullptr; }

    // The disc size chosen for a diameter (no larger than `largest`).
    static int BucketFor(float diameterPx, int largest = 1024);

  private:
    struct Slot {
        int size, x;
    };
    SDL_Texture* page_ = nullptr;
    int pageW_ = 0, pageH_ = 0;
    std::vector<Slot> slots_;  // largest first
};

}  // namespace sdl
