// Assembly of the title scene.
#include "game/title/TitleScene.h"

#include "engine/App.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "game/core/InGameScene.h"
#include "game/localisation/TextManagerObject.h"
#include "game/title/LoadingSceneManager.h"
#include "game/ui/Anchors.h"

// Hands the app a builder for the title scene; the objects are made when that builder runs with a
// scene. It holds `app` by reference, so the app must outlive the registration, while the language
// number is copied. With no platform the locale list is empty, and the text table and the loading
// manager both get that same list.
void RegisterTitleScene(eng::App& app, int startLanguage) {
    app.RegisterScene(kTitleSceneName, [&app, startLanguage](eng::Scene& scene) {
        auto& ctx = scene.ctx();
        const auto locales = ctx.platform ? ctx.platform->PreferredLocales() : std::vector<std::string>{};
        scene.referenceResolution = ui::kLayoutSize;
        scene.Create<TitleScreenMatcher>("TitleScreenMatcher");
        // The title's own text table, until the game's takes over behind it.
        auto* text = TextManagerObject::Make(scene, locales);
        if (startLanguage >= 0) text->manager->LoadText(startLanguage);
        auto* manager = LoadingSceneManager::Make(scene, &app, locales);
        manager->nextSceneName = kInGameSceneName;
    });
}
