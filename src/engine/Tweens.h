// Tweens: timed changes of positions, scales, rotations, colours, fills and plain values, with eases,
// loops, completion callbacks, sequences and delayed calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Object;
class Clock;
class Sprite;
class Image;
class Label;
class CanvasGroup;
class ScrollView;

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic,
};
// The eased progress for t in 0..1 (every ease gives 0 at 0 and 1 at 1). Inline: every tween and
// every self-animating effect asks for it every frame, mostly with an ease known where it is called.
inline float EaseValue(Ease e, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  auto outBounce = [](float x) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) { x -= 1.5f / d1; return n1 * x * x + 0.75f; }
    if (x < 2.5f / d1) { x -= 2.25f / d1; return n1 * x * x + 0.9375f; }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
  };
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::InElastic: {
      constexpr float c4 = 2 * kPi / 3;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    }
    case Ease::OutElastic: {
      constexpr float c4 = 2 * kPi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
  }
  return t;
}


// Restart: each loop replays from the start. Yoyo: every second loop plays backwards.
// Incremental: each loop continues from where the last ended, by the same change.
enum class LoopType { Restart, Yoyo, Incremental };

class Tweens;

// Names a tween (or a delayed call, or a sequence). The ease is OutQuad unless set. Setters chain and apply to a tween that has not
// finished; settings given in the frame the tween was made take effect before it first moves. A
// handle of a finished or killed tween does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Tweens* tweens, uint64_t id) : tweens_(tweens), id_(id) {}

  TweenHandle& Ease(eng::Ease ease);
  // `count` plays in all (1 = once); −1 = forever (then OnComplete never runs).
  TweenHandle& Loops(int count, LoopType type = LoopType::Restart);
  // The end value is an offset from the value when the tween starts.
  TweenHandle& Relative(bool relative = true);
  // Waits `seconds` (on the tween's own time) before starting; the start value is read after it.
  TweenHandle& Delay(float seconds);
  // Counts real time instead of game time.
  TweenHandle& RealTime(bool realTime = true);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  // Ties the tween to an object: destroying the object kills it, KillTweens(object) kills it.
  TweenHandle& Link(Object* target);

  // Sequence building (only on a handle from Tweens::Sequence()): steps run one after another.
  TweenHandle& Append(TweenHandle tween);
  // Runs with the step appended last (starting when it starts).
  TweenHandle& Join(TweenHandle tween);
  TweenHandle& AppendInterval(float seconds);
  TweenHandle& AppendCallback(std::function<void()> fn);

  // Stops the tween where it is; with complete, jumps to its end value and runs OnComplete first.
  void Kill(bool complete = false);
  // Jumps to the end and runs OnComplete (endless loops end at the end of the current loop).
  void Complete() { Kill(true); }
  bool IsActive() const;
  uint64_t Id() const { return id_; }

 private:
  Tweens* tweens_ = nullptr;
  uint64_t id_ = 0;
};

// All tweens of a scene. The scene calls Update() once per frame, after LateUpdate.
//
// A tween reads its start value when it starts (after its delay) and first moves in the frame it
// was made with zero elapsed time; so a tween of d seconds made at game time T reaches its end in the
// first frame whose game time is >= T + d. Callbacks run inside Update in the order tweens were made.
// Tweens keep running on inactive objects; destroying an object kills the tweens linked to it.
class Tweens {
 public:
  explicit Tweens(const Clock& clock);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // World (or canvas) position, local position, single axes.
  TweenHandle Move(Object* obj, Vec3 to, float duration);
  TweenHandle MoveY(Object* obj, float to, float duration);
  TweenHandle MoveLocal(Object* obj, Vec3 to, float duration);
  TweenHandle MoveLocalX(Object* obj, float to, float duration);
  TweenHandle MoveLocalY(Object* obj, float to, float duration);
  TweenHandle Scale(Object* obj, Vec3 to, float duration);
  TweenHandle Scale(Object* obj, float to, float duration);  // x and y
  TweenHandle ScaleX(Object* obj, float to, float duration);
  TweenHandle ScaleY(Object* obj, float to, float duration);
  // Local rotation in degrees (no wrapping: 0 → 360 turns once).
  TweenHandle Rotate(Object* obj, float toDegrees, float duration);
  // Alpha of a colour.
  TweenHandle Fade(Sprite* sprite, float to, float duration);
  TweenHandle Fade(Image* image, float to, float duration);
  TweenHandle Fade(Label* label, float to, float duration);
  TweenHandle Fade(CanvasGroup* group, float to, float duration);
  TweenHandle Fill(Image* image, float to, float duration);
  TweenHandle Color(Sprite* sprite, eng::Color to, float duration);
  TweenHandle Color(Image* image, eng::Color to, float duration);
  TweenHandle Color(Label* label, eng::Color to, float duration);
  TweenHandle ScrollTo(ScrollView* view, Vec2 toNormalized, float duration);
  // A plain value from `from` to `to`, handed to `setter` every frame.
  TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
  // Calls `fn` after `seconds` of game time (or real time).
  TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);
  // An empty sequence; fill it with Append/Join/AppendInterval/AppendCallback. Loops of a sequence
  // replay it from the start (Restart) whatever LoopType is given.
  TweenHandle Sequence();

  // Kills every tween linked to `target` (tweens of an object's transform or of its components are
  // linked to it); returns how many.
  int KillTweens(const Object* target, bool complete = false);
  // Drops what is kept for `target`'s tweens, when the object is freed (after KillTweens).
  void Forget(const Object* target);
  void KillAll();
  // Tweens alive (not finished or killed).
  int Count() const;
  bool IsActive(uint64_t id) const;

  void Update();

  struct Tween;  // internal record of one tween

 private:
  friend class TweenHandle;
  Tween* Find(uint64_t id) const;
  TweenHandle Make(std::unique_ptr<Tween> t);
  void Advance(Tween& t, double dt);
  void Finish(Tween& t, bool complete);
  void Sweep();
  // Keeps byLink_ in step with a tween's link.
  void Unlink(Tween* t);
  void LinkTo(Tween* t, const Object* target);

  const Clock& clock_;
  std::vector<std::unique_ptr<Tween>> tweens_;  // in id order
  // The tweens linked to each object, by id (creation order), finished ones included until the
  // sweep, so that killing an object's tweens does not look at every tween.
  std::unordered_map<const Object*, std::vector<Tween*>> byLink_;
  bool sweepDue_ = false;  // some tween finished since the last sweep
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace eng
