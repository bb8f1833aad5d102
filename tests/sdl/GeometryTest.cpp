// Fill clipping and nine-slice geometry: what part of a picture each fill draws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/DrawList.h"
#include "platform/sdl/Geometry.h"

namespace sdl {
namespace {

struct RadialCase {
    float amount;
    float expectedShare;  // of the rectangle's area
};

// Quarter turns cut exact shares of any rectangle; on a square every eighth does.
TEST(RadialFill, CoversTheShareOfTheRectangleSwept) {
    const RadialCase anyRect[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f},
                                  {1.0f, 1.0f}, {1.5f, 1.0f},   {-0.2f, 0.0f}};
    const RadialCase square[] = {{0.125f, 0.125f}, {0.375f, 0.375f}, {0.625f, 0.625f}};
    auto check = [](float w, float h, const RadialCase& c) {
        auto cut = ClipTriangles(RectTriangles(w, h, UvRect{}), RadialPieces(w, h, c.amount));
        EXPECT_NEAR(TrianglesArea(cut), c.expectedShare * w * h, w * h * 1e-4f)
            << "amount " << c.amount << " on " << w << " x " << h;
    };
    for (const auto& c : anyRect) {
        check(100, 100, c);
        check(300, 100, c);
    }
    for (const auto& c : square) check(100, 100, c);
}

// Every backend draws the engine's pie: the pieces cover the polygon FillPolygon outlines.
TEST(RadialFill, MatchesTheEnginesFillOutline) {
    for (float amount : {0.1f, 0.3f, 0.55f, 0.8f, 0.97f}) {
        eng::DrawItem item;
        item.size = {300, 100};
        item.fillMethod = eng::FillMethod::Radial;
        item.fillAmount = amount;
        auto poly = eng::FillPolygon(item, 256);
        float outline = 0;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % poly.size()];
            outline += a.x * b.y - b.x * a.y;
        }
        outline = std::fabs(outline) / 2;
        auto cut = ClipTriangles(RectTriangles(300, 100, UvRect{}), RadialPieces(300, 100, amount));
        EXPECT_NEAR(TrianglesArea(cut), outline, 300 * 100 * 1e-3f) << "amount " << amount;
    }
}

TEST(RadialFill, StartsAtTwelveOClockAndTurnsClockwise) {
    // A quarter turn is the top-right quarter (y up): nothing left of the centre or below it.
    auto cut = ClipTriangles(RectTriangles(2, 2, UvRect{}), RadialPieces(2, 2, 0.25f));
    ASSERT_FALSE(cut.empty());
    for (const auto& t : cut)
        for (const auto& v : t) {
            EXPECT_GE(v.x, -1e-5f);
            EXPECT_GE(v.y, -1e-5f);
        }
    // A small amount is a thin wedge just right of the top centre.
    auto thin = ClipTriangles(RectTriangles(2, 2, UvRect{}), RadialPieces(2, 2, 0.02f));
    ASSERT_FALSE(thin.empty());
    for (const auto& t : thin)
        for (const auto& v : t) {
            EXPECT_GE(v.x, -1e-5f);
            EXPECT_LE(v.x, 0.2f);
        }
}

TEST(LinearFill, KeepsThePictureInPlaceAndCutsItsTextureCoordinates) {
    // Horizontal fill from the left: half of a 4 × 2 picture spans x -2..0 with u 0..0.5 (the
    // picture is cut, not squeezed).
    auto cut = ClipTriangles(RectTriangles(4, 2, UvRect{}), {HorizontalPiece(4, 2, 0.5f)});
    EXPECT_NEAR(TrianglesArea(cut), 4.0f, 1e-4f);
    for (const auto& t : cut)
        for (const auto& v : t) {
            EXPECT_LE(v.x, 1e-5f);
            EXPECT_NEAR(v.u, (v.x + 2) / 4, 1e-5f);
        }
    // Vertical fill from the bottom: a quarter keeps y -1..-0.5, v 1..0.75 (v runs down).
    auto low = ClipTriangles(RectTriangles(4, 2, UvRect{}), {VerticalPiece(4, 2, 0.25f)});
    EXPECT_NEAR(TrianglesArea(low), 2.0f, 1e-4f);
    for (const auto& t : low)
        for (const auto& v : t) {
            EXPECT_LE(v.y, -0.5f + 1e-5f);
            EXPECT_NEAR(v.v, (1 - v.y) / 2, 1e-5f);
        }
}

TEST(NineSlice, CoversTheRectangleWithCornersFromTheDiscRim) {
    auto tris = NineSliceTriangles(10, 4, 1);
    EXPECT_NEAR(TrianglesArea(tris), 40.0f, 1e-4f);
    for (const auto& t : tris)
        for (const auto& v : t) {
            // Outer edges map to the disc's rim, everything inside the corners to its centre lines.
            if (std::fabs(v.x) == 5) {
                EXPECT_TRUE(v.u == 0 || v.u == 1);
            }
            if (std::fabs(v.x) < 4 - 1e-5f) {
                EXPECT_EQ(v.u, 0.5f);
            }
            if (std::fabs(v.y) < 1 - 1e-5f) {
                EXPECT_EQ(v.v, 0.5f);
            }
        }
    // A radius beyond half the shorter side is clamped: a 4 × 4 square with radius 9 is a disc,
    // four corner quads and no sides.
    auto disc = NineSliceTriangles(4, 4, 9);
    EXPECT_EQ(disc.size(), 8u);
    EXPECT_NEAR(TrianglesArea(disc), 16.0f, 1e-4f);
}

TEST(ClipConvex, DropsPolygonsOutsideAndKeepsThoseInside) {
    std::vector<GeoVertex> tri{{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}};
    std::vector<GeoPoint> far{{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    EXPECT_TRUE(ClipConvex(tri, far).empty());
    std::vector<GeoPoint> big{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    EXPECT_EQ(ClipConvex(tri, big).size(), 3u);
}

}  // namespace
}  // namespace sdl
