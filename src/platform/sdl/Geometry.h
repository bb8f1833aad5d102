// Plain geometry for drawing: quads, nine-slice rounded rectangles, fill clipping (horizontal,
// vertical, radial pie) as triangles in a visual's local space. No SDL here, so it can be tested.
#pragma once

#include <array>
#include <vector>

namespace sdl {

// A vertex in local space (y up, the visual's rectangle centred on 0,0) with texture coordinates.
struct GeoVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};
using GeoTriangle = std::array<GeoVertex, 3>;

struct GeoPoint {
    float x = 0, y = 0;
};

// Texture coordinates of a picture: u0,v0 at the rectangle's top-left, u1,v1 at its bottom-right.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Two triangles covering a w × h rectangle centred on the origin.
std::vector<GeoTriangle> RectTriangles(float w, float h, UvRect uv);

// A rounded rectangle of w × h with corner radius r (clamped to half the shorter side), drawn
// from a circle texture whose quadrants are the corners and whose centre lines fill the sides.
std::vector<GeoTriangle> NineSliceTriangles(float w, float h, float r);

// Clips a convex polygon to a convex clip polygon (counter-clockwise), interpolating the
// texture coordinates along cut edges.
std::vector<GeoVertex> ClipConvex(const std::vector<GeoVertex>& poly, const std::vector<GeoPoint>& clip);

// The convex pieces (counter-clockwise) that make up a pie over a w × h rectangle centred on
// the origin: it starts at 12 o'clock and sweeps clockwise over `amount` (0..1) of the full
// turn, like a clock hand, the same pie as the engine's FillPolygon. Empty for amount <= 0; the
// whole rectangle for amount >= 1.
std::vector<std::vector<GeoPoint>> RadialPieces(float w, float h, float amount);

// The part of a w × h rectangle kept by a horizontal fill (growing from the left edge) or a
// vertical fill (growing from the bottom edge) of `amount` (0..1).
std::vector<GeoPoint> HorizontalPiece(float w, float h, float amount);
std::vector<GeoPoint> VerticalPiece(float w, float h, float amount);

// Clips every triangle against every piece and returns the result as triangles.
std::vector<GeoTriangle> ClipTriangles(const std::vector<GeoTriangle>& tris,
                                       const std::vector<std::vector<GeoPoint>>& pieces);

// Total area of triangles, for checks.
float TrianglesArea(const std::vector<GeoTriangle>& tris);

}  // namespace sdl
