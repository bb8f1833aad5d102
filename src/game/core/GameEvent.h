// GameEvent: a static event of the game, a multicast list of handlers.
#pragma once

#include <functional>
#include <utility>
#include <vector>

// A static event of the game: a multicast list of handlers that starts with one empty handler, so
// raising it never needs a check. Handlers subscribe when created or shown and unsubscribe when
// destroyed or hidden, by the id Subscribe gave them.
class GameEvent {
 public:
  GameEvent() { handlers_.push_back({0, [] {}}); }
  int Subscribe(std::function<void()> fn) {
    handlers_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void Unsubscribe(int id) {
    if (id == 0) return;  // the empty handler stays
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  // Calls every handler in subscription order (a copy, so a handler may unsubscribe itself).
  void Raise() const {
    auto copy = handlers_;
    for (auto& e : copy) e.fn();
  }
  int HandlerCount() const { return static_cast<int>(handlers_.size()); }

 private:
  struct Entry {
    int id;
    std::function<void()> fn;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};
