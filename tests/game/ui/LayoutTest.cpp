// The main screen at every window shape from 4:3 to 21:9 (and a letterboxed portrait window), on every
// chapter's map and with the captions of every language: no two interface pieces overlap, none leaves
// the screen or its safe area, and none covers a road or a field slot, where it would hide an enemy or
// a cat.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Scene.h"
#include "engine/Viewport.h"
#include "engine/Visuals.h"
#include "game/combat/CatSlot.h"
#include "game/board/Board.h"
#include "game/board/SummonButton.h"
#include "game/boosts/BoostBtn.h"
#include "game/boosts/BoostPanel.h"
#include "game/boosts/Boosts.h"
#include "game/combat/EndPos.h"
#include "game/core/GameManager.h"
#include "game/core/InGameScene.h"
#include "game/localisation/TextManager.h"
#include "game/stages/Map.h"
#include "game/stages/MapData.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageView.h"
#include "game/ui/Anchors.h"
#include "game/ui/MainScreen.h"
#include "harness/Harness.h"
#include "platform/sdl/TextRenderer.h"
#include "game/ui/PanelStack.h"
#include "game/ui/TextMeasure.h"

namespace {

struct Piece {
    std::string name;
    std::vector<eng::Rect> rects;     // canvas rectangles of its parts (a button, a bar...)
    std::vector<eng::Rect> captions;  // the drawn extents of its texts
    bool isBoard = false;             // part of the board itself (the make tray): roads and slots are its own
    bool round = false;               // its one rectangle bounds a disc (the summon button)
};

eng::Rect Of(const eng::Object* obj) {
    if (auto* img = obj->Get<eng::Image>()) return ui::CanvasRect(*obj, img->size);
    if (auto* label = obj->Get<eng::Label>()) return ui::CanvasRect(*obj, label->size);
    ADD_FAILURE() << obj->name << " has neither an image nor a label";
    return {};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The room between two rectangles side by side or one above the other (negative where they overlap).
float Gap(const eng::Rect& a, const eng::Rect& b) {
    return std::max({b.min.x - a.max.x, a.min.x - b.max.x, b.min.y - a.max.y, a.min.y - b.max.y});
}
// Canvas units of room between two captions of the bottom buttons (about 6 pixels at 800 x 600, 9 at
// 1680 x 720).
constexpr float kCaptionGap = 14;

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

struct Shape {
    int w, h;
    eng::SafeArea safe{};
};

std::string Named(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

purr::HarnessOptions Options(const Shape& s) {
    purr::HarnessOptions o;
    o.screenWidth = s.w;
    o.screenHeight = s.h;
    o.safeArea = s.safe;
    return o;
}

void PrintTo(const Shape& s, std::ostream* os) {
    *os << Named(s) << (s.safe.left > 0 ? " with side notches" : "");
}

// Every language with a text table.
constexpr int kLanguages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// A captioned piece's caption: the widest its text is drawn in any language.
struct Caption {
    const eng::Label* label;
    eng::Rect widest{};
    std::string language;
};

class LayoutTest : public ::testing::TestWithParam<Shape> {};

// Every main-screen piece at every window shape, on every chapter's map and with every language's
// captions: on the screen and inside its safe area, clear of every other piece, and clear of the map's
// roads, field slots and the cats' house, so it hides no enemy, no cat and not the road's end. (The
// make tray is the board's own.)
TEST_P(LayoutTest, MainScreenPiecesKeepToTheScreenAndOffEachOtherAndTheRoads) {
    const Shape shape = GetParam();
    purr::Harness h(Options(shape));
    h.RunFrames(3);
    GameManager& gm = h.gm();
    eng::Scene& scene = h.scene();
    auto& cam = scene.camera();
    MainScreen& ms = *gm.panelStack().mainScreen;
    StageView& sv = *gm.stages().stageView;
    TextMeasure measure;
    ASSERT_TRUE(measure.Ready()) << "no text renderer to measure captions with";

    // The captions in every language: each keeps the widest drawing of its text.
    std::vector<Caption> captions;
    auto caption = [&](const eng::Label* label) {
        captions.push_back({label});
        return captions.size() - 1;
    };
    const size_t setting = caption(ms.settingText);
    size_t boost[4];
    for (int i = 0; i < 4; ++i) boost[i] = caption(ms.boostTexts[i]);
    const size_t menu[4] = {caption(ms.catText), caption(ms.shopText), caption(ms.chapterText), caption(ms.bgText)};
    std::vector<size_t> row;
    for (StageDesc* d : gm.stages().stageDescs) row.push_back(caption(d->text));
    row.push_back(caption(sv.rewardText));
    for (int language : kLanguages) {
        TextManager::Instance->LoadText(language);
        h.RunFrames(1);
        // The bottom buttons' captions keep apart in every language, so a reader sees where one ends.
        std::vector<eng::Rect> bottom;
        for (size_t c : menu)
            if (auto drawn = measure.Drawn(*captions[c].label, cam)) bottom.push_back(*drawn);
        for (size_t i = 0; i < bottom.size(); ++i)
            for (size_t j = i + 1; j < bottom.size(); ++j)
                EXPECT_GE(Gap(bottom[i], bottom[j]), kCaptionGap)
                    << "bottom captions " << i << " and " << j << " touch in " << TextManager::LanguageName(language);
        for (Caption& c : captions) {
            auto drawn = measure.Drawn(*c.label, cam);
            if (!drawn) continue;
            if (c.language.empty() || drawn->max.x - drawn->min.x > c.widest.max.x - c.widest.min.x) {
                c.widest = *drawn;
                c.language = TextManager::LanguageName(language);
            }
        }
    }
    TextManager::Instance->LoadText(0);
    h.RunFrames(1);
    auto withCaption = [&](const std::string& name, const eng::Object* button, size_t c) {
        Piece p{name, {Of(button)}};
        if (!captions[c].language.empty()) {
            p.captions.push_back(captions[c].widest);
            p.name += " (caption in " + captions[c].language + ")";
        }
        return p;
    };

    std::vector<Piece> screenPieces;
    auto counter = [&](const char* name, const eng::Label* text) {
        screenPieces.push_back({name, {Of(text->owner->GetParent())}});
    };
    counter("cash counter", ms.cashText);
    counter("star counter", ms.starText);
    counter("diamond counter", ms.diamondText);
    screenPieces.push_back(withCaption("settings", ms.settingBtn->owner, setting));
    for (int i = 0; i < 4; ++i)
        screenPieces.push_back(withCaption("boost " + std::to_string(i), ms.boostBtns[i]->owner, boost[i]));
    screenPieces.push_back(withCaption("collection", ms.catBtn->owner, menu[0]));
    screenPieces.push_back(withCaption("shop", ms.shopBtn->owner, menu[1]));
    screenPieces.push_back(withCaption("chapters", ms.chapterBtn->owner, menu[2]));
    screenPieces.push_back(withCaption("backgrounds", ms.bgBtn->owner, menu[3]));
    Piece stageRow{"stage row", {}};
    for (StageDesc* d : gm.stages().stageDescs) stageRow.rects.push_back(Of(d));
    stageRow.rects.push_back(Of(sv.rewardBackImage->owner));
    for (size_t c : row)
        if (!captions[c].language.empty()) stageRow.captions.push_back(captions[c].widest);
    screenPieces.push_back(stageRow);
    // Shown only after a lost boss, but its place is kept free at all times.
    screenPieces.push_back({"boss-fight button", {Of(sv.bossFightBtn)}});

    const eng::Rect safe = ui::SafeCanvasRect(scene);
    auto world = [&](eng::Vec2 canvas) { return cam.ScreenToWorld(cam.CanvasToScreen(canvas)).xy(); };
    auto canvas = [&](float x, float y) { return cam.ScreenToCanvas(cam.WorldToScreen({x, y, 0})); };
    constexpr float kSlack = 0.5f;  // canvas units of rounding
    // World units a piece keeps clear of a road's edge (a caption more, so that it never seems to run
    // into the road), and of a field slot's centre.
    constexpr float kRoadClearance = 0.1f;
    constexpr float kCaptionClearance = 0.25f;
    constexpr float kSlotRadius = 0.5f;
    int maps = 0;
    for (int chapter = 0;; ++chapter) {
        if (!std::filesystem::exists(std::filesystem::path(PURR_SOURCE_ASSETS) / MapResourcePath(chapter))) break;
        ++maps;
        gm.myInfo.chapter = chapter;
        gm.stages().ChangeMap();
        h.RunFrames(1);
        ASSERT_EQ(gm.stages().map->chapter, chapter);
        const std::string onMap = " on map " + std::to_string(chapter);

        std::vector<Piece> pieces = screenPieces;
        pieces.push_back({"summon button", {Of(gm.board().makeBtn)}, {}, false, true});
        {
            eng::Vec3 c = gm.stages().map->makeArea->GetPosition();
            eng::Vec2 half = gm.stages().map->makeArea->Get<eng::Sprite>()->size * 0.5f;
            eng::Vec2 a = canvas(c.x - half.x, c.y - half.y), b = canvas(c.x + half.x, c.y + half.y);
            pieces.push_back({"make tray",
                              {{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}}},
                              {},
                              true});
        }

        auto all = [](const Piece& p) {
            std::vector<eng::Rect> r = p.rects;
            r.insert(r.end(), p.captions.begin(), p.captions.end());
            return r;
        };
        for (const Piece& p : pieces)
            for (const eng::Rect& r : all(p)) {
                EXPECT_GE(r.min.x, safe.min.x - kSlack) << p.name << " leaves the screen at the left" << onMap;
                EXPECT_LE(r.max.x, safe.max.x + kSlack) << p.name << " leaves the screen at the right" << onMap;
                EXPECT_GE(r.min.y, safe.min.y - kSlack) << p.name << " leaves the screen at the bottom" << onMap;
                EXPECT_LE(r.max.y, safe.max.y + kSlack) << p.name << " leaves the screen at the top" << onMap;
            }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
                for (const eng::Rect& a : all(pieces[i]))
                    for (const eng::Rect& b : all(pieces[j]))
                        EXPECT_FALSE(Overlap(a, b)) << pieces[i].name << " overlaps " << pieces[j].name << onMap;

        auto keepsOff = [&](const Piece& p, const eng::Rect& r, float clearance) {
            eng::Vec2 a = world(r.min), b = world(r.max);
            eng::Rect wr{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
            // A disc: its centre's distance less its radius; a rectangle: its own distance.
            const eng::Vec2 centre{(wr.min.x + wr.max.x) / 2, (wr.min.y + wr.max.y) / 2};
            const float radius = (wr.max.x - wr.min.x) / 2;
            auto toRoad = [&](eng::Vec2 s, eng::Vec2 e) {
                return p.round ? DistToSegment(centre, s, e) - radius : DistRectSegment(wr, s, e);
            };
            for (const auto* road : {&gm.stages().map->moveList, &gm.stages().map->moveListAlt})
                for (size_t k = 0; k + 1 < road->size(); ++k) {
                    eng::Vec2 s = (*road)[k], e = (*road)[k + 1];
                    EXPECT_GE(toRoad(s, e), Map::kRoadWidth / 2 + clearance)
                        << p.name << " covers the road" << onMap << " near (" << s.x << ", " << s.y << ")";
                }
            // The cats' house at the road's end, where the enemies walk to.
            const eng::Vec3 h = gm.stages().map->endPos->GetPosition();
            const eng::Vec2 half = gm.stages().map->endPos->home->size * 0.5f;
            EXPECT_FALSE(Overlap(wr, {{h.x - half.x, h.y - half.y}, {h.x + half.x, h.y + half.y}}))
                << p.name << " covers the cats' house" << onMap;
            for (const CatSlot* slot : gm.stages().map->fieldSlots) {
                eng::Vec3 c = slot->GetPosition();
                float dx = std::max({wr.min.x - c.x, 0.0f, c.x - wr.max.x});
                float dy = std::max({wr.min.y - c.y, 0.0f, c.y - wr.max.y});
                float d = p.round ? std::hypot(c.x - centre.x, c.y - centre.y) - radius : std::hypot(dx, dy);
                EXPECT_GE(d, kSlotRadius) << p.name << " covers field slot " << slot->id << onMap;
            }
        };
        for (const Piece& p : pieces) {
            if (p.isBoard) continue;
            for (const eng::Rect& r : p.rects) keepsOff(p, r, kRoadClearance);
            for (const eng::Rect& r : p.captions) keepsOff(p, r, kCaptionClearance);
        }
    }
    EXPECT_GE(maps, 20) << "the chapters' maps were not found";
}

// The bottom buttons and the stage row are tapped and read all the time: up to 16:9 and from 21:9 on
// (where the width beside the board takes them) they keep their full size; only the shapes between
// may shrink them.
class LayoutSizeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(LayoutSizeTest, TheStripsPiecesKeepTheirFullSize) {
    purr::Harness h(Options(GetParam()));
    h.RunFrames(3);
    MainScreen& ms = *h.gm().panelStack().mainScreen;
    auto width = [](const eng::Rect& r) { return r.max.x - r.min.x; };
    for (auto [btn, caption] : {std::pair{ms.catBtn, ms.catText}, std::pair{ms.shopBtn, ms.shopText},
                                std::pair{ms.chapterBtn, ms.chapterText}, std::pair{ms.bgBtn, ms.bgText}}) {
        EXPECT_NEAR(width(Of(btn->owner)), 104, 0.01f) << btn->owner->name;
        EXPECT_NEAR(width(Of(caption->owner)), 160, 0.01f) << btn->owner->name << "'s caption";
    }
    const auto& descs = h.gm().stages().stageDescs;
    for (size_t i = 0; i < descs.size(); ++i) {
        EXPECT_NEAR(width(Of(descs[i])), i == 4 ? 68 * 1.15f : 68, 0.01f) << "stage icon " << i;
        EXPECT_NEAR(width(Of(descs[i]->text->owner)), 68 * 1.3f, 0.01f) << "stage number " << i;
    }
}

// On a phone held sideways (844 x 390 CSS px, at one and at three pixels a CSS px, and 910 x 390 at
// 21:9; the canvas is 1080 units tall, so 2.77 units a CSS pixel) every caption and counter of the main screen is drawn at least 9 CSS px tall
// in every language. The size measured is the font's drawn size: the label's font size times every
// scale it is drawn with (a row that shrinks, a caption that keeps its size), over the canvas units a
// CSS pixel covers. The boosts' captions stand left of their buttons at 844 x 390 (and 843 x 390, the
// narrowest shape that has them there), level with them, clear of them and on at most two lines, and
// under them beside the bottom buttons' column at 21:9.
struct Phone {
    int w, h;  // CSS px
    int pixelRatio;
    bool boostCaptionsBeside;
};

void PrintTo(const Phone& p, std::ostream* os) {
    *os << p.w << "x" << p.h << " at " << p.pixelRatio << " pixels a CSS px";
}

class PhoneCaptionTest : public ::testing::TestWithParam<std::tuple<Phone, int>> {
  protected:
    // The phone's main screen in the language.
    void SetUp() override {
        std::tie(phone, language) = GetParam();
        purr::HarnessOptions o;
        o.screenWidth = phone.w * phone.pixelRatio;
        o.screenHeight = phone.h * phone.pixelRatio;
        h = std::make_unique<purr::Harness>(o);
        h->RunFrames(3);
        TextManager::Instance->LoadText(language);
        h->RunFrames(2);
        in = std::string(" in ") + TextManager::LanguageName(language);
        ASSERT_TRUE(measure.Ready()) << "no text renderer to measure captions with";
    }
    // The font's drawn size of a label in CSS px: its font size times the scales it is drawn with.
    float DrawnCss(const eng::Label& label) const {
        const eng::Rect em = ui::CanvasRect(*label.owner, {1, label.GetFontSize()});
        return (em.max.y - em.min.y) * static_cast<float>(phone.h) / h->scene().CanvasSize().y;
    }

    // The canvas width of the widest word of a label's text drawn on one line, as the label would.
    float WidestWordDrawn(const eng::Label& label) {
        auto* probe = h->scene().Create<eng::Object>("WordProbe", label.owner->GetParent());
        probe->localPosition = label.owner->localPosition;
        auto* word = probe->Add<eng::Label>();
        word->SetFontFamily(label.GetFontFamily());
        word->SetFontSize(label.GetFontSize());
        word->SetStyle(label.GetStyle());
        float widest = 0;
        const std::string& text = label.GetText();
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find(' ', start), text.size());
            word->SetText(text.substr(start, end - start));
            if (auto drawn = measure.Drawn(*word, h->scene().camera())) widest = std::max(widest, drawn->max.x - drawn->min.x);
            start = end + 1;
        }
        probe->SetActive(false);
        return widest;
    }

    static constexpr float kFloorCss = 9;
    Phone phone{};
    int language = 0;
    std::unique_ptr<purr::Harness> h;
    std::string in;
    TextMeasure measure;
};

TEST_P(PhoneCaptionTest, EveryCaptionAndCounterIsDrawnAtLeastNineCssPxTall) {
    GameManager& gm = h->gm();
    MainScreen& ms = *gm.panelStack().mainScreen;
    const auto& cam = h->scene().camera();

    struct Text {
        std::string what;
        const eng::Label* label;
        bool caption;  // always has words to show
    };
    std::vector<Text> texts = {{"settings caption", ms.settingText, true},
                               {"collection caption", ms.catText, true},
                               {"shop caption", ms.shopText, true},
                               {"chapters caption", ms.chapterText, true},
                               {"backgrounds caption", ms.bgText, true},
                               {"cash counter", ms.cashText, false},
                               {"star counter", ms.starText, false},
                               {"diamond counter", ms.diamondText, false},
                               {"reward gauge", gm.stages().stageView->rewardText, false},
                               {"summon price", gm.board().summonButton->priceText, false},
                               {"summon grade", gm.board().summonButton->gradeText, false}};
    for (int i = 0; i < 4; ++i) texts.push_back({"boost caption " + std::to_string(i), ms.boostTexts[i], true});
    for (size_t i = 0; i < gm.stages().stageDescs.size(); ++i)
        texts.push_back({"stage number " + std::to_string(i), gm.stages().stageDescs[i]->text, false});
    for (const Text& t : texts) {
        ASSERT_NE(t.label, nullptr) << t.what;
        EXPECT_GE(DrawnCss(*t.label), kFloorCss) << t.what << in;
        if (t.caption) {
            EXPECT_TRUE(measure.Drawn(*t.label, cam).has_value()) << t.what << " shows nothing" << in;
        }
    }

    EXPECT_EQ(ms.boostCaptionsBeside, phone.boostCaptionsBeside);
    for (int i = 0; i < 4; ++i) {
        const eng::Rect button = Of(ms.boostBtns[i]->owner);
        const auto drawn = measure.Drawn(*ms.boostTexts[i], cam);
        if (!drawn) continue;  // reported above
        const std::string caption = "boost caption " + std::to_string(i);
        if (phone.boostCaptionsBeside) {
            EXPECT_GT(button.min.x - drawn->max.x, 2.0f) << caption << " runs onto its button" << in;
            // Inside the room every map leaves right of the roads, whatever the map.
            EXPECT_GE(cam.ScreenToWorld(cam.CanvasToScreen(drawn->min)).x, ui::kColumnRoomLeft + ui::kCaptionClearance)
                << caption << " leaves the column's room" << in;
            EXPECT_LT(drawn->max.y - drawn->min.y, 3 * ms.boostTexts[i]->GetFontSize())
                << caption << " takes more than two lines" << in;
            // No word is broken: the widest line is at least as wide as the widest word drawn alone.
            const float widestWord = WidestWordDrawn(*ms.boostTexts[i]);
            EXPECT_GE(drawn->max.x - drawn->min.x, widestWord - 0.5f) << caption << " breaks a word" << in;
            const float middle = (drawn->min.y + drawn->max.y) / 2;
            EXPECT_GT(middle, button.min.y) << caption << " is not level with its button" << in;
            EXPECT_LT(middle, button.max.y) << caption << " is not level with its button" << in;
        } else {
            EXPECT_GT(button.min.y - drawn->max.y, 0.0f) << caption << " runs onto its button" << in;
            EXPECT_NEAR((drawn->min.x + drawn->max.x) / 2, (button.min.x + button.max.x) / 2, 2.0f)
                << caption << " is not under its button" << in;
        }
    }
}

// While the boosts run, each one's time left is as large as the captions, on the screen, and clear of
// every boost caption, every other time and every other boost button (beside the buttons, of its own
// too: it stands under its caption there).
TEST_P(PhoneCaptionTest, ARunningBoostsTimeLeftIsAsLargeAndClearOfTheCaptions) {
    GameManager& gm = h->gm();
    gm.myInfo.boostTimes = {2700, 1800, 905, 3600};
    for (int i = 0; i < 4; ++i) BoostPanel::OnGetBooster.Raise(i);
    h->RunFrames(2);
    MainScreen& ms = *gm.panelStack().mainScreen;
    const auto& cam = h->scene().camera();
    const eng::Rect safe = ui::SafeCanvasRect(h->scene());

    std::optional<eng::Rect> timers[4], captions[4];
    eng::Rect buttons[4];
    for (int i = 0; i < 4; ++i) {
        const eng::Label* timer = gm.boosts().boostPanel->timerTexts[static_cast<size_t>(i)];
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->owner->IsActiveInHierarchy()) << "boost " << i << " shows no time left";
        EXPECT_GE(DrawnCss(*timer), kFloorCss) << "boost " << i << "'s time left" << in;
        // The share of time left fills the button itself, whatever its size.
        const auto* display = dynamic_cast<const BoostBtn*>(timer->owner->GetParent());
        ASSERT_NE(display, nullptr);
        const eng::Rect fill = Of(display->fillImage->owner), button = Of(ms.boostBtns[i]->owner);
        EXPECT_NEAR(fill.max.x - fill.min.x, button.max.x - button.min.x, 0.01f) << "boost " << i << "'s fill";
        EXPECT_NEAR(fill.min.x, button.min.x, 0.01f) << "boost " << i << "'s fill";
        timers[i] = measure.Drawn(*timer, cam);
        captions[i] = measure.Drawn(*ms.boostTexts[i], cam);
        buttons[i] = Of(ms.boostBtns[i]->owner);
        ASSERT_TRUE(timers[i] && captions[i]) << "boost " << i << in;
    }
    for (int i = 0; i < 4; ++i) {
        const eng::Rect& t = *timers[i];
        const std::string what = "boost " + std::to_string(i) + "'s time left";
        EXPECT_TRUE(t.min.x >= safe.min.x && t.max.x <= safe.max.x && t.min.y >= safe.min.y && t.max.y <= safe.max.y)
            << what << " leaves the screen" << in;
        for (int j = 0; j < 4; ++j) {
            EXPECT_FALSE(Overlap(t, *captions[j])) << what << " meets boost " << j << "'s caption" << in;
            if (j != i) {
                EXPECT_FALSE(Overlap(t, *timers[j])) << what << " meets boost " << j << "'s" << in;
            }
            if (j != i || phone.boostCaptionsBeside) {
                EXPECT_FALSE(Overlap(t, buttons[j])) << what << " meets boost button " << j << in;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PhoneCaptionTest,
                         ::testing::Combine(::testing::Values(Phone{844, 390, 1, true}, Phone{844, 390, 2, true},
                                                              Phone{844, 390, 3, true},
                                                              Phone{910, 390, 1, false},
                                                              // the narrowest with the captions beside
                                                              Phone{843, 390, 1, true}),
                                            ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             const Phone& p = std::get<0>(info.param);
                             return "w" + std::to_string(p.w) + "x" + std::to_string(p.h) + "_dpr" +
                                    std::to_string(p.pixelRatio) + "_" +
                                    TextManager::LanguageName(std::get<1>(info.param));
                         });

// A window that changes shape while playing: at 2.2:1 the bottom row takes its tighter arrangement and
// shrinks (its captions keep their size), the stage row spreads out at full size and the boosts'
// captions stand beside their buttons; at 21:9 the bottom buttons stand right of the cats' house at
// full size and the boosts' captions under them; back at 16:9 all are exactly as they were.
TEST(LayoutResize, TheStripsPiecesFollowTheWindowBackAndForth) {
    purr::HarnessOptions o;
    o.screenWidth = 1280;
    o.screenHeight = 720;
    purr::Harness h(o);
    h.RunFrames(3);
    MainScreen& ms = *h.gm().panelStack().mainScreen;
    auto* shop = dynamic_cast<ui::FittedAnchor*>(ms.shopBtn->owner);
    auto* row = dynamic_cast<ui::FittedAnchor*>(h.gm().stages().stageDescs.at(0)->GetParent());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(row, nullptr);
    const eng::Object* numberObj = h.gm().stages().stageDescs.at(0)->text->owner;
    const eng::Object* gaugeTextObj = h.gm().stages().stageView->rewardText->owner;
    const eng::Rect shopAt = Of(shop), captionAt = Of(ms.shopText->owner), rowAt = Of(row->GetChildren().at(0));
    const eng::Rect numberAt = Of(numberObj), boostAt = Of(ms.boostBtns[0]->owner), gaugeTextAt = Of(gaugeTextObj);
    const eng::Rect boostCaptionAt = Of(ms.boostTexts[1]->owner);
    EXPECT_FALSE(ms.boostCaptionsBeside);
    EXPECT_FALSE(shop->compact);
    EXPECT_FALSE(row->compact);
    EXPECT_FLOAT_EQ(shop->scale, 1);
    EXPECT_FLOAT_EQ(row->scale, 1);

    h.platform().SetScreenSize(2400, 1080);
    h.RunFrames(2);
    EXPECT_TRUE(shop->compact);
    EXPECT_FALSE(shop->wide);
    EXPECT_LT(shop->scale, 0.9f);
    EXPECT_TRUE(row->wide);
    EXPECT_FLOAT_EQ(row->scale, 1);
    {
        // The caption over the button's lower rim: it starts below the button's middle, ends below it.
        const eng::Rect button = Of(shop), caption = Of(ms.shopText->owner);
        EXPECT_LT(caption.max.y, (button.min.y + button.max.y) / 2);
        EXPECT_GT(caption.max.y, button.min.y);
        // Each stage number beside its icon, right of it.
        const eng::Rect icon = Of(row->GetChildren().at(0)), number = Of(h.gm().stages().stageDescs[0]->text->owner);
        EXPECT_GT(number.min.x, icon.max.x - 0.01f);
        // The captions keep their full size while the buttons shrink.
        EXPECT_NEAR(Of(ms.shopText->owner).max.x - Of(ms.shopText->owner).min.x, 160, 0.01f);
        // The boosts' captions left of their buttons.
        EXPECT_TRUE(ms.boostCaptionsBeside);
        EXPECT_LT(Of(ms.boostTexts[1]->owner).max.x, Of(ms.boostBtns[1]->owner).min.x);
    }

    h.platform().SetScreenSize(2520, 1080);
    h.RunFrames(2);
    EXPECT_TRUE(shop->wide);
    EXPECT_FLOAT_EQ(shop->scale, 1);
    {
        // A column at the right edge, in the row's order from the top, the boosts' column beside it.
        const eng::Rect cat = Of(ms.catBtn->owner), bg = Of(ms.bgBtn->owner), boost = Of(ms.boostBtns[3]->owner);
        EXPECT_NEAR(cat.min.x, bg.min.x, 0.01f);
        EXPECT_GT(cat.min.y, Of(shop).max.y);
        EXPECT_LT(boost.max.x, cat.min.x);
        // The caption under the button again, and the boosts' captions under theirs.
        EXPECT_LT(Of(ms.shopText->owner).max.y, Of(shop).min.y + 0.01f);
        EXPECT_FALSE(ms.boostCaptionsBeside);
        const eng::Rect boostCaption = Of(ms.boostTexts[1]->owner);
        EXPECT_LT((boostCaption.min.y + boostCaption.max.y) / 2, Of(ms.boostBtns[1]->owner).min.y);
    }

    h.platform().SetScreenSize(1280, 720);
    h.RunFrames(2);
    EXPECT_FALSE(shop->compact);
    EXPECT_FALSE(shop->wide);
    EXPECT_FALSE(row->compact);
    EXPECT_FALSE(row->wide);
    for (auto [before, after] :
         {std::pair{shopAt, Of(shop)}, std::pair{captionAt, Of(ms.shopText->owner)},
          std::pair{rowAt, Of(row->GetChildren().at(0))}, std::pair{numberAt, Of(numberObj)},
          std::pair{boostAt, Of(ms.boostBtns[0]->owner)}, std::pair{gaugeTextAt, Of(gaugeTextObj)},
          std::pair{boostCaptionAt, Of(ms.boostTexts[1]->owner)}}) {
        EXPECT_NEAR(after.min.x, before.min.x, 0.01f);
        EXPECT_NEAR(after.min.y, before.min.y, 0.01f);
        EXPECT_NEAR(after.max.x, before.max.x, 0.01f);
        EXPECT_NEAR(after.max.y, before.max.y, 0.01f);
    }
}

eng::ViewRect Portrait = eng::Letterbox(720, 1280, 4.0f / 3.0f);

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, LayoutTest,
    ::testing::Values(Shape{800, 600}, Shape{1024, 768}, Shape{1280, 800}, Shape{1280, 720}, Shape{1920, 1080},
                      Shape{2340, 1080}, Shape{843, 390}, Shape{844, 390}, Shape{2400, 1080}, Shape{2520, 1080}, Shape{3440, 1440},
                      Shape{Portrait.w, Portrait.h},
                      // phones with a notch at either side
                      Shape{2400, 1080, {110, 110, 0, 0}}, Shape{2740, 1080, {110, 110, 0, 0}}),
    [](const ::testing::TestParamInfo<Shape>& info) {
        return "w" + Named(info.param) + (info.param.safe.left > 0 ? "_notch" : "");
    });

// Up to 16:9 and from 21:9 on (the notched phone's safe area is 21:9).
INSTANTIATE_TEST_SUITE_P(
    WindowShapes, LayoutSizeTest,
    ::testing::Values(Shape{800, 600}, Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}, Shape{2520, 1080},
                      Shape{3440, 1440}, Shape{Portrait.w, Portrait.h}, Shape{2740, 1080, {110, 110, 0, 0}}),
    [](const ::testing::TestParamInfo<Shape>& info) {
        return "w" + Named(info.param) + (info.param.safe.left > 0 ? "_notch" : "");
    });

}  // namespace

