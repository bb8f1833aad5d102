// Small motion behaviours of interface and world pieces: pulsing, bouncing, rising arrows, turning,
// and keeping clear of the screen's unsafe margins.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"

// Fades its sprite's (or image's) alpha to 0 over 2 s and back, forever, from creation.
class FadePingPong : public eng::Object {
  public:
    void Start() override;
};

// When shown: to 0.9 in 0.3 s, then between 0.9 and 1.1 in 0.3 s each way, forever; stops when hidden.
class Bounce : public eng::Object {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

// From its first showing: rises 50 units in 1 s with `ease` and squashes its height to 0.6 in 1 s,
// both restarting forever; when hidden, stops and returns to scale 1 at its first position.
class UpArrow : public eng::Object {
  public:
    eng::Ease ease = eng::Ease::OutQuad;
    eng::Vec3 originPos{};
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Play();
    bool hasOrigin_ = false;
};

// When shown, turns by `step` degrees every 0.05 s, accumulating, forever.
class RotateObj : public eng::Object {
  public:
    float step = -3;
    void OnEnable() override;
};

// Turns about its forward axis by Speed degrees per second of game time.
class SelfRotate : public eng::Object {
  public:
    float Speed = 90;
    void Update() override;
};

// An interface piece at a screen edge: at scene start it moves inward by the larger of the two
// horizontal unsafe margins (in interface units: canvas height ÷ screen height per pixel), so it stays
// clear of a notch on either side. A piece centred horizontally stretches its image instead.
class UISafeArea : public eng::Object {
  public:
    void Start() override;
    float appliedInset = 0;  // interface units moved or trimmed, for checks
};
