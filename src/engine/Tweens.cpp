// Tweens: eases, loops, sequences and delayed calls, advanced once per frame.
#include "engine/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Object.h"
#include "engine/Visuals.h"

namespace eng {

struct Tweens::Tween {
  // What every frame's advance of a running tween reads comes first, within three cache lines: a
  // frame walks every tween.
  double elapsed = 0;                 // includes the delay
  uint64_t createdFrame = 0;
  uint64_t parent = 0;                // the sequence driving this tween, if any
  float duration = 0;
  float delay = 0;
  int n = 0;                          // value components (0 for delayed calls and sequences)
  int loops = 1;
  eng::Ease ease = eng::Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  bool started = false, done = false;
  bool realTime = false;
  bool isSequence = false;
  bool relative = false;
  bool hasFrom = false;               // the start value is given, not read
  float from[4]{}, change[4]{};
  std::function<void(const float*)> set;
  std::function<void()> onUpdate;
  // The rest: read when the tween starts or ends, or by its handle.
  uint64_t id = 0;
  const Object* link = nullptr;
  float to[4]{};
  std::function<void(float*)> get;
  std::function<void()> onComplete;
  // sequences
  struct Step {
    uint64_t tween = 0;
    std::function<void()> callback;
    double at = 0;
    double length = 0;
    bool fired = false;
  };
  std::vector<Step> steps;
  double seqLength = 0, lastAppendAt = 0;
  int seqLoop = 0;
  double seqLast = -1;

  // A frame makes and ends many tweens (every floating text has two): their memory is kept for the
  // next ones, by each thread, up to a bound.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

namespace {
struct SpareTweens {
  std::vector<void*> blocks;
  ~SpareTweens() {
    for (void* p : blocks) ::operator delete(p);
  }
};
thread_local SpareTweens spareTweens;
constexpr size_t kSpareTweensKept = 4096;
}  // namespace

void* Tweens::Tween::operator new(size_t size) {
  auto& spare = spareTweens.blocks;
  if (size == sizeof(Tween) && !spare.empty()) {
    void* p = spare.back();
    spare.pop_back();
    return p;
  }
  return ::operator new(size);
}

void Tweens::Tween::operator delete(void* p, size_t size) {
  auto& spare = spareTweens.blocks;
  if (size == sizeof(Tween) && spare.size() < kSpareTweensKept) {
    spare.push_back(p);
    return;
  }
  ::operator delete(p);
}

Tweens::Tweens(const Clock& clock) : clock_(clock) {}
Tweens::~Tweens() = default;

Tweens::Tween* Tweens::Find(uint64_t id) const {
  // The list is in id order (made at its end, swept in place); a handle is mostly used on the tween
  // just made, the last one.
  if (tweens_.empty()) return nullptr;
  Tween* t = tweens_.back().get();
  if (t->id != id) {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const std::unique_ptr<Tween>& x, uint64_t want) { return x->id < want; });
    if (it == tweens_.end() || (*it)->id != id) return nullptr;
    t = it->get();
  }
  return t->done ? nullptr : t;
}

bool Tweens::IsActive(uint64_t id) const { return Find(id) != nullptr; }

int Tweens::Count() const {
  int c = 0;
  for (auto& t : tweens_)
    if (!t->done) ++c;
  return c;
}

TweenHandle Tweens::Make(std::unique_ptr<Tween> t) {
  t->id = nextId_++;
  t->createdFrame = clock_.frameCount;
  uint64_t id = t->id;
  Tween* raw = t.get();
  const Object* link = raw->link;
  raw->link = nullptr;
  tweens_.push_back(std::move(t));
  LinkTo(raw, link);
  return {this, id};
}

void Tweens::Unlink(Tween* t) {
  if (!t->link) return;
  auto it = byLink_.find(t->link);
  t->link = nullptr;
  if (it == byLink_.end()) return;
  auto& v = it->second;
  auto pos = std::find(v.begin(), v.end(), t);
  if (pos != v.end()) v.erase(pos);
  // An emptied list stays for the object's next tweens (a pooled text makes two each time it is
  // shown) until the object is freed.
}

