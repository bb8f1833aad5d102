// The title scene: registered on the app under "Title"; it prepares "InGame" behind it.
#pragma once

namespace eng {
class App;
}

inline constexpr const char* kTitleSceneName = "Title";
// Seconds of a frame a window or a browser tab may spend building the game behind the title (half a
// 60 Hz frame; see eng::App::SetBackgroundLoadBudget). A fixed-step run keeps one step per frame.
inline constexpr double kTitleBuildBudget = 0.008;

// Registers the title scene on `app`; it loads the InGame scene (registered separately) behind it.
// A `startLanguage` of 0 or more (a Language value, from the command line) is loaded at once.
void RegisterTitleScene(eng::App& app, int startLanguage = -2);
