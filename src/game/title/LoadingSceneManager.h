// The title scene: the logo of the language, the InGame scene prepared in the background with a
// progress bar, then the blinking prompt and the touch that starts the game.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Tweens.h"

namespace eng {
class App;
class Button;
class Image;
class Label;
class Scene;
struct SceneLoad;
}  // namespace eng

class LoadingSceneManager : public eng::Object {
  public:
    static constexpr const char* KoreanFontLogo = "logo/ko";
    static constexpr const char* DefaultFontLogo = "logo/default";

    eng::Label* TouchToStartText = nullptr;  // "other" row 0
    eng::Button* FullButton = nullptr;       // covers the whole screen
    eng::Image* FontLogo = nullptr;
    // The progress of the background load: a bar and its caption ("other" row 10), shown until the
    // game is ready.
    eng::Object* progressObj = nullptr;
    eng::Image* progressFill = nullptr;
    std::string nextSceneName = "InGame";
    std::shared_ptr<eng::SceneLoad> asyncOperation;
    bool flagLoadScene = false;   // the scene has loaded far enough to be shown
    bool flagSocialLogin = false; // the sign-in step is done
    // The device's languages, most preferred first (for the logo when no language is stored).
    std::vector<std::string> deviceLocales;

    // The title's objects under `scene`'s canvas; `app` runs the background load.
    static LoadingSceneManager* Make(eng::Scene& scene, eng::App* app, std::vector<std::string> deviceLocales);

    // Korean when "language" is Korean, or unset with a Korean device; the default logo otherwise.
    bool KoreanLogo() const;
    void OnClickScreen();

    void Start() override;

  private:
    eng::Routine WaitCor();
    eng::Routine LoadSceneCor();
    eng::Routine SocialLoginCor();

    eng::App* app_ = nullptr;
    eng::TweenHandle blink_;
};

// Blends the title's canvas between fitting the reference width (0) and height (1): halfway on
// screens narrower than 16:9, the width otherwise.
class TitleScreenMatcher : public eng::Object {
  public:
    float Scaler = 0;
    void Start() override;
    static float MatchFor(int width, int height);
};