void Tweens::Forget(const Object* target) { byLink_.erase(target); }

void Tweens::LinkTo(Tween* t, const Object* target) {
  if (t->link == target) return;
  Unlink(t);
  t->link = target;
  if (!target) return;
  auto& v = byLink_[target];
  // Kept in id order; a tween is nearly always linked in the frame it is made, so at the end.
  if (v.empty() || v.back()->id < t->id) {
    v.push_back(t);
  } else {
    // Linking an older tween later needs a search: with ids 3 and 8 in the list, id 5 goes between
    // them. KillTweens relies on this order for its own search.
    v.insert(std::upper_bound(v.begin(), v.end(), t->id, [](uint64_t id, const Tween* x) { return id < x->id; }), t);
  }
}

namespace {
// How long a tween runs inside a sequence (an endless one counts once).
double LengthOf(float delay, float duration, int loops) {
  // The delay counts once, not per loop: delay 0.5, duration 1 and 3 loops give 3.5 seconds.
  return delay + static_cast<double>(duration) * (loops < 1 ? 1 : loops);
}
}  // namespace

// Brings a plain tween to `elapsed`, applying its value; returns true when it has reached its end.
static bool Evaluate(Tweens::Tween& t, bool forceEnd);

void Tweens::Advance(Tween& t, double dt) {
  if (t.done) return;
  t.elapsed += dt;
  if (!t.isSequence) {
    if (Evaluate(t, false)) Finish(t, false);
    return;
  }
  // A sequence: its steps follow its own clock, loop by loop.
  double local = t.elapsed - t.delay;
  if (local < 0) return;
  // This also keeps the division by seqLength below from dividing by zero.
  if (t.seqLength <= 0) { Finish(t, false); return; }
  // Brings every step to the time `at` within the current pass. Steps are visited in the order
  // they were added, so when two of them write the same property, the one added later wins. A step
  // whose tween was killed on its own is skipped, but its time slot stays.
  auto runTo = [&](double at) {
    for (auto& s : t.steps) {
      if (s.callback) {
        if (!s.fired && at >= s.at) { s.fired = true; s.callback(); }
        continue;
      }
      Tween* child = Find(s.tween);
      if (!child || at < s.at) continue;
      // The child's time is set, not added to, so its own clock and real-time setting play no
      // part. The step length includes the child's delay, as elapsed does.
      child->elapsed = std::min(at - s.at, s.length);
      bool end = Evaluate(*child, false) || at - s.at >= s.length;
      // A step's own OnComplete runs once per pass of the sequence.
      if (end && !s.fired) {
        s.fired = true;
        if (child->onComplete) {
          // Copied rather than moved, because the next pass needs the callback again; the copy
          // also stays alive if the callback kills this tween.
          auto fn = child->onComplete;
          fn();
        }
      }
    }
  };
  int loop = static_cast<int>(std::floor(local / t.seqLength));
  bool endless = t.loops < 0;
  int lastLoop = endless ? loop : t.loops - 1;
  // A long frame may jump past the end; loop is then held at one more than the last index, so the
  // last pass is played out too. With seqLength 2 and 3 loops, local 7 gives loop 3: passes 0 and
  // 1 are run and rewound, pass 2 is run, then the break leaves the loop.
  if (!endless && loop > lastLoop) loop = lastLoop + 1;
  while (t.seqLoop < loop && !t.done) {
    // Each skipped pass is run to its end before the rewind, so its callbacks are not lost in a
    // slow frame. The tiny extra makes up for rounding in the summed step lengths.
    runTo(t.seqLength + 1e-9);
    if (!endless && t.seqLoop >= lastLoop) break;
    // Replay: rewind the steps.
    ++t.seqLoop;
    // started stays set on the children, so a replay uses the start values read in the first pass
    // and does not apply a relative offset twice.
    for (auto& s : t.steps) {
      s.fired = false;
      if (Tween* c = Find(s.tween)) c->elapsed = 0;
    }
  }
  // A step's callback may have killed the sequence.
  if (t.done) return;
  if (!endless && local + 1e-9 >= t.seqLength * t.loops) {
    // After the break above this runs the last pass a second time; the fired flags keep callbacks
    // from repeating.
    runTo(t.seqLength + 1e-9);
    Finish(t, false);
    return;
  }
  // With seqLength 2 and local 5, two passes are behind and the steps are placed at 1.
  runTo(local - t.seqLoop * t.seqLength);
  if (t.onUpdate) t.onUpdate();
}

