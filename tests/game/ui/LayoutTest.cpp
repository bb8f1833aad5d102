// The main screen at every window shape from 4:3 to 21:9 (and a letterboxed portrait window): no two
// interface pieces overlap, none leaves the screen or its safe area, and the boss-fight button and the
// boosts cover no road and no field slot of any chapter's map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Viewport.h"
#include "engine/Visuals.h"
#include "game/board/SummonButton.h"
#include "game/core/GameManager.h"
#include "game/stages/Map.h"
#include "game/stages/MapData.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageView.h"
#include "game/ui/Anchors.h"
#include "game/ui/MainScreen.h"
#include "harness/Harness.h"

namespace {

struct Piece {
    std::string name;
    std::vector<eng::Rect> rects;  // canvas rectangles of its parts (a button and its caption...)
    bool onBoard = false;          // stands on the board by design (summon button, make tray)
    bool keepsOffRoads = false;    // must leave every road and field slot of every map free
};

eng::Rect Of(const eng::Object* obj) {
    if (auto* img = obj->Get<eng::Image>()) return ui::CanvasRect(*obj, img->size);
    if (auto* label = obj->Get<eng::Label>()) return ui::CanvasRect(*obj, label->size);
    ADD_FAILURE() << obj->name << " has neither an image nor a label";
    return {};
}

// A labelled button: the image and its caption.
Piece Captioned(const std::string& name, const eng::Object* button, const eng::Label* caption) {
    return {name, {Of(button), Of(caption->owner)}};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Distance from a point to a segment.
float DistToSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 d = b - a;
    float len2 = d.x * d.x + d.y * d.y;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0.0f;
    eng::Vec2 q{a.x + d.x * t - p.x, a.y + d.y * t - p.y};
    return std::sqrt(q.x * q.x + q.y * q.y);
}

// Distance from a rectangle to a segment (0 when they touch): the roads run along the axes, so the
// nearest points are among the corners and the ends, or the segment crosses the rectangle.
float DistRectSegment(const eng::Rect& r, eng::Vec2 a, eng::Vec2 b) {
    auto inside = [&](eng::Vec2 p) { return r.Contains(p); };
    if (inside(a) || inside(b)) return 0;
    const eng::Vec2 c[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    float best = 1e9f;
    for (int i = 0; i < 4; ++i) {
        best = std::min(best, DistToSegment(c[i], a, b));
        best = std::min(best, DistToSegment(a, c[i], c[(i + 1) % 4]));
        best = std::min(best, DistToSegment(b, c[i], c[(i + 1) % 4]));
    }
    // An axis-aligned segment crossing the rectangle from side to side.
    if (a.x == b.x && a.x > r.min.x && a.x < r.max.x && std::min(a.y, b.y) < r.min.y && std::max(a.y, b.y) > r.max.y)
        return 0;
    if (a.y == b.y && a.y > r.min.y && a.y < r.max.y && std::min(a.x, b.x) < r.min.x && std::max(a.x, b.x) > r.max.x)
        return 0;
    return best;
}

std::vector<MapData> AllMaps() {
    std::vector<MapData> maps;
    for (int chapter = 0;; ++chapter) {
        std::filesystem::path file = std::filesystem::path(PURR_SOURCE_ASSETS) / MapResourcePath(chapter);
        std::ifstream in(file);
        if (!in) break;
        std::stringstream text;
        text << in.rdbuf();
        auto result = ParseMapData(text.str(), file.string());
        EXPECT_TRUE(result.map) << result.error;
        if (result.map) maps.push_back(*result.map);
    }
    return maps;
}

struct Shape {
    int w, h;
    eng::SafeArea safe{};
};

std::string Named(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

class LayoutTest : public ::testing::TestWithParam<Shape> {};

TEST_P(LayoutTest, MainScreenPiecesNeitherOverlapNorLeaveTheScreen) {
    const Shape shape = GetParam();
    purr::HarnessOptions o;
    o.screenWidth = shape.w;
    o.screenHeight = shape.h;
    o.safeArea = shape.safe;
    purr::Harness h(o);
    h.RunFrames(3);
    GameManager& gm = h.gm();
    eng::Scene& scene = h.scene();
    MainScreen& ms = *gm.mainScreen;
    StageView& sv = *gm.stageView;

    std::vector<Piece> pieces;
    auto counter = [&](const char* name, const eng::Label* text) { pieces.push_back({name, {Of(text->owner->GetParent())}}); };
    counter("cash counter", ms.cashText);
    counter("star counter", ms.starText);
    counter("diamond counter", ms.diamondText);
    pieces.push_back(Captioned("settings", ms.settingBtn->owner, ms.settingText));
    for (int i = 0; i < 4; ++i)
        pieces.push_back(Captioned("boost " + std::to_string(i), ms.boostBtns[i]->owner, ms.boostTexts[i]));
    for (size_t i = pieces.size() - 4; i < pieces.size(); ++i) pieces[i].keepsOffRoads = true;
    pieces.push_back(Captioned("collection", ms.catBtn->owner, ms.catText));
    pieces.push_back(Captioned("shop", ms.shopBtn->owner, ms.shopText));
    pieces.push_back(Captioned("chapters", ms.chapterBtn->owner, ms.chapterText));
    pieces.push_back(Captioned("backgrounds", ms.bgBtn->owner, ms.bgText));
    Piece row{"stage row", {}};
    for (StageDesc* d : gm.stageDescs) {
        row.rects.push_back(Of(d));
        row.rects.push_back(Of(d->text->owner));
    }
    row.rects.push_back(Of(sv.rewardBackImage->owner));
    row.rects.push_back(Of(sv.rewardText->owner));
    pieces.push_back(row);
    // Shown only after a lost boss, but its place is kept free at all times.
    pieces.push_back({"boss-fight button", {Of(sv.bossFightBtn)}, false, true});
    pieces.push_back({"summon button", {Of(gm.makeBtn)}, true});
    {
        auto& cam = scene.camera();
        eng::Vec3 c = gm.map->makeArea->GetPosition();
        eng::Vec2 half = gm.map->makeArea->Get<eng::Sprite>()->size * 0.5f;
        auto canvas = [&](float x, float y) { return cam.ScreenToCanvas(cam.WorldToScreen({x, y, 0})); };
        eng::Vec2 a = canvas(c.x - half.x, c.y - half.y), b = canvas(c.x + half.x, c.y + half.y);
        pieces.push_back({"make tray", {{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}}}, true});
    }

    const eng::Rect safe = ui::SafeCanvasRect(scene);
    constexpr float kSlack = 0.5f;  // canvas units of rounding
    for (const Piece& p : pieces)
        for (const eng::Rect& r : p.rects) {
            EXPECT_GE(r.min.x, safe.min.x - kSlack) << p.name << " leaves the screen at the left";
            EXPECT_LE(r.max.x, safe.max.x + kSlack) << p.name << " leaves the screen at the right";
            EXPECT_GE(r.min.y, safe.min.y - kSlack) << p.name << " leaves the screen at the bottom";
            EXPECT_LE(r.max.y, safe.max.y + kSlack) << p.name << " leaves the screen at the top";
        }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            for (const eng::Rect& a : pieces[i].rects)
                for (const eng::Rect& b : pieces[j].rects)
                    EXPECT_FALSE(Overlap(a, b)) << pieces[i].name << " overlaps " << pieces[j].name;

    // Off the board: the boss-fight button and the boosts, which stand beside the field for good, lie on
    // no road and no field slot of any chapter, so they hide no enemy and no cat.
    auto& cam = scene.camera();
    auto world = [&](eng::Vec2 canvas) { return cam.ScreenToWorld(cam.CanvasToScreen(canvas)).xy(); };
    constexpr float kSlotRadius = 0.5f;
    for (const MapData& map : AllMaps())
        for (const Piece& p : pieces) {
            if (!p.keepsOffRoads) continue;
            for (const eng::Rect& r : p.rects) {
                eng::Vec2 a = world(r.min), b = world(r.max);
                eng::Rect wr{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
                for (const auto* road : {&map.moveList, &map.moveListAlt})
                    for (size_t k = 0; k + 1 < road->size(); ++k) {
                        eng::Vec2 s{(*road)[k].x, (*road)[k].y}, e{(*road)[k + 1].x, (*road)[k + 1].y};
                        EXPECT_GE(DistRectSegment(wr, s, e), Map::kRoadWidth / 2)
                            << p.name << " covers the road of map " << map.name << " near (" << s.x << ", " << s.y << ")";
                    }
                for (const MapSlot& slot : map.fieldSlots) {
                    eng::Vec2 c{slot.pos.x, slot.pos.y};
                    float dx = std::max({wr.min.x - c.x, 0.0f, c.x - wr.max.x});
                    float dy = std::max({wr.min.y - c.y, 0.0f, c.y - wr.max.y});
                    EXPECT_GE(std::sqrt(dx * dx + dy * dy), kSlotRadius)
                        << p.name << " covers field slot " << slot.id << " of map " << map.name;
                }
            }
        }
}

eng::ViewRect Portrait = eng::Letterbox(720, 1280, 4.0f / 3.0f);

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, LayoutTest,
    ::testing::Values(Shape{800, 600}, Shape{1024, 768}, Shape{1280, 800}, Shape{1280, 720}, Shape{1920, 1080},
                      Shape{2340, 1080}, Shape{2400, 1080}, Shape{2520, 1080}, Shape{3440, 1440},
                      Shape{Portrait.w, Portrait.h},
                      // a phone with a notch at either side
                      Shape{2400, 1080, {110, 110, 0, 0}}),
    [](const ::testing::TestParamInfo<Shape>& info) {
        return "w" + Named(info.param) + (info.param.safe.left > 0 ? "_notch" : "");
    });

}  // namespace
