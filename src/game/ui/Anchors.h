// The interface's one layout rule: every piece hangs from a point of the screen (a corner, the middle
// of an edge, or the centre) inside the safe area, or from a point of the board.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/ui/MotionBehaviours.h"

namespace eng {
class Scene;
}

namespace ui {

// The anchor points of the screen, as fractions of its width and height from the bottom left.
namespace anchor {
inline constexpr eng::Vec2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
inline constexpr eng::Vec2 Left{0, 0.5f}, Centre{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr eng::Vec2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
}  // namespace anchor

// The canvas the interface is laid out on is never smaller than 1920 × 1080 units: from 16:9 to
// 21:9 it is 1080 high and wider, from 16:9 to 4:3 it is 1920 wide and taller (up to 1440), and a
// window narrower than 4:3 is letterboxed by the platform. A layout that fits 1920 × 1080 therefore
// fits everywhere; the extra room lies between the pieces anchored to opposite edges.
inline constexpr eng::Vec2 kLayoutSize{1920, 1080};
// The size of a piece that must cover the whole screen at any shape (dimming masks, flashes, the
// backs of full screens), centred.
inline constexpr eng::Vec2 kFullScreen{8000, 8000};

// Makes the canvas a scaler that expands to at least kLayoutSize (the scene builder calls it once).
void UseLayoutCanvas(eng::Scene& scene);

// A new interface piece under the canvas root, hanging from `at` (one of `anchor::...`) with its
// centre `offset` canvas units from that point (y up: a piece under the top edge has a negative y).
// Pieces at a side edge keep clear of the unsafe margins (see UISafeArea).
UISafeArea* AnchorToScreen(eng::Scene& scene, const std::string& name, eng::Vec2 at, eng::Vec2 offset);

// What the board needs of the screen's height, in world units: every map keeps its roads (their edges,
// half of the road's 0.95 from the centre line) between y 4.2 and -4.0 and its cats' house (1.7 across
// at the end of the road) above kHomesBottom, so the top bar and the bottom row of buttons have the
// screen's top and bottom strips to themselves. The map files keep to it; tests/game/ui/LayoutTest.cpp
// checks every map.
inline constexpr float kRoadsTop = 4.2f + 0.475f;
inline constexpr float kRoadsBottom = -4.0f - 0.475f;
inline constexpr float kHomesBottom = -3.8f - 0.85f;
// Every road ends at x 10.4, where the cats' house stands: right of the house the bottom edge has a
// corner to itself once the screen is wider than the board (about 21:9 and wider).
inline constexpr float kHomesRight = 10.4f + 0.85f;
// World units a piece keeps clear of a road's edge, and a caption (so that it never seems to run into
// the road).
inline constexpr float kRoadClearance = 0.1f;
inline constexpr float kCaptionClearance = 0.25f;
// Right of x 9.0, from the top bar down to y -1.6, no map has a road or a field slot: the boosts' column
// and its captions stand there.
inline constexpr float kColumnRoomLeft = 9.0f;

// A piece hanging from the top or the bottom edge (or a corner there) that keeps clear of the roads: it
// reaches `reach` canvas units from that edge towards the board at full size, and where the strip
// between the edge and the roads is shorter (at 2:1 and wider the board fills more of the height) it
// shrinks, its offset with it, towards its anchor point. Pieces of one row share the anchor and the
// reach, so the row shrinks as one. It fits itself after every frame's late step; Fit() does it at once.
// A fit is worked out again only when something it reads differs from what the last one left (the
// screen, the view, the canvas, the piece's own settings, or its place and scale moved by someone
// else); while the wide arrangement is in use or was asked about, every fit is worked out.
class FittedAnchor : public UISafeArea {
  public:
    eng::Vec2 offset{};  // from the anchor point at full size
    float reach = 0;
    float scale = 1;  // the scale last applied
    // Pieces of a row that keep their spacing as they shrink (their offset shrinks only upwards or
    // downwards), so that their captions keep apart.
    bool keepsSpacing = false;
    // A tighter arrangement for a short strip, so the piece need not shrink as much: when the strip is
    // shorter than `reach`, `arrange(true)` rearranges the piece (and may change `offset`) to reach
    // only `compactReach`; `arrange(false)` puts it back when the strip is long enough again.
    float compactReach = 0;
    std::function<void(bool)> arrange;
    bool compact = false;
    // A third arrangement for a screen so wide that the strip is short even for the tight one, but the
    // width beside the board has room: while `wideRoom()` says so, the piece keeps its full size
    // reaching `wideReach` (0: it stands beside the strip, not in it), and `arrangeWide()` moves it
    // there after every `arrange(true)` and every fit (the room changes with the width); `arrange`
    // alone puts it back.
    float wideReach = 0;
    std::function<bool()> wideRoom;
    std::function<void()> arrangeWide;
    bool wide = false;
    // How far the piece reaches sideways from its anchor point at full size in the arrangement in use,
    // for a neighbour that keeps beside it (0: not said).
    float sideReach = 0;
    // Children that keep their full size however far the piece shrinks (captions that must stay
    // readable); their places still move with the piece.
    std::vector<eng::Object*> fullSize;
    // The reach of the arrangement in use, at full size.
    float ActiveReach() const { return wide ? wideReach : compact ? compactReach : reach; }
    void Start() override;
    void LateUpdate() override { Fit(); }
    void Fit();

  private:
    // Everything a fit reads, taken after it: equal before the next one, that one would change nothing.
    struct FitKey {
        int screenW, screenH;
        float ortho, viewY, cameraCanvasY, canvasY;
        float anchorX, anchorY, offsetX, offsetY, reach, compactReach, wideReach, inset;
        float x, y, scaleX, scaleY, scaleZ, scale;
        unsigned flags;
    };
    FitKey KeyNow() const;
    void KeepFullSize();  // the children of `fullSize` at the size that undoes the piece's scale
    FitKey lastFit_{};
    bool lastFitKept_ = false;  // whether lastFit_ stands for a fit that depends on nothing else
};
FittedAnchor* AnchorClearOfRoads(eng::Scene& scene, const std::string& name, eng::Vec2 at, eng::Vec2 offset,
                                 float reach);

// A piece that stands over a point of the board (in world units), `offset` canvas units from it, and
// follows it when the window changes shape or the map moves it. Derive from it, or create it and add
// the visuals; it places itself after every frame's late step, and Place() does it at once.
class BoardAnchor : public eng::Object {
  public:
    eng::Vec3 worldAnchor{};
    eng::Vec2 offset{};
    void LateUpdate() override { Place(); }
    void Place();
};

// The canvas units between the world x `worldX` and the right edge of the safe area.
float RoomRightOf(eng::Scene& scene, float worldX);
// The canvas units between the cats' house's right edge and the right edge of the safe area.
inline float RoomRightOfHomes(eng::Scene& scene) { return RoomRightOf(scene, kHomesRight); }

// The canvas rectangle (origin at the centre, y up) the screen shows, less the unsafe margins.
eng::Rect SafeCanvasRect(eng::Scene& scene);
// The canvas rectangle covered by a `size` box centred on `obj` (a piece under the canvas root, at
// any depth, with its scales), for layout checks.
eng::Rect CanvasRect(const eng::Object& obj, eng::Vec2 size);

}  // namespace ui