static bool Evaluate(Tweens::Tween& t, bool forceEnd) {
  double local = t.elapsed - t.delay;
  if (local < 0 && !forceEnd) return false;
  if (!t.started) {
    t.started = true;
    if (t.n > 0) {
      if (!t.hasFrom && t.get) t.get(t.from);
      for (int i = 0; i < t.n; ++i) {
        if (t.relative) t.to[i] = t.from[i] + t.to[i];
        t.change[i] = t.to[i] - t.from[i];
      }
    }
  }
  bool endless = t.loops < 0;
  int loops = t.loops < 1 ? 1 : t.loops;
  if (t.n == 0 || !t.set) {
    // Nothing to apply (a delayed call, a sequence): only whether the end is reached matters, and
    // the loop index and fraction below are not needed for it.
    bool ended;
    if (t.duration <= 0) ended = !endless;
    else if (forceEnd) ended = true;
    else ended = !endless && local + 1e-6 >= static_cast<double>(t.duration) * loops;
    if (t.onUpdate) t.onUpdate();
    return ended;
  }
  int loopIndex;
  float frac;
  bool finished = false;
  if (t.duration <= 0) {
    loopIndex = endless ? 0 : loops - 1;
    frac = 1;
    finished = !endless;
  } else {
    double total = static_cast<double>(t.duration) * loops;
    if (forceEnd) local = endless ? (std::floor(local / t.duration) + 1) * t.duration : total;
    if (!endless && local + 1e-6 >= total) {
      finished = true;
      loopIndex = loops - 1;
      frac = 1;
    } else {
      // local is not negative here unless forced to the end: truncation is the floor, without a call.
      double loopsDone = local / t.duration;
      loopIndex = static_cast<int>(loopsDone >= 0 ? loopsDone : std::floor(loopsDone));
      // In the first loop the fraction is that quotient itself (local - 0 * duration is local): one
      // division instead of two for nearly every tween.
      frac = loopIndex == 0 ? static_cast<float>(loopsDone)
                            : static_cast<float>((local - loopIndex * static_cast<double>(t.duration)) / t.duration);
      if (forceEnd) { loopIndex = std::max(0, loopIndex - 1); frac = 1; finished = true; }
    }
  }
  if (t.n > 0 && t.set) {
    float v[4];
    float p;
    float base = 0;
    switch (t.loopType) {
      case LoopType::Yoyo: p = (loopIndex % 2 == 1) ? EaseValue(t.ease, 1 - frac) : EaseValue(t.ease, frac); break;
      case LoopType::Incremental: p = EaseValue(t.ease, frac); base = static_cast<float>(loopIndex); break;
      default: p = EaseValue(t.ease, frac); break;
    }
    for (int i = 0; i < t.n; ++i) v[i] = t.from[i] + t.change[i] * (base + p);
    t.set(v);
  }
  if (t.onUpdate) t.onUpdate();
  return finished;
}

