// Draws the engine's draw list with SDL_RenderGeometry: pictures from the atlas, anti-aliased
// shapes, fills (horizontal, vertical, radial pie), labels, scroll view clipping; batched by texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Viewport.h"
#include "platform/sdl/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Scene;
}

namespace sdl {

class Atlas;
class ShapeTextures;
class SoftCanvas;
class TextRenderer;

// What the drawer needs from a draw item once it is reduced to triangles; also what tests check.
struct ItemGeometry {
    SDL_Texture* texture = nullptr;      // an atlas page or the shape page
    std::vector<GeoTriangle> triangles;  // local space (y up), before the item's screen transform
};

class SceneDrawer {
  public:
    // With `soft` (under SDL's software renderer) the frame is drawn by it instead of by SDL.
    SceneDrawer(SDL_Renderer* renderer, Atlas& atlas, ShapeTextures& shapes, TextRenderer& text,
                SoftCanvas* soft = nullptr);
    ~SceneDrawer();

    // Clears the frame to the background colour and draws every item of the scene's draw list over
    // the whole output, or within `view` (drawable pixels) with black bars round it.
    void Draw(const eng::Scene& scene);
    void Draw(const eng::Scene& scene, const eng::ViewRect& view);
    void DrawItems(const eng::Scene& scene, const std::vector<eng::DrawItem>& items,
                   const eng::ViewRect* view = nullptr);

    // The triangles of a sprite or image item: its picture or shape, cut to its fill.
    ItemGeometry GeometryOf(const eng::DrawItem& item) const;

    int LastDrawCalls() const { return drawCalls_; }
    int LastItemCount() const { return itemCount_; }

  private:
    struct Batch;
    void DrawLabel(const eng::Scene& scene, const eng::DrawItem& item);
    void Push(SDL_Texture* texture, const eng::DrawItem& item, const std::vector<GeoTriangle>& tris,
              eng::Color color);
    void Flush();

    SDL_Renderer* renderer_;
    Atlas& atlas_;
    std::vector<const std::string*> pictures_;  // the frame's picture names, for Atlas::Prepare  // looking a picture up loads its page when needed
    ShapeTextures& shapes_;
    TextRenderer& text_;
    SoftCanvas* soft_;
    eng::ViewRect band_{};  // where the game is drawn in the output, for the soft drawing
    // The batch being filled: consecutive items with the same texture and clip go in one call.
    std::unique_ptr<Batch> batch_;
    int drawCalls_ = 0;
    int itemCount_ = 0;
};

// Radius of a rounded rectangle's corners in local units: the fraction of its shorter side.
float CornerRadiusOf(const eng::DrawItem& item);

}  // namespace sdl
