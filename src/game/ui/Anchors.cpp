// The anchoring rule: screen anchors inside the safe area, board anchors, the expanding canvas.
#include "game/ui/Anchors.h"

#include <algorithm>
#include <cstring>

#include "engine/Scene.h"
#include "game/ui/MotionBehaviours.h"

namespace ui {

void UseLayoutCanvas(eng::Scene& scene) {
    scene.referenceResolution = kLayoutSize;
    scene.canvasExpand = true;
    scene.camera().canvasSize = scene.CanvasSize();
}

UISafeArea* AnchorToScreen(eng::Scene& scene, const std::string& name, eng::Vec2 at, eng::Vec2 offset) {
    auto* obj = scene.Create<UISafeArea>(name, scene.CanvasRoot());
    obj->uiAnchor = at;
    obj->localPosition = {offset.x, offset.y, 0};
    return obj;
}

FittedAnchor* AnchorClearOfRoads(eng::Scene& scene, const std::string& name, eng::Vec2 at, eng::Vec2 offset,
                                 float reach) {
    auto* obj = scene.Create<FittedAnchor>(name, scene.CanvasRoot());
    obj->uiAnchor = at;
    obj->offset = offset;
    obj->reach = reach;
    obj->Fit();
    return obj;
}

void FittedAnchor::Start() {
    Fit();
    UISafeArea::Start();  // moves the fitted position clear of a side notch
}

namespace {

// The canvas height at which the camera shows the world height `worldY`. Every fitted piece asks it
// after every frame for one of two heights (the roads' top and bottom edges), and the answer changes
// only with the screen or the view: the last answer for each is kept with everything it was worked
// out from, and worked out again when any of that differs.
float CanvasYOfWorldY(const eng::Camera& cam, float worldY) {
    struct Memo {
        int w = 0, h = 0;
        float ortho = 0, viewY = 0, canvasH = 0, worldY = 0, y = 0;
        bool set = false;
    };
    thread_local Memo memos[2];
    const float viewY = cam.ViewPosition().y;
    for (Memo& m : memos)
        if (m.set && m.worldY == worldY && m.w == cam.screenWidth && m.h == cam.screenHeight &&
            m.ortho == cam.orthographicSize && m.viewY == viewY && m.canvasH == cam.canvasSize.y)
            return m.y;
    Memo& m = memos[worldY > 0 ? 0 : 1];
    m = {cam.screenWidth, cam.screenHeight, cam.orthographicSize, viewY, cam.canvasSize.y, worldY,
         cam.ScreenToCanvas(cam.WorldToScreen({0, worldY, 0})).y, true};
    return m.y;
}

}  // namespace

FittedAnchor::FitKey FittedAnchor::KeyNow() const {
    const auto& cam = GetScene().camera();
    const unsigned flags = (keepsSpacing ? 1u : 0u) | (arrange ? 2u : 0u) | (wideRoom ? 4u : 0u) |
                           (arrangeWide ? 8u : 0u) | (compact ? 16u : 0u) | (wide ? 32u : 0u);
    return {cam.screenWidth, cam.screenHeight, cam.orthographicSize, cam.ViewPosition().y, cam.canvasSize.y,
            GetScene().CanvasSize().y, uiAnchor.x, uiAnchor.y, offset.x, offset.y, reach, compactReach,
            wideReach, appliedInset, localPosition.x, localPosition.y, localScale.x, localScale.y,
            localScale.z, scale, flags};
}

void FittedAnchor::Fit() {
    // The same inputs give the same fit: nothing to do. Compared bit for bit (a sign of zero or a
    // NaN that differs only refits).
    FitKey now = KeyNow();
    static_assert(sizeof(FitKey) == 21 * 4, "the key has no padding to compare");
    if (lastFitKept_ && std::memcmp(&now, &lastFit_, sizeof now) == 0) {
        KeepFullSize();  // the children are not in the key: their scales are set as every fit sets them
        return;
    }
    const auto& cam = GetScene().camera();
    const eng::Vec2 cs = GetScene().CanvasSize();
    const bool top = uiAnchor.y > 0.5f;
    const float edge =
        top ? kRoadsTop + kRoadClearance : std::min(kRoadsBottom - kRoadClearance, kHomesBottom);
    const float roadsY = CanvasYOfWorldY(cam, edge);
    const float strip = top ? cs.y / 2 - roadsY : roadsY + cs.y / 2;
    const bool tight = compactReach > 0 && arrange && strip < reach;
    // The room beside the board is the callback's to judge, from whatever it reads.
    const bool asksRoom = tight && arrangeWide && wideRoom && strip < compactReach;
    const bool roomy = asksRoom && wideRoom();
    if (tight != compact || roomy != wide) {
        compact = tight;
        wide = roomy;
        arrange(compact);
    }
    if (wide) arrangeWide();
    const float r = ActiveReach();
    scale = r > 0 && !(wide && wideReach <= 0) ? std::clamp(strip / r, 0.0f, 1.0f) : 1.0f;
    // The side inset of the safe area stays as it is: only the offset from the anchor shrinks.
    const float inset = uiAnchor.x < 0.5f ? appliedInset : uiAnchor.x > 0.5f ? -appliedInset : 0.0f;
    localPosition = {offset.x * (keepsSpacing ? 1 : scale) + inset, offset.y * scale, localPosition.z};
    localScale = {scale, scale, 1};
    KeepFullSize();
    lastFit_ = KeyNow();
    lastFitKept_ = !asksRoom && !wide;
}

void FittedAnchor::KeepFullSize() {
    const float grow = scale > 0.01f ? 1 / scale : 100.0f;
    for (eng::Object* child : fullSize) child->localScale = {grow, grow, 1};
}

void BoardAnchor::Place() {
    const auto& cam = GetScene().camera();
    eng::Vec2 canvas = cam.ScreenToCanvas(cam.WorldToScreen(worldAnchor));
    // A child of the canvas root is measured from its anchor point: the centre here.
    uiAnchor = anchor::Centre;
    if (GetParent() == GetScene().CanvasRoot())
        localPosition = {canvas.x + offset.x, canvas.y + offset.y, localPosition.z};
    else
        SetPosition({canvas.x + offset.x, canvas.y + offset.y, GetPosition().z});
}

float RoomRightOf(eng::Scene& scene, float worldX) {
    const auto& cam = scene.camera();
    const float x = cam.ScreenToCanvas(cam.WorldToScreen({worldX, 0, 0})).x;
    return SafeCanvasRect(scene).max.x - x;
}

eng::Rect SafeCanvasRect(eng::Scene& scene) {
    const auto& cam = scene.camera();
    eng::Vec2 cs = scene.CanvasSize();
    float cpp = cam.CanvasPerPixel();
    const auto& sa = cam.safeArea;
    return {{-cs.x / 2 + sa.left * cpp, -cs.y / 2 + sa.bottom * cpp},
            {cs.x / 2 - sa.right * cpp, cs.y / 2 - sa.top * cpp}};
}

eng::Rect CanvasRect(const eng::Object& obj, eng::Vec2 size) {
    return eng::BoundsOf(obj.WorldMatrix(), size);
}

}  // namespace ui
