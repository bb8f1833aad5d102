// The first run's three lessons: the pointing finger, each lesson's steps at the start of stages 1-3,
// the rules the lessons put on summoning, picking up, dropping, merging and swapping, and the one-time
// explanation panels (recycling, stages 7 and 21, the first bosses of each element).
#include "game/tutorial/Tutorial.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/board/SummonButton.h"
#include "game/combat/Cat.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/localisation/GlyphFontLocalizer.h"
#include "game/localisation/TextManager.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageRules.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/Anchors.h"
#include "game/ui/UiKit.h"

namespace {

// The lesson's kinds: the first fire cat, and the poison cat the third lesson introduces.
constexpr int kLessonKind = 4;
// Field slot ids of the first lessons.
constexpr int kFirstFieldSlot = 15;
constexpr int kSecondFieldSlot = 16;
// The finger's tip lies at the top left of its picture; the picture is placed so that the tip sits on
// the finger object's origin, which is what the routines move.
constexpr float kFingerSize = 120;
constexpr eng::Vec2 kFingerTip{21, 13};  // in the picture's own 128-unit square
// Rows of the lesson lines in the "tutorial" texts.
enum HintRow {
    kTapSummon = 14,
    kDragToField = 15,
    kSummonTwo = 16,
    kMergeThem = 17,
    kPlaceMerged = 18,
    kSummonNew = 19,
    kSwapThem = 20
};

eng::Vec3 CanvasPointOf(eng::Scene& scene, eng::Object* target) {
    if (!target) return {};
    if (target->IsUI()) return target->GetPosition();
    eng::Camera& cam = scene.camera();
    eng::Vec2 c = cam.ScreenToCanvas(cam.WorldToScreen(target->GetPosition()));
    return {c.x, c.y, 0};
}

// The lesson line's row, kept so that a language change while it is shown rewords it at once.
class HintLine : public eng::Object {
  public:
    eng::Label* label = nullptr;
    int row = -1;

    void Show(int hintRow) {
        row = hintRow;
        Reword();
        // The family of the language before the first frame, not the font the label was made in.
        if (auto* fonts = dynamic_cast<GlyphFontLocalizer*>(label->owner)) fonts->UpdateFont();
        label->owner->SetActive(true);
    }
    void Reword() {
        if (row >= 0)
            label->SetText(TextManager::Instance ? TextManager::Instance->GetTutorial(row) : std::string());
    }
    void Awake() override {
        subscription_ = TextManager::UpdateTextFont.Subscribe([this] { Reword(); });
    }
    // Keeps the line between the stage row and the roads; where that strip is too short (21:9 and
    // wider, where the row fills it) the line moves beside the row, wrapped, in the top bar's free room.
    void LateUpdate() override { Place(); }
    void Place() {
        eng::Scene& scene = GetScene();
        const eng::Camera& cam = scene.camera();
        const eng::Vec2 cs = scene.CanvasSize();
        // The top of this map's roads (half a road's width above its centre line), else of any map's.
        float top = -1e9f;
        if (GameManager* gm = GameManager::Instance)
            for (const auto* road : {&gm->fight().moveList, &gm->fight().moveListAlt})
                for (eng::Vec2 p : *road) top = std::max(top, p.y + kHalfRoad);
        if (top < -1e8f) top = ui::kRoadsTop;
        const float roadsY = cam.ScreenToCanvas(cam.WorldToScreen({0, top + ui::kRoadClearance, 0})).y;
        const float roadsTop = cs.y / 2 - roadsY;  // the strip's height under the top edge
        float rowBottom = 0, rowRight = kRowHalfWidth;
        if (auto* row = dynamic_cast<ui::FittedAnchor*>(scene.CanvasRoot()->Find("StageRow"))) {
            rowBottom = row->ActiveReach() * row->scale;
            rowRight = (row->sideReach > 0 ? row->sideReach : kRowHalfWidth) * row->scale;
        }
        eng::Object* line = label->owner;
        const float room = roadsTop - rowBottom;
        // The letters' ink is about three quarters of the font size: the line keeps to its strip at a
        // size step down where the strip is short, and goes beside the row where even that is too big.
        const float fontSize = std::min(kFontSize, room / 0.9f);
        if (fontSize >= kSideFontSize) {
            label->wrap = false;
            label->SetFontSize(fontSize);
            label->size = {1500, room};
            line->localPosition = {0, -(rowBottom + room / 2), line->localPosition.z};
            return;
        }
        const float left = rowRight + kGap, right = cs.x / 2 - kSettingsReach;
        label->wrap = true;
        label->SetFontSize(kSideFontSize);
        label->size = {std::max(right - left, 200.0f), std::max(roadsTop - kGap, kSideFontSize * 1.3f)};
        line->localPosition = {(left + right) / 2, -roadsTop / 2, line->localPosition.z};
    }
    ~HintLine() override {
        if (subscription_) TextManager::UpdateTextFont.Unsubscribe(subscription_);
    }

