// Texture pages that label images are packed into (shelf by shelf), so labels drawn one after
// another share a texture and go in one draw call. A page starts a quarter high and doubles when
// its shelves need the room, so a screen of few labels holds 1 MiB of text pages, not 4.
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
    int x = 0, y = 0;  // the picture's top left on its atlas page
    int page = -1;     // atlas page, or -1 for a texture of its own
};

class SoftCanvas;

class TextAtlas {
  public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;
    static constexpr int kPad = 2;  // transparent border, so filtering never picks up a neighbour
    static constexpr int kFirstHeight = kPageSize / 4;  // a new page's height; it doubles up to kPageSize

    // `soft`: keeps the pages' pixels for the software renderer's drawing.
    explicit TextAtlas(SDL_Renderer* renderer, SoftCanvas* soft = nullptr) : renderer_(renderer), soft_(soft) {}
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Copies a 32-bit ARGB surface onto a page. False when it is too large for a page or every
    // page is full of live pictures; the caller then gives it a texture of its own. The page keeps
    // `out` up to date (texture and uv) when it grows, until `out` is released.
    bool Place(SDL_Surface* surface, TextPiece* out);
    // A picture placed by Place is no longer used; a page with none left is emptied for reuse.
    void Release(TextPiece* piece);
    // Frees the textures that pages outgrew during the frame (a draw call of the frame may
    // still name one); called once the frame's drawing is done.
    void EndFrame();

    int PageCount() const { return static_cast<int>(pages_.size()); }
    int LiveOnPage(int page) const { return pages_.at(static_cast<std::size_t>(page)).live; }
    int PageHeight(int page) const { return pages_.at(static_cast<std::size_t>(page)).height; }

  private:
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int height = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
        int live = 0;
        std::vector<TextPiece*> pieces;  // the live pictures, re-pointed when the page grows
    };
    bool Fit(Page& page, int w, int h, int* x, int* y);
    SDL_Texture* NewTexture(int height) const;
    // Moves the page onto a texture at least `height` high (doubling), its pictures copied along.
    bool Grow(Page& page, int height);


    SDL_Renderer* renderer_;
    SoftCanvas* soft_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> outgrown_;  // freed at EndFrame
};

}  // namespace sdl
