// Draw list → triangles → batched SDL_RenderGeometry calls.
#include "platform/sdl/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "platform/sdl/Atlas.h"
#include "platform/sdl/ShapeTextures.h"
#include "platform/sdl/SoftCanvas.h"
#include "platform/sdl/TextRenderer.h"

namespace sdl {

namespace {

// The colour behind everything, where no background picture covers the screen.
constexpr SDL_Color kClearColor{30, 33, 41, 255};

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::vector<GeoPoint> RectPolygon(const eng::Rect& r) {
    return {{r.min.x, r.min.y}, {r.max.x, r.min.y}, {r.max.x, r.max.y}, {r.min.x, r.max.y}};
}

// On-screen length of the item's local x and y axes per local unit.
float ScreenExtent(const eng::Affine2& m, float w, float h) {
    return std::max(m.ApplyVector({w, 0}).Length(), m.ApplyVector({0, h}).Length());
}

TextStyle ToStyle(eng::TextStyle s) {
    switch (s) {
        case eng::TextStyle::Outline:
            return TextStyle::Outline;
        case eng::TextStyle::Shadow:
            return TextStyle::Shadow;
        default:
            return TextStyle::Plain;
    }
}

TextAlign ToAlign(eng::TextAlign a) {
    switch (a) {
        case eng::TextAlign::Left:
            return TextAlign::Left;
        case eng::TextAlign::Right:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

}  // namespace

struct SceneDrawer::Batch {
    SDL_Texture* texture = nullptr;
    bool clipped = false;
    eng::Rect clip{};
    std::vector<SDL_Vertex> vertices;  // three per triangle
};

float CornerRadiusOf(const eng::DrawItem& item) {
    float shorter = std::min(std::fabs(item.size.x), std::fabs(item.size.y));
    return std::clamp(item.cornerRadius, 0.0f, 0.5f) * shorter;
}

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Atlas& atlas, ShapeTextures& shapes, TextRenderer& text,
                         SoftCanvas* soft)
    : renderer_(renderer),
      atlas_(atlas),
      shapes_(shapes),
      text_(text),
      soft_(soft),
      batch_(std::make_unique<Batch>()) {}

SceneDrawer::~SceneDrawer() = default;

ItemGeometry SceneDrawer::GeometryOf(const eng::DrawItem& item) const {
    ItemGeometry g;
    const float w = item.size.x, h = item.size.y;
    const AtlasRegion* region = atlas_.Find(item.picture);
    // Texture coordinates of shapes are made for a whole disc (0..1) and moved onto its square of
    // the shape page here.
    auto onto = [](std::vector<GeoTriangle>& tris, const UvRect& r) {
        for (auto& t : tris)
            for (auto& v : t) {
                v.u = r.u0 + v.u * (r.u1 - r.u0);
                v.v = r.v0 + v.v * (r.v1 - r.v0);
            }
    };
    if (region) {
        UvRect uv{static_cast<float>(region->x) / region->pageW,
                  static_cast<float>(region->y) / region->pageH,
                  static_cast<float>(region->x + region->w) / region->pageW,
                  static_cast<float>(region->y + region->h) / region->pageH};
        if (item.flipX) std::swap(uv.u0, uv.u1);
        g.texture = region->texture;
        g.triangles = RectTriangles(w, h, uv);
    } else if (item.shape == eng::Shape::Circle) {
        ShapeRegion disc = shapes_.Disc(ScreenExtent(item.toScreen, w, h));
        g.texture = disc.texture;
        g.triangles = RectTriangles(w, h, UvRect{});
        onto(g.triangles, disc.uv);
    } else if (item.shape == eng::Shape::RoundedRect && CornerRadiusOf(item) > 0) {
        float r = CornerRadiusOf(item);
        ShapeRegion disc = shapes_.Disc(2 * ScreenExtent(item.toScreen, r, r));
        g.texture = disc.texture;
        g.triangles = NineSliceTriangles(w, h, r);
        onto(g.triangles, disc.uv);
    } else {
        ShapeRegion solid = shapes_.Solid();
        g.texture = solid.texture;
        g.triangles = RectTriangles(w, h, UvRect{});
        onto(g.triangles, solid.uv);
    }

    switch (item.fillMethod) {
        case eng::FillMethod::Horizontal:
        case eng::FillMethod::Vertical:
            // The engine has already cut the fill rectangle; clipping the triangles to it keeps the
            // picture where it was (no squeeze) and works for nine-sliced corners too.
            g.triangles = ClipTriangles(g.triangles, {RectPolygon(item.localRect)});
            break;
        case eng::FillMethod::Radial:
            g.triangles = ClipTriangles(g.triangles, RadialPieces(w, h, item.fillAmount));
            break;
        case eng::FillMethod::None:
            break;
    }
    return g;
}

void SceneDrawer::Draw(const eng::Scene& scene) {
    DrawItems(scene, eng::BuildDrawList(scene));
}

void SceneDrawer::Draw(const eng::Scene& scene, const eng::ViewRect& view) {
    DrawItems(scene, eng::BuildDrawList(scene), &view);
}

void SceneDrawer::DrawItems(const eng::Scene& scene, const std::vector<eng::DrawItem>& items,
                            const eng::ViewRect* view) {
    drawCalls_ = 0;
    itemCount_ = static_cast<int>(items.size());
    // Atlas pages this frame is the first to draw are decoded side by side before drawing.
    pictures_.clear();
    for (const auto& item : items)
        if (!item.picture.empty()) pictures_.push_back(&item.picture);
    atlas_.Prepare(pictures_);
    // Clearing ignores the viewport: the whole window first (black round a letterboxed band), then
    // the band in the background colour. Every position and clip below is measured from the band.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const bool banded = view && (view->x != 0 || view->y != 0 || view->w != outW || view->h != outH);
    band_ = banded ? *view : eng::ViewRect{0, 0, outW, outH};
    if (soft_) {
        soft_->Begin(outW, outH);
        soft_->Fill(SDL_Rect{band_.x, band_.y, band_.w, band_.h}, kClearColor.r, kClearColor.g, kClearColor.b);
    } else if (banded) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect band{view->x, view->y, view->w, view->h};
        SDL_RenderSetViewport(renderer_, &band);
        SDL_Rect all{0, 0, view->w, view->h};
        SDL_SetRenderDrawColor(renderer_, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
        SDL_RenderFillRect(renderer_, &all);
    } else {
        SDL_SetRenderDrawColor(renderer_, kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
        SDL_RenderClear(renderer_);
    }
    for (const auto& item : items) {
        if (item.kind == eng::DrawItem::Kind::Label) {
            DrawLabel(scene, item);
            continue;
        }
        ItemGeometry g = GeometryOf(item);
        if (!g.triangles.empty()) Push(g.texture, item, g.triangles, item.color);
    }
    Flush();
    if (soft_) soft_->End();  // black bars round the band: Begin's frame is black
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneDrawer::DrawLabel(const eng::Scene& scene, const eng::DrawItem& item) {
    const eng::Label* label = item.label;
    if (!label) return;
    const eng::Camera& cam = scene.camera();
    // Glyphs are rasterised at the label's size on this screen; the object's own scale (pop-in
    // tweens and the like) stretches the texture instead, so animating never re-rasterises.
    const float basePx =
        item.ui ? (cam.canvasSize.y > 0 ? cam.screenHeight / cam.canvasSize.y : 1.0f) : cam.PixelsPerUnit();
    if (!(basePx > 0)) return;
    TextRequest req;
    req.text = label->GetText();
    req.family = label->GetFontFamily().empty() ? TextRenderer::kDefaultFamily : label->GetFontFamily();
    req.style = ToStyle(label->GetStyle());
    // Beyond the largest rasterised size the image is made smaller and drawn stretched, so a huge
    // title keeps its size on a big screen.
    const float wanted = label->GetFontSize() * basePx;
    const float shrink = wanted > TextRenderer::kMaxPx ? TextRenderer::kMaxPx / wanted : 1.0f;
    const float texPx = basePx * shrink;  // image pixels per local unit
    req.px = static_cast<int>(std::lround(label->GetFontSize() * texPx));
    req.align = ToAlign(label->alignment);
    req.wrapPx = label->wrap ? static_cast<int>(std::lround(std::fabs(item.size.x) * texPx)) : 0;
    auto image = text_.Get(label, label->version(), req);
    if (!image) return;

    const float lw = image->Width() / texPx, lh = image->Height() / texPx;
    float left;
    switch (req.align) {
        case TextAlign::Left:
            left = -std::fabs(item.size.x) / 2;
            break;
        case TextAlign::Right:
            left = std::fabs(item.size.x) / 2 - lw;
            break;
        default:
            left = -lw / 2;
            break;
    }
    const float top = lh / 2;
    auto quad = [&](float x, float y, const TextPiece& piece) {
        // The piece's rectangle with its top-left at (x, y) in local units, y up.
        const float w = piece.w / texPx, h = piece.h / texPx;
        const UvRect& uv = piece.uv;
        std::vector<GeoTriangle> t;
        GeoVertex tl{x, y, uv.u0, uv.v0}, tr{x + w, y, uv.u1, uv.v0}, br{x + w, y - h, uv.u1, uv.v1},
            bl{x, y - h, uv.u0, uv.v1};
        t.push_back({bl, br, tr});
        t.push_back({bl, tr, tl});
        return t;
    };
    // The outline and shadow take the label's outline colour, faded with the label itself (its
    // canvas groups and tweens act on the item's alpha).
    float fade = label->color.a > 0 ? item.color.a / label->color.a : 0.0f;
    eng::Color under = label->outlineColor;
    under.a *= fade;
    if (image->outline.texture) {
        Push(image->outline.texture, item, quad(left, top, image->outline), under);
        float o = image->outlinePx / texPx;
        Push(image->fill.texture, item, quad(left + o, top - o, image->fill), item.color);
    } else if (image->shadowPx > 0) {
        float s = image->shadowPx / texPx;
        Push(image->fill.texture, item, quad(left + s, top - s, image->fill), under);
        Push(image->fill.texture, item, quad(left, top, image->fill), item.color);
    } else {
        Push(image->fill.texture, item, quad(left, top, image->fill), item.color);
    }
}

void SceneDrawer::Push(SDL_Texture* texture, const eng::DrawItem& item, const std::vector<GeoTriangle>& tris,
                       eng::Color color) {
    Batch& b = *batch_;
    bool sameClip = b.clipped == item.clipped &&
                    (!item.clipped || (b.clip.min == item.clipRect.min && b.clip.max == item.clipRect.max));
    if (!b.vertices.empty() && (b.texture != texture || !sameClip)) Flush();
    b.texture = texture;
    b.clipped = item.clipped;
    b.clip = item.clipRect;
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (const auto& t : tris)
        for (const auto& v : t) {
            eng::Vec2 p = item.toScreen.Apply({v.x, v.y});
            b.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{v.u, v.v}});
        }
}

void SceneDrawer::Flush() {
    Batch& b = *batch_;
    if (b.vertices.empty()) return;
    SDL_Rect r{};
    if (b.clipped)
        r = SDL_Rect{static_cast<int>(std::floor(b.clip.min.x)), static_cast<int>(std::floor(b.clip.min.y)),
                     static_cast<int>(std::ceil(b.clip.max.x - std::floor(b.clip.min.x))),
                     static_cast<int>(std::ceil(b.clip.max.y - std::floor(b.clip.min.y)))};
    if (soft_) {
        soft_->Draw(b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                    SDL_Rect{band_.x, band_.y, band_.w, band_.h}, b.clipped ? &r : nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, b.clipped ? &r : nullptr);
        SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), nullptr,
                           0);
    }
    ++drawCalls_;
    b.vertices.clear();
}

}  // namespace sdl