// Ends a tween, first jumping to its end value when complete is set. OnComplete runs in both
// cases, so a caller that wants a silent kill must clear it beforehand. Callers hold depth_ above
// zero, which keeps the record in memory while callbacks run.
void Tweens::Finish(Tween& t, bool complete) {
  if (t.done) return;
  if (complete) {
    if (t.isSequence) {
      t.elapsed = t.delay + t.seqLength * (t.loops < 1 ? 1 : t.loops) + 1;
      // Run the remaining steps to their ends.
      for (auto& s : t.steps) {
        if (s.callback) {
          if (!s.fired) { s.fired = true; s.callback(); }
        } else if (Tween* c = Find(s.tween)) {
          // The step's callback is taken out before the nested Finish, which would otherwise run
          // it as well. It is then called here, unless it already ran in this pass.
          auto fn = s.fired ? nullptr : c->onComplete;
          c->onComplete = nullptr;
          s.fired = true;
          c->loops = 1;
          Finish(*c, true);
          if (fn) fn();
        }
      }
    } else {
      Evaluate(t, true);
    }
  }
  // Set before OnComplete runs, so a callback that kills this same tween finds nothing and cannot
  // finish it twice.
  t.done = true;
  sweepDue_ = true;
  // A finished sequence takes its steps with it.
  for (auto& s : t.steps)
    if (Tween* c = Find(s.tween)) c->done = true;
  if (t.onComplete) {
    // Moved to a local so that the function being run does not depend on the record's field.
    auto fn = std::move(t.onComplete);
    t.onComplete = nullptr;
    fn();
  }
}

void Tweens::Update() {
  ++depth_;
  // Tweens made by callbacks during this walk wait for the next Update. They lose no time: a tween
  // made in frame 10 stands at zero for that frame whether or not it is visited.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // Refers to the record itself, not to the vector slot, because a callback that makes a tween
    // can reallocate the vector.
    Tween& t = *tweens_[i];
    // Ids start at 1, so parent 0 means none. Steps are driven by their sequence and would
    // otherwise be advanced twice.
    if (t.done || t.parent != 0) continue;
    double dt = t.createdFrame == clock_.frameCount ? 0.0 : (t.realTime ? clock_.unscaledDeltaTime : clock_.deltaTime);
    Advance(t, dt);
  }
  --depth_;
  // Only the outermost walk or kill may sweep; erasing inside a nested call would shift the vector
  // and free records still in use.
  if (depth_ == 0) Sweep();
}

void Tweens::Sweep() {
  if (!sweepDue_) return;
  sweepDue_ = false;
  for (auto& t : tweens_)
    if (t->done) Unlink(t.get());
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) { return t->done; }),
                tweens_.end());
}

int Tweens::KillTweens(const Object* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  ++depth_;
  // In creation order, as a walk over every tween would meet them. The list is looked up afresh
  // after each kill: a completion callback may make, link or kill tweens of this object, and a tween
  // made meanwhile (a newer id) is killed too.
  uint64_t last = 0;
  for (;;) {
    auto it = byLink_.find(target);
    if (it == byLink_.end()) break;
    auto& v = it->second;
    // Resumes after the last id handled: with ids 4, 7 and 9 and last at 4, the search lands on 7.
    // Finished tweens stay listed until the sweep, hence the skip that follows.
    auto pos = std::upper_bound(v.begin(), v.end(), last, [](uint64_t id, const Tween* x) { return id < x->id; });
    while (pos != v.end() && (*pos)->done) ++pos;
    if (pos == v.end()) break;
    Tween& t = **pos;
    last = t.id;
    ++count;
    if (complete) Finish(t, true);
    else { t.onComplete = nullptr; Finish(t, false); }
  }
  --depth_;
  if (depth_ == 0) Sweep();
  return count;
}

// No OnComplete runs here. Called from a callback, it just marks the tweens, and the outer Update
// or kill sweeps them.
void Tweens::KillAll() {
  for (auto& t : tweens_) {
    t->onComplete = nullptr;
    t->done = true;
  }
  sweepDue_ = true;
  if (depth_ == 0) Sweep();
}

// ---- makers

