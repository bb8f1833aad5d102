// Turning queued touch events into each frame's touches.
#include "engine/Input.h"

#include <algorithm>
#include <set>

namespace eng {

const Touch* Input::FindTouch(int id) const {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void Input::QueuePress(int id, Vec2 position) { queue_.push_back({Event::Press, id, position}); }
void Input::QueueMove(int id, Vec2 position) { queue_.push_back({Event::Move, id, position}); }
void Input::QueueRelease(int id, Vec2 position) { queue_.push_back({Event::Release, id, position}); }
void Input::QueueCancel(int id) { queue_.push_back({Event::Cancel, id, {}}); }
void Input::QueueBackKey() { backQueued_ = true; }

void Input::Clear() {
  touches_.clear();
  queue_.clear();
  backQueued_ = false;
  backKeyDown = false;
}

void Input::BeginFrame() {
  backKeyDown = backQueued_;
  backQueued_ = false;

  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // Apply events in order; once a finger must wait for the next frame, all its later events wait too,
  // so their order is kept.
  std::deque<Event> later;
  std::set<int> blocked;
  auto find = [&](int id) -> Touch* {
    for (auto& t : touches_)
      if (t.id == id) return &t;
    return nullptr;
  };
  for (auto& e : queue_) {
    if (blocked.count(e.id)) { later.push_back(e); continue; }
    Touch* t = find(e.id);
    switch (e.kind) {
      case Event::Press:
        if (!t) touches_.push_back({e.id, TouchPhase::Began, e.position, {}});
        // A press for a finger already down is a duplicate and changes nothing.
        blocked.insert(e.id);
        break;
      case Event::Move:
        if (!t) break;
        if (t->phase == TouchPhase::Began) { later.push_back(e); blocked.insert(e.id); break; }
        // Several moves in one frame merge into one.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Moved;
        break;
      case Event::Release:
      case Event::Cancel:
        if (!t) break;
        if (t->phase != TouchPhase::Stationary) { later.push_back(e); blocked.insert(e.id); break; }
        if (e.kind == Event::Release) {
          t->deltaPosition = e.position - t->position;
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        } else {
          t->phase = TouchPhase::Canceled;
        }
        blocked.insert(e.id);
        break;
    }
  }
  queue_ = std::move(later);
}

}  // namespace eng