  private:
    static constexpr float kFontSize = 46, kSideFontSize = 34;
    // The stage row's reach right of the middle (its reward gauge), the settings button's reach from
    // the right edge, and the gap kept to each, in canvas units at full size.
    static constexpr float kRowHalfWidth = 470, kSettingsReach = 200, kGap = 16;
    static constexpr float kHalfRoad = 0.475f;  // world units
    int subscription_ = 0;
};

template <class T>
eng::Object* At(const std::vector<T*>& slots, std::size_t i) {
    return i < slots.size() ? slots[i] : nullptr;
}

}  // namespace

void Tutorial::BuildTutorial() {
    eng::Scene& scene = gm_.GetScene();
    // The hint line sits under the stage row, over the playfield.
    tutorialText = ui::MakeLabel(scene, nullptr, "TutorialText", "", 46, eng::Color::White(),
                                 eng::TextStyle::Outline, {1500, 70});
    tutorialText->outlineColor = ui::kInk;
    tutorialText->owner->uiAnchor = {0.5f, 1.0f};
    tutorialText->owner->localPosition = {0, -190, 0};  // placed each frame by its HintLine
    scene.Create<HintLine>("HintLine", tutorialText->owner)->label = tutorialText;
    tutorialText->owner->SetActive(false);

    // Above the summon button: the finger's start for the summon-button step.
    makeFingerPos =
        scene.Create<eng::Object>("MakeFingerPos", board_.makeBtn ? board_.makeBtn : scene.CanvasRoot());
    makeFingerPos->localPosition = {160, 200, 0};

    finger = scene.Create<eng::Object>("Finger", scene.CanvasRoot());
    auto* picture = ui::MakeImage(scene, finger, "FingerImage", {kFingerSize, kFingerSize},
                                  eng::Color::FromBytes(0xff, 0xff, 0xff), "ui/finger", eng::Shape::Circle);
    const float k = kFingerSize / 128.0f;
    picture->localPosition = {kFingerSize / 2 - kFingerTip.x * k, -(kFingerSize / 2 - kFingerTip.y * k), 0};
    picture->Get<eng::Image>()->raycastTarget = false;
    finger->SetActive(false);

    tutorialPanel = TutorialPanel::Make(scene, scene.CanvasRoot());
}

void Tutorial::SetSummonInput(bool enabled) {
    if (auto* button = dynamic_cast<SummonButton*>(board_.makeBtn); button && button->button)
        button->button->interactable = enabled;
}

eng::Routine Tutorial::UIFingerCor(eng::Object* target1, eng::Object* target2, float time) {
    eng::Scene& scene = gm_.GetScene();
    finger->localRotation = 120;
    finger->SetPosition(CanvasPointOf(scene, target1));
    finger->SetActive(true);
    co_await eng::WaitSeconds(0.5);
    stages_.isTutorial = true;
    if (gm_.myInfo.stage <= 1) SetSummonInput(true);
    for (;;) {
        // Routines run before tweens: the last move's final step would put the finger back on the target.
        scene.tweens().KillTweens(finger);
        finger->SetPosition(CanvasPointOf(scene, target1));
        scene.tweens().Move(finger, CanvasPointOf(scene, target2), time);
        co_await eng::WaitSeconds(time);
    }
}

eng::Routine Tutorial::FingerCor(eng::Object* target1, eng::Object* target2, float time) {
    eng::Scene& scene = gm_.GetScene();
    const eng::Vec3 from = CanvasPointOf(scene, target1);
    const eng::Vec3 to = CanvasPointOf(scene, target2);
    finger->localRotation = 0;
    finger->SetPosition(from);
    finger->SetActive(true);
    co_await eng::WaitSeconds(0.5);
    stages_.isTutorial = true;
    for (;;) {
        scene.tweens().KillTweens(finger);
        finger->SetPosition(from);
        scene.tweens().Move(finger, to, time);
        co_await eng::WaitSeconds(time);
    }
}

