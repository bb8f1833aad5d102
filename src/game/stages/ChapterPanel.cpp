// The chapter screen and its entries: progress per chapter, the outline on the current chapter and
// the scroll that moves the game on to the next chapter's map.
#include "game/stages/ChapterPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/stages/StageFlow.h"
#include "game/ui/SceneServices.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/stages/ChapterSelectPanel.h"
#include "game/stages/StageRules.h"
#include "game/ui/Anchors.h"
#include "game/ui/UiKit.h"

namespace {

std::string Text(TextType type, int row) {
    return TextManager::Instance ? TextManager::Instance->Get(type, row) : std::string();
}

}  // namespace

// ---- entries

void ChapterSelectPanel::TextSet() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (auto* tm = TextManager::Instance)
        stageText->SetText(
            tm->GetOther(TextManager::kStageRangeRow, {std::to_string(startStage), std::to_string(endStage)}));
    nameText->SetText(Text(TextType::chapter, chapter + 1));
    lockImage->SetActive(gm->myInfo.chapter < chapter);
    const auto p = StageRules::ChapterEntryProgress(gm->myInfo.stage, startStage, endStage);
    progressText->SetText(std::to_string(p.count) + "/" + std::to_string(p.total));
    progressImage->fillAmount = p.fill;
}

void ChapterSelectPanel::PointerDown() {
    GameManager* gm = GameManager::Instance;
    if (gm && panel && chapter == gm->myInfo.chapter) panel->SetActive(false);
}

void ChapterSelectPanel::OnEnable() {
    if (!stageText) return;  // shown at creation, before its labels exist
    TextSet();
}

// ---- the screen

void ChapterPanel::Build(GameManager& gm) {
    eng::Scene& scene = GetScene();
    // A dark backdrop over the whole screen that takes every touch.
    ui::MakeImage(scene, this, "Back", ui::kFullScreen, eng::Color::FromBytes(30, 24, 48, 235), "",
                  eng::Shape::Rect);
    titleText = ui::MakeLabel(scene, this, "Title", Text(TextType::chapter, 0), 60, eng::Color::White(),
                              eng::TextStyle::Outline, {800, 80});
    titleText->owner->localPosition = {0, 400, 0};
    ui::MakeCloseButton(scene, this, {820, 400}, [this] { xBtnClick(); });

    auto* view = ui::MakeImage(scene, this, "Scroll", {1700, 560}, eng::Color::FromBytes(255, 255, 255, 30),
                               "", eng::Shape::RoundedRect);
    view->localPosition = {0, -20, 0};
    Scroll = view->Add<eng::ScrollView>();
    Scroll->horizontal = true;
    Scroll->vertical = false;
    content = scene.Create<eng::Object>("Content", view);
    Scroll->content = content;

    const int count = static_cast<int>(gm.chapterFirstStages.size());
    const float step = kEntryWidth + kEntryGap;
    Scroll->contentSize = {count * step + kEntryGap, 560};
    chapterSelectPanels.clear();
    for (int c = 0; c < count; ++c) {
        const auto range = StageRules::ChapterRange(c, gm.chapterFirstStages);
        auto* entry = scene.Create<ChapterSelectPanel>("Chapter" + std::to_string(c), content);
        entry->panel = this;
        entry->chapter = c;
        entry->startStage = (*range)[0];
        entry->endStage = (*range)[1];
        // Entries run left to right from the content's left edge (the content is placed by its centre).
        entry->localPosition = {-Scroll->contentSize.x * 0.5f + kEntryGap + kEntryWidth * 0.5f + c * step, 0,
                                0};
        // The entry itself only takes the touch; its card is its first child, so the outline can sit
        // behind the card as a frame.
        auto* hit = entry->Add<eng::Image>();
        hit->size = {kEntryWidth, 480};
        hit->color = eng::Color::Clear();
        hit->shape = eng::Shape::Rect;
        ui::MakeImage(scene, entry, "Card", {kEntryWidth, 480}, ui::kPanelColor, "ui/panel",
                      eng::Shape::RoundedRect)
            ->Get<eng::Image>()
            ->raycastTarget = false;
        auto* button = entry->Add<eng::Button>();
        button->AddListener([entry] { entry->PointerDown(); });
        entry->nameText =
            ui::MakeLabel(scene, entry, "Name", "", 24, ui::kInk, eng::TextStyle::Plain, {310, 60});
        entry->nameText->owner->localPosition = {0, 170, 0};
        entry->stageText =
            ui::MakeLabel(scene, entry, "Stages", "", 30, ui::kInk, eng::TextStyle::Plain, {310, 50});
        entry->stageText->owner->localPosition = {0, 100, 0};
        auto* bar =
            ui::MakeImage(scene, entry, "ProgressBack", {260, 34}, eng::Color::FromBytes(90, 70, 100), "");
        bar->localPosition = {0, -120, 0};
        bar->Get<eng::Image>()->raycastTarget = false;
        auto* fill =
            ui::MakeImage(scene, bar, "ProgressFill", {252, 26}, eng::Color::FromBytes(120, 210, 90), "");
        entry->progressImage = fill->Get<eng::Image>();
        entry->progressImage->fillMethod = eng::FillMethod::Horizontal;
        entry->progressImage->raycastTarget = false;
        entry->progressText =
            ui::MakeLabel(scene, entry, "Progress", "", 30, ui::kInk, eng::TextStyle::Plain, {260, 44});
        entry->progressText->owner->localPosition = {0, -170, 0};
        auto* lock = ui::MakeImage(scene, entry, "Lock", {kEntryWidth, 480},
                                   eng::Color::FromBytes(20, 16, 30, 170), "", eng::Shape::RoundedRect);
        lock->Get<eng::Image>()->raycastTarget = false;
        // A chapter still ahead is dimmed under a padlock.
        auto* padlock = ui::MakeImage(scene, lock, "Padlock", {110, 110}, eng::Color::White(), "ui/lock",
                                      eng::Shape::RoundedRect);
        padlock->Get<eng::Image>()->raycastTarget = false;
        entry->lockImage = lock;
        chapterSelectPanels.push_back(entry);
    }
    // The outline frames the current chapter's entry (drawn over it).
    auto* outline = ui::MakeImage(scene, content, "OutLine", {kEntryWidth + 24, 504},
                                  eng::Color::FromBytes(255, 210, 60), "", eng::Shape::RoundedRect);
    outline->Get<eng::Image>()->raycastTarget = false;
    outLineObj = outline;
    // The screen opens at the start of the strip, the first chapters in view.
    Scroll->SetNormalizedPosition({0, 0});
}

