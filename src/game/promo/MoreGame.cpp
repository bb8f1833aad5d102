// The cross-promotion check, its panel and the review panel.
#include "game/promo/MoreGame.h"

#include <limits>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneSettings.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

namespace {

void PlayButton() {
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
}

// Gives an empty string when no text table exists, so a panel opened without one shows blank
// labels.
std::string Other(int row) {
    return TextManager::Instance ? TextManager::Instance->GetOther(row) : std::string();
}

void OpenLink(eng::Scene& scene, const std::string& url) {
    // The platform opens plain https links only; anything else is refused there.
    if (auto* platform = scene.ctx().platform) platform->OpenURL(url);
}

}  // namespace

// Both panels are built before the settings are looked up, so the early return still gives a
// complete object. It then keeps its defaults, and with 시작 false Check shows nothing. A single
// missing setting likewise leaves its own default in place.
MoreGame* MoreGame::Make(eng::Scene& scene) {
    auto* m = scene.Create<MoreGame>("MoreGame");
    m->firstMoreGamePanel = FirstMoreGamePanel::Make(scene, scene.CanvasRoot());
    m->reviewPanel = ReviewPanel::Make(scene, scene.CanvasRoot());
    auto* gm = GameManager::Instance;
    if (!gm || !gm->sceneSettings) return m;
    const SceneSettings& s = *gm->sceneSettings;
    if (auto v = s.Get<bool>("promo.시작")) m->시작 = *v;
    if (auto v = s.Get<int>("promo.뜰확률")) m->뜰확률 = *v;
    if (auto v = s.Get<int>("promo.뜨는횟수")) m->뜨는횟수 = *v;
    if (auto v = s.Get<std::vector<std::string>>("promo.AndroidURL")) m->AndroidURL = *v;
    if (auto v = s.Get<std::vector<std::string>>("promo.WebURL")) m->WebURL = *v;
    m->inBrowser = gm->services().inBrowser;
    if (auto v = s.Get<std::string>("promo.reviewURL")) m->reviewPanel->reviewURL = *v;
    return m;
}

void MoreGame::Awake() {
    Instance = this;
}

// Clears the singleton only while it still points here; if another MoreGame has taken over in the
// meantime, that one stays registered.
void MoreGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MoreGame::Start() {
    Check();
}

// The coin counts only when both siblings are below the limit. With a limit of 3, counts 0 and 2
// return the coin, 3 and 1 return 1, 1 and 3 return 0, and 3 and 3 return -1.
int MoreGame::Choose(int quinceCnt, int mossharborCnt, int coin) const {
    const bool quince = quinceCnt < 뜨는횟수;
    const bool mossharbor = mossharborCnt < 뜨는횟수;
    if (quince && mossharbor) return coin;
    if (mossharbor) return 1;
    if (quince) return 0;
    return -1;
}

// An id outside the list gives "" just like an empty entry, so lists shorter than two are fine and
// callers need only test for empty.
std::string MoreGame::Link(int id) const {
    const auto& links = inBrowser ? WebURL : AndroidURL;
    return id >= 0 && static_cast<std::size_t>(id) < links.size() ? links[static_cast<std::size_t>(id)] : "";
}

void MoreGame::Check() {
    auto* gm = GameManager::Instance;
    // Without a game manager the stage reads 0, which the test below turns away.
    const int stage = gm ? gm->myInfo.stage : 0;
    eng::Log::Info("스테이지 = " + std::to_string(stage));
    if (stage <= 7 || !시작) return;
    eng::Scene& scene = GetScene();
    if (scene.random().Range(0, 100) > 뜰확률) return;
    // A sibling with nothing to open here counts as shown past any limit: its button would lead nowhere.
    auto count = [&](int i) {
        // The largest int is not below any limit, so Choose drops that sibling whatever the
        // setting says. A counter never written reads 0.
        return Link(i).empty() ? std::numeric_limits<int>::max() : scene.prefs().GetInt(kCounterKeys[i], 0);
    };
    const int id = Choose(count(0), count(1), scene.random().Range(0, 2));
    if (id < 0 || !firstMoreGamePanel) return;
    // The id goes in before the panel is shown, because its Start uses it to pick the counter and
    // the picture.
    firstMoreGamePanel->id = id;
    firstMoreGamePanel->SetActive(true);
}

// ---- the recommendation panel

