// Assembly of the InGame scene.
#include "game/core/InGameScene.h"

#include <memory>

#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Physics2D.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "game/ads/ADGiftPanel.h"
#include "game/ads/ADX2Panel.h"
#include "game/ads/AdSystem.h"
#include "game/ads/FbManager.h"
#include "game/ads/Gifts.h"
#include "game/ads/ReconnectionPanel.h"
#include "game/ads/UFO.h"
#include "game/audio/AudioManager.h"
#include "game/boosts/SettingPanel.h"
#include "game/boosts/BoostBtn.h"
#include "game/boosts/BoostPanel.h"
#include "game/boosts/Boosts.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/collection/NewCatPanel.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/localisation/TextManagerObject.h"
#include "game/promo/MoreGame.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/WarningPanel.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageFlow.h"
#include "game/ui/Anchors.h"
#include "game/ui/FadeText.h"
#include "game/ui/GameClosePanel.h"
#include "game/ui/MainScreen.h"
#include "game/ui/ObjectPoolManager.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelStack.h"

namespace {

// Masks made with the scene; more are made if ever every one is in use.
constexpr int kMaskPanelCnt = 4;

}  // namespace

namespace {

// Finds the object by the name the "game" step creates it under. The cast gives null when that
// object is absent or of another type, and the callers below use the result unchecked, so only
// steps that run after "game" may call this.
GameManager* SceneGameManager(eng::Scene& scene) {
    return dynamic_cast<GameManager*>(scene.FindObject("GameManager"));
}

}  // namespace

