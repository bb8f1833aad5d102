// The program in a browser tab: the window backend on the page's canvas, the data folder kept in
// the browser's persistent storage, frames driven by the browser's animation frames.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "engine/WallClock.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/core/GameManager.h"
#include "game/core/InGameScene.h"
#include "game/localisation/TextManager.h"
#include "game/title/TitleScene.h"
#include "game/ui/PanelStack.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

// Where the page mounts the persistent storage and the downloaded assets.
constexpr const char* kDataDir = "/data";
constexpr const char* kAssetRoot = "/assets";

struct WebGame {
    std::unique_ptr<sdl::SdlPlatform> platform;
    eng::SystemWallClock wallClock;
    std::unique_ptr<eng::App> app;
    bool firstFrameShown = false;
    bool closed = false;
    bool panelOpen = false;  // as last told to the page
};

WebGame* game = nullptr;

// The page copies the data folder to persistent storage: after a frame that changed it, or now.
void SyncIfChanged() {
    EM_ASM({
        if (Module.purrSyncIfDirty) Module.purrSyncIfDirty();
    });
}

void SyncNow() {
    EM_ASM({
        if (Module.purrSyncData) Module.purrSyncData();
    });
}

void Close() {
    game->closed = true;
    SyncNow();
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.purrClosed) Module.purrClosed();
    });
}

// The page's fullscreen button sits over the game's top row; an open panel's shade covers that row,
// so the page hides the button while a panel is open.
void TellPanelOpen() {
    GameManager* gm = GameManager::Instance;
    bool open = gm && game->app->CurrentScene() == &gm->GetScene() && !gm->panelStack().panels.empty();
    if (open == game->panelOpen) return;
    game->panelOpen = open;
    EM_ASM({
        if (Module.purrPanelOpen) Module.purrPanelOpen(!!$0);
    }, open);
}

// On a touch screen a button takes a touch over at least 44 CSS pixels each way (its picture as
// drawn): the floor in the canvas's pixels, which are CSS pixels times the device's pixel ratio.
constexpr double kMinTouchCss = 44;

void SetTouchFloor() {
    double pixelsPerCss = EM_ASM_DOUBLE({
        if (!(navigator.maxTouchPoints > 0 || 'ontouchstart' in window)) return 0;
        var c = Module.canvas;
        return c && c.clientWidth > 0 ? c.width / c.clientWidth : 0;
    });
    if (eng::Scene* scene = game->app->CurrentScene()) scene->SetMinTouchSize(static_cast<float>(kMinTouchCss * pixelsPerCss));
}

void Step() {
    if (!game || game->closed) return;
    SetTouchFloor();
    game->app->Frame();
    SyncIfChanged();
    TellPanelOpen();
    if (!game->firstFrameShown) {
        game->firstFrameShown = true;
        EM_ASM({
            if (Module.purrFirstFrame) Module.purrFirstFrame();
        });
    }
    if (game->app->QuitRequested()) Close();
}

int PageInt(const char* script) {
    return emscripten_run_script_int(script);
}

}  // namespace