FirstMoreGamePanel* FirstMoreGamePanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<FirstMoreGamePanel>("FirstMoreGamePanel", parent);
    ui::PanelFrame(scene, p, {900, 760});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {600, 80});
    p->titleText->owner->localPosition = {0, 308, 0};
    ui::MakeCloseButton(scene, p, {410, 340});
    auto* image = ui::MakeImage(scene, p, "GameImage", {760, 427}, eng::Color::FromBytes(0x9a, 0x6a, 0xc8), "",
                                eng::Shape::RoundedRect);
    image->localPosition = {0, 20, 0};
    p->gameImage = image->Get<eng::Image>();
    p->gameImage->raycastTarget = false;
    auto install = ui::MakeButton(scene, p, "InstallBtn", {420, 100}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                                  "ui/button_green", [p] { p->InstallBtnClick(); }, " ", 44);
    install.object->localPosition = {0, -275, 0};
    p->installBtn = install.button;
    p->playgameText = install.label;
    // Hidden before it is armed, so building the panel does not count as a showing. The title and
    // button words stay blank until Start.
    p->SetActive(false);
    p->Arm();
    return p;
}

void FirstMoreGamePanel::Start() {
    // Korean and English read "추천 게임" / "지금 설치" and "More Game" / "Install Now"; the other
    // languages have their own words in the same rows.
    titleText->SetText(Other(41));
    playgameText->SetText(Other(42));
    eng::Scene& scene = GetScene();
    // Counters exist for ids 0 and 1 only, so this keeps the array index below in range.
    if (id < 0 || id > 1) return;
    const char* key = MoreGame::kCounterKeys[static_cast<std::size_t>(id)];
    // Counted here and not in Check, so the number rises when the panel really starts: an unset
    // counter becomes 1.
    scene.prefs().SetInt(key, scene.prefs().GetInt(key, 0) + 1);
    if (auto* m = MoreGame::Instance; m && static_cast<std::size_t>(id) < m->gameSprites.size())
        ui::SetPicture(scene, *gameImage, m->gameSprites[static_cast<std::size_t>(id)],
                       eng::Color::FromBytes(0x9a, 0x6a, 0xc8), eng::Shape::RoundedRect);
    scene.prefs().Save();
}

void FirstMoreGamePanel::InstallBtnClick() {
    PlayButton();
    if (id < 0 || id > 1) return;
    eng::Scene& scene = GetScene();
    // Overwrites the count with 99999, which stops Choose from picking this sibling under any
    // limit up to that number. The click alone sets it; no installation is checked.
    scene.prefs().SetInt(MoreGame::kCounterKeys[static_cast<std::size_t>(id)], MoreGame::kInstalled);
    // Saved before the link opens, so the choice is already stored if the player leaves the game
    // for the page.
    scene.prefs().Save();
    if (auto* m = MoreGame::Instance; m && !m->Link(id).empty()) OpenLink(scene, m->Link(id));
    Close();
}

// ---- the review panel

ReviewPanel* ReviewPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<ReviewPanel>("ReviewPanel", parent);
    ui::PanelFrame(scene, p, {820, 480});
    ui::MakeCloseButton(scene, p, {370, 200});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 42, ui::kInk, eng::TextStyle::Plain, {680, 180});
    p->titleText->wrap = true;
    p->titleText->owner->localPosition = {0, 20, 0};
    auto ok = ui::MakeButton(scene, p, "ReviewBtn", {360, 100}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                             "ui/button_green", [p] { p->ReviewBtnClick(); }, " ", 44);
    ok.object->localPosition = {0, -150, 0};
    p->okText = ok.label;
    p->SetActive(false);
    p->Arm();
    return p;
}

void ReviewPanel::OnEnable() {
    Panel::OnEnable();
    // Until Make has armed the panel its labels may still be null. Afterwards the words are read
    // anew at each showing and so follow a change of language.
    if (!IsArmed()) return;
    titleText->SetText(Other(19));
    okText->SetText(Other(20));
}

void ReviewPanel::ReviewBtnClick() {
    PlayButton();
    eng::Scene& scene = GetScene();
    OpenLink(scene, reviewURL);
    scene.prefs().SetInt("review", 1);
    scene.prefs().Save();
    // The callback holds a bare pointer to this panel, so the call is linked to the panel's
    // lifetime.
    scene.tweens().DelayedCall(1.0f, [this] { Close(); }, true).Link(this);
}
