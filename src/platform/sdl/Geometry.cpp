// Quad, nine-slice and fill clipping geometry in a visual's local space.
#include "platform/sdl/Geometry.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {

constexpr float kPi = 3.14159265358979323846f;

GeoVertex V(float x, float y, float u, float v) {
    return GeoVertex{x, y, u, v};
}

void AddQuad(std::vector<GeoTriangle>& out, GeoVertex tl, GeoVertex tr, GeoVertex br, GeoVertex bl) {
    // Counter-clockwise in y-up space: bottom-left, bottom-right, top-right, top-left.
    out.push_back({bl, br, tr});
    out.push_back({bl, tr, tl});
}

float Cross(GeoPoint a, GeoPoint b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

}  // namespace

std::vector<GeoTriangle> RectTriangles(float w, float h, UvRect uv) {
    std::vector<GeoTriangle> out;
    float x0 = -w / 2, x1 = w / 2, y0 = -h / 2, y1 = h / 2;
    AddQuad(out, V(x0, y1, uv.u0, uv.v0), V(x1, y1, uv.u1, uv.v0), V(x1, y0, uv.u1, uv.v1),
            V(x0, y0, uv.u0, uv.v1));
    return out;
}

std::vector<GeoTriangle> NineSliceTriangles(float w, float h, float r) {
    w = std::fabs(w);
    h = std::fabs(h);
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    // Columns and rows of the grid in local space, and the texture coordinates they take:
    // the outer edge of a corner is the circle's rim (0 or 1), the inner edge its centre (0.5).
    const float xs[4] = {-w / 2, -w / 2 + r, w / 2 - r, w / 2};
    const float ys[4] = {h / 2, h / 2 - r, -h / 2 + r, -h / 2};  // top to bottom
    const float us[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    const float vs[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    std::vector<GeoTriangle> out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0) continue;
            AddQuad(out, V(xs[col], ys[row], us[col], vs[row]), V(xs[col + 1], ys[row], us[col + 1], vs[row]),
                    V(xs[col + 1], ys[row + 1], us[col + 1], vs[row + 1]),
                    V(xs[col], ys[row + 1], us[col], vs[row + 1]));
        }
    return out;
}

std::vector<GeoVertex> ClipConvex(const std::vector<GeoVertex>& poly, const std::vector<GeoPoint>& clip) {
    std::vector<GeoVertex> out = poly;
    const std::size_t n = clip.size();
    for (std::size_t e = 0; e < n && !out.empty(); ++e) {
        GeoPoint a = clip[e], b = clip[(e + 1) % n];
        std::vector<GeoVertex> in;
        in.swap(out);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const GeoVertex& p = in[i];
            const GeoVertex& q = in[(i + 1) % in.size()];
            float dp = Cross(a, b, p.x, p.y), dq = Cross(a, b, q.x, q.y);
            bool pin = dp >= 0, qin = dq >= 0;
            if (pin) out.push_back(p);
            if (pin != qin) {
                float t = dp / (dp - dq);
                out.push_back(V(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                                p.v + (q.v - p.v) * t));
            }
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}

std::vector<std::vector<GeoPoint>> RadialPieces(float w, float h, float amount) {
    std::vector<std::vector<GeoPoint>> pieces;
    if (!(amount > 0)) return pieces;
    const float hw = std::fabs(w) / 2, hh = std::fabs(h) / 2;
    if (amount >= 1) {
        pieces.push_back({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
        return pieces;
    }
    // The point on the rectangle's border in the direction of a clock angle (0 = 12 o'clock,
    // growing clockwise), given as a fraction of the full turn.
    auto border = [&](float turn) {
        float a = turn * 2 * kPi;
        float dx = std::sin(a), dy = std::cos(a);
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return GeoPoint{dx * t, dy * t};
    };
    // Split the sweep at the corners so every piece is a convex triangle with one straight outer
    // edge.
    const float corner = std::atan2(hw, hh) / (2 * kPi);
    std::vector<float> stops{0.0f};
    for (float c : {corner, 0.5f - corner, 0.5f + corner, 1.0f - corner})
        if (c < amount) stops.push_back(c);
    stops.push_back(amount);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        GeoPoint p = border(stops[i]), q = border(stops[i + 1]);
        // Clockwise sweep: centre, q, p is counter-clockwise.
        pieces.push_back({{0, 0}, q, p});
    }
    return pieces;
}

std::vector<GeoPoint> HorizontalPiece(float w, float h, float amount) {
    float hw = std::fabs(w) / 2, hh = std::fabs(h) / 2;
    float a = std::clamp(amount, 0.0f, 1.0f);
    float x1 = -hw + 2 * hw * a;
    return {{-hw, -hh}, {x1, -hh}, {x1, hh}, {-hw, hh}};
}

std::vector<GeoPoint> VerticalPiece(float w, float h, float amount) {
    float hw = std::fabs(w) / 2, hh = std::fabs(h) / 2;
    float a = std::clamp(amount, 0.0f, 1.0f);
    float y1 = -hh + 2 * hh * a;
    return {{-hw, -hh}, {hw, -hh}, {hw, y1}, {-hw, y1}};
}

std::vector<GeoTriangle> ClipTriangles(const std::vector<GeoTriangle>& tris,
                                       const std::vector<std::vector<GeoPoint>>& pieces) {
    std::vector<GeoTriangle> out;
    for (const auto& piece : pieces)
        for (const auto& t : tris) {
            auto poly = ClipConvex({t[0], t[1], t[2]}, piece);
            for (std::size_t i = 1; i + 1 < poly.size(); ++i) out.push_back({poly[0], poly[i], poly[i + 1]});
        }
    return out;
}

float TrianglesArea(const std::vector<GeoTriangle>& tris) {
    float a = 0;
    for (const auto& t : tris)
        a += std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
    return a;
}

}  // namespace sdl