namespace {
// n must not exceed 4, the size of the value arrays. The target values are copied, so callers can
// pass a local array. The getters and setters passed in by the makers below hold bare pointers;
// linking the tween to the owner lets KillTweens stop it before that object goes away.
template <class Get, class Set>
std::unique_ptr<Tweens::Tween> MakeValue(int n, const float* to, float duration, const Object* link, Get get, Set set) {
  auto t = std::make_unique<Tweens::Tween>();
  t->n = n;
  for (int i = 0; i < n; ++i) t->to[i] = to[i];
  t->duration = duration;
  t->link = link;
  t->get = std::move(get);
  t->set = std::move(set);
  return t;
}
}  // namespace

TweenHandle Tweens::Move(Object* o, Vec3 to, float d) {
  float v[3] = {to.x, to.y, to.z};
  return Make(MakeValue(3, v, d, o, [o](float* f) { Vec3 p = o->GetPosition(); f[0] = p.x; f[1] = p.y; f[2] = p.z; },
                        [o](const float* f) { o->SetPosition({f[0], f[1], f[2]}); }));
}

// Reads the position afresh every frame and replaces y alone, so something else can move x and z
// meanwhile.
TweenHandle Tweens::MoveY(Object* o, float to, float d) {
  return Make(MakeValue(1, &to, d, o, [o](float* f) { f[0] = o->GetPosition().y; },
                        [o](const float* f) { Vec3 p = o->GetPosition(); p.y = f[0]; o->SetPosition(p); }));
}

TweenHandle Tweens::MoveLocal(Object* o, Vec3 to, float d) {
  float v[3] = {to.x, to.y, to.z};
  return Make(MakeValue(3, v, d, o, [o](float* f) { auto& p = o->localPosition; f[0] = p.x; f[1] = p.y; f[2] = p.z; },
                        [o](const float* f) { o->localPosition = {f[0], f[1], f[2]}; }));
}

TweenHandle Tweens::MoveLocalX(Object* o, float to, float d) {
  return Make(MakeValue(1, &to, d, o, [o](float* f) { f[0] = o->localPosition.x; },
                        [o](const float* f) { o->localPosition.x = f[0]; }));
}

TweenHandle Tweens::MoveLocalY(Object* o, float to, float d) {
  return Make(MakeValue(1, &to, d, o, [o](float* f) { f[0] = o->localPosition.y; },
                        [o](const float* f) { o->localPosition.y = f[0]; }));
}

TweenHandle Tweens::Scale(Object* o, Vec3 to, float d) {
  float v[3] = {to.x, to.y, to.z};
  return Make(MakeValue(3, v, d, o, [o](float* f) { auto& s = o->localScale; f[0] = s.x; f[1] = s.y; f[2] = s.z; },
                        [o](const float* f) { o->localScale = {f[0], f[1], f[2]}; }));
}

// Two components, so z scale is left as it is.
TweenHandle Tweens::Scale(Object* o, float to, float d) {
  float v[2] = {to, to};
  return Make(MakeValue(2, v, d, o, [o](float* f) { f[0] = o->localScale.x; f[1] = o->localScale.y; },
                        [o](const float* f) { o->localScale.x = f[0]; o->localScale.y = f[1]; }));
}

TweenHandle Tweens::ScaleX(Object* o, float to, float d) {
  return Make(MakeValue(1, &to, d, o, [o](float* f) { f[0] = o->localScale.x; },
                        [o](const float* f) { o->localScale.x = f[0]; }));
}

TweenHandle Tweens::ScaleY(Object* o, float to, float d) {
  return Make(MakeValue(1, &to, d, o, [o](float* f) { f[0] = o->localScale.y; },
                        [o](const float* f) { o->localScale.y = f[0]; }));
}

TweenHandle Tweens::Rotate(Object* o, float to, float d) {
  return Make(MakeValue(1, &to, d, o, [o](float* f) { f[0] = o->localRotation; },
                        [o](const float* f) { o->localRotation = f[0]; }));
}

