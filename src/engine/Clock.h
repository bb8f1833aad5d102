// The frame clock: game time (scaled by the global time scale) and real time.
#pragma once

#include <cstdint>

namespace eng {

// One clock per app. The app loop calls Advance() once at the start of every frame with the real
// seconds since the previous frame; everything else only reads it.
class Clock {
 public:
  // Global time scale; game time runs this many times faster than real time. A change takes effect
  // from the next frame (the current frame's deltaTime is already fixed).
  float timeScale = 1.0f;
  // Fixed physics step in game seconds. The game sets it together with the time scale.
  float fixedDeltaTime = 0.02f;
  // Longest real step counted into game time, so a stalled frame does not make the game leap.
  float maximumDeltaTime = 1.0f / 3.0f;

  float deltaTime = 0;           // game seconds of this frame (real delta, capped, × timeScale)
  float unscaledDeltaTime = 0;   // real seconds of this frame
  double time = 0;               // game seconds since start, including this frame
  double realtime = 0;           // real seconds since start, including this frame
  uint64_t frameCount = 0;       // frames begun; the first frame is 1

  // Starts a new frame that lasted `realDelta` real seconds (negative values count as 0).
  void Advance(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(realDelta);
    realtime += realDelta;
    double capped = realDelta > maximumDeltaTime ? maximumDeltaTime : realDelta;
    double scale = timeScale < 0 ? 0 : timeScale;
    deltaTime = static_cast<float>(capped * scale);
    time += capped * scale;
  }
};

}  // namespace eng
