// The CPU drawing used under SDL's software renderer.
#include "platform/sdl/SoftCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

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
// sampling point, weighted by its distance from their centres. False (and `out` untouched) where
// all four are fully transparent, which leaves the pixel as it is.
bool Sample(const std::uint32_t* px, int w, int h, double u, double v, Texel& out) {
    const double tx = u * w - 0.5, ty = v * h - 0.5;
    // Clamped first: a wild coordinate must not overflow the conversion.
    const double cx = std::clamp(tx, -1.0, static_cast<double>(w)), cy = std::clamp(ty, -1.0, static_cast<double>(h));
    const double fx0 = std::floor(cx), fy0 = std::floor(cy);
    const auto fx = static_cast<float>(cx - fx0), fy = static_cast<float>(cy - fy0);
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const int xa = std::clamp(x0, 0, w - 1), xb = std::clamp(x0 + 1, 0, w - 1);
    const int ya = std::clamp(y0, 0, h - 1), yb = std::clamp(y0 + 1, 0, h - 1);
    const std::uint32_t* rowA = px + static_cast<std::size_t>(ya) * w;
    const std::uint32_t* rowB = px + static_cast<std::size_t>(yb) * w;
    const std::uint32_t p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
    if (((p00 | p10 | p01 | p11) >> 24) == 0) return false;
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    auto ch = [&](int shift) {
        return w00 * static_cast<float>((p00 >> shift) & 0xFF) + w10 * static_cast<float>((p10 >> shift) & 0xFF) +
               w01 * static_cast<float>((p01 >> shift) & 0xFF) + w11 * static_cast<float>((p11 >> shift) & 0xFF);
    };
    out = {ch(24), ch(16), ch(8), ch(0)};
    return true;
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

SoftCanvas::SoftCanvas(SDL_Renderer* renderer, int threads) : renderer_(renderer) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;
#endif
    if (threads <= 0) threads = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    threads_ = threads;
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
    Run();  // draws that used the old pixels see them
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
    Run();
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
    Run();
    const Image& src = a->second;
    Image& dst = b->second;
    const int w = std::min(src.w, dst.w);
    rows = std::min({rows, src.h, dst.h});
    for (int y = 0; y < rows; ++y)
        std::memcpy(&dst.argb[static_cast<std::size_t>(y) * dst.w], &src.argb[static_cast<std::size_t>(y) * src.w],
                    static_cast<std::size_t>(std::max(w, 0)) * 4);
}

void SoftCanvas::Forget(SDL_Texture* texture) {
    if (textures_.count(texture) == 0) return;
    Run();
    textures_.erase(texture);
}

void SoftCanvas::Begin(int width, int height) {
    pending_.clear();
    vertices_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    frame_.assign(static_cast<std::size_t>(width_) * height_, 0xFF000000u);
}

void SoftCanvas::Fill(const SDL_Rect& area, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Run();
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
    if (count < 3 || !vertices) return;
    pending_.push_back(Command{image, vertices_.size(), count - count % 3, box, static_cast<float>(viewport.x),
                               static_cast<float>(viewport.y)});
    vertices_.insert(vertices_.end(), vertices, vertices + (count - count % 3));
}

void SoftCanvas::Run() {
    if (pending_.empty()) return;
    // More bands than threads, taken in turn, so a thread given the busy middle of the screen does
    // not hold up the others; each band draws every call, in order, within its rows.
    const int bands = threads_ > 1 ? threads_ * 3 : 1;
    const int rows = (height_ + bands - 1) / bands;
    if (threads_ <= 1 || height_ < 2 * bands) {
        RunRows(0, height_);
    } else {
        std::atomic<int> next{0};
        auto work = [&] {
            for (int b; (b = next.fetch_add(1)) < bands;) RunRows(b * rows, std::min(height_, (b + 1) * rows));
        };
        std::vector<std::thread> helpers;
        try {
            for (int t = 1; t < threads_; ++t) helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // No more threads to be had: the bands not taken are drawn here.
        }
        work();
        for (auto& t : helpers) t.join();
    }
    pending_.clear();
    vertices_.clear();
}

