// The drawn extent of a label's text on the headless backend, measured with the game's own fonts and
// text renderer, for the layout and fit tests.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/InGameScene.h"
#include "game/ui/Anchors.h"
#include "platform/sdl/TextRenderer.h"

namespace {

// The drawn extent of labels, measured with the game's own fonts and text renderer (the headless
// backend draws no text). A caption is as wide as its text, not as its label's box.
class TextMeasure {
  public:
    TextMeasure() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_)
            text_ = std::make_unique<sdl::TextRenderer>(renderer_, DefaultAssetRoots(), [](const std::string&) {});
    }
    ~TextMeasure() {
        text_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Ready() const { return text_ != nullptr; }

    // The canvas rectangle the label's text covers on this screen: its ink, outline and shadow included
    // (not the line's empty room above and below the letters), or none for an empty label.
    std::optional<eng::Rect> Drawn(const eng::Label& label, const eng::Camera& cam) {
        if (label.GetText().empty() || !text_) return std::nullopt;
        const float texPx = cam.canvasSize.y > 0 ? cam.screenHeight / cam.canvasSize.y : 1.0f;
        sdl::TextRequest req;
        req.text = label.GetText();
        req.family = label.GetFontFamily().empty() ? sdl::TextRenderer::kDefaultFamily : label.GetFontFamily();
        req.style = label.GetStyle() == eng::TextStyle::Outline  ? sdl::TextStyle::Outline
                    : label.GetStyle() == eng::TextStyle::Shadow ? sdl::TextStyle::Shadow
                                                                 : sdl::TextStyle::Plain;
        // Lines of a wrapped text are aligned inside the picture, as the drawer asks for them.
        req.align = label.alignment == eng::TextAlign::Left    ? sdl::TextAlign::Left
                    : label.alignment == eng::TextAlign::Right ? sdl::TextAlign::Right
                                                               : sdl::TextAlign::Center;
        req.px = static_cast<int>(std::lround(label.GetFontSize() * texPx));
        req.wrapPx = label.wrap ? static_cast<int>(std::lround(label.size.x * texPx)) : 0;
        auto image = text_->Get(&label, ++version_, req);
        if (!image) return std::nullopt;
        // The picture drawn last and largest: the outline pass, or the letters (with the shadow offset).
        const sdl::TextPiece& piece = image->outline.texture ? image->outline : image->fill;
        auto ink = Ink(piece);
        if (!ink) return std::nullopt;
        const int shadow = image->outline.texture ? 0 : image->shadowPx;
        // Where the drawer puts the picture: its top left at (left, lh / 2) in the label's units, y up.
        const float lw = image->Width() / texPx, lh = image->Height() / texPx;
        float left = -lw / 2;
        if (label.alignment == eng::TextAlign::Left) left = -label.size.x / 2;
        if (label.alignment == eng::TextAlign::Right) left = label.size.x / 2 - lw;
        const float x0 = left + ink->min.x / texPx, x1 = left + (ink->max.x + shadow) / texPx;
        const float y1 = lh / 2 - ink->min.y / texPx, y0 = lh / 2 - (ink->max.y + shadow) / texPx;
        // A box of the ink's size centred on the label, moved to the ink's centre (scales included).
        eng::Rect box = ui::CanvasRect(*label.owner, {x1 - x0, y1 - y0});
        const float k = (box.max.x - box.min.x) / (x1 - x0);
        const eng::Vec2 shift{(x0 + x1) / 2 * k, (y0 + y1) / 2 * k};
        return eng::Rect{box.min + shift, box.max + shift};
    }

  private:
    // The pixels of a piece that are drawn (alpha above a quarter), in the piece's pixels from its top
    // left, y down.
    std::optional<eng::Rect> Ink(const sdl::TextPiece& piece) {
        if (!piece.texture || piece.w <= 0 || piece.h <= 0) return std::nullopt;
        int tw = 0, th = 0;
        SDL_QueryTexture(piece.texture, nullptr, nullptr, &tw, &th);
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, piece.w, piece.h);
        if (!target) return std::nullopt;
        SDL_SetRenderTarget(renderer_, target);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        const SDL_Rect src{static_cast<int>(std::lround(piece.uv.u0 * tw)), static_cast<int>(std::lround(piece.uv.v0 * th)),
                           piece.w, piece.h};
        const SDL_Rect dst{0, 0, piece.w, piece.h};
        SDL_RenderCopy(renderer_, piece.texture, &src, &dst);
        std::vector<uint32_t> pixels(static_cast<size_t>(piece.w) * piece.h);
        const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), piece.w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
        if (read != 0) return std::nullopt;
        int minX = piece.w, minY = piece.h, maxX = -1, maxY = -1;
        for (int y = 0; y < piece.h; ++y)
            for (int x = 0; x < piece.w; ++x) {
                const uint8_t alpha = reinterpret_cast<const uint8_t*>(&pixels[static_cast<size_t>(y) * piece.w + x])[3];
                if (alpha < 64) continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        if (maxX < 0) return std::nullopt;
        return eng::Rect{{static_cast<float>(minX), static_cast<float>(minY)},
                         {static_cast<float>(maxX + 1), static_cast<float>(maxY + 1)}};
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::TextRenderer> text_;
    uint64_t version_ = 0;
};

}  // namespace
