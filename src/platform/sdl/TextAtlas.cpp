// Shelf packing of label images onto shared texture pages that grow as they fill, with pages
// emptied when unused.
#include "platform/sdl/TextAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/SoftCanvas.h"

namespace sdl {

namespace {

UvRect UvOf(const TextPiece& p, int pageHeight) {
    const float su = 1.0f / TextAtlas::kPageSize, sv = 1.0f / static_cast<float>(pageHeight);
    return UvRect{p.x * su, p.y * sv, (p.x + p.w) * su, (p.y + p.h) * sv};
}

}  // namespace

TextAtlas::~TextAtlas() {
    EndFrame();
    for (auto& p : pages_)
        if (p.texture) DestroyTexture(soft_, p.texture);
}

SDL_Texture* TextAtlas::NewTexture(int height) const {
    // A render target, so that a page that grows can copy itself onto its larger successor; a
    // renderer without render targets gets full-height pages that never need to grow.
    const bool target = SDL_RenderTargetSupported(renderer_);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, kPageSize,
                                       target ? height : kPageSize);
    if (!t) return nullptr;
    if (soft_) soft_->KeepBlank(t, kPageSize, target ? height : kPageSize);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool TextAtlas::Grow(Page& page, int height) {
    int h = page.height;
    while (h < height) h *= 2;
    if (h > kPageSize) return false;
    SDL_Texture* t = NewTexture(h);
    if (!t) return false;
    // The old picture, copied as it is (alpha included), onto the top of the new texture.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    bool copied = SDL_SetRenderTarget(renderer_, t) == 0;
    if (copied) {
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_NONE);
        SDL_Rect r{0, 0, kPageSize, page.height};
        copied = SDL_RenderCopy(renderer_, page.texture, &r, &r) == 0;
        SDL_SetRenderTarget(renderer_, target);  // also sends the copy on its way
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    }
    if (!copied) {
        DestroyTexture(soft_, t);
        return false;
    }
    if (soft_) soft_->CopyRows(page.texture, t, page.height);
    // Draw calls the frame has already queued may name the old texture: it goes at EndFrame.
    outgrown_.push_back(page.texture);
    page.texture = t;
    page.height = h;
    for (TextPiece* piece : page.pieces) {
        piece->texture = t;
        piece->uv = UvOf(*piece, h);
    }
    return true;
}

void TextAtlas::EndFrame() {
    for (SDL_Texture* t : outgrown_) DestroyTexture(soft_, t);
    outgrown_.clear();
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
    if (page.nextY + h > page.height && !Grow(page, page.nextY + h)) return false;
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
        p.texture = NewTexture(kFirstHeight);
        if (!p.texture) return false;
        SDL_QueryTexture(p.texture, nullptr, nullptr, nullptr, &p.height);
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
    if (soft_) soft_->Update(p.texture, r, pixels.data(), w);
    ++p.live;
    p.pieces.push_back(out);
    out->texture = p.texture;
    out->page = page;
    out->w = surface->w;
    out->h = surface->h;
    out->x = x + kPad;
    out->y = y + kPad;
    out->uv = UvOf(*out, p.height);
    return true;
}

void TextAtlas::Release(TextPiece* piece) {
    if (!piece || piece->page < 0 || piece->page >= static_cast<int>(pages_.size())) return;
    Page& p = pages_[static_cast<std::size_t>(piece->page)];
    auto it = std::find(p.pieces.begin(), p.pieces.end(), piece);
    if (it == p.pieces.end()) return;
    p.pieces.erase(it);
    if (p.live > 0 && --p.live == 0) {
        p.shelves.clear();
        p.nextY = 0;
    }
}

}  // namespace sdl
