// The shape pictures: discs with coverage-based anti-aliasing, the small ones side by side on one
// page built at start, the large ones each on a texture of its own built when first drawn.
#include "platform/sdl/ShapeTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SoftCanvas.h"

namespace sdl {

namespace {

// Transparent pixels right of and below every disc, so linear filtering never bleeds. A large
// disc's own texture keeps them too, so it samples exactly as it would on a shared page.
constexpr int kGap = 4;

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

// A linear-filtered, blended texture holding `px` (w × h ARGB), or nullptr.
SDL_Texture* Upload(SDL_Renderer* renderer, SoftCanvas* soft, const std::vector<Uint32>& px, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    if (soft) soft->Keep(t, px.data(), w, h, w);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

int ShapeTextures::BucketFor(float diameterPx, int largest) {
    int size = 16;
    while (size < largest && static_cast<float>(size) < diameterPx) size *= 2;
    return size;
}

ShapeTextures::ShapeTextures(SDL_Renderer* renderer, SoftCanvas* soft) : renderer_(renderer), soft_(soft) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int maxW = info.max_texture_width > 0 ? info.max_texture_width : 4096;
    int maxH = info.max_texture_height > 0 ? info.max_texture_height : 4096;
    int largest = 1024;
    while (largest > 64 && (largest + kGap > maxW || largest + kGap > maxH)) largest /= 2;
    int onPage = std::min(largest, kLargestOnPage);
    for (int n = largest; n >= 16; n /= 2) slots_.push_back({n});

    // The page: the discs up to `onPage` side by side, each followed by its gap.
    int x = 0;
    std::vector<int> at;
    for (int n = onPage; n >= 16; n /= 2) {
        at.push_back(x);
        x += n + kGap;
    }
    pageW_ = x;
    pageH_ = onPage + kGap;
    std::vector<Uint32> px(static_cast<std::size_t>(pageW_) * pageH_, 0x00FFFFFFu);
    std::size_t i = 0;
    for (int n = onPage; n >= 16; n /= 2, ++i) DrawDisc(px, pageW_, at[i], n);
    page_ = Upload(renderer, soft_, px, pageW_, pageH_);
    i = 0;
    for (auto& s : slots_) {
        if (s.size > onPage) continue;
        s.texture = page_;
        s.tried = true;
        s.uv = UvRect{static_cast<float>(at[i]) / pageW_, 0.0f, static_cast<float>(at[i] + s.size) / pageW_,
                      static_cast<float>(s.size) / pageH_};
        ++i;
    }
}

ShapeTextures::~ShapeTextures() {
    for (const auto& s : slots_)
        if (s.texture && s.texture != page_) DestroyTexture(soft_, s.texture);
    if (page_) DestroyTexture(soft_, page_);
}

const ShapeTextures::Slot* ShapeTextures::Made(int size) {
    for (auto& s : slots_) {
        if (s.size != size) continue;
        if (!s.tried) {
            s.tried = true;
            const int side = s.size + kGap;
            std::vector<Uint32> px(static_cast<std::size_t>(side) * side, 0x00FFFFFFu);
            DrawDisc(px, side, 0, s.size);
            s.texture = Upload(renderer_, soft_, px, side, side);
            const float end = static_cast<float>(s.size) / side;
            s.uv = UvRect{0.0f, 0.0f, end, end};
        }
        return s.texture ? &s : nullptr;
    }
    return nullptr;
}

ShapeRegion ShapeTextures::Disc(float diameterPx) {
    if (slots_.empty()) return {};
    // From the chosen size down: a large disc the renderer refused is replaced by the next one.
    for (int n = BucketFor(diameterPx, slots_.front().size); n >= 16; n /= 2)
        if (const Slot* s = Made(n)) return {s->texture, s->uv};
    return {page_, UvRect{}};
}

ShapeRegion ShapeTextures::Solid() const {
    // The middle of the page's largest disc is solid white for far more than a filter's reach.
    for (const auto& s : slots_)
        if (s.texture == page_ && page_) {
            float u = (s.uv.u0 + s.uv.u1) / 2, v = (s.uv.v0 + s.uv.v1) / 2;
            return {page_, UvRect{u, v, u, v}};
        }
    return {page_, UvRect{}};
}

}  // namespace sdl