extern "C" {

// The page is being hidden or left: the browser stops animation frames, so one frame runs here
// to deliver the pause to the game (which saves), and the folder goes to storage at once.
EMSCRIPTEN_KEEPALIVE void purr_page_hidden() {
    if (!game || game->closed || !game->app) return;
    game->platform->SetBackground(true);
    game->app->Frame();
    SyncNow();
}

// The page is shown again: the game resumes with the next animation frame.
EMSCRIPTEN_KEEPALIVE void purr_page_shown() {
    if (!game || game->closed || !game->app) return;
    game->platform->SetBackground(false);
}

// The page has written more of the assets it downloads behind the title (art pages, a language's
// font) into the asset folder; `last` when nothing more is coming, so what is missing by then is a
// fault as on the desktop.
EMSCRIPTEN_KEEPALIVE void purr_assets_arrived(int last) {
    if (!game || !game->platform) return;
    game->platform->AssetsArrived();
    if (last) game->platform->SetLateAssets(false);
    // A language the player chose while its font was on the way is shown now that it is here.
    if (TextManager::Instance) TextManager::Instance->GlyphsArrived();
}

// The font of a language the player chose could not be downloaded: the game stays in the one shown.
EMSCRIPTEN_KEEPALIVE void purr_language_failed(int language) {
    if (TextManager::Instance) TextManager::Instance->GlyphsFailed(language);
}

// The player asks again for a language whose font could not be downloaded (the page's "try again").
EMSCRIPTEN_KEEPALIVE void purr_choose_language(int language) {
    if (TextManager::Instance && TextManager::LanguageName(language)[0]) TextManager::Instance->LoadText(language);
}

// For the browser test: the stage, the cash, where the summon button and the slots are (in canvas
// pixels) and the cats on them, as one JSON line. Reads the game; changes nothing.
EMSCRIPTEN_KEEPALIVE const char* purr_state_json() {
    static std::string out;
    GameManager* gm = GameManager::Instance;
    // Only once the game is the scene on screen (the title prepares it behind itself).
    if (!game || !game->app || !gm || !gm->hasRecord || game->app->CurrentScene() != &gm->GetScene())
        return "{}";
    auto& cam = gm->GetScene().camera();
    auto point = [&](const eng::Object* o) {
        eng::Vec3 p = o->GetPosition();
        eng::Vec2 s = o->IsUI() ? cam.CanvasToScreen(p.xy()) : cam.WorldToScreen(p);
        return "[" + std::to_string(s.x) + "," + std::to_string(s.y) + "]";
    };
    out = "{\"stage\":" + std::to_string(gm->myInfo.stage) + ",\"cash\":" + std::to_string(gm->myInfo.cash) +
          ",\"fieldSlotCnt\":" + std::to_string(gm->myInfo.fieldSlotCnt) +
          ",\"screen\":[" + std::to_string(game->platform->ScreenWidth()) + "," +
          std::to_string(game->platform->ScreenHeight()) + "]";
    if (gm->board().makeBtn) out += ",\"makeBtn\":" + point(gm->board().makeBtn);
    out += ",\"slots\":[";
    bool first = true;
    for (const CatSlot* slot : gm->board().allSlots) {
        if (!first) out += ",";
        first = false;
        out += "{\"id\":" + std::to_string(slot->id) + ",\"field\":" + (slot->isField ? "true" : "false") +
               ",\"cat\":" + (slot->cat ? "true" : "false") + ",\"at\":" + point(slot);
        if (slot->cat)
            out += ",\"kind\":" + std::to_string(slot->cat->id) + ",\"grade\":" + std::to_string(slot->cat->grade);
        out += "}";
    }
    out += "]";
    if (auto* tm = TextManager::Instance)
        out += ",\"language\":{\"shown\":" + std::to_string(TextManager::currentLanguage) +
               ",\"chosen\":" + std::to_string(tm->ChosenLanguage()) + "}";
    out += "}";
    return out.c_str();
}

// For the browser test: where an interface object of the game's scene is, by name, as one JSON
// line: whether it shows, its centre and its rectangle (its picture's or its label's) in canvas
// pixels; "{}" when there is none. Reads the game; changes nothing.
EMSCRIPTEN_KEEPALIVE const char* purr_find_json(const char* name) {
    static std::string out;
    out = "{}";
    GameManager* gm = GameManager::Instance;
    if (!game || !game->app || !gm || !name) return out.c_str();
    eng::Scene& scene = gm->GetScene();
    const eng::Object* o = scene.FindObject(name);
    if (!o || !o->IsUI()) return out.c_str();
    eng::Vec2 size{0, 0};
    if (auto* image = o->Get<eng::Image>())
        size = image->size;
    else if (auto* label = o->Get<eng::Label>())
        size = label->size;
    const eng::Vec2 scale = o->GetLossyScale();
    const eng::Vec2 centre = o->GetPosition().xy();
    const eng::Vec2 a = scene.camera().CanvasToScreen({centre.x - size.x * scale.x / 2, centre.y - size.y * scale.y / 2});
    const eng::Vec2 b = scene.camera().CanvasToScreen({centre.x + size.x * scale.x / 2, centre.y + size.y * scale.y / 2});
    const eng::Vec2 c = scene.camera().CanvasToScreen(centre);
    auto num = [](float v) { return std::to_string(v); };
    out = std::string("{\"shown\":") + (o->IsActiveInHierarchy() ? "true" : "false") + ",\"at\":[" + num(c.x) + "," +
          num(c.y) + "],\"box\":[" + num(std::min(a.x, b.x)) + "," + num(std::min(a.y, b.y)) + "," +
          num(std::max(a.x, b.x)) + "," + num(std::max(a.y, b.y)) + "]}";
    return out.c_str();
}

}  // extern "C"

