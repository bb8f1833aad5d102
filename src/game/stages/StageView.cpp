// Builds the stage pieces of the main screen and runs their small animations.
#include "game/stages/StageView.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageFlow.h"
#include "game/ui/Anchors.h"
#include "game/ui/SceneServices.h"
#include "game/ui/UiKit.h"

namespace {

constexpr float kIconSize = 68;
constexpr float kIconStep = 84;
constexpr float kRowY = -46;  // from the top edge of the canvas
// How far the row reaches down from the top edge at full size: the boss icon's number under it (its
// letters 15 to 18 below the label's middle, more at small sizes) and room so the numbers keep well
// clear of a road. Where the strip above the roads is shorter (2:1 and wider), the row shrinks to fit.
constexpr float kRowReach = -kRowY + kIconSize * 1.15f / 2 + 4 + 42;
// Where that strip is short, the numbers move up over the icons' lower rim, so the row shrinks less.
constexpr float kNumberGap = 4, kCompactNumberGap = -12;
constexpr float kCompactRowReach = kRowReach + kCompactNumberGap - kNumberGap;
// Where even that would shrink the row (2:1 and wider) and the top bar is wide enough, the row keeps its
// full size and spreads out: each number beside its icon, the gauge's text on the gauge, the row
// a little higher. It then reaches only as far down as the boss icon.
constexpr float kWideIconStep = 136, kWideRowY = -44;
constexpr float kWideRowReach = -kWideRowY + kIconSize * 1.15f / 2 + 1;
// The number's middle under the icon's: its letters keep a caption's distance from a road.
constexpr float kWideNumberY = -9;
constexpr float kWideFrom = 2140;      // the least canvas width: the counters keep left of it
// How far the spread row reaches right of the middle: the gauge's right end.
constexpr float kGaugeWidth = 200;
constexpr float kWideGaugeX = 2 * kWideIconStep + kIconSize * 1.15f / 2 + 70 + kGaugeWidth / 2;
constexpr float kWideRowRight = kWideGaugeX + kGaugeWidth / 2;
// The boss-fight button, from the top right corner, and its size.
constexpr eng::Vec2 kBossFightPos{-270, -58};
constexpr eng::Vec2 kBossFightSize{180, 90};
// The lost line, from the top left corner: under the counters, left of the middle of the screen where
// the boss retry and the consolation gift open (their left edge keeps right of it from 4:3 to 21:9).
constexpr eng::Vec2 kLostLinePos{280, -178};
constexpr eng::Vec2 kLostLineSize{500, 112};

eng::Color GaugeTint(int index) {
    switch (index) {
        case 1:
            return eng::Color::FromBytes(255, 150, 70);  // boss box: orange
        case 2:
            return eng::Color::FromBytes(255, 80, 120);  // chapter box: rose
        default:
            return eng::Color::FromBytes(255, 214, 60);  // stars: gold
    }
}

}  // namespace

const char* StageView::ElementName(int element) {
    static const char* names[7] = {"none", "fire", "poison", "ice", "wind", "electric", "dark"};
    return (element >= 0 && element < 7) ? names[element] : names[0];
}

