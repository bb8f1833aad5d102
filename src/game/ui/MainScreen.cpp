// The main screen's interface, laid out for a phone held sideways.
#include "game/ui/MainScreen.h"

#include <algorithm>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/core/MyInfo.h"
#include "game/core/NumberFormat.h"
#include "game/localisation/TextManager.h"
#include "game/ui/Anchors.h"
#include "game/ui/MotionBehaviours.h"
#include "game/ui/UiKit.h"

namespace {

// Width over height of the background pictures.
constexpr float kBackgroundAspect = 1024.0f / 576.0f;

const eng::Color kBarColor{0.16f, 0.11f, 0.2f, 0.72f};
const eng::Color kButtonColor = eng::Color::FromBytes(0xff, 0xc8, 0x3d);
const eng::Color kBoostColors[4] = {
    eng::Color::FromBytes(0xff, 0xb0, 0x20), eng::Color::FromBytes(0xff, 0x6b, 0x3d),
    eng::Color::FromBytes(0x5c, 0xc8, 0xf5), eng::Color::FromBytes(0x96, 0xd1, 0x3a)};

GameManager* GM() {
    return GameManager::Instance;
}

// How far the top bar's counters and the bottom row's buttons (with their captions) reach from their
// edge of the screen at full size; where the strip beside the roads is shorter, they shrink to fit it.
constexpr float kCounterReach = 56 + 37 + 3;
constexpr float kBottomRowY = 93;
constexpr float kBottomRowReach = kBottomRowY + 52 + 1;
// Where the bottom strip is short (2:1 and wider), the captions move up over the buttons' lower rim
// and the row down to the edge, so the buttons (tapped often) shrink less.
constexpr float kCaptionY = -70, kCompactCaptionY = -42;
constexpr float kCompactRowY = 73;
constexpr float kCompactRowReach = kCompactRowY + 52 + 1;
// Where the screen is so wide that the bottom corner right of the cats' house holds a button with its
// caption (21:9 and wider), the four stand there at full size as a column, top to bottom in the row's
// order, and the boosts' column moves in beside it, over the field right of the roads.
constexpr float kColumnX = -94, kColumnBottomY = kBottomRowY, kColumnStep = 150;
constexpr float kColumnRoom = 176;  // the room the column needs right of the house
constexpr float kBoostX = -92, kWideBoostX = kColumnX - 156;
// Far enough apart that each boost takes a fingertip's touch on a phone (44 CSS px at 390 tall).
constexpr float kBoostStep = 124;
constexpr float kBoostSize = 92;
// Under its button a boost's caption is small, so that the longest ("Angriffstempo x2") keeps clear of a
// road climbing beside the column (up to about 2.15:1, where the room right of x 9.0 allows no more).
constexpr float kBoostCaptionY = -56, kBoostCaptionFont = 19;
constexpr eng::Vec2 kBoostCaptionBox{190, 30};
// From about 2.15:1 on (a phone held sideways: 844 x 390 CSS px and wider) the room the maps keep free
// right of x 9.0 is wide enough for the captions beside the buttons, at the bottom captions' size, on
// two lines where needed: the buttons a little smaller and close to the edge, each caption
// right-aligned in a box as wide as the room (at least the longest word of any language,
// "Angriffstempo", and no wider than any caption needs on one line).
constexpr float kCaptionFont = 26;
constexpr float kSideBoostSize = 76, kSideBoostRim = 8, kSideCaptionGap = 5;
constexpr float kSideBoostX = -(kSideBoostRim + kSideBoostSize / 2);
constexpr float kSideCaptionMin = 190, kSideCaptionMax = 240, kSideCaptionHeight = 80;
// A caption's outline may stand outside its box, and a phone's whole pixels draw a line up to half a
// pixel wider: the box keeps that far inside the room. (The least box has room for "Angriffstempo"
// with the font rounded up to a whole pixel, 3 % at most.)
constexpr float kSideCaptionSlack = 7;
// Beside the bottom buttons' column (21:9 and wider) the captions stay under the buttons, but at the
// bottom captions' size: the column stands far enough from the edge that they keep clear of the
// bottom buttons and their captions, and near enough that they keep in the maps' room.
constexpr float kWideBoostSize = 80, kWideCaptionY = -60;
constexpr eng::Vec2 kWideCaptionBox{230, 36};
// A running boost's time left ("00:44:58", wider than a button) stands over its button's lower part;
// where the captions stand beside the buttons, the button is too near the edge for it, so it stands
// under the caption, right-aligned like it, and the caption moves up to make room.
constexpr float kTimerY = -26, kWideTimerY = -20;  // the smaller button: clear of the caption under it
constexpr eng::Vec2 kTimerBox{150, 36};
constexpr float kSideTimerY = -36, kSideCaptionLift = 18;

// A currency pill: dark bar, round icon, white number.
eng::Label* Counter(eng::Scene& scene, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, float width,
                    const std::string& icon, eng::Color iconColor) {
    auto* root = ui::AnchorClearOfRoads(scene, name, anchor, pos, kCounterReach);
    auto* bar = root->Add<eng::Image>();
    bar->size = {width, 74};
    bar->color = kBarColor;
    bar->shape = eng::Shape::RoundedRect;
    bar->cornerRadius = 0.5f;
    bar->raycastTarget = false;
    auto* iconObj = ui::MakeImage(scene, root, name + "Icon", {78, 78}, iconColor, icon, eng::Shape::Circle);
    iconObj->localPosition = {-width / 2 + 30, 0, 0};
    iconObj->Get<eng::Image>()->raycastTarget = false;
    auto* label = ui::MakeLabel(scene, root, name + "Text", "0", 44, eng::Color::White(),
                                eng::TextStyle::Outline, {width - 90, 70});
    label->outlineColor = ui::kInk;
    label->owner->localPosition = {20, 0, 0};
    return label;
}

// A round main-screen button with a caption under it; with a `reach`, it keeps clear of the roads.
// `column` is its place in the bottom row, from the left, and in the wide screens' column, from the top.
eng::Button* MenuButton(eng::Scene& scene, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos,
                        const std::string& picture, eng::Color color, void (GameManager::*handler)(),
                        eng::Label*& caption, float reach = 0, int column = 0) {
    eng::Object* root = reach > 0 ? static_cast<eng::Object*>(ui::AnchorClearOfRoads(scene, name, anchor, pos, reach))
                                  : ui::AnchorToScreen(scene, name, anchor, pos);
    auto* img = root->Add<eng::Image>();
    img->size = {104, 104};
    ui::SetPicture(scene, *img, picture, color, eng::Shape::Circle);
    auto* btn = root->Add<eng::Button>();
    btn->AddListener([handler] {
        if (auto* gm = GM()) (gm->*handler)();
    });
    caption = ui::MakeLabel(scene, root, name + "Text", "", kCaptionFont, eng::Color::White(),
                            eng::TextStyle::Outline, {160, 36});
    caption->outlineColor = ui::kInk;
    caption->owner->localPosition = {0, kCaptionY, 0};
    if (auto* fitted = dynamic_cast<ui::FittedAnchor*>(root)) {
        fitted->compactReach = kCompactRowReach;
        fitted->keepsSpacing = true;
        eng::Object* text = caption->owner;
        // The row keeps its spacing, so the captions keep apart at their full size while the buttons
        // shrink: they stay as readable as at 16:9.
        fitted->fullSize.push_back(text);
        fitted->arrange = [fitted, text, pos](bool compact) {
            text->localPosition.y = compact ? kCompactCaptionY : kCaptionY;
            fitted->offset = {pos.x, compact ? kCompactRowY : pos.y};
        };
        fitted->wideRoom = [fitted] { return ui::RoomRightOfHomes(fitted->GetScene()) >= kColumnRoom; };
        fitted->arrangeWide = [fitted, text, column] {
            text->localPosition.y = kCaptionY;
            fitted->offset = {kColumnX, kColumnBottomY + static_cast<float>(3 - column) * kColumnStep};
        };
    }
    return btn;
}

}  // namespace

