// Timed routines as C++20 coroutines: the Routine type, its waits, handles and the runner.
//
// A routine is a function returning `eng::Routine` that may co_await:
//   WaitSeconds(s)      game seconds (scaled by the time scale)
//   WaitRealSeconds(s)  real seconds
//   NextFrame()         the routine phase of the next frame
//   EndOfFrame()        the end-of-frame phase of this frame
//   WaitUntil(pred)     the first routine phase in which pred() is true (checked from the next frame;
//                       a predicate already true when awaited continues at once)
//   WaitWhile(pred)     the same with the predicate negated
//   another Routine     runs it to completion inside this one (its waits are this routine's waits)
//
// Start one with Object::StartRoutine(MyCor()); it runs at once up to its first wait. Every routine
// belongs to an object and stops when the object is deactivated or destroyed.
//
// Resume order: in each frame's routine phase the runner walks the routines in the order they were
// started and resumes each one whose wait is over, at most once per phase. A wait begun in a frame
// never ends in that same frame's routine phase (so WaitSeconds(0) and NextFrame() both resume in the
// next frame). WaitSeconds(s) begun at game time T ends in the first frame whose game time is >= T + s.
// End-of-frame waits resume, in start order, in the end-of-frame phase of the frame they were begun
// in (or of the next frame when begun inside that phase).
//
// Stopping destroys the coroutine frame (its locals' destructors run). A routine that stops itself,
// or is stopped while it is running (for example because it deactivated its own object), runs on to
// its next co_await and is destroyed there without resuming again.
#pragma once

// Standard coroutines, or the experimental ones of older libc++ (the web build's).
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace eng::coro
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Object;
class Clock;
class RoutineRunner;

namespace detail {
struct RoutineTask;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineTask* task = nullptr;          // the started routine this frame belongs to
    coro::coroutine_handle<> continuation;         // the awaiting parent, for nested routines
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(h_); }
  // Gives up ownership of the coroutine frame (used by the runner).
  Handle Release() { auto h = h_; h_ = {}; return h; }

  // co_await of a Routine inside another runs the inner one to completion first.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// What a suspended routine waits for.
enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Condition };

namespace detail {
// Registers the wait of the routine whose innermost frame is `h`.
void BeginWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred);
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> pred;
  bool negate = false;
  bool await_ready() const { return (kind == WaitKind::Condition) && (pred ? (pred() != negate) : true); }
  void await_suspend(Routine::Handle h) {
    if (kind == WaitKind::Condition && negate) {
      auto p = pred;
      BeginWait(h, kind, 0, [p] { return !p(); });
    } else {
      BeginWait(h, kind, seconds, pred);
    }
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
inline detail::WaitAwaiter WaitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) { return {WaitKind::Condition, 0, std::move(pred)}; }
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
  return {WaitKind::Condition, 0, std::move(pred), true};
}

// Names a started routine. Copyable; a handle of a finished or stopped routine is simply not running.
// Valid only while the scene whose runner started it exists.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineRunner* runner, uint64_t id) : runner_(runner), id_(id) {}
  // Stops the routine if it still runs.
  void Stop();
  bool IsRunning() const;
  uint64_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const RoutineHandle& o) const { return id_ == o.id_; }

 private:
  RoutineRunner* runner_ = nullptr;
  uint64_t id_ = 0;
};

// Runs the routines of one scene. The scene calls ResumeFrame() and ResumeEndOfFrame() in its frame.
class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Starts `routine` for `owner` (may be null for an ownerless routine) and runs it to its first wait.
  // Returns an empty handle when the routine is empty or finished at once.
  RoutineHandle Start(Object* owner, Routine routine);
  void Stop(uint64_t id);
  void StopAll(Object* owner);
  void StopEverything();
  bool IsRunning(uint64_t id) const;
  // Routines of `owner` still running.
  int CountOf(const Object* owner) const;
  int Count() const;

  void ResumeFrame();
  void ResumeEndOfFrame();

  const Clock& clock() const { return clock_; }

 private:
  friend void detail::BeginWait(Routine::Handle, WaitKind, double, std::function<bool()>);
  void Resume(detail::RoutineTask& task);
  void Sweep();
  const Clock& clock_;
  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  uint64_t nextId_ = 1;
  bool inEndOfFrame_ = false;
  int depth_ = 0;  // >0 while walking tasks_, so stopped tasks are swept afterwards
};

}  // namespace eng