void StageView::Build(StageFlow& stages) {
    eng::Scene& scene = GetScene();
    for (int e = 0; e < 7; ++e) {
        stageDescSprites[e] = std::string("stage/") + ElementName(e);
        bossStageDescSprites[e] = std::string("stage/boss/") + ElementName(e);
    }

    // The row hangs from the top edge, centred.
    auto* row = ui::AnchorClearOfRoads(scene, "StageRow", ui::anchor::Top, {0, kRowY}, kRowReach);
    stages.stageDescs.clear();
    for (int i = 0; i < 5; ++i) {
        auto* desc = scene.Create<StageDesc>("StageDesc" + std::to_string(i), row);
        desc->localPosition = {(i - 2) * kIconStep, 0, 0};
        const float size = i == 4 ? kIconSize * 1.15f : kIconSize;
        desc->image = desc->Add<eng::Image>();
        desc->image->size = {size, size};
        desc->image->shape = i == 4 ? eng::Shape::Circle : eng::Shape::RoundedRect;
        desc->image->picture = i == 4 ? bossStageDescSprites[0] : stageDescSprites[0];
        desc->image->raycastTarget = false;
        desc->text = ui::MakeLabel(scene, desc, "Text", "", 30, eng::Color::White(), eng::TextStyle::Outline,
                                   {kIconSize * 1.3f, 40});
        desc->text->owner->localPosition = {0, -size * 0.5f - kNumberGap, 0};
        stages.stageDescs.push_back(desc);
    }
    // The reward gauge to the right of the row.
    auto* gauge = ui::MakeImage(scene, row, "RewardBack", {kGaugeWidth, 34}, GaugeTint(0), rewardSprites[0]);
    gauge->localPosition = {3 * kIconStep + 110, 6, 0};
    rewardBackImage = gauge->Get<eng::Image>();
    rewardBackImage->raycastTarget = false;
    rewardBackImage->color =
        SceneServices::ArtAvailable() ? eng::Color::White() : eng::Color::FromBytes(70, 50, 80);
    auto* fill = ui::MakeImage(scene, gauge, "RewardFill", {192, 26},
                               SceneServices::ArtAvailable() ? eng::Color::White() : GaugeTint(0),
                               rewardFillSprites[0]);
    chapterRewardImage = fill->Get<eng::Image>();
    chapterRewardImage->fillMethod = eng::FillMethod::Horizontal;
    chapterRewardImage->fillAmount = 0;
    chapterRewardImage->raycastTarget = false;
    rewardText = ui::MakeLabel(scene, gauge, "RewardText", "", 26, eng::Color::White(),
                               eng::TextStyle::Outline, {200, 36});
    rewardText->owner->localPosition = {0, -34, 0};

    row->compactReach = kCompactRowReach;
    row->wideReach = kWideRowReach;
    row->arrange = [&stages, row, gauge, this](bool compact) {
        for (std::size_t i = 0; i < stages.stageDescs.size(); ++i) {
            StageDesc* desc = stages.stageDescs[i];
            const float size = desc->image->size.y;
            desc->localPosition.x = (static_cast<float>(i) - 2) * kIconStep;
            desc->text->alignment = eng::TextAlign::Center;
            desc->text->owner->localPosition = {0, -size * 0.5f - (compact ? kCompactNumberGap : kNumberGap), 0};
        }
        gauge->localPosition.x = 3 * kIconStep + 110;
        rewardText->owner->localPosition.y = -34;
        row->offset.y = kRowY;
        row->sideReach = 0;
    };
    row->wideRoom = [row] { return row->GetScene().CanvasSize().x >= kWideFrom; };
    row->arrangeWide = [&stages, row, gauge, this] {
        for (std::size_t i = 0; i < stages.stageDescs.size(); ++i) {
            StageDesc* desc = stages.stageDescs[i];
            const float size = desc->image->size.y;
            desc->localPosition.x = (static_cast<float>(i) - 2) * kWideIconStep;
            // The number starts just right of its icon.
            desc->text->alignment = eng::TextAlign::Left;
            desc->text->owner->localPosition = {size * 0.5f + 4 + desc->text->size.x / 2,
                                                kWideNumberY, 0};
        }
        gauge->localPosition.x = kWideGaugeX;
        rewardText->owner->localPosition.y = 0;
        row->offset.y = kWideRowY;
        row->sideReach = kWideRowRight;
    };

    // The boss-fight button with its glow behind it, in the top bar left of the settings button: clear of
    // the counters, the stage row and every road (roads keep below the top bar).
    // With the pictures the glow is a soft burst of rays; without them a plain pale plate.
    auto* bossRoot = ui::AnchorToScreen(scene, "BossFight", ui::anchor::TopRight, kBossFightPos);
    const bool glowArt = SceneServices::ArtAvailable();
    auto* glow = ui::MakeImage(scene, bossRoot, "BossLight", glowArt ? eng::Vec2{250, 120} : eng::Vec2{210, 104},
                               eng::Color::FromBytes(255, 230, 120), glowArt ? "ui/light" : "",
                               eng::Shape::RoundedRect);
    bosslightImage = glow->Get<eng::Image>();
    bosslightImage->raycastTarget = false;
    const bool art = SceneServices::ArtAvailable();
    auto parts = ui::MakeButton(scene, bossRoot, "BossFightBtn", kBossFightSize,
                                art ? eng::Color::White() : eng::Color::FromBytes(220, 60, 60),
                                "ui/bossfight", [&stages] { stages.BossFightBtnClick(); });
    bossFightBtn = parts.object;
    // The sign is a picture in each of two languages: Korean, and English for everyone else.
    const eng::Vec2 signSize{kBossFightSize.x * 0.9f, kBossFightSize.y * 0.68f};
    auto* signKo =
        ui::MakeImage(scene, bossFightBtn, "SignKorean", signSize, eng::Color::White(), "ui/bossfight/ko");
    auto* signEn =
        ui::MakeImage(scene, bossFightBtn, "SignEnglish", signSize, eng::Color::White(), "ui/bossfight/en");
    signKo->Get<eng::Image>()->raycastTarget = false;
    signEn->Get<eng::Image>()->raycastTarget = false;
    bossFightSignKorean = signKo;
    bossFightSignEnglish = signEn;
    glow->SetActive(false);
    bossFightBtn->SetActive(false);

    // The fail flash covers the whole screen; its group keeps the red see-through at full alpha.
    auto* flashRoot = scene.Create<eng::Object>("StageFail", scene.CanvasRoot());
    auto* group = flashRoot->Add<eng::CanvasGroup>();
    group->alpha = 0.45f;
    group->blocksRaycasts = false;
    auto* flash = ui::MakeImage(scene, flashRoot, "Flash", ui::kFullScreen, eng::Color::FromBytes(230, 30, 40),
                                "", eng::Shape::Rect);
    stageFailImage = flash->Get<eng::Image>();
    stageFailImage->raycastTarget = false;
    flash->SetActive(false);

    // The lost line: a dark plate with the words, over the board, under the panels.
    auto* lostRoot = ui::AnchorToScreen(scene, "StageLost", ui::anchor::TopLeft, kLostLinePos);
    lostLine = ui::MakeImage(scene, lostRoot, "Plate", kLostLineSize,
                             eng::Color::FromBytes(0x3a, 0x10, 0x14, 0xe0), "", eng::Shape::RoundedRect);
    lostLine->Get<eng::Image>()->raycastTarget = false;
    lostText = ui::MakeLabel(scene, lostLine, "Text", "", 30, eng::Color::White(), eng::TextStyle::Plain,
                             {kLostLineSize.x - 36, kLostLineSize.y - 12});
    lostText->wrap = true;
    lostLine->SetActive(false);

    // Where the clear effect bursts: the middle of the field and its two sides.
    clearEffectPos = {{-6.5f, 1.5f, 0}, {0, 2.0f, 0}, {6.5f, 1.5f, 0}};
}

