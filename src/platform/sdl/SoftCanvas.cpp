// The CPU drawing used under SDL's software renderer.
#include "platform/sdl/SoftCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {

namespace {

// Hardware rasterisers place vertices on a grid of 1/256 pixel; so does this one, which also makes
// edge tests exact (shared edges then meet without gaps or doubly drawn pixels).
constexpr double kSubpixel = 256.0;

double Snap(float v) {
    // Far beyond any screen the position only has to stay finite and ordered.
    const double c = std::clamp(static_cast<double>(v), -1.0e7, 1.0e7);
    return std::nearbyint(c * kSubpixel) / kSubpixel;
}

struct Texel {
    float a, r, g, b;
};

// Linear filtering at texture coordinates (u, v), clamped to the edge: the four texels round the
// sampling point, weighted by its distance from their centres.
Texel Sample(const std::uint32_t* px, int w, int h, float u, float v) {
    const float tx = u * static_cast<float>(w) - 0.5f, ty = v * static_cast<float>(h) - 0.5f;
    const float fx0 = std::floor(tx), fy0 = std::floor(ty);
    const float fx = tx - fx0, fy = ty - fy0;
    // Clamped in float first: a wild coordinate must not overflow the conversion.
    const int x0 = static_cast<int>(std::clamp(fx0, -1.0f, static_cast<float>(w)));
    const int y0 = static_cast<int>(std::clamp(fy0, -1.0f, static_cast<float>(h)));
    const int xa = std::clamp(x0, 0, w - 1), xb = std::clamp(x0 + 1, 0, w - 1);
    const int ya = std::clamp(y0, 0, h - 1), yb = std::clamp(y0 + 1, 0, h - 1);
    const std::uint32_t p00 = px[static_cast<std::size_t>(ya) * w + xa];
    const std::uint32_t p10 = px[static_cast<std::size_t>(ya) * w + xb];
    const std::uint32_t p01 = px[static_cast<std::size_t>(yb) * w + xa];
    const std::uint32_t p11 = px[static_cast<std::size_t>(yb) * w + xb];
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    auto ch = [&](int shift) {
        return w00 * static_cast<float>((p00 >> shift) & 0xFF) + w10 * static_cast<float>((p10 >> shift) & 0xFF) +
               w01 * static_cast<float>((p01 >> shift) & 0xFF) + w11 * static_cast<float>((p11 >> shift) & 0xFF);
    };
    return {ch(24), ch(16), ch(8), ch(0)};
}

std::uint32_t Byte(float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// "Source over" as SDL's blend mode asks of every renderer: colour = src × srcA + dst × (1 − srcA),
// alpha = srcA + dstA × (1 − srcA). `s` holds 0…255 values.
std::uint32_t Blend(const Texel& s, std::uint32_t d) {
    const float a = s.a / 255.0f, keep = 1.0f - a;
    const float da = static_cast<float>(d >> 24), dr = static_cast<float>((d >> 16) & 0xFF);
    const float dg = static_cast<float>((d >> 8) & 0xFF), db = static_cast<float>(d & 0xFF);
    return (Byte(s.a + da * keep) << 24) | (Byte(s.r * a + dr * keep) << 16) | (Byte(s.g * a + dg * keep) << 8) |
           Byte(s.b * a + db * keep);
}

}  // namespace

bool SoftCanvas::Needed(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SoftCanvas::~SoftCanvas() {
    if (output_) SDL_DestroyTexture(output_);
}

void SoftCanvas::Keep(SDL_Texture* texture, SDL_Surface* surface) {
    if (!texture || !surface) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;  // the texture then draws nothing, as one that failed to upload
    if (SDL_LockSurface(argb) == 0) {
        Keep(texture, static_cast<const std::uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4);
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
}

void SoftCanvas::Keep(SDL_Texture* texture, const std::uint32_t* argb, int w, int h, int pitch) {
    if (!texture || w <= 0 || h <= 0) return;
    Image& img = textures_[texture];
    img.w = w;
    img.h = h;
    img.argb.assign(static_cast<std::size_t>(w) * h, 0);
    if (!argb) return;
    for (int y = 0; y < h; ++y)
        std::memcpy(&img.argb[static_cast<std::size_t>(y) * w], argb + static_cast<std::ptrdiff_t>(y) * pitch,
                    static_cast<std::size_t>(w) * 4);
}

void SoftCanvas::KeepBlank(SDL_Texture* texture, int w, int h) {
    Keep(texture, nullptr, w, h, w);
}

void SoftCanvas::Update(SDL_Texture* texture, const SDL_Rect& area, const std::uint32_t* argb, int pitch) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !argb) return;
    Image& img = it->second;
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.w, img.w), y1 = std::min(area.y + area.h, img.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            img.argb[static_cast<std::size_t>(y) * img.w + x] =
                argb[static_cast<std::ptrdiff_t>(y - area.y) * pitch + (x - area.x)];
}

void SoftCanvas::CopyRows(SDL_Texture* from, SDL_Texture* to, int rows) {
    auto a = textures_.find(from), b = textures_.find(to);
    if (a == textures_.end() || b == textures_.end() || a == b) return;
    const Image& src = a->second;
    Image& dst = b->second;
    const int w = std::min(src.w, dst.w);
    rows = std::min({rows, src.h, dst.h});
    for (int y = 0; y < rows; ++y)
        std::memcpy(&dst.argb[static_cast<std::size_t>(y) * dst.w], &src.argb[static_cast<std::size_t>(y) * src.w],
                    static_cast<std::size_t>(std::max(w, 0)) * 4);
}

void SoftCanvas::Forget(SDL_Texture* texture) {
    textures_.erase(texture);
}

void SoftCanvas::Begin(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    frame_.assign(static_cast<std::size_t>(width_) * height_, 0xFF000000u);
}

void SoftCanvas::Fill(const SDL_Rect& area, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint32_t c = 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.w, width_), y1 = std::min(area.y + area.h, height_);
    for (int y = y0; y < y1; ++y)
        std::fill(frame_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0,
                  frame_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x1, c);
}

