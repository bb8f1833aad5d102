// The title scene's logo, background load, progress bar, prompt and touch to start.
#include "game/title/LoadingSceneManager.h"

#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/localisation/TextManager.h"
#include "game/ui/Anchors.h"
#include "game/ui/UiKit.h"

namespace {
// Builds the title screen and holds it until loading is done and the player touches it. Start
// launches three routines that meet through two flags: LoadSceneCor and SocialLoginCor each raise
// one, and WaitCor polls both every frame. WaitCor then swaps the progress bar for the blinking
// prompt and arms the full-screen button, whose listener lets the loaded scene activate.
// TitleScreenMatcher separately sets how the canvas scales to the window shape.
constexpr eng::Vec2 kLogoSize{1024, 384};  // the two logo pictures' own size
constexpr eng::Vec2 kBarSize{760, 40};
}  // namespace

// The app may be null; the title is still built, but LoadSceneCor then ends without raising its
// flag. The logo made here is a first choice that Start replaces according to the language.
LoadingSceneManager* LoadingSceneManager::Make(eng::Scene& scene, eng::App* app,
                                               std::vector<std::string> deviceLocales) {
    auto* m = scene.Create<LoadingSceneManager>("LoadingSceneManager");
    m->app_ = app;
    m->deviceLocales = std::move(deviceLocales);

    // The meadow behind the logo, in its own 16:9 shape, large enough to cover every window shape.
    auto* back = ui::MakeImage(scene, nullptr, "Background", {2560, 1440}, eng::Color::FromBytes(0x9b, 0xd8, 0xf0),
                               "bg/0", eng::Shape::Rect);
    // Decorative pictures opt out of raycasts here and below, leaving touches to the full-screen
    // button.
    back->Get<eng::Image>()->raycastTarget = false;

    auto* logo = ui::MakeImage(scene, nullptr, "FontLogo", kLogoSize, eng::Color::FromBytes(0xff, 0xc8, 0x3d),
                               DefaultFontLogo, eng::Shape::RoundedRect);
    logo->localPosition = {0, 150, 0};
    m->FontLogo = logo->Get<eng::Image>();
    m->FontLogo->raycastTarget = false;

    m->TouchToStartText = ui::MakeTextLabel(scene, nullptr, "TouchToStartText", TextType::other, 0, 64,
                                            eng::Color::White(), eng::TextStyle::Outline, {1400, 90});
    m->TouchToStartText->outlineColor = ui::kInk;
    m->TouchToStartText->owner->localPosition = {0, -300, 0};

    m->progressObj = scene.Create<eng::Object>("Progress", scene.CanvasRoot());
    // The bar sits at the same spot as the prompt, so the two must not be visible together: Start
    // hides the prompt and WaitCor hides the bar before showing it.
    m->progressObj->localPosition = {0, -300, 0};
    auto* track = ui::MakeImage(scene, m->progressObj, "Track", kBarSize, eng::Color::FromBytes(0xd8, 0xcc, 0xbd),
                                "ui/gauge_back");
    track->Get<eng::Image>()->raycastTarget = false;
    auto* fill = ui::MakeImage(scene, m->progressObj, "Fill", kBarSize, eng::Color::FromBytes(0x8f, 0xd1, 0x4f),
                               "ui/gauge_fill");
    m->progressFill = fill->Get<eng::Image>();
    m->progressFill->fillMethod = eng::FillMethod::Horizontal;
    m->progressFill->fillAmount = 0;
    m->progressFill->raycastTarget = false;
    auto* caption = ui::MakeTextLabel(scene, m->progressObj, "Loading", TextType::other, 10, 40,
                                      eng::Color::White(), eng::TextStyle::Outline, {760, 60});
    caption->outlineColor = ui::kInk;
    caption->owner->localPosition = {0, 60, 0};

    // Over everything, invisible: the touch anywhere.
    auto* full = ui::MakeImage(scene, nullptr, "FullButton", ui::kFullScreen, eng::Color(1, 1, 1, 0), "",
                               eng::Shape::Rect);
    // No listener is attached yet, so touches during loading start nothing; WaitCor adds it.
    m->FullButton = full->Add<eng::Button>();
    m->FullButton->pressedTint = eng::Color::White();
    return m;
}