void StageView::SetGaugePictures(int index) {
    if (index < 0 || index > 2) index = 0;
    rewardBackImage->picture = rewardSprites[index];
    chapterRewardImage->picture = rewardFillSprites[index];
    // The pictures carry their own colours; without art the tint tells the gauges apart.
    chapterRewardImage->color = SceneServices::ArtAvailable() ? eng::Color::White() : GaugeTint(index);
}

void StageView::SetGaugeFill(float fill) {
    gaugeTween.Kill();
    chapterRewardImage->fillAmount = fill;
}

void StageView::ShowFailFlash() {
    eng::Object* obj = stageFailImage->owner;
    if (obj->activeSelf()) {
        failFlash.Kill();
        stageFailImage->color.a = 1;
        obj->SetActive(false);
    }
    obj->SetActive(true);
    stageFailImage->color.a = 1;
    failFlash = GetScene().tweens().Fade(stageFailImage, 0, 1.0f).OnComplete([this, obj] {
        stageFailImage->color.a = 1;
        obj->SetActive(false);
    });
}

void StageView::ShowLostLine(const std::string& line) {
    lostFade.Kill();
    lostText->SetText(line);
    lostLine->SetActive(true);
    lostFade = GetScene().tweens().DelayedCall(kLostShownSeconds, [this] { lostLine->SetActive(false); });
}

void StageView::ShowBossFight(StageFlow& stages, bool shown) {
    bossFightBtn->SetActive(shown);
    bosslightImage->owner->SetActive(shown);
    if (shown) {
        stages.ChangeFightBossSign();
        stages.FadeInOutAnimation(bosslightImage);
    } else {
        GetScene().tweens().KillTweens(bosslightImage->owner);
    }
}