namespace {
// Writes alpha alone, so the other channels can change while it runs.
template <class C>
std::unique_ptr<Tweens::Tween> FadeOf(C* c, float to, float d) {
  return MakeValue(1, &to, d, c->owner, [c](float* f) { f[0] = c->color.a; }, [c](const float* f) { c->color.a = f[0]; });
}
// Writes all four channels, alpha included, so it competes with a Fade on the same component.
template <class C>
std::unique_ptr<Tweens::Tween> ColorOf(C* c, Color to, float d) {
  float v[4] = {to.r, to.g, to.b, to.a};
  return MakeValue(
      4, v, d, c->owner, [c](float* f) { f[0] = c->color.r; f[1] = c->color.g; f[2] = c->color.b; f[3] = c->color.a; },
      [c](const float* f) { c->color = {f[0], f[1], f[2], f[3]}; });
}
}  // namespace

TweenHandle Tweens::Fade(Sprite* s, float to, float d) { return Make(FadeOf(s, to, d)); }
TweenHandle Tweens::Fade(Image* s, float to, float d) { return Make(FadeOf(s, to, d)); }
TweenHandle Tweens::Fade(Label* s, float to, float d) { return Make(FadeOf(s, to, d)); }
TweenHandle Tweens::Fade(CanvasGroup* g, float to, float d) {
  return Make(MakeValue(1, &to, d, g->owner, [g](float* f) { f[0] = g->alpha; }, [g](const float* f) { g->alpha = f[0]; }));
}
TweenHandle Tweens::Fill(Image* i, float to, float d) {
  // Eases such as OutBack overshoot their end value; the clamp keeps the fill within 0 to 1.
  return Make(MakeValue(1, &to, d, i->owner, [i](float* f) { f[0] = i->fillAmount; },
                        [i](const float* f) { i->fillAmount = Clamp01(f[0]); }));
}
TweenHandle Tweens::Color(Sprite* s, eng::Color to, float d) { return Make(ColorOf(s, to, d)); }
TweenHandle Tweens::Color(Image* s, eng::Color to, float d) { return Make(ColorOf(s, to, d)); }
TweenHandle Tweens::Color(Label* s, eng::Color to, float d) { return Make(ColorOf(s, to, d)); }

TweenHandle Tweens::ScrollTo(ScrollView* v, Vec2 to, float d) {
  float t[2] = {to.x, to.y};
  return Make(MakeValue(2, t, d, v->owner,
                        [v](float* f) { Vec2 p = v->GetNormalizedPosition(); f[0] = p.x; f[1] = p.y; },
                        [v](const float* f) { v->SetNormalizedPosition({f[0], f[1]}); }));
}

// There is no object to read or link to: hasFrom makes Evaluate keep the given start, and
// KillTweens does not reach this tween unless Link is called on the handle.
TweenHandle Tweens::Value(float from, float to, float d, std::function<void(float)> setter) {
  auto t = MakeValue(1, &to, d, nullptr, nullptr, [setter = std::move(setter)](const float* f) {
    if (setter) setter(f[0]);
  });
  t->from[0] = from;
  t->hasFrom = true;
  return Make(std::move(t));
}

// With no components, Evaluate just watches for the end, and fn is the tween's OnComplete. Killing
// it without complete therefore cancels the call, and a later OnComplete on the handle replaces
// fn.
TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  auto t = std::make_unique<Tween>();
  t->duration = seconds;
  t->ease = eng::Ease::Linear;
  t->realTime = realTime;
  t->onComplete = std::move(fn);
  return Make(std::move(t));
}

TweenHandle Tweens::Sequence() {
  auto t = std::make_unique<Tween>();
  t->isSequence = true;
  t->ease = eng::Ease::Linear;
  return Make(std::move(t));
}

// ---- handle

#define PURR_TWEEN_SET(stmt)                      \
  if (tweens_)                                    \
    if (auto* t = tweens_->Find(id_)) { stmt; }   \
  return *this

