// Building a chapter's map objects from its data.
#include "game/stages/Map.h"

#include <cmath>
#include <utility>

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/CatSlot.h"
#include "game/combat/BoardLayers.h"
#include "game/combat/EndPos.h"
#include "game/ui/SceneServices.h"

namespace {
std::vector<eng::Vec2> ToVec(const std::vector<MapPoint>& pts) {
    std::vector<eng::Vec2> v;
    v.reserve(pts.size());
    for (const MapPoint& p : pts) v.push_back({p.x, p.y});
    return v;
}
}  // namespace

// Draws one road as child objects of the map, placed in its local coordinates. Each road takes the
// sorting orders from `order` to `order + 2`: -10 gives -10 to -8 for the alternative road and -6
// gives -6 to -4 for the main one, so the two ranges stay apart and the main road lies on top
// where they cross.
void Map::DrawRoad(const std::vector<eng::Vec2>& road, eng::Color color, int order) {
    eng::Scene& scene = GetScene();
    const bool art = SceneServices::ArtAvailable();
    // Hands back both the object and its sprite, because the caller still has to set the position
    // on the first and the size on the second.
    auto piece = [&](const char* name, const char* picture, eng::Shape shape, eng::Color tint, int sorting) {
        auto* obj = scene.Create<eng::Object>(name, this);
        auto* s = obj->Add<eng::Sprite>();
        s->picture = picture;
        s->shape = shape;
        s->color = tint;
        s->sortingOrder = sorting;
        return std::pair{obj, s};
    };
    // A stretch between two points, and a round joint on every point.
    auto segments = [&](const char* name, const char* picture, eng::Shape shape, eng::Color tint, int sorting) {
        // Written as `i + 1 < size` because `size() - 1` would wrap round on an empty road. A
        // single point gives no stretch, only its joint.
        for (size_t i = 0; i + 1 < road.size(); ++i) {
            eng::Vec2 a = road[i], b = road[i + 1];
            eng::Vec2 d = b - a;
            auto [seg, s] = piece(name, picture, shape, tint, sorting);
            seg->localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
            // Radians to degrees. From (0, 0) to (0, 2) the piece sits at (0, 1), turned by 90
            // degrees, 2 long and `kRoadWidth` wide.
            seg->localRotation = std::atan2(d.y, d.x) * 57.29578f;
            s->size = {d.Length(), kRoadWidth};
        }
    };
    auto joints = [&](const char* name, const char* picture, eng::Shape shape, eng::Color tint, int sorting) {
        for (eng::Vec2 p : road) {
            auto [joint, s] = piece(name, picture, shape, tint, sorting);
            joint->localPosition = {p.x, p.y, 0};
            // As wide as the road, so the disc closes the wedge left open on the outside of a
            // bend.
            s->size = {kRoadWidth, kRoadWidth};
        }
    };
    // White leaves the pictures' own colours unchanged; the caller's colour only shows on the
    // plain shapes.
    const eng::Color tint = art ? eng::Color::White() : color;
    segments("RoadSegment", "road/segment", eng::Shape::Rect, tint, order);
    joints("RoadJoint", "road/joint", eng::Shape::Circle, tint, order + 1);
    // With the pictures, the kerb-less fills go over every piece, so corners join without the kerb
    // lines of one piece crossing the next.
    if (!art) return;
    segments("RoadSegmentFill", "road/segment_fill", eng::Shape::Picture, eng::Color::White(), order + 2);
    joints("RoadJointFill", "road/joint_fill", eng::Shape::Picture, eng::Color::White(), order + 2);
}

// Meant for one call on a fresh map: the slot lists are appended to and new children are created,
// with nothing from an earlier call removed.
void Map::Build(const MapData& data, Fight& fight) {
    eng::Scene& scene = GetScene();
    name = "Map";
    moveList = ToVec(data.moveList);
    moveListAlt = ToVec(data.moveListAlt);
    if (!moveListAlt.empty()) DrawRoad(moveListAlt, eng::Color::FromBytes(196, 170, 128), -10);
    DrawRoad(moveList, eng::Color::FromBytes(214, 188, 140), -6);

    makeArea = scene.Create<eng::Object>("MakeArea", this);
    makeArea->tag = "MakeSlot";
    makeArea->layer = BoardLayers::CatSlot();
    makeArea->localPosition = {data.makeAreaCenter.x, data.makeAreaCenter.y, 0};
    auto* area = makeArea->Add<eng::BoxCollider>();
    // The same size as the tray below, so the area that point queries find matches the patch the
    // player sees.
    area->size = {data.makeAreaSize.x, data.makeAreaSize.y};
    // found by point queries only: no trigger, so no overlap pairs with every cat standing on it
    auto* tray = makeArea->Add<eng::Sprite>();
    tray->shape = eng::Shape::RoundedRect;
    // A darker patch of the meadow, so the waiting cats read as a group without a grey box.
    tray->color = SceneServices::ArtAvailable() ? eng::Color::FromBytes(40, 96, 30, 64)
                                                : eng::Color(0.16f, 0.2f, 0.3f, 0.28f);
    tray->cornerRadius = 0.12f;
    tray->size = {data.makeAreaSize.x, data.makeAreaSize.y};
    tray->sortingOrder = -4;

    for (const MapSlot& ms : data.makeSlots) {
        auto* slot = scene.Create<CatSlot>("Slot", this);
        // The second argument separates the two kinds of slot: false here, true for the field
        // slots.
        slot->Setup(ms.id, false);
        slot->localPosition = {ms.pos.x, ms.pos.y, 0};
        slot->SetActive(false);
        makeSlots.push_back(slot);
    }
    for (const MapSlot& fs : data.fieldSlots) {
        auto* slot = scene.Create<CatSlot>("Slot", this);
        slot->Setup(fs.id, true);
        slot->localPosition = {fs.pos.x, fs.pos.y, 0};
        slot->SetActive(false);
        fieldSlots.push_back(slot);
    }
    endPos = scene.Create<EndPos>("EndPos", this, fight);
    endPos->Setup(data.endRadius);
    endPos->localPosition = {data.endPos.x, data.endPos.y, 0};
    // Only stored, in the same map coordinates as the slots; no object is created for it here.
    summonPos = {data.summonPos.x, data.summonPos.y, 0};
}