namespace {
void ShowHint(eng::Label* label, int row) {
    if (!label) return;
    if (auto* line = dynamic_cast<HintLine*>(label->owner->Find("HintLine"))) line->Show(row);
}
}  // namespace

void Tutorial::StartUIFinger(int hintRow) {
    StopFinger();
    if (board_.makeBtnMask) board_.makeBtnMask->SetActive(true);
    fingerRoutine = gm_.StartRoutine(UIFingerCor(makeFingerPos, board_.makeBtn, 1.0f));
    ShowHint(tutorialText, hintRow);
}

void Tutorial::StartFinger(eng::Object* target1, eng::Object* target2, float time, int hintRow) {
    StopFinger();
    fingerRoutine = gm_.StartRoutine(FingerCor(target1, target2, time));
    ShowHint(tutorialText, hintRow);
}

void Tutorial::StopFinger() {
    gm_.StopRoutine(fingerRoutine);
    if (!finger) return;
    gm_.GetScene().tweens().KillTweens(finger);
    finger->SetActive(false);
    if (tutorialText) tutorialText->owner->SetActive(false);
}

// ---- the lessons' steps in the stage routine

void Tutorial::TutorialStageHook() {
    if (gm_.myInfo.rebirthCnt != 0) return;
    const int stage = gm_.myInfo.stage;
    auto& first = gm_.myInfo.firstTutorial;
    if (stage == 1 && gm_.myInfo.tutorial == 0) {
        StartUIFinger(kTapSummon);
        stages_.isTutorial = true;
    } else if (stage == 2 && gm_.myInfo.tutorial == 1 && board_.makeBtnMask &&
               !board_.makeBtnMask->activeSelf()) {
        if (board_.makeMaskObj) board_.makeMaskObj->SetActive(false);
        board_.pushCnt = 0;
        StartUIFinger(kSummonTwo);
        board_.isTutorialMake = false;
        stages_.isTutorial = true;
    } else if (stage == 7 && first.size() > 1 && first[1] == 0) {
        first[1] = 1;
        if (tutorialPanel) tutorialPanel->SetInfo(1);
    } else if (stage == 21 && first.size() > 2 && first[2] == 0) {
        first[2] = 1;
        if (tutorialPanel) tutorialPanel->SetInfo(0);
    } else if (auto boss = StageRules::FirstRunBossExplanation(stage)) {
        const std::size_t flag = static_cast<std::size_t>(*boss) + 3;
        if (flag < first.size() && first[flag] == 0) {
            first[flag] = 1;
            if (tutorialPanel) tutorialPanel->SetBoss(*boss);
        }
    }
}

void Tutorial::TutorialStage3Step() {
    if (gm_.myInfo.rebirthCnt != 0 || gm_.myInfo.stage != 3 || gm_.myInfo.tutorial != 2) return;
    if (board_.makeMaskObj) board_.makeMaskObj->SetActive(false);
    if (board_.makeBtnMask && !board_.makeBtnMask->activeSelf()) {
        board_.isTutorialMake = false;
        StartUIFinger(kSummonNew);
        stages_.isTutorial = true;
    }
}

// ---- the lessons' rules in the board operations

void Tutorial::TutorialOnSummonTap() {
    if (gm_.myInfo.rebirthCnt != 0) return;
    const int stage = gm_.myInfo.stage;
    if (stage == 1 && gm_.myInfo.tutorial == 0) {
        StartFinger(At(board_.makeSlots, 0), At(board_.fieldSlots, 0), 2.5f, kDragToField);
        if (board_.makeBtnMask) board_.makeBtnMask->SetActive(false);
        board_.isTutorialMake = true;
        stages_.isTutorial = true;
    } else if (stage == 2 && gm_.myInfo.tutorial == 1) {
        if (++board_.pushCnt == 2) {
            StopFinger();
            if (board_.makeMaskObj) board_.makeMaskObj->SetActive(true);
            if (board_.makeBtnMask) board_.makeBtnMask->SetActive(false);
            board_.isTutorialMake = true;
            StartFinger(At(board_.makeSlots, 1), At(board_.makeSlots, 0), 1.0f, kMergeThem);
            stages_.isTutorial = true;
        }
    } else if (stage == 3 && gm_.myInfo.tutorial == 2) {
        StopFinger();
        if (board_.makeBtnMask) board_.makeBtnMask->SetActive(false);
        StartFinger(At(board_.makeSlots, 0), At(board_.fieldSlots, 0), 2.5f, kSwapThem);
        stages_.isTutorial = true;
    }
}

