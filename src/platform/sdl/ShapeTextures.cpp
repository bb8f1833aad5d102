// The shape page: discs with coverage-based anti-aliasing side by side, built once in memory.
#include "platform/sdl/ShapeTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {

constexpr int kGap = 4;  // transparent pixels between discs, so linear filtering never bleeds

void DrawDisc(std::vector<Uint32>& px, int pitch, int x0, int n) {
    const float r = n / 2.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d2 = dx * dx + dy * dy;
            float cover;
            if (d2 <= (r - 1) * (r - 1)) {
                cover = 1;
            } else if (d2 >= (r + 1) * (r + 1)) {
                cover = 0;
            } else {
                // 4 × 4 samples per pixel on the rim.
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        float qx = x + (sx + 0.5f) / 4 - r, qy = y + (sy + 0.5f) / 4 - r;
                        if (qx * qx + qy * qy <= r * r) ++inside;
                    }
                cover = inside / 16.0f;
            }
            auto a = static_cast<Uint32>(std::lround(cover * 255));
            px[static_cast<std::size_t>(y) * pitch + x0 + x] = (a << 24) | 0x00FFFFFFu;
        }
}

}  // namespace

int ShapeTextures::BucketFor(float diameterPx, int largest) {
    int size = 16;
    while (size < largest && static_cast<float>(size) < diameterPx) size *= 2;
    return size;
}

ShapeTextures::ShapeTextures(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int maxW = info.max_texture_width > 0 ? info.max_texture_width : 4096;
    int maxH = info.max_texture_height > 0 ? info.max_texture_height : 4096;
    int largest = 1024;
    // Sizes halve from the largest: they need about twice the largest in width.
    while (largest > 64 && (2 * largest + 8 * kGap > maxW || largest > maxH)) largest /= 2;
    int x = 0;
    for (int n = largest; n >= 16; n /= 2) {
        slots_.push_back({n, x});
        x += n + kGap;
    }
    pageW_ = x;
    pageH_ = largest;
    std::vector<Uint32> px(static_cast<std::size_t>(pageW_) * pageH_, 0x00FFFFFFu);
    for (const auto& s : slots_) DrawDisc(px, pageW_, s.x, s.size);
    page_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageW_, pageH_);
    if (page_) {
        SDL_UpdateTexture(page_, nullptr, px.data(), pageW_ * 4);
        SDL_SetTextureBlendMode(page_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page_, SDL_ScaleModeLinear);
    }
}

ShapeTextures::~ShapeTextures() {
    if (page_) SDL_DestroyTexture(page_);
}

ShapeRegion ShapeTextures::Disc(float diameterPx) const {
    int n = BucketFor(diameterPx, slots_.empty() ? 16 : slots_.front().size);
    for (const auto& s : slots_)
        if (s.size == n)
            return {page_,
                    UvRect{static_cast<float>(s.x) / pageW_, 0.0f, static_cast<float>(s.x + s.size) / pageW_,
                           static_cast<float>(s.size) / pageH_}};
    return {page_, UvRect{}};
}

ShapeRegion ShapeTextures::Solid() const {
    // The middle of the largest disc is solid white for far more than a filter's reach.
    const auto& s = slots_.front();
    float u = (s.x + s.size / 2.0f) / pageW_, v = (s.size / 2.0f) / pageH_;
    return {page_, UvRect{u, v, u, v}};
}

}  // namespace sdl
