// Every panel and full screen in every language at 16:9, 4:3 and 21:9: each label's drawn text (measured
// with the game's own fonts and text renderer) stays inside its label's box and meets no other label's
// text on the same screen. Labels fit by their wording, wrapping or size, never by clipping.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/devtools/Scenarios.h"
#include "game/localisation/TextManager.h"
#include "game/ui/Panel.h"
#include "game/ui/UiKit.h"
#include "game/ui/TextMeasure.h"
#include "harness/Harness.h"

namespace {

struct Screen {
    const char* scenario;
    double seconds;  // game time after the scenario is set, as its screenshot waits
};

struct WindowShape {
    const char* name;
    int w, h;
};

constexpr WindowShape kShapes[] = {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"21:9", 1680, 720}};
// Canvas units a drawn text may pass its box or another text by (anti-aliased edges).
constexpr float kSlack = 2;
constexpr int kLanguages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The screen on top: the last shown child of the canvas with a drawn label in it.
const eng::Object* TopScreen(const eng::Scene& scene, const std::vector<eng::DrawItem>& items) {
    const eng::Object* top = nullptr;
    for (const eng::Object* child : scene.CanvasRoot()->GetChildren()) {
        if (!child->IsActiveInHierarchy()) continue;
        for (const eng::DrawItem& it : items)
            if (it.kind == eng::DrawItem::Kind::Label && it.object->IsChildOf(child)) {
                top = child;
                break;
            }
    }
    return top;
}

std::string Path(const eng::Object* o, const eng::Object* root) {
    std::string p = o->name;
    for (const eng::Object* a = o->GetParent(); a && a != root; a = a->GetParent()) p = a->name + "/" + p;
    return p;
}

eng::Rect Intersect(const eng::Rect& a, const eng::Rect& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)}, {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}
bool Empty(const eng::Rect& r, float slack = 0) { return r.max.x - r.min.x <= slack || r.max.y - r.min.y <= slack; }

class PanelFitTest : public ::testing::TestWithParam<Screen> {};

