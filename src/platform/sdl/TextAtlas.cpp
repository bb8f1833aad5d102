// Shelf packing of label images onto shared texture pages, with pages emptied when unused.
#include "platform/sdl/TextAtlas.h"

#include <SDL.h>

#include <cstring>

namespace sdl {

TextAtlas::~TextAtlas() {
    for (auto& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

bool TextAtlas::Fit(Page& page, int w, int h, int* x, int* y) {
    // The first shelf tall enough (but not wastefully so) with room left; else a new shelf.
    for (auto& s : page.shelves)
        if (s.h >= h && s.h <= h + h / 2 + 4 && s.x + w <= kPageSize) {
            *x = s.x;
            *y = s.y;
            s.x += w;
            return true;
        }
    if (page.nextY + h > kPageSize) return false;
    page.shelves.push_back({page.nextY, h, w});
    *x = 0;
    *y = page.nextY;
    page.nextY += h;
    return true;
}

bool TextAtlas::Place(SDL_Surface* surface, TextPiece* out) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const int w = surface->w + 2 * kPad, h = surface->h + 2 * kPad;
    // Large pictures (titles, long wrapped texts) would crowd out the small ones.
    if (w > kPageSize / 2 || h > kPageSize / 4) return false;

    int page = -1, x = 0, y = 0;
    for (std::size_t i = 0; i < pages_.size() && page < 0; ++i)
        if (Fit(pages_[i], w, h, &x, &y)) page = static_cast<int>(i);
    if (page < 0 && static_cast<int>(pages_.size()) < kMaxPages) {
        Page p;
        p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      kPageSize, kPageSize);
        if (!p.texture) return false;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
        pages_.push_back(std::move(p));
        if (Fit(pages_.back(), w, h, &x, &y)) page = static_cast<int>(pages_.size()) - 1;
    }
    if (page < 0) return false;

    // The picture with its transparent border, written over whatever an earlier use left there.
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h, 0);
    for (int row = 0; row < surface->h; ++row)
        std::memcpy(
            &pixels[static_cast<std::size_t>(row + kPad) * w + kPad],
            static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(row) * surface->pitch,
            static_cast<std::size_t>(surface->w) * 4);
    Page& p = pages_[static_cast<std::size_t>(page)];
    SDL_Rect r{x, y, w, h};
    SDL_UpdateTexture(p.texture, &r, pixels.data(), w * 4);
    ++p.live;
    const float s = 1.0f / kPageSize;
    out->texture = p.texture;
    out->page = page;
    out->w = surface->w;
    out->h = surface->h;
    out->uv =
        UvRect{(x + kPad) * s, (y + kPad) * s, (x + kPad + surface->w) * s, (y + kPad + surface->h) * s};
    return true;
}

void TextAtlas::Release(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    Page& p = pages_[static_cast<std::size_t>(page)];
    if (p.live > 0 && --p.live == 0) {
        p.shelves.clear();
        p.nextY = 0;
    }
}

}  // namespace sdl
