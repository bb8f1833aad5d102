// Anti-aliased shape textures (white discs in a few sizes), generated once and reused every frame.
#pragma once

#include <map>

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

class ShapeTextures {
 public:
  explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShapeTextures();
  ShapeTextures(const ShapeTextures&) = delete;
  ShapeTextures& operator=(const ShapeTextures&) = delete;

  // A white disc filling its square texture, with a one-pixel soft rim, from the smallest size
  // (16, 32, ... 1024 pixels) that is at least `diameterPx`, so edges stay crisp when drawn.
  // Circles use it whole; rounded rectangles use its quadrants as corners.
  SDL_Texture* Disc(float diameterPx);

  static int BucketFor(float diameterPx);

 private:
  SDL_Renderer* renderer_;
  std::map<int, SDL_Texture*> discs_;
};

}  // namespace sdl