// Each step that needs the services captures its own copy, because a step can run frames after
// this function has returned. Later steps read what earlier ones stored in the game manager's
// subsystems, so moving a step up can make it follow a pointer that is not set yet.
std::vector<eng::App::SceneStep> InGameSceneSteps(const GameServices& services) {
    return {
        {"managers",
         [services](eng::Scene& scene) {
             eng::Layers::Define(8, "Cat");
             eng::Layers::Define(9, "CatSlot");
             auto& ctx = scene.ctx();
             // The platform may be null. The scene then keeps the screen size and safe area it
             // already has, and the text manager below gets an empty list of locales.
             if (ctx.platform) scene.SetScreenSize(ctx.platform->ScreenWidth(), ctx.platform->ScreenHeight());
             if (ctx.platform) scene.camera().safeArea = ctx.platform->GetSafeArea();
             // Before anything lays out interface pieces: the canvas that is at least 1920 x 1080 both ways.
             ui::UseLayoutCanvas(scene);
             TextManagerObject::Make(scene, ctx.platform ? ctx.platform->PreferredLocales() : std::vector<std::string>{},
                                     services.lateGlyphs);
             scene.Create<AudioManager>("AudioManager");
             auto* pools = scene.Create<ObjectPoolManager>("ObjectPoolManager");
             // Takes the pool manager by reference, so the pools have to be created first.
             FloatingTexts::Register(scene, *pools);
         }},
        // The creation step runs here: record, start-up rules, board, map, stages, lessons.
        {"game", [services](eng::Scene& scene) { scene.Create<GameManager>("GameManager", nullptr, services); }},
        {"screens",
         [](eng::Scene& scene) {
             GameManager* gm = SceneGameManager(scene);
             // The "adverts" step reads this pointer again to reach the boost buttons.
             gm->panelStack().mainScreen = MainScreen::Make(scene);
             for (int i = 0; i < kMaskPanelCnt; ++i)
                 gm->panelStack().maskPanels.push_back(MaskPanel::Make(scene, scene.CanvasRoot()));
             gm->panelStack().settingPanel = SettingPanel::Make(scene, scene.CanvasRoot());
             // The callback holds a bare pointer, so the game manager must still exist whenever
             // the panel calls it.
             gm->panelStack().gameClosePanel = GameClosePanel::Make(scene, scene.CanvasRoot(), [gm] { gm->QuitGame(); });
             // Tested first because calling an empty std::function throws. It comes after the
             // settings panel is stored, which the tools rely on.
             if (gm->services().developerTools) gm->services().developerTools(scene);
         }},
        {"shop",
         [](eng::Scene& scene) {
             GameManager* gm = SceneGameManager(scene);
             // The shop, day shop and background screens, then the chosen background everywhere it shows.
             gm->shop().BuildShop();
             gm->shop().SetBG();
             gm->stages().rebirthPanel = RebirthPanel::Make(scene, scene.CanvasRoot());
             gm->shop().boxOpenPanel = BoxOpenPanel::Make(scene, scene.CanvasRoot());
             gm->shop().boxOpenPanel->LoadSettings();
             gm->collection().newCatPanel = NewCatPanel::Make(scene, scene.CanvasRoot());
             // Both callbacks look up the panel's Instance when they are called instead of
             // capturing it now; while that is null, the call does nothing.
             gm->collection().catPanel = CatPanel::Make(
                 scene, scene.CanvasRoot(),
                 {[] {
                      if (ShopPanel* shop = ShopPanel::Instance) {
                          shop->SetActive(true);
                          shop->ShopOpen(2);
                      }
                  },
                  [](int id) {
                      if (WarningPanel::Instance) WarningPanel::Instance->SetInfo(id);
                  }});
         }},
        // Adverts and what they pay: the service (its house advert above every panel) and its panels.
        {"adverts",
         [services](eng::Scene& scene) {
             GameManager* gm = SceneGameManager(scene);
             gm->gifts().reconnectionPanel = ReconnectionPanel::Make(scene, scene.CanvasRoot(), gm->rewards());
             // The boosts: a timer on each main-screen boost button, and the panel they open.
             gm->boosts().boostPanel = BoostPanel::Make(scene, scene.CanvasRoot());
             MainScreen* ms = gm->panelStack().mainScreen;
             // The index i ties four places together: for i = 2 the timer is made on the owner of
             // boostBtns[2], its text goes into timerTexts[2], and AddBoostTimer(2, ...) gives the
             // main screen the same image and text. The count matches MyInfo::kBoostCnt, and
             // boostPanel must already be set.
             for (int i = 0; i < 4; ++i) {
                 auto* timer = BoostBtn::Make(scene, ms->boostBtns[static_cast<size_t>(i)]->owner, i);
                 gm->boosts().boostPanel->timerTexts[static_cast<size_t>(i)] = timer->timerText;
                 ms->AddBoostTimer(i, timer->fillImage, timer->timerText);
             }
             gm->gifts().uFO = UFO::Make(scene, scene.CanvasRoot());
             gm->gifts().adGiftPanel = ADGiftPanel::Make(scene, scene.CanvasRoot());
             // Linked here because the gift panel is made after the UFO.
             gm->gifts().uFO->adGiftPanel = gm->gifts().adGiftPanel;
             ADX2Panel::Make(scene, scene.CanvasRoot());
             // Without advert clients a default-constructed set is passed, so the advert system is
             // made either way. With them, the struct is copied out of the shared pointer.
             AdSystem::Make(scene, services.adClients ? *services.adClients : ads::AdClients{});
             // appEvents may be null and is handed on as it is.
             scene.Create<FbManager>("FbManager", nullptr, services.appEvents, gm->clock());
         }},
        // The occasional recommendation of the sibling games and the review request.
        {"promo", [](eng::Scene& scene) { MoreGame::Make(scene); }},
    };
}

// The temporary list of steps lives until the loop ends, so the captured services stay valid
// throughout.
void BuildInGameScene(eng::Scene& scene, const GameServices& services) {
    for (auto& step : InGameSceneSteps(services)) step.build(scene);
}

// Builds nothing yet: the app receives the steps with their own copies of the services, so the
// caller's object need not outlive this call.
void RegisterInGameScene(eng::App& app, const GameServices& services) {
    app.RegisterSceneSteps(kInGameSceneName, InGameSceneSteps(services));
}