TEST_P(PanelFitTest, EveryLabelsTextStaysInItsBoxAndOffItsNeighbours) {
    const Screen screen = GetParam();
    TextMeasure measure;
    ASSERT_TRUE(measure.Ready()) << "no text renderer to measure labels with";
    std::vector<std::string> faults;
    for (const WindowShape& shape : kShapes) {
        for (int language : kLanguages) {
            purr::HarnessOptions o;
            o.screenWidth = shape.w;
            o.screenHeight = shape.h;
            purr::Harness h(o);
            h.RunFrames(1);
            TextManager::Instance->LoadText(language);
            h.RunFrames(1);
            ASSERT_TRUE(devtools::ApplyScenario(h.gm(), screen.scenario));
            h.RunSeconds(screen.seconds);
            const eng::Scene& scene = h.scene();
            const eng::Camera& cam = scene.camera();
            const std::vector<eng::DrawItem> items = eng::BuildDrawList(scene);
            const eng::Object* top = TopScreen(scene, items);
            ASSERT_NE(top, nullptr);
            const std::string where = std::string(TextManager::LanguageName(language)) + " " + shape.name + ": ";

            struct Drawn {
                const eng::Label* label;
                eng::Rect text;
            };
            std::vector<Drawn> drawn;
            // A panel's dimming mask covers everything drawn before it: only what comes after counts.
            size_t firstShown = 0;
            for (size_t i = 0; i < items.size(); ++i)
                if (dynamic_cast<const MaskPanel*>(items[i].object)) firstShown = i + 1;
            for (size_t i = firstShown; i < items.size(); ++i) {
                const eng::DrawItem& it = items[i];
                if (it.kind != eng::DrawItem::Kind::Label || it.color.a < 0.05f) continue;
                if (firstShown == 0 && !it.object->IsChildOf(top)) continue;
                auto text = measure.Drawn(*it.label, cam);
                if (!text) continue;
                // Under an opaque piece drawn later (a locked card's price button over its own): not seen.
                bool covered = false;
                for (size_t j = i + 1; j < items.size() && !covered; ++j) {
                    const eng::DrawItem& over = items[j];
                    if (over.kind != eng::DrawItem::Kind::Image || over.color.a < 0.95f || !over.image->raycastTarget) continue;
                    const eng::Rect r = ui::CanvasRect(*over.object, over.image->size);
                    covered = r.min.x <= text->min.x && r.min.y <= text->min.y && r.max.x >= text->max.x &&
                              r.max.y >= text->max.y;
                }
                if (covered) continue;
                const eng::Rect box = ui::CanvasRect(*it.object, it.label->size);
                if (it.clipped) {
                    // Inside a scroll view only the part in its viewport shows.
                    const eng::Vec2 a = cam.ScreenToCanvas(it.clipRect.min), b = cam.ScreenToCanvas(it.clipRect.max);
                    const eng::Rect clip{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
                    if (Empty(Intersect(box, clip))) continue;
                    *text = Intersect(*text, clip);
                    if (Empty(*text)) continue;
                }
                const float scale = (box.max.x - box.min.x) / std::max(it.label->size.x, 1.0f);
                const float slack = kSlack * std::max(scale, 0.1f);
                // Across, the text keeps inside its box; up and down, the letters' height fits the box's
                // (the ink of a line sits off its centre by the font's own metrics).
                if (text->min.x < box.min.x - slack || text->max.x > box.max.x + slack ||
                    text->max.y - text->min.y > box.max.y - box.min.y + slack) {
                    std::ostringstream f;
                    f << where << Path(it.object, top) << " \"" << it.label->GetText() << "\" is "
                      << text->max.x - text->min.x << " x " << text->max.y - text->min.y << " in a box of "
                      << box.max.x - box.min.x << " x " << box.max.y - box.min.y;
                    faults.push_back(f.str());
                }
                drawn.push_back({it.label, *text});
            }
            for (size_t i = 0; i < drawn.size(); ++i)
                for (size_t j = i + 1; j < drawn.size(); ++j)
                    if (!Empty(Intersect(drawn[i].text, drawn[j].text), kSlack))
                        faults.push_back(where + "\"" + drawn[i].label->GetText() + "\" (" +
                                         Path(drawn[i].label->owner, top) + ") meets \"" + drawn[j].label->GetText() +
                                         "\" (" + Path(drawn[j].label->owner, top) + ")");
        }
    }
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all.str();
}

// A frame with a title band carries a title in it; a pop-up without a title takes the plain frame.
TEST_P(PanelFitTest, EveryTitleBandHoldsATitle) {
    const Screen screen = GetParam();
    TextMeasure measure;
    ASSERT_TRUE(measure.Ready());
    purr::Harness h;
    h.RunFrames(1);
    ASSERT_TRUE(devtools::ApplyScenario(h.gm(), screen.scenario));
    h.RunSeconds(screen.seconds);
    const eng::Camera& cam = h.scene().camera();
    const std::vector<eng::DrawItem> items = eng::BuildDrawList(h.scene());
    size_t firstShown = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (dynamic_cast<const MaskPanel*>(items[i].object)) firstShown = i + 1;
    for (size_t i = firstShown; i < items.size(); ++i) {
        const eng::DrawItem& frame = items[i];
        if (frame.kind != eng::DrawItem::Kind::Image || frame.picture != ui::kPanelPicture) continue;
        const eng::Rect r = ui::CanvasRect(*frame.object, frame.image->size);
        // The band is the top 80 of the picture's 384 units.
        const float bandBottom = r.max.y - (r.max.y - r.min.y) * 80.0f / 384.0f;
        bool titled = false;
        for (size_t j = i + 1; j < items.size() && !titled; ++j) {
            if (items[j].kind != eng::DrawItem::Kind::Label) continue;
            auto text = measure.Drawn(*items[j].label, cam);
            if (!text) continue;
            const eng::Vec2 c{(text->min.x + text->max.x) / 2, (text->min.y + text->max.y) / 2};
            titled = c.x > r.min.x && c.x < r.max.x && c.y > bandBottom && c.y < r.max.y;
        }
        EXPECT_TRUE(titled) << frame.object->name << ": an empty title band";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PanelFitTest,
    ::testing::Values(Screen{"settings", 1.5}, Screen{"languages", 2.6}, Screen{"chapter", 2.5}, Screen{"quit", 1.5},
                      Screen{"lost", 0.9}, Screen{"housead", 2.5}, Screen{"welcome", 2}, Screen{"gift", 1.5},
                      Screen{"boostpanel", 3}, Screen{"bosstip", 2.5}, Screen{"box", 1}, Screen{"boxdraw", 4.5},
                      Screen{"boxlegend", 6.5}, Screen{"boxsummary", 9}, Screen{"collection", 1},
                      Screen{"carddesc", 1.5}, Screen{"itemdesc", 1.5}, Screen{"newcat", 1.5}, Screen{"dayshop", 1},
                      Screen{"shopboxes", 1}, Screen{"shopstars", 1}, Screen{"boxinfo", 1.5},
                      Screen{"purchase", 1.5}, Screen{"warning", 1.5}, Screen{"backgrounds", 1},
                      Screen{"rebirth", 1}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.scenario); });

}  // namespace
