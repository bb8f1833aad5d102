// Texture pages that label images are packed into (shelf by shelf), so labels drawn one after
// another share a texture and go in one draw call.
#pragma once

#include <vector>

#include "platform/sdl/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace sdl {

// Where one rasterised picture of a label lies: a page of the atlas or a texture of its own.
struct TextPiece {
    SDL_Texture* texture = nullptr;
    UvRect uv;
    int w = 0, h = 0;  // pixels
    int page = -1;     // atlas page, or -1 for a texture of its own
};

class TextAtlas {
  public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;
    static constexpr int kPad = 2;  // transparent border, so filtering never picks up a neighbour

    explicit TextAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Copies a 32-bit ARGB surface onto a page. False when it is too large for a page or every
    // page is full of live pictures; the caller then gives it a texture of its own.
    bool Place(SDL_Surface* surface, TextPiece* out);
    // A picture on `page` is no longer used; a page with none left is emptied for reuse.
    void Release(int page);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    int LiveOnPage(int page) const { return pages_.at(static_cast<std::size_t>(page)).live; }

  private:
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        int nextY = 0;
        int live = 0;
    };
    bool Fit(Page& page, int w, int h, int* x, int* y);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
};

}  // namespace sdl