TweenHandle& TweenHandle::Ease(eng::Ease ease) { PURR_TWEEN_SET(t->ease = ease); }
TweenHandle& TweenHandle::Loops(int count, LoopType type) {
  // Zero becomes one play, and any negative count becomes -1, the mark for endless.
  PURR_TWEEN_SET(t->loops = count == 0 ? 1 : (count < 0 ? -1 : count); t->loopType = type);
}
// Ignored once started, because by then the offset has already been folded into the end value.
TweenHandle& TweenHandle::Relative(bool relative) { PURR_TWEEN_SET(if (!t->started) t->relative = relative); }
TweenHandle& TweenHandle::Delay(float seconds) { PURR_TWEEN_SET(t->delay = seconds < 0 ? 0 : seconds); }
TweenHandle& TweenHandle::RealTime(bool realTime) { PURR_TWEEN_SET(t->realTime = realTime); }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) { PURR_TWEEN_SET(t->onComplete = std::move(fn)); }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) { PURR_TWEEN_SET(t->onUpdate = std::move(fn)); }
TweenHandle& TweenHandle::Link(Object* target) { PURR_TWEEN_SET(tweens_->LinkTo(t, target)); }

// Refuses a finished tween, the sequence itself and a tween that already belongs to a sequence.
// The length is fixed here, so delay and loops should be set on the child beforehand; changing
// them later does not move the steps that follow.
TweenHandle& TweenHandle::Append(TweenHandle tween) {
  if (!tweens_) return *this;
  auto* seq = tweens_->Find(id_);
  auto* child = tweens_->Find(tween.id_);
  if (!seq || !seq->isSequence || !child || child == seq || child->parent) return *this;
  child->parent = seq->id;
  if (child->loops < 0) child->loops = 1;  // an endless tween plays once inside a sequence
  double len = LengthOf(child->delay, child->duration, child->loops);
  seq->lastAppendAt = seq->seqLength;
  seq->steps.push_back({child->id, nullptr, seq->seqLength, len, false});
  seq->seqLength += len;
  return *this;
}

TweenHandle& TweenHandle::Join(TweenHandle tween) {
  if (!tweens_) return *this;
  auto* seq = tweens_->Find(id_);
  auto* child = tweens_->Find(tween.id_);
  if (!seq || !seq->isSequence || !child || child == seq || child->parent) return *this;
  child->parent = seq->id;
  if (child->loops < 0) child->loops = 1;  // an endless tween plays once inside a sequence
  double len = LengthOf(child->delay, child->duration, child->loops);
  seq->steps.push_back({child->id, nullptr, seq->lastAppendAt, len, false});
  // Appending A (1 s) and B (2 s), then joining C (3 s), puts B and C both at 1. The sequence
  // grows from 3 to 4, and the next Append starts at 4.
  seq->seqLength = std::max(seq->seqLength, seq->lastAppendAt + len);
  return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
  // A Join after this starts together with the interval, not after it. Negative seconds count as
  // zero.
  PURR_TWEEN_SET(if (t->isSequence) { t->lastAppendAt = t->seqLength; t->seqLength += std::max(0.0f, seconds); });
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn) {
  // Takes no time and leaves lastAppendAt alone, so a following Join still pairs with the step
  // before the callback. Tween id 0 matches no tween.
  PURR_TWEEN_SET(if (t->isSequence) t->steps.push_back({0, std::move(fn), t->seqLength, 0, false}));
}

#undef PURR_TWEEN_SET

void TweenHandle::Kill(bool complete) {
  if (!tweens_) return;
  auto* t = tweens_->Find(id_);
  if (!t) return;
  // Finish runs OnComplete whenever it is set, so a plain kill has to clear it first.
  if (!complete) t->onComplete = nullptr;
  // Raised so that a kill made inside a callback does not sweep away t while Finish is still using
  // it.
  ++tweens_->depth_;
  tweens_->Finish(*t, complete);
  --tweens_->depth_;
  if (tweens_->depth_ == 0) tweens_->Sweep();
}

bool TweenHandle::IsActive() const { return tweens_ && tweens_->Find(id_) != nullptr; }

}  // namespace eng