MainScreen* MainScreen::Make(eng::Scene& scene) {
    auto* ms = scene.Create<MainScreen>("MainScreen", scene.WorldRoot());

    // The background fills the camera's view (22.68 units wide up to 2:1, and a little more).
    auto* bgObj = scene.Create<eng::Object>("Background", ms);
    ms->background = bgObj->Add<eng::Sprite>();
    ms->background->size = {24.0f, 13.5f};
    if (ui::HasArt(scene)) {
        ms->background->picture = "bg/0";
        ms->background->shape = eng::Shape::Picture;
    } else {
        ms->background->color = eng::Color::FromBytes(0xa8, 0xd8, 0x7a);
        ms->background->shape = eng::Shape::Rect;
    }
    ms->background->sortingOrder = -1000;

    // Top bar: cash, stars and diamonds at the top left (the stage row holds the middle, the boss-fight
    // button stands left of the settings), settings at the top right with the four boosts in a column
    // below it. The canvas is at least 1920 wide, so the bar has one line at every window shape.
    using namespace ui::anchor;
    ms->cashText = Counter(scene, "CashCounter", TopLeft, {155, -56}, 270, "icon/cash",
                           eng::Color::FromBytes(0xff, 0xb0, 0x20));
    // Wide enough for five characters ("2.40A"), and clear of the stage row in the middle.
    ms->starText = Counter(scene, "StarCounter", TopLeft, {412, -56}, 214, "icon/star",
                           eng::Color::FromBytes(0xff, 0xd2, 0x3f));
    ms->diamondText = Counter(scene, "DiamondCounter", TopLeft, {640, -56}, 214, "icon/dia",
                              eng::Color::FromBytes(0x5c, 0xc8, 0xf5));

    eng::Label* settingCaption = nullptr;
    ms->settingBtn =
        MenuButton(scene, "SettingBtn", TopRight, {-80, -72}, "ui/settings",
                   eng::Color::FromBytes(0xd8, 0xcc, 0xbd), &GameManager::SettingBtnClick, settingCaption);
    ms->settingText = settingCaption;
    for (int i = 0; i < 4; ++i) {
        auto* root = ui::AnchorToScreen(scene, "BoostBtn" + std::to_string(i), TopRight, {kBoostX, -215.0f - i * kBoostStep});
        auto* img = root->Add<eng::Image>();
        img->size = {kBoostSize, kBoostSize};
        img->cornerRadius = 0.3f;
        ui::SetPicture(scene, *img, "ui/boost/" + std::to_string(i), kBoostColors[i],
                       eng::Shape::RoundedRect);
        auto* btn = root->Add<eng::Button>();
        btn->AddListener([i] {
            if (auto* gm = GM()) gm->BoostBtnClick(i);
        });
        ms->boostBtns[static_cast<size_t>(i)] = btn;
        ms->boostRoots_[static_cast<size_t>(i)] = root;
        auto* t = ui::MakeLabel(scene, root, "BoostText", "", kBoostCaptionFont, eng::Color::White(),
                                eng::TextStyle::Outline, kBoostCaptionBox);
        t->outlineColor = ui::kInk;
        t->owner->localPosition = {0, kBoostCaptionY, 0};
        ms->boostTexts[static_cast<size_t>(i)] = t;
    }

    // Bottom right: collection, shop, chapter and background screens. (The bottom left belongs to the
    // make slots and the summon button, placed by the board from the map.)
    ms->catBtn = MenuButton(scene, "CatBtn", BottomRight, {-620, kBottomRowY}, "ui/collection", kButtonColor,
                            &GameManager::CatBtnClick, ms->catText, kBottomRowReach, 0);
    ms->bottomRow_ = ms->catBtn ? dynamic_cast<ui::FittedAnchor*>(ms->catBtn->owner) : nullptr;
    ms->shopBtn = MenuButton(scene, "ShopBtn", BottomRight, {-460, kBottomRowY}, "ui/shop", kButtonColor,
                             &GameManager::ShopBtnClick, ms->shopText, kBottomRowReach, 1);
    ms->chapterBtn = MenuButton(scene, "ChapterBtn", BottomRight, {-300, kBottomRowY}, "ui/chapter", kButtonColor,
                                &GameManager::ChapterBtnClick, ms->chapterText, kBottomRowReach, 2);
    ms->bgBtn = MenuButton(scene, "BGBtn", BottomRight, {-140, kBottomRowY}, "ui/background", kButtonColor,
                           &GameManager::BGBtnClick, ms->bgText, kBottomRowReach, 3);
    ms->SetTexts();
    return ms;
}