void SoftCanvas::Draw(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const SDL_Rect& viewport,
                      const SDL_Rect* clip) {
    const Image* image = nullptr;
    if (texture) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        image = &it->second;
    }
    Box box{std::max(viewport.x, 0), std::max(viewport.y, 0), std::min(viewport.x + viewport.w, width_),
            std::min(viewport.y + viewport.h, height_)};
    if (clip) {
        box.x0 = std::max(box.x0, viewport.x + clip->x);
        box.y0 = std::max(box.y0, viewport.y + clip->y);
        box.x1 = std::min(box.x1, viewport.x + clip->x + clip->w);
        box.y1 = std::min(box.y1, viewport.y + clip->y + clip->h);
    }
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
    const auto ox = static_cast<float>(viewport.x), oy = static_cast<float>(viewport.y);
    for (int i = 0; i + 2 < count; i += 3)
        Triangle(image, vertices[i], vertices[i + 1], vertices[i + 2], ox, oy, box);
}

void SoftCanvas::Triangle(const Image* image, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                          float ox, float oy, const Box& box) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = Snap(v[i]->position.x + ox);
        y[i] = Snap(v[i]->position.y + oy);
    }
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (!(area != 0)) return;
    if (area < 0) {  // one winding for the edge tests below
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        area = -area;
    }
    // The pixels whose centres lie within the triangle's bounds.
    const double minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const double minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const int px0 = std::max(box.x0, static_cast<int>(std::ceil(std::max(minX - 0.5, -1.0))));
    const int px1 = std::min(box.x1 - 1, static_cast<int>(std::floor(std::min(maxX - 0.5, 1.0e8))));
    const int py0 = std::max(box.y0, static_cast<int>(std::ceil(std::max(minY - 0.5, -1.0))));
    const int py1 = std::min(box.y1 - 1, static_cast<int>(std::floor(std::min(maxY - 0.5, 1.0e8))));
    if (px0 > px1 || py0 > py1) return;

    // Edge k runs from vertex k+1 to vertex k+2; its function is positive inside and, divided by
    // the area, is the weight of vertex k. A pixel centre exactly on an edge belongs to the
    // triangle on the edge's left or lower side (y down), so the pixel is drawn once.
    double dx[3], dy[3], e0[3];
    bool tie[3];
    const double cx = px0 + 0.5, cy = py0 + 0.5;
    for (int k = 0; k < 3; ++k) {
        const int s = (k + 1) % 3, t = (k + 2) % 3;
        dx[k] = x[t] - x[s];
        dy[k] = y[t] - y[s];
        e0[k] = dx[k] * (cy - y[s]) - dy[k] * (cx - x[s]);
        tie[k] = dy[k] < 0 || (dy[k] == 0 && dx[k] < 0);
    }
    float col[3][4], uv[3][2];
    for (int i = 0; i < 3; ++i) {
        col[i][0] = v[i]->color.a;
        col[i][1] = v[i]->color.r;
        col[i][2] = v[i]->color.g;
        col[i][3] = v[i]->color.b;
        uv[i][0] = v[i]->tex_coord.x;
        uv[i][1] = v[i]->tex_coord.y;
    }
    const double inv = 1.0 / area;
    for (int py = py0; py <= py1; ++py) {
        double e[3];
        for (int k = 0; k < 3; ++k) e[k] = e0[k] + dx[k] * (py - py0);
        std::uint32_t* row = &frame_[static_cast<std::size_t>(py) * width_];
        for (int px = px0; px <= px1; ++px) {
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) inside = e[k] > 0 || (e[k] == 0 && tie[k]);
            if (inside) {
                const auto l0 = static_cast<float>(e[0] * inv), l1 = static_cast<float>(e[1] * inv);
                const float l2 = 1.0f - l0 - l1;
                auto mix = [&](const float* p0, const float* p1, const float* p2, int i) {
                    return l0 * p0[i] + l1 * p1[i] + l2 * p2[i];
                };
                Texel s{mix(col[0], col[1], col[2], 0), mix(col[0], col[1], col[2], 1),
                        mix(col[0], col[1], col[2], 2), mix(col[0], col[1], col[2], 3)};
                if (image) {
                    const Texel t = Sample(image->argb.data(), image->w, image->h, mix(uv[0], uv[1], uv[2], 0),
                                           mix(uv[0], uv[1], uv[2], 1));
                    s = {s.a * t.a / 255.0f, s.r * t.r / 255.0f, s.g * t.g / 255.0f, s.b * t.b / 255.0f};
                }
                row[px] = Blend(s, row[px]);
            }
            for (int k = 0; k < 3; ++k) e[k] -= dy[k];
        }
    }
}

void SoftCanvas::End() {
    if (width_ <= 0 || height_ <= 0) return;
    if (!output_ || outputW_ != width_ || outputH_ != height_) {
        if (output_) SDL_DestroyTexture(output_);
        output_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_,
                                    height_);
        outputW_ = width_;
        outputH_ = height_;
        if (!output_) return;
        SDL_SetTextureBlendMode(output_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(output_, nullptr, frame_.data(), width_ * 4);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, output_, nullptr, nullptr);
}

}  // namespace sdl
