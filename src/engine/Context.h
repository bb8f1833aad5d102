// The services that outlive a scene: clock, input, random numbers, preferences, resources, platform.
#pragma once

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace eng {

class Platform;
class AudioOut;
class WallClock;
class App;

// One per app; every scene of the app shares it. A scene made without an app owns its own, with no
// platform, audio or wall clock (those pointers are null).
struct Context {
  Clock clock;
  Input input;
  Random random;
  Prefs prefs;
  Resources resources;
  Platform* platform = nullptr;
  AudioOut* audio = nullptr;
  WallClock* wallClock = nullptr;
  App* app = nullptr;
  // On a touch screen, the least width and height in screen pixels a button takes a touch over
  // (its picture stays as drawn); 0 = each button only over its own rectangle.
  float minTouchPx = 0;
};

}  // namespace eng
