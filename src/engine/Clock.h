// The frame clock: the rules advance in steps of a fixed length of game time, whatever the frame rate.
#pragma once

#include <cstdint>

namespace eng {

// One clock per app. The app loop hands it every frame's real length (AddFrame) and then runs one
// step of the rules per BeginStep() that returns true; everything else only reads it.
//
// A step always covers `stepSeconds` of game time (1/60 s), so what happens does not depend on how
// long the frames are or on the time scale: at time scale 2 a 1/60 s frame runs two steps, a 1/30 s
// frame at time scale 1 runs two, a 1/144 s frame runs one step in some frames and none in others.
// A step's real length is stepSeconds ÷ timeScale. While the time scale is 0 the game stands still
// and steps of stepSeconds of real time run (real waits and real-time tweens go on).
class Clock {
 public:
  // Global time scale; game time runs this many times faster than real time. A change takes effect
  // from the next frame: the steps of the current frame were counted at the old scale.
  float timeScale = 1.0f;
  // The design's fixed physics step in game seconds, kept for the game (which sets it together with
  // the time scale); the rules' own step is stepSeconds.
  float fixedDeltaTime = 0.02f;
  // Longest real frame counted, so a stalled frame does not make the game leap.
  float maximumDeltaTime = 1.0f / 3.0f;
  // Game seconds of one step of the rules.
  double stepSeconds = 1.0 / 60.0;
  // Tools only (1 in play): each frame counts this many times its real length, real time included,
  // so a headless run does more steps per frame and plays exactly the same game.
  float fastForward = 1.0f;

  float deltaTime = 0;           // game seconds of this step (stepSeconds, or 0 at time scale 0)
  float unscaledDeltaTime = 0;   // real seconds of this step
  double time = 0;               // game seconds since start, including this step
  double realtime = 0;           // real seconds since start, including this step
  uint64_t frameCount = 0;       // steps begun; the first step is 1 (routines' "frames")
  uint64_t renderFrames = 0;     // frames handed to AddFrame

  // A new frame of `realDelta` real seconds (negative counts as 0): its time is owed to the steps.
  void AddFrame(double realDelta) {
    ++renderFrames;
    if (!(realDelta > 0)) realDelta = 0;
    double capped = realDelta > maximumDeltaTime ? maximumDeltaTime : realDelta;
    capped *= fastForward > 0 ? fastForward : 0;
    frameScale_ = timeScale > 0 ? timeScale : 0;
    if (frameScale_ > 0) {
      owedGame_ += capped * frameScale_;
      owedReal_ = 0;
    } else {
      owedReal_ += capped;
      owedGame_ = 0;
    }
  }
  // Begins the next step when the frames so far owe one; false when they do not (yet).
  bool BeginStep() {
    if (frameScale_ > 0) {
      if (owedGame_ < stepSeconds) return false;
      owedGame_ -= stepSeconds;
      const double real = stepSeconds / frameScale_;
      deltaTime = static_cast<float>(stepSeconds);
      unscaledDeltaTime = static_cast<float>(real);
      time += stepSeconds;
      realtime += real;
    } else {
      if (owedReal_ < stepSeconds) return false;
      owedReal_ -= stepSeconds;
      deltaTime = 0;
      unscaledDeltaTime = static_cast<float>(stepSeconds);
      realtime += stepSeconds;
    }
    ++frameCount;
    return true;
  }
  // Game seconds owed to the steps that have not run yet (less than one step after a frame's steps).
  double OwedGameSeconds() const { return owedGame_; }

 private:
  double owedGame_ = 0;
  double owedReal_ = 0;
  float frameScale_ = 1;
};

}  // namespace eng
