// A piece fitted clear of the roads keeps the last fit while nothing it reads changes, and follows at
// the next frame whatever does change: its own settings, or a move of it by someone else.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "game/ui/Anchors.h"
#include "harness/Harness.h"

namespace {

// What a fit of `piece` must give on this screen: the scale from the strip under the top edge and
// the offset shrunk with it.
struct Expected {
    float scale;
    eng::Vec2 position;
};
Expected FitOf(eng::Scene& scene, const ui::FittedAnchor& piece) {
    const eng::Camera& cam = scene.camera();
    const float roadsY = cam.ScreenToCanvas(cam.WorldToScreen({0, ui::kRoadsTop + ui::kRoadClearance, 0})).y;
    const float strip = scene.CanvasSize().y / 2 - roadsY;
    const float s = std::clamp(strip / piece.reach, 0.0f, 1.0f);
    return {s, {piece.offset.x * s + piece.appliedInset, piece.offset.y * s}};
}

TEST(FittedPiece, FollowsItsOwnSettingsAndUndoesMovesByOthersTable) {
    purr::Harness h;
    h.RunFrames(3);
    auto* counter = dynamic_cast<ui::FittedAnchor*>(h.scene().CanvasRoot()->Find("CashCounter"));
    ASSERT_NE(counter, nullptr);
    ASSERT_FALSE(counter->arrange) << "a plain piece: one arrangement";
    const float fullReach = counter->reach;
    const eng::Vec2 fullOffset = counter->offset;
    const struct {
        const char* what;
        std::function<void(ui::FittedAnchor&)> change;
    } cases[] = {
        {"nothing", [](ui::FittedAnchor&) {}},
        // Three times as far as the strip at 16:9 is high: it must shrink to a third or less.
        {"a longer reach", [&](ui::FittedAnchor& p) { p.reach = fullReach * 3 + 400; }},
        {"a new offset", [&](ui::FittedAnchor& p) { p.offset = {fullOffset.x + 40, fullOffset.y - 10}; }},
        {"moved by someone else", [](ui::FittedAnchor& p) { p.localPosition = {0, 0, p.localPosition.z}; }},
        {"scaled by someone else", [](ui::FittedAnchor& p) { p.localScale = {2, 2, 1}; }},
        {"its scale said otherwise", [](ui::FittedAnchor& p) { p.scale = 0.25f; }},
        {"back as built", [&](ui::FittedAnchor& p) {
             p.reach = fullReach;
             p.offset = fullOffset;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*counter);
        h.RunFrames(1);
        const Expected e = FitOf(h.scene(), *counter);
        EXPECT_FLOAT_EQ(counter->scale, e.scale);
        EXPECT_FLOAT_EQ(counter->localScale.x, e.scale);
        EXPECT_FLOAT_EQ(counter->localScale.y, e.scale);
        EXPECT_FLOAT_EQ(counter->localPosition.x, e.position.x);
        EXPECT_FLOAT_EQ(counter->localPosition.y, e.position.y);
        if (counter->reach > fullReach) EXPECT_LT(counter->scale, 0.34f);
    }
}

// A window resize between frames, with no other change, refits the piece at the next frame: at 2:1
// the board fills more of the height and the strip is shorter than the counter's reach; at 4:3 the
// canvas is taller. The piece is made to reach just over its strip at 16:9 and at 4:3 alike, so
// that each shape gives it a scale of its own.
TEST(FittedPiece, FollowsAResizeAtTheNextFrameTable) {
    purr::Harness h;
    h.RunFrames(3);
    auto* counter = dynamic_cast<ui::FittedAnchor*>(h.scene().CanvasRoot()->Find("CashCounter"));
    ASSERT_NE(counter, nullptr);
    counter->reach = 900;
    h.RunFrames(1);
    std::vector<float> scales;
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{2160, 1080}, std::pair{1024, 768}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        h.platform().SetScreenSize(w, hgt);
        h.RunFrames(1);
        const Expected e = FitOf(h.scene(), *counter);
        EXPECT_FLOAT_EQ(counter->scale, e.scale);
        EXPECT_FLOAT_EQ(counter->localPosition.x, e.position.x);
        EXPECT_FLOAT_EQ(counter->localPosition.y, e.position.y);
        scales.push_back(counter->scale);
    }
    EXPECT_LT(scales[1], scales[0]);
    EXPECT_NE(scales[2], scales[0]);
    EXPECT_FLOAT_EQ(scales[3], scales[0]);
    // A canvas made taller on the same window and view: the strip grows with it.
    h.scene().referenceResolution = {1920, 1200};
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(counter->scale, FitOf(h.scene(), *counter).scale);
    EXPECT_GT(counter->scale, scales[0]);
}

// Whether the wide screens' column has room is the button's own question, of the safe area too: a
// notch that appears on the wide screen sends the buttons back into the row at the next frame.
TEST(FittedPiece, TheWideColumnFollowsTheRoomBesideTheBoard) {
    purr::HarnessOptions o;
    o.screenWidth = 2520;
    o.screenHeight = 1080;
    purr::Harness h(o);
    h.RunFrames(3);
    auto* shop = dynamic_cast<ui::FittedAnchor*>(h.scene().CanvasRoot()->Find("ShopBtn"));
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->wide);
    h.platform().SetSafeArea({0, 400, 0, 0});
    h.RunFrames(1);
    EXPECT_FALSE(shop->wide);
    EXPECT_TRUE(shop->compact);
    h.platform().SetSafeArea({});
    h.RunFrames(1);
    EXPECT_TRUE(shop->wide);
}

}  // namespace

namespace {

// A caption that keeps its full size on its piece, shrunk or not, is held at that size at every
// frame, also when nothing else about the piece changed.
TEST(FittedPiece, AFullSizeChildIsHeldAtItsSizeOnEveryFrameTable) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{2160, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        purr::HarnessOptions o;
        o.screenWidth = w;
        o.screenHeight = hgt;
        purr::Harness h(o);
        h.RunFrames(3);
        auto* shop = dynamic_cast<ui::FittedAnchor*>(h.scene().CanvasRoot()->Find("ShopBtn"));
        ASSERT_NE(shop, nullptr);
        ASSERT_FALSE(shop->fullSize.empty());
        eng::Object* caption = shop->fullSize.front();
        EXPECT_FLOAT_EQ(caption->localScale.x * shop->scale, 1);
        caption->localScale = {3, 3, 1};
        h.RunFrames(1);
        EXPECT_FLOAT_EQ(caption->localScale.x * shop->scale, 1);
        EXPECT_FLOAT_EQ(caption->localScale.y * shop->scale, 1);
    }
}

}  // namespace
