// On a phone in landscape (844 × 390 CSS pixels at three device pixels each, a touch screen) every
// button a finger can reach on the main screen and on the panels takes a touch over at least 44 CSS
// pixels each way, measured by where the game's own hit test sends touches. Where a neighbouring
// control stands closer than the floor, the touch is shared with it at the middle, so the panels set
// their controls at least the floor apart: a shared side still leaves each button the whole floor.
// (The cats and slots on the board are not interface buttons: the board takes their touches itself,
// reaching the nearest cat or slot within half the floor; tests/game/board/TouchReachTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/devtools/Scenarios.h"
#include "harness/Harness.h"

namespace touch_targets {

constexpr int kCssW = 844, kCssH = 390;
constexpr float kPixelRatio = 3;
constexpr float kMinCss = 44;
// The touch floor the browser program sets on a touch screen, in screen pixels.
constexpr float kMinScreenPx = kMinCss * kPixelRatio;
// The probe steps a whole screen pixel, so a floor met exactly may measure one pixel short.
constexpr float kMeasuredMinCss = kMinCss - 1 / kPixelRatio;

// The control a touch at `p` (screen pixels) reaches: the nearest button, slider or scroll view at
// or above the hit.
const eng::Object* ControlAt(const eng::Scene& scene, eng::Vec2 p) {
    for (const eng::Object* o = scene.RaycastUI(p); o; o = o->GetParent())
        if (o->Get<eng::Button>() || o->Get<eng::Slider>() || o->Get<eng::ScrollView>()) return o;
    return nullptr;
}

// How far along `dir` from `from` touches still reach `target` (screen pixels, up to `limit`).
template <class Reaches>
float Reach(eng::Vec2 from, eng::Vec2 dir, float limit, Reaches reaches) {
    float d = 0;
    while (d + 1 <= limit && reaches(from + dir * (d + 1))) d += 1;
    return d;
}

// A button's touch area through its centre, in CSS pixels, and what ends it on each side.
struct Target {
    std::string name;
    float w = 0, h = 0;
    std::vector<std::string> short_;  // sides that end short of the floor, not at a neighbour
    bool shared = false;              // a neighbour closer than the floor shares a side
};

void CollectButtons(const eng::Object* o, std::vector<const eng::Object*>& out) {
    if (!o->IsActiveInHierarchy()) return;
    if (auto* b = o->Get<eng::Button>(); b && b->interactable) out.push_back(o);
    for (const eng::Object* c : o->GetChildren()) CollectButtons(c, out);
}

// Every button a touch at its own centre reaches (the others are covered or switched off), with
// the extent of its touch area through that centre. A side ending where another control begins
// is shared with that neighbour; any other side must reach half the floor.
std::vector<Target> ButtonTargets(purr::Harness& h) {
    const eng::Scene& scene = h.scene();
    std::vector<const eng::Object*> buttons;
    CollectButtons(scene.CanvasRoot(), buttons);
    std::vector<Target> out;
    const float limit = kMinScreenPx;
    for (const eng::Object* b : buttons) {
        const eng::Vec2 c = h.ScreenPointOf(b);
        if (ControlAt(scene, c) != b) continue;
        auto reaches = [&](eng::Vec2 p) { return ControlAt(scene, p) == b; };
        Target t{b->name};
        const struct {
            const char* side;
            eng::Vec2 dir;
        } sides[] = {{"right", {1, 0}}, {"left", {-1, 0}}, {"down", {0, 1}}, {"up", {0, -1}}};
        float reach[4];
        for (int i = 0; i < 4; ++i) {
            reach[i] = Reach(c, sides[i].dir, limit, reaches);
            // Half the floor each way, give or take the probe's whole pixel.
            if (reach[i] + 2 >= kMinScreenPx / 2) continue;
            if (ControlAt(scene, c + sides[i].dir * (reach[i] + 1))) t.shared = true;
            else t.short_.push_back(sides[i].side);
        }
        t.w = (reach[0] + reach[1] + 1) / kPixelRatio;
        t.h = (reach[2] + reach[3] + 1) / kPixelRatio;
        out.push_back(t);
    }
    return out;
}

purr::HarnessOptions Phone() {
    purr::HarnessOptions o;
    o.screenWidth = static_cast<int>(kCssW * kPixelRatio);
    o.screenHeight = static_cast<int>(kCssH * kPixelRatio);
    return o;
}

std::string Describe(const std::vector<Target>& targets) {
    std::ostringstream s;
    for (const Target& t : targets) {
        s << "\n  " << t.name << ": " << t.w << " x " << t.h << " CSS px";
        for (const std::string& side : t.short_) s << ", short " << side;
    }
    return s.str();
}

struct Screen {
    const char* scenario;  // empty: the main screen
    double seconds;
};

class TouchTargets : public ::testing::TestWithParam<Screen> {};

TEST_P(TouchTargets, EveryReachableButtonTakesAFingersTouch) {
    purr::Harness h(Phone());
    h.FinishLessons();
    h.RunFrames(2);
    h.scene().SetMinTouchSize(kMinScreenPx);
    if (*GetParam().scenario) ASSERT_TRUE(devtools::ApplyScenario(h.gm(), GetParam().scenario));
    h.RunSeconds(GetParam().seconds);
    const std::vector<Target> targets = ButtonTargets(h);
    ASSERT_FALSE(targets.empty()) << "no button to touch";
    std::vector<Target> small, crowded;
    for (const Target& t : targets) {
        if (!t.short_.empty()) small.push_back(t);
        else if (t.w < kMeasuredMinCss || t.h < kMeasuredMinCss) crowded.push_back(t);
    }
    EXPECT_TRUE(small.empty()) << small.size() << " of " << targets.size() << " buttons too small:" << Describe(small);
    EXPECT_TRUE(crowded.empty()) << crowded.size() << " of " << targets.size()
                                 << " buttons left under " << kMinCss << " CSS px by a neighbour too close:"
                                 << Describe(crowded);
}

INSTANTIATE_TEST_SUITE_P(Phone, TouchTargets,
                         ::testing::Values(Screen{"", 0.5}, Screen{"settings", 1.5}, Screen{"languages", 2.6},
                                           Screen{"chapter", 2.5}, Screen{"quit", 1.5}, Screen{"lost", 0.9},
                                           Screen{"boostpanel", 3}, Screen{"collection", 1},
                                           Screen{"dayshop", 1}, Screen{"shopboxes", 1}, Screen{"purchase", 1.5}),
                         [](const auto& info) { return *info.param.scenario ? std::string(info.param.scenario) : std::string("main"); });

}  // namespace touch_targets
