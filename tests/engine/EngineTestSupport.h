// Shared helpers of the engine tests: a recording object and frame stepping at 60 frames a second.
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engtest {

// Writes every lifecycle call into a shared journal as "name:Hook".
class Probe : public eng::Object {
 public:
  explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Note("Quit"); }
  void OnTriggerEnter2D(eng::Object& other) override { Note("Enter:" + other.name); }
  void Note(const std::string& what) {
    if (journal_) journal_->push_back(name + ":" + what);
  }

 private:
  std::vector<std::string>* journal_;
};

inline void Frames(eng::Scene& s, int n) {
  for (int i = 0; i < n; ++i) s.Step(1.0 / 60.0);
}

// Keeps stderr quiet for tests that log errors on purpose.
struct QuietLog {
  QuietLog() { eng::Log::SetStderr(false); }
  ~QuietLog() { eng::Log::SetStderr(true); }
};

}  // namespace engtest
