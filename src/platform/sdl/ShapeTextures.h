// Anti-aliased shape pictures: white discs in several sizes and a solid white area. The discs up
// to 256 px share one small page, made at start, so every plain shape of a frame can go in one draw
// call; the two large sizes (512 and 1024 px), which few frames draw, get a texture each the first
// time a disc that large is drawn.
#pragma once

#include <vector>

#include "platform/sdl/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {
class SoftCanvas;
}

namespace sdl {

struct ShapeRegion {
    SDL_Texture* texture = nullptr;
    UvRect uv;  // the disc's square on its texture (for Solid: one solid white point)
};

class ShapeTextures {
  public:
    // The largest disc that shares the page with the small ones.
    static constexpr int kLargestOnPage = 256;

    // `soft`: keeps the discs' pixels for the software renderer's drawing.
    explicit ShapeTextures(SDL_Renderer* renderer, SoftCanvas* soft = nullptr);
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // A white disc filling its square, with a soft one-pixel rim, from the smallest size (16, 32,
    // ... up to the largest the renderer takes, 1024 at most) that is at least `diameterPx`, so
    // edges stay crisp. Circles use it whole; rounded rectangles use its quadrants as corners. A
    // large size is made on its first use; should that fail, the largest disc made so far serves.
    ShapeRegion Disc(float diameterPx);
    // Plain white, for rectangles, on the shared page.
    ShapeRegion Solid() const;
    bool Ok() const { return page_ != nullptr; }

    // The disc size chosen for a diameter (no larger than `largest`).
    static int BucketFor(float diameterPx, int largest = 1024);

  private:
    struct Slot {
        int size;
        SDL_Texture* texture = nullptr;  // the page, a texture of its own, or none yet
        UvRect uv;
        bool tried = false;  // a large disc's texture was attempted (made or refused)
    };
    const Slot* Made(int size);

    SDL_Renderer* renderer_;
    SoftCanvas* soft_;
    SDL_Texture* page_ = nullptr;
    int pageW_ = 0, pageH_ = 0;
    std::vector<Slot> slots_;  // largest first
};

}  // namespace sdl
