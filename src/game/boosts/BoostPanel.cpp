// The boost panel.
#include "game/boosts/BoostPanel.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ads/ADRewardPanel.h"
#include "game/ads/AdSystem.h"
#include "game/audio/AudioManager.h"
#include "game/board/Board.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/AdButton.h"
#include "game/ui/UiKit.h"

// Builds the boost popup, keeps its clock and advert button current, and banks the advert's
// reward. Make creates the widgets once and leaves the panel hidden; ID has to name the boost
// before the panel is shown, since OnEnable picks the title and picture from it. Update then
// follows the banked seconds in GameManager's record. A click notes what was banked and starts an
// advert, whose callback, GetBoost, writes the new total, tells the subscribers and saves.
BoostEvent BoostPanel::OnGetBooster;

// Id 0 belongs to the placeholder entry, and Subscribe hands out ids from 1, so a subscriber that
// never subscribed can pass its 0 here without effect.
void BoostEvent::Unsubscribe(int id) {
    if (id == 0) return;
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void BoostEvent::Raise(int value) const {
    // Handlers run from a copy, so one that subscribes or unsubscribes during the raise does not
    // upset the loop; one removed midway is still called this time.
    auto copy = handlers_;
    for (auto& e : copy) e.fn(value);
}

namespace {

const eng::Color kBoostColors[4] = {
    eng::Color::FromBytes(0xff, 0xb0, 0x20), eng::Color::FromBytes(0xff, 0x6b, 0x3d),
    eng::Color::FromBytes(0x5c, 0xc8, 0xf5), eng::Color::FromBytes(0x96, 0xd1, 0x3a)};
const eng::Color kAdColor = eng::Color::FromBytes(0xff, 0xc8, 0x3d);
// Title rows of the boosts, by id.
constexpr int kTitleRows[4] = {3, 4, 39, 5};

// Seconds banked for a boost; without a manager, or with an id outside the record, it reads as 0.
int Banked(int id) {
    auto* gm = GameManager::Instance;
    if (!gm || id < 0 || static_cast<size_t>(id) >= gm->myInfo.boostTimes.size()) return 0;
    return gm->myInfo.boostTimes[static_cast<size_t>(id)];
}

}  // namespace

BoostPanel* BoostPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<BoostPanel>("BoostPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {860, 720});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {640, 80});
    p->titleText->owner->localPosition = {0, 295, 0};
    ui::MakeCloseButton(scene, p, {390, 320});

    auto* pic = ui::MakeImage(scene, p, "TitleImage", {170, 170}, kBoostColors[0], "ui/boost/0");
    pic->localPosition = {-230, 135, 0};
    p->titleImage = pic->Get<eng::Image>();
    p->titleImage->cornerRadius = 0.3f;
    p->titleImage->raycastTarget = false;
    p->timeText = ui::MakeLabel(scene, p, "TimeText", "", 36, ui::kInk, eng::TextStyle::Plain, {400, 50});
    p->timeText->owner->localPosition = {90, 175, 0};
    p->timerText = ui::MakeLabel(scene, p, "TimerText", "00:00:00", 64, ui::kInk, eng::TextStyle::Plain, {400, 80});
    p->timerText->owner->localPosition = {90, 110, 0};
    p->chargeText = ui::MakeLabel(scene, p, "ChargeText", "", 32, ui::kInk, eng::TextStyle::Plain, {720, 90});
    p->chargeText->wrap = true;
    p->chargeText->owner->localPosition = {0, 5, 0};

    auto ad = ads::MakeAdButton(scene, p, "AdBtn", {340, 104}, [p] { p->AdBtnClick(); }, "+15:00", 44);
    ad.object->localPosition = {0, -105, 0};
    p->adBtn = ad.button;
    p->adBtnImage = ad.image;

    p->aDRewardPanel = ADRewardPanel::Make(scene, p, {0, -260});
    // Hidden before Arm, so that OnDisable's IsArmed check skips the board sweep while the panel
    // is still being built.
    p->SetActive(false);
    p->Arm();
    return p;
}

// The whole advert must fit under the cap: 2700 + 900 = 3600 passes, 2701 does not.
bool BoostPanel::CanTopUp() const { return Banked(ID) + kAdvertSeconds <= kMostSeconds; }

void BoostPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    const int id = std::clamp(ID, 0, 3);
    if (auto* tm = TextManager::Instance) {
        titleText->SetText(tm->GetOther(kTitleRows[id]));
        timeText->SetText(tm->GetOther(6));
        chargeText->SetText(tm->GetOther(7));
    }
    ui::SetPicture(GetScene(), *titleImage, sprites[static_cast<size_t>(id)], kBoostColors[id],
                   eng::Shape::RoundedRect);
    if (Banked(ID) <= 0) timerText->SetText("00:00:00");
    // Sets the time and the button state at once instead of leaving the last boost's on show until
    // the next update.
    Update();
}

void BoostPanel::Update() {
    Panel::Update();
    const int id = std::clamp(ID, 0, 3);
    eng::Label* shown = timerTexts[static_cast<size_t>(id)];
    // The text is copied from the main-screen button's label, so the two clocks cannot disagree.
    timerText->SetText(Banked(ID) < 1 || !shown ? std::string("00:00:00") : shown->GetText());
    const bool usable = CanTopUp();
    adBtn->interactable = usable;
    adBtnImage->color = usable ? ui::Tint(GetScene(), kAdColor) : eng::Color::FromBytes(0x9a, 0x94, 0x8e);
}

void BoostPanel::OnDisable() {
    if (IsArmed())
        if (auto* gm = GameManager::Instance) gm->board().AutoMergeAll();
    Panel::OnDisable();
}

void BoostPanel::AdBtnClick() {
    if (!CanTopUp()) return;  // the grey button does not answer
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    // Noted before the advert starts, because GetBoost compares against both values.
    advertFor_ = ID;
    bankedAtAdvert_ = Banked(ID);
    if (auto* ad = AdSystem::Instance) ad->ShowAd([this] { GetBoost(); });
}

void BoostPanel::GetBoost() {
    auto* gm = GameManager::Instance;
    if (!gm || ID < 0 || static_cast<size_t>(ID) >= gm->myInfo.boostTimes.size()) return;
    auto& info = gm->myInfo;
    info.adCnt += 1;
    if (aDRewardPanel) aDRewardPanel->SetADfillImage();
    int& banked = info.boostTimes[static_cast<size_t>(ID)];
    // With 2700 banked at the click and 2670 left afterwards, the count starts from 2700 and
    // reaches 3600. If the panel now shows another boost, the noted value is ignored.
    const int from = advertFor_ == ID ? std::max(banked, bankedAtAdvert_) : banked;
    advertFor_ = -1;
    banked = std::min(from + kAdvertSeconds, kMostSeconds);
    // An advert for the fast or merge boost turns the player's setting for it back on.
    if (ID == 2 && info.fastGameSettingsValue == 0) info.fastGameSettingsValue = 1;
    if (ID == 3 && info.autoMerge == 0) info.autoMerge = 1;
    // Raised once the time and the settings are written, so handlers read the new values; saving
    // last also keeps what they change in the record.
    OnGetBooster.Raise(ID);
    gm->SaveMyInfo();
}