int main() {
    static WebGame instance;
    game = &instance;
    sdl::SdlOptions options;
    options.assetRoots = {kAssetRoot};
    options.dataDir = kDataDir;
    options.width = PageInt("Math.max(480, window.innerWidth|0)");
    options.height = PageInt("Math.max(270, window.innerHeight|0)");
    options.browserTab = true;
    std::string error;
    game->platform = sdl::CreateSdlPlatform(options, &error);
    if (!game->platform) {
        std::fprintf(stderr, "purrimeter: %s\n", error.c_str());
        EM_ASM({ if (Module.purrFailed) Module.purrFailed(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    // Some pages and fonts come after the game starts when the page says so (page.js).
    if (PageInt("Module.purrLateAssets ? 1 : 0")) game->platform->SetLateAssets(true);
    auto seed = static_cast<std::uint32_t>(PageInt("Module.purrSeed|0"));
    if (seed == 0) seed = static_cast<std::uint32_t>(game->wallClock.Now().ToSeconds());
    game->app = std::make_unique<eng::App>(*game->platform, game->wallClock,
                                           std::vector<std::filesystem::path>{kAssetRoot}, seed);
    GameServices services;
    services.dataDir = kDataDir;
    // A tab has no system fonts: a family is drawn only once its font file is in the asset folder
    // (the Japanese and Chinese ones come in their languages' packs after the first frame).
    services.lateGlyphs.familyReady = [](const std::string& family) {
        std::error_code ec;
        const std::filesystem::path fonts = std::filesystem::path(kAssetRoot) / "fonts";
        return std::filesystem::is_regular_file(fonts / (family + ".ttf"), ec) ||
               std::filesystem::is_regular_file(fonts / (family + ".otf"), ec);
    };
    services.lateGlyphs.fetch = [](int language, int shown) {
        EM_ASM({
            if (Module.purrWantLanguage) Module.purrWantLanguage($0, $1);
            else Module._purr_language_failed($0);
        }, language, shown);
    };
#ifndef __EMSCRIPTEN_PTHREADS__
    services.inBrowser = true;            // no app store here: siblings only by their web pages
    services.saveOnWorkerThread = false;  // a build without threads writes each save at once
#endif
    game->app->SetBackgroundLoadBudget(kTitleBuildBudget);
    RegisterInGameScene(*game->app, services);
    RegisterTitleScene(*game->app);
    game->app->LoadScene(kTitleSceneName);  // the title shows while it prepares the game behind it
    EM_ASM({
        // After the game's own save, the page keeps the newest copy where the page's end cannot lose it.
        var leaving = function() {
            Module._purr_page_hidden();
            if (Module.purrLeaving) Module.purrLeaving();
        };
        document.addEventListener('visibilitychange', function() {
            if (document.visibilityState === 'hidden')
                leaving();
            else
                Module._purr_page_shown();
        });
        window.addEventListener('pagehide', leaving);
        window.addEventListener('pageshow', function(e) {
            if (e.persisted) Module._purr_page_shown();
        });
    });
    emscripten_set_main_loop(Step, 0, 1);
    return 0;
}