void SoftCanvas::RunRows(int y0, int y1) {
    for (const Command& c : pending_) {
        Box box = c.box;
        box.y0 = std::max(box.y0, y0);
        box.y1 = std::min(box.y1, y1);
        if (box.y0 >= box.y1) continue;
        const SDL_Vertex* v = &vertices_[c.first];
        for (int i = 0; i + 2 < c.count; i += 3) Triangle(c.image, v[i], v[i + 1], v[i + 2], c.ox, c.oy, box);
    }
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
    // Every attribute is a plane over the triangle: its value at the first pixel of each row and
    // its change per pixel along the row, from the vertices' weights.
    struct Plane {
        double row0 = 0, perRow = 0, perPixel = 0;
        double At(int row, int i) const { return row0 + perRow * row + perPixel * i; }
    };
    const double inv = 1.0 / area;
    auto plane = [&](double a0, double a1, double a2) {
        return Plane{(e0[0] * a0 + e0[1] * a1 + e0[2] * a2) * inv, (dx[0] * a0 + dx[1] * a1 + dx[2] * a2) * inv,
                     -(dy[0] * a0 + dy[1] * a1 + dy[2] * a2) * inv};
    };
    const Plane pu = plane(v[0]->tex_coord.x, v[1]->tex_coord.x, v[2]->tex_coord.x);
    const Plane pv = plane(v[0]->tex_coord.y, v[1]->tex_coord.y, v[2]->tex_coord.y);
    const SDL_Color& c0 = v[0]->color;
    const bool uniform = std::memcmp(&c0, &v[1]->color, sizeof c0) == 0 && std::memcmp(&c0, &v[2]->color, sizeof c0) == 0;
    Plane pc[4];
    for (int ch = 0; ch < 4; ++ch) {
        auto get = [&](const SDL_Vertex* x) {
            const SDL_Color& c = x->color;
            return static_cast<double>(ch == 0 ? c.a : ch == 1 ? c.r : ch == 2 ? c.g : c.b);
        };
        pc[ch] = plane(get(v[0]), get(v[1]), get(v[2]));
    }
    const Texel flat{static_cast<float>(c0.a), static_cast<float>(c0.r), static_cast<float>(c0.g),
                     static_cast<float>(c0.b)};

    auto insideAt = [&](const double* e, int offset) {
        for (int k = 0; k < 3; ++k) {
            const double val = e[k] - dy[k] * offset;
            if (!(val > 0 || (val == 0 && tie[k]))) return false;
        }
        return true;
    };
    for (int py = py0; py <= py1; ++py) {
        const int r = py - py0;
        double e[3];
        for (int k = 0; k < 3; ++k) e[k] = e0[k] + dx[k] * r;
        // The row's span: each edge's crossing bounds it; the estimate is then settled by the exact
        // test at its ends (the triangle is convex, so what lies between is inside).
        int lo = 0, hi = px1 - px0;
        bool empty = false;
        for (int k = 0; k < 3 && !empty; ++k) {
            if (dy[k] == 0) {
                empty = !(e[k] > 0 || (e[k] == 0 && tie[k]));
                continue;
            }
            const double t = std::clamp(e[k] / dy[k], -1.0, static_cast<double>(hi) + 1.0);
            if (dy[k] < 0)
                lo = std::max(lo, static_cast<int>(std::floor(t)));
            else
                hi = std::min(hi, static_cast<int>(std::ceil(t)));
        }
        if (empty) continue;
        while (lo <= hi && !insideAt(e, lo)) ++lo;
        while (hi >= lo && !insideAt(e, hi)) --hi;
        std::uint32_t* row = &frame_[static_cast<std::size_t>(py) * width_ + px0];
        for (int i = lo; i <= hi; ++i) {
            Texel s = flat;
            if (!uniform)
                s = {static_cast<float>(pc[0].At(r, i)), static_cast<float>(pc[1].At(r, i)),
                     static_cast<float>(pc[2].At(r, i)), static_cast<float>(pc[3].At(r, i))};
            if (image) {
                Texel t;
                if (!Sample(image->argb.data(), image->w, image->h, pu.At(r, i), pv.At(r, i), t)) continue;
                s = {s.a * t.a / 255.0f, s.r * t.r / 255.0f, s.g * t.g / 255.0f, s.b * t.b / 255.0f};
            }
            if (s.a < 0.5f) continue;  // leaves the pixel as it is
            row[i] = Blend(s, row[i]);
        }
    }
}

void SoftCanvas::End() {
    Run();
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

void DestroyTexture(SoftCanvas* soft, SDL_Texture* texture) {
    if (soft) soft->Forget(texture);
    SDL_DestroyTexture(texture);
}

}  // namespace sdl