void ChapterPanel::PlaceOutline() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !outLineObj) return;
    for (ChapterSelectPanel* entry : chapterSelectPanels) {
        if (entry->chapter != gm->myInfo.chapter) continue;
        if (outLineObj->GetParent() != entry) {
            outLineObj->SetParent(entry, false);
            outLineObj->localPosition = {0, 0, 0};
            outLineObj->SetAsFirstSibling();
        }
        outLineObj->SetActive(true);
        return;
    }
}

void ChapterPanel::OnEnable() {
    PlaceOutline();
    if (titleText) titleText->SetText(Text(TextType::chapter, 0));
}

void ChapterPanel::OnDisable() {
    GameManager::isStop = false;
}

void ChapterPanel::Update() {
    GameManager::isStop = true;
    PlaceOutline();
}

void ChapterPanel::xBtnClick() {
    SceneServices::PlaySound("Button");
    SetActive(false);
}

void ChapterPanel::OpenNextChapter() {
    SetActive(true);
    GameManager* gm = GameManager::Instance;
    if (gm) {
        // Kept in the record until the move is done, so a quit during the scroll replays it.
        gm->myInfo.chapterChange = 1;
        gm->SaveMyInfo();
    }
    ContentXMove(gm ? gm->myInfo.chapter + 1 : 1);
}

void ChapterPanel::TextSet() {
    for (ChapterSelectPanel* entry : chapterSelectPanels) entry->TextSet();
}

void ChapterPanel::ContentXMove(int id) {
    auto& tweens = GetScene().tweens();
    content->localPosition.x = 0;
    Scroll->SetNormalizedPosition({0, 0});
    tweens.ScrollTo(Scroll, {StageRules::ChapterScrollPosition(id), 0}, 1.0f).OnComplete([this] {
        GetScene().tweens().DelayedCall(1.0f, [this] {
            GameManager* gm = GameManager::Instance;
            if (!gm) return;
            gm->myInfo.chapter += 1;
            gm->myInfo.chapterChange = 0;
            gm->stages().ChangeMap();
            // The chapter is part of the record: keep it even when no cat was re-seated (which saves).
            gm->SaveMyInfo();
            for (ChapterSelectPanel* entry : chapterSelectPanels)
                if (entry->chapter == gm->myInfo.chapter) entry->lockImage->SetActive(false);
            TextSet();
        });
    });
}
