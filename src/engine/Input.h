// Touch input with phases, and the back key.
#pragma once

#include <deque>
#include <vector>

#include "engine/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (the mouse is finger 0 on desktop). Positions are in screen pixels, origin top left.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};
  Vec2 deltaPosition{};   // movement since the previous frame
};

// The touches of this frame. Backends and tests queue raw events; BeginFrame() turns them into this
// frame's touches. A finger changes phase at most once per frame: a press and a release queued in
// the same frame give Began in one frame and Ended in the next, so no tap is lost. Touches that ended
// are dropped at the next frame.
class Input {
 public:
  int GetTouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& Touches() const { return touches_; }
  // The touch with `id` this frame, or nullptr.
  const Touch* FindTouch(int id) const;
  // The back key (Escape on desktop) went down this frame.
  bool backKeyDown = false;

  // ---- event queue, for backends and tests
  void QueuePress(int id, Vec2 position);
  void QueueMove(int id, Vec2 position);
  void QueueRelease(int id, Vec2 position);
  void QueueCancel(int id);
  void QueueBackKey();
  // Forgets every touch and queued event (focus loss).
  void Clear();
  bool HasQueuedEvents() const { return !queue_.empty() || backQueued_; }

  // Advances phases and applies queued events; the app loop calls it once at the start of a frame.
  void BeginFrame();

 private:
  struct Event {
    enum Kind { Press, Move, Release, Cancel } kind;
    int id;
    Vec2 position;
  };
  std::vector<Touch> touches_;
  std::deque<Event> queue_;
  bool backQueued_ = false;
};

}  // namespace eng