void MainScreen::SetCounters(const MyInfo& info) {
    cashText->SetText(NumberFormat::MoneyForm(info.cash));
    starText->SetText(NumberFormat::MoneyForm(info.star));
    diamondText->SetText(NumberFormat::MoneyForm(info.diamond));
}

void MainScreen::SetTexts() {
    auto* tm = TextManager::Instance;
    if (!tm || !settingText) return;  // not built yet
    settingText->SetText(tm->GetOther(29));
    catText->SetText(tm->GetTutorial(4));
    shopText->SetText(tm->GetShop(3));
    chapterText->SetText(tm->GetChapterName(0));
    bgText->SetText(tm->GetOther(26));
    boostTexts[0]->SetText(tm->GetOther(38) + " x2");
    boostTexts[1]->SetText(tm->GetUpgrade(18) + " x2");
    boostTexts[2]->SetText(tm->GetOther(39));
    boostTexts[3]->SetText(tm->GetOther(5));
}

void MainScreen::LateUpdate() {
    if (bottomRow_) bottomRow_->Fit();
    ArrangeBoosts();

    // The background covers the camera's whole view at any aspect, keeping its own proportions.
    const auto& cam = GetScene().camera();
    float viewH = 2 * cam.orthographicSize;
    float viewW = viewH * cam.Aspect();
    float w = std::max({viewW, viewH * kBackgroundAspect, 24.0f});
    background->size = {w, w / kBackgroundAspect};
    background->owner->SetPosition({cam.position.x, cam.position.y, 0});
}

