// Disc textures with coverage-based anti-aliasing, built in memory once per size.
#include "platform/sdl/ShapeTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sdl {

ShapeTextures::~ShapeTextures() {
  for (auto& [size, tex] : discs_)
    if (tex) SDL_DestroyTexture(tex);
}

int ShapeTextures::BucketFor(float diameterPx) {
  int size = 16;
  while (size < 1024 && static_cast<float>(size) < diameterPx) size *= 2;
  return size;
}

SDL_Texture* ShapeTextures::Disc(float diameterPx) {
  int n = BucketFor(diameterPx);
  if (auto it = discs_.find(n); it != discs_.end()) return it->second;
  // Coverage of each pixel by a disc touching the texture's edges: 4 × 4 samples per pixel on
  // the rim, so the edge is smooth at any scale the linear filter then applies.
  std::vector<Uint32> pixels(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const float r = n / 2.0f, c = n / 2.0f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c;
      float d = std::sqrt(dx * dx + dy * dy);
      float cover;
      if (d <= r - 1.0f) {
        cover = 1.0f;
      } else if (d >= r + 1.0f) {
        cover = 0.0f;
      } else {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            float px = x + (sx + 0.5f) / 4 - c, py = y + (sy + 0.5f) / 4 - c;
            if (px * px + py * py <= r * r) ++inside;
          }
        cover = inside / 16.0f;
      }
      auto a = static_cast<Uint32>(std::lround(cover * 255));
      pixels[static_cast<std::size_t>(y) * n + x] = (a << 24) | 0x00FFFFFFu;
    }
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
  if (tex) {
    SDL_UpdateTexture(tex, nullptr, pixels.data(), n * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  discs_[n] = tex;
  return tex;
}

}  // namespace sdl