bool LoadingSceneManager::KoreanLogo() const {
    // The default of -1 marks that no language is stored. A stored language wins over the device,
    // so a stored English gives the default logo even on a Korean device.
    const int language = GetScene().prefs().GetInt(TextManager::kPrefKey, -1);
    if (language == static_cast<int>(Language::Korean)) return true;
    // Only the first device locale counts, and the empty test must come before front().
    return language == -1 && !deviceLocales.empty() &&
           TextManager::LanguageFromLocale(deviceLocales.front()) == Language::Korean;
}

void LoadingSceneManager::Start() {
    TouchToStartText->owner->SetActive(false);
    // Both flags are cleared before the routines start, because WaitCor would go straight through
    // on values left raised.
    flagLoadScene = false;
    flagSocialLogin = false;
    ui::SetPicture(GetScene(), *FontLogo, KoreanLogo() ? KoreanFontLogo : DefaultFontLogo,
                   eng::Color::FromBytes(0xff, 0xc8, 0x3d), eng::Shape::RoundedRect);
    FontLogo->size = kLogoSize;
    StartRoutine(WaitCor());
    StartRoutine(LoadSceneCor());
    StartRoutine(SocialLoginCor());
}

eng::Routine LoadingSceneManager::LoadSceneCor() {
    if (app_) asyncOperation = app_->LoadSceneAsync(nextSceneName);
    for (;;) {
        // Without an app (or a scene of that name) there is nothing to wait for: the title stays.
        if (!asyncOperation) co_return;
        // A progress of 0.9 counts as loaded, so the bar is scaled to be full there: 0.45 shows as
        // half. The fill is set before the test below so that the last step is drawn too.
        progressFill->fillAmount = asyncOperation->progress / 0.9f;
        if (asyncOperation->progress >= 0.9f) break;
        co_await eng::NextFrame();
    }
    // Reached only through the break; the early co_return leaves the flag down, and WaitCor keeps
    // waiting with the prompt hidden.
    flagLoadScene = true;
}

eng::Routine LoadingSceneManager::SocialLoginCor() {
    // The flag goes up a frame later, and WaitCor needs it as much as the scene load.
    co_await eng::NextFrame();
    flagSocialLogin = true;  // no sign-in service is called
}

eng::Routine LoadingSceneManager::WaitCor() {
    while (!(flagLoadScene && flagSocialLogin)) co_await eng::NextFrame();
    progressObj->SetActive(false);
    TouchToStartText->owner->SetActive(true);
    // The prompt blinks as a whole: a group fade takes the outline with the letters, where fading the
    // label's own colour would leave the dark outline standing.
    TouchToStartText->color.a = 1;
    // Reuses a group already on the label, so that one is added only when missing.
    auto* group = TouchToStartText->owner->Get<eng::CanvasGroup>();
    if (!group) group = TouchToStartText->owner->Add<eng::CanvasGroup>();
    // The fade starts from full alpha, falls to 0 in one second and returns, repeating without end
    // because of the -1.
    group->alpha = 1;
    group->blocksRaycasts = false;
    blink_ = GetScene().tweens().Fade(group, 0, 1.0f).Loops(-1, eng::LoopType::Yoyo);
    // Attached last, once both flags are up, so a touch cannot ask for activation before the load
    // has reached 0.9.
    FullButton->AddListener([this] { OnClickScreen(); });
}

void LoadingSceneManager::OnClickScreen() {
    FullButton->RemoveAllListeners();  // a second touch does nothing
    // Allowing activation is the only step taken here; the scene change itself is left to the load
    // operation.
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

float TitleScreenMatcher::MatchFor(int width, int height) {
    // Windows narrower than 16:9 get 0.5: 1024 by 768 is about 1.33, below 1.78, while 1920 by
    // 1080 and wider get 0. The height test comes first to avoid dividing by zero, and a height of
    // 0 also gives 0.
    return height > 0 && static_cast<float>(width) / static_cast<float>(height) < 16.0f / 9.0f ? 0.5f : 0.0f;
}

void TitleScreenMatcher::Start() {
    eng::Scene& scene = GetScene();
    Scaler = MatchFor(scene.camera().screenWidth, scene.camera().screenHeight);
    scene.canvasMatch = Scaler;
    // The size is the one the camera already has; the call follows the canvasMatch assignment so
    // that it runs with the new value.
    scene.SetScreenSize(scene.camera().screenWidth, scene.camera().screenHeight);
}