// A fitted piece follows the view as well as the screen: a change of the camera's size or height alone
// refits it at once, exactly as the roads' edge now stands on the canvas.
TEST(LayoutResize, AFittedPieceFollowsAChangeOfTheViewAlone) {
    purr::Harness h;
    h.RunFrames(3);
    auto* row = dynamic_cast<ui::FittedAnchor*>(h.gm().stages().stageDescs.at(0)->GetParent());
    ASSERT_NE(row, nullptr);
    eng::Camera& cam = h.scene().camera();
    const float ortho = cam.orthographicSize;
    const eng::Vec3 position = cam.position;
    auto expected = [&] {
        const float roadsY = cam.ScreenToCanvas(cam.WorldToScreen({0, ui::kRoadsTop + ui::kRoadClearance, 0})).y;
        const float strip = h.scene().CanvasSize().y / 2 - roadsY;
        return std::clamp(strip / row->ActiveReach(), 0.0f, 1.0f);
    };
    const struct {
        const char* what;
        float ortho, y;
    } views[] = {{"as built", ortho, position.y}, {"closer", ortho * 0.8f, position.y},
                 {"higher", ortho * 0.8f, position.y + 0.6f}, {"back", ortho, position.y}};
    std::vector<float> scales;
    for (const auto& v : views) {
        cam.orthographicSize = v.ortho;
        cam.position.y = v.y;
        row->Fit();
        EXPECT_FLOAT_EQ(row->scale, expected()) << v.what;
        scales.push_back(row->scale);
    }
    // The closer view brings the roads nearer the top: the row shrinks, and grows back with the view.
    EXPECT_LT(scales[1], scales[0]);
    EXPECT_NE(scales[2], scales[1]);
    EXPECT_FLOAT_EQ(scales[3], scales[0]);
}
