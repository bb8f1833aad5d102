// The routine runner: starting, resuming in a fixed order, and stopping coroutine frames safely.
#include "engine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace eng {
namespace detail {

struct RoutineTask {
  uint64_t id = 0;
  Object* owner = nullptr;
  RoutineRunner* runner = nullptr;
  Routine::Handle top;                 // owns the outermost frame
  coro::coroutine_handle<> resumePoint; // innermost frame, suspended at its wait
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> pred;
  uint64_t waitFrame = 0;
  bool waitBegunAtEndOfFrame = false;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

void BeginWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred) {
  RoutineTask* task = h.promise().task;
  if (!task) return;  // a routine that was never started: it simply stays suspended
  const Clock& c = task->runner->clock_;
  task->resumePoint = h;
  task->wait = kind;
  task->waitFrame = c.frameCount;
  task->waitBegunAtEndOfFrame = task->runner->inEndOfFrame_;
  task->pred = std::move(pred);
  task->until = 0;
  if (kind == WaitKind::GameSeconds) task->until = c.time + seconds;
  if (kind == WaitKind::RealSeconds) task->until = c.realtime + seconds;
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("A routine stopped on an exception: " + what);
  // Stop the whole routine: do not hand control back to an awaiting parent.
  continuation = {};
  if (task) task->stopRequested = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

coro::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  h_.promise().task = parent.promise().task;
  h_.promise().continuation = parent;
  return h_;
}

void RoutineHandle::Stop() {
  if (runner_ && id_) runner_->Stop(id_);
}

bool RoutineHandle::IsRunning() const { return runner_ && id_ && runner_->IsRunning(id_); }

RoutineRunner::RoutineRunner(const Clock& clock) : clock_(clock) {}

RoutineRunner::~RoutineRunner() { StopEverything(); }

namespace {
// Destroys a task's frames (the outermost frame owns any nested ones).
void KillTask(detail::RoutineTask& t) {
  if (t.finished) return;
  t.finished = true;
  t.pred = nullptr;
  auto h = t.top;
  t.top = {};
  if (h) h.destroy();
}
}  // namespace

RoutineHandle RoutineRunner::Start(Object* owner, Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  auto task = std::make_unique<detail::RoutineTask>();
  task->id = nextId_++;
  task->owner = owner;
  task->runner = this;
  task->top = h;
  task->resumePoint = h;
  h.promise().task = task.get();
  detail::RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  ++depth_;
  Resume(*raw);
  --depth_;
  bool alive = !raw->finished;
  uint64_t id = raw->id;
  if (depth_ == 0) Sweep();
  return alive ? RoutineHandle(this, id) : RoutineHandle();
}

void RoutineRunner::Resume(detail::RoutineTask& t) {
  auto point = t.resumePoint;
  t.wait = WaitKind::None;
  t.pred = nullptr;
  t.running = true;
  point.resume();
  t.running = false;
  if (t.finished) return;
  if (t.stopRequested || !t.top || t.top.done()) KillTask(t);
}

void RoutineRunner::Stop(uint64_t id) {
  auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                             [](const std::unique_ptr<detail::RoutineTask>& t, uint64_t v) { return t->id < v; });
  if (it == tasks_.end() || (*it)->id != id) return;
  detail::RoutineTask& t = **it;
  if (t.finished) return;
  if (t.running) {
    // It is executing right now (it stopped itself, or something it called did): it is destroyed
    // when it next suspends.
    t.stopRequested = true;
    return;
  }
  ++depth_;
  KillTask(t);
  --depth_;
  if (depth_ == 0) Sweep();
}

void RoutineRunner::StopAll(Object* owner) {
  // Asked for every object that is hidden, most of which own no routine: look before listing.
  if (std::none_of(tasks_.begin(), tasks_.end(),
                   [owner](const std::unique_ptr<detail::RoutineTask>& t) { return !t->finished && t->owner == owner; }))
    return;
  std::vector<uint64_t> ids;
  for (auto& t : tasks_)
    if (!t->finished && t->owner == owner) ids.push_back(t->id);
  for (auto id : ids) Stop(id);
}

void RoutineRunner::StopEverything() {
  std::vector<uint64_t> ids;
  for (auto& t : tasks_)
    if (!t->finished) ids.push_back(t->id);
  for (auto id : ids) Stop(id);
}

bool RoutineRunner::IsRunning(uint64_t id) const {
  auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                             [](const std::unique_ptr<detail::RoutineTask>& t, uint64_t v) { return t->id < v; });
  return it != tasks_.end() && (*it)->id == id && !(*it)->finished && !(*it)->stopRequested;
}

int RoutineRunner::CountOf(const Object* owner) const {
  int n = 0;
  for (auto& t : tasks_)
    if (!t->finished && !t->stopRequested && t->owner == owner) ++n;
  return n;
}

int RoutineRunner::Count() const {
  int n = 0;
  for (auto& t : tasks_)
    if (!t->finished && !t->stopRequested) ++n;
  return n;
}

void RoutineRunner::ResumeFrame() {
  // Game time and real time accumulate in steps of a float; a small allowance keeps a wait of
  // exactly N frames from slipping to N + 1.
  constexpr double kSlack = 1e-6;
  ++depth_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.finished || t.stopRequested || t.running) continue;
    if (t.waitFrame >= clock_.frameCount) continue;
    bool ready = false;
    switch (t.wait) {
      case WaitKind::GameSeconds: ready = clock_.time + kSlack >= t.until; break;
      case WaitKind::RealSeconds: ready = clock_.realtime + kSlack >= t.until; break;
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Condition: ready = !t.pred || t.pred(); break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    // The predicate may have stopped this very routine.
    if (ready && !t.finished && !t.stopRequested) Resume(t);
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

void RoutineRunner::ResumeEndOfFrame() {
  inEndOfFrame_ = true;
  ++depth_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.finished || t.stopRequested || t.running || t.wait != WaitKind::EndOfFrame) continue;
    if (t.waitBegunAtEndOfFrame && t.waitFrame >= clock_.frameCount) continue;
    Resume(t);
  }
  --depth_;
  inEndOfFrame_ = false;
  if (depth_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::unique_ptr<detail::RoutineTask>& t) { return t->finished; }),
               tasks_.end());
}

}  // namespace eng