void MainScreen::ArrangeBoosts() {
    // The boosts' column stands beside the bottom buttons' column where those stand at the right edge;
    // else at the right edge, with the captions beside the buttons where the room left of it allows.
    const bool wide = bottomRow_ && bottomRow_->wide;
    // The room left of the column changes only with the screen and the view: worked out again only then.
    const auto& cam = GetScene().camera();
    const BoostsView view{cam.screenWidth, cam.screenHeight, cam.orthographicSize, cam.position.x,
                          cam.canvasSize.x, cam.safeArea.right};
    if (!boostsArranged_ || !(view == boostsView_)) {
        boostsView_ = view;
        boostsRoom_ = ui::RoomRightOf(GetScene(), ui::kColumnRoomLeft + ui::kCaptionClearance);
    }
    const float box = std::min(boostsRoom_ + kSideBoostX - kSideBoostSize / 2 - kSideCaptionGap - kSideCaptionSlack,
                               kSideCaptionMax);
    boostCaptionsBeside = !wide && box >= kSideCaptionMin;
    const float x = wide ? kWideBoostX : boostCaptionsBeside ? kSideBoostX : kBoostX;
    for (size_t i = 0; i < boostRoots_.size(); ++i) {
        if (boostRoots_[i]) boostRoots_[i]->localPosition.x = x - boostRoots_[i]->appliedInset;
        // Beside the button the caption makes room for the time left while the boost runs.
        const bool timing = boostTimers_[i] && boostTimers_[i]->owner->activeSelf();
        if (boostCaptionsBeside && boostTexts[i])
            boostTexts[i]->owner->localPosition.y = timing ? kSideCaptionLift : 0;
    }
    // The rest changes only with the screen's shape.
    if (boostsArranged_ && wide == boostsWide_ && box == boostsBox_) return;
    boostsArranged_ = true;
    boostsWide_ = wide;
    boostsBox_ = box;
    const float size = boostCaptionsBeside ? kSideBoostSize : wide ? kWideBoostSize : kBoostSize;
    for (size_t i = 0; i < boostRoots_.size(); ++i) {
        eng::Label* text = boostTexts[i];
        if (!boostRoots_[i] || !text) continue;
        if (auto* img = boostRoots_[i]->Get<eng::Image>()) img->size = {size, size};
        if (boostFills_[i]) boostFills_[i]->size = {size, size};
        if (eng::Label* timer = boostTimers_[i]) {
            timer->size = boostCaptionsBeside ? eng::Vec2{box, kTimerBox.y} : kTimerBox;
            timer->alignment = boostCaptionsBeside ? eng::TextAlign::Right : eng::TextAlign::Center;
            timer->owner->localPosition = boostCaptionsBeside
                                              ? eng::Vec3{-(size / 2 + kSideCaptionGap + box / 2), kSideTimerY, 0}
                                              : eng::Vec3{0, wide ? kWideTimerY : kTimerY, 0};
        }
        if (boostCaptionsBeside) {
            text->SetFontSize(kCaptionFont);
            text->size = {box, kSideCaptionHeight};
            text->wrap = true;
            text->alignment = eng::TextAlign::Right;
            text->owner->localPosition.x = -(size / 2 + kSideCaptionGap + box / 2);
        } else {
            text->SetFontSize(wide ? kCaptionFont : kBoostCaptionFont);
            text->size = wide ? kWideCaptionBox : kBoostCaptionBox;
            text->wrap = false;
            text->alignment = eng::TextAlign::Center;
            text->owner->localPosition = {0, wide ? kWideCaptionY : kBoostCaptionY, 0};
        }
    }
}

void MainScreen::AddBoostTimer(int id, eng::Image* fill, eng::Label* timer) {
    if (id < 0 || id >= static_cast<int>(boostRoots_.size())) return;
    boostFills_[static_cast<size_t>(id)] = fill;
    boostTimers_[static_cast<size_t>(id)] = timer;
    boostsArranged_ = false;  // laid out with the button from the next frame on
    ArrangeBoosts();
}

void MainScreen::OnEnable() {
    SetTexts();
    textSubscription_ = TextManager::UpdateTextFont.Subscribe([this] { SetTexts(); });
}

void MainScreen::OnDisable() {
    TextManager::UpdateTextFont.Unsubscribe(textSubscription_);
    textSubscription_ = 0;
}
