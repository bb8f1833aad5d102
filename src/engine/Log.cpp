// The process-wide log: stderr plus registered sinks.
#include "engine/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace eng {
namespace {
struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool toStderr = true;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, const std::string& line) {
  auto& s = State();
  if (s.toStderr) std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "[error] " : "", line.c_str());
  // Copy so that a sink may add or remove sinks while being called.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& v = State().sinks;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == id) { v.erase(it); return; }
}

void Log::SetStderr(bool on) { State().toStderr = on; }

}  // namespace eng