int Tutorial::TutorialSummonKind(int kind) const {
    return gm_.myInfo.stage == 3 && gm_.myInfo.tutorial == 2 && gm_.myInfo.rebirthCnt == 0 ? kLessonKind
                                                                                           : kind;
}

bool Tutorial::TutorialAllowsPick(const Cat* cat) const {
    if (gm_.myInfo.stage == 2 && gm_.myInfo.tutorial == 1 && cat->catSlot && cat->catSlot->isField)
        return false;
    if (gm_.myInfo.stage == 3 && gm_.myInfo.tutorial == 2 && gm_.myInfo.rebirthCnt == 0 &&
        cat->id != kLessonKind)
        return false;
    return true;
}

bool Tutorial::TutorialRefusesFieldDrop(const Cat* cat, const CatSlot* slot) const {
    return gm_.myInfo.stage == 2 && gm_.myInfo.tutorial == 1 && slot->isField && cat->grade == 1;
}

bool Tutorial::TutorialRefusesMerge(const Cat* cat2) const {
    return gm_.myInfo.stage == 2 && gm_.myInfo.rebirthCnt == 0 && cat2->catSlot &&
           cat2->catSlot->id == kFirstFieldSlot;
}

void Tutorial::TutorialOnMerge(Cat* cat2) {
    if (gm_.myInfo.stage != 2 || gm_.myInfo.tutorial != 1 || gm_.myInfo.rebirthCnt != 0) return;
    stages_.isTutorial = true;
    StartFinger(cat2, At(board_.fieldSlots, 1), 1.5f, kPlaceMerged);
}

bool Tutorial::TutorialAllowsSwap(const Cat* cat2) {
    if (gm_.myInfo.rebirthCnt != 0) return true;
    if (gm_.myInfo.stage == 2) return false;
    if (gm_.myInfo.stage == 3 && gm_.myInfo.tutorial == 2) {
        if (!cat2->catSlot || cat2->catSlot->id != kFirstFieldSlot) return false;
        board_.isTutorialMake = false;
        stages_.isTutorial = false;
        gm_.myInfo.tutorial = 3;
        StopFinger();
    }
    return true;
}

void Tutorial::TutorialOnPlace(const Cat* cat, CatSlot* slot) {
    if (!FingerRuns()) return;
    if (gm_.myInfo.stage == 1 && gm_.myInfo.tutorial == 0 && slot->id == kFirstFieldSlot) {
        gm_.myInfo.tutorial = 1;
        stages_.isTutorial = false;
        StopFinger();
        if (board_.makeMaskObj) board_.makeMaskObj->SetActive(true);
    } else if (gm_.myInfo.stage == 2 && gm_.myInfo.tutorial == 1 && slot->id == kSecondFieldSlot &&
               cat->grade == 2) {
        gm_.myInfo.tutorial = 2;
        stages_.isTutorial = false;
        StopFinger();
    } else {
        FollowLessonCat(cat, slot);
    }
}

// A lesson cat set down somewhere other than where the finger leads: the finger starts again from
// where the cat now stands, so it never points from an empty slot.
void Tutorial::FollowLessonCat(const Cat* cat, CatSlot* slot) {
    if (gm_.myInfo.rebirthCnt != 0 || !slot) return;
    const bool summoned = board_.makeBtnMask && !board_.makeBtnMask->activeSelf();
    if (gm_.myInfo.stage == 1 && gm_.myInfo.tutorial == 0 && board_.isTutorialMake &&
        slot->id != kFirstFieldSlot)
        StartFinger(slot, At(board_.fieldSlots, 0), 2.5f, kDragToField);
    else if (gm_.myInfo.stage == 2 && gm_.myInfo.tutorial == 1 && cat->grade == 2 &&
             slot->id != kSecondFieldSlot)
        StartFinger(slot, At(board_.fieldSlots, 1), 1.5f, kPlaceMerged);
    else if (gm_.myInfo.stage == 3 && gm_.myInfo.tutorial == 2 && summoned && cat->id == kLessonKind &&
             slot->id != kFirstFieldSlot)
        StartFinger(slot, At(board_.fieldSlots, 0), 2.5f, kSwapThem);
}

void Tutorial::ShowRecycleTip() {
    auto& first = gm_.myInfo.firstTutorial;
    if (first.empty() || first[0] != 0) return;
    first[0] = 1;
    if (tutorialPanel) tutorialPanel->SetInfo(2);
}
